#include <stdlib.h>

namespace {

// SDL's dummy drivers for every test of this binary, before any test runs, unless the
// environment names others. (ctest's ENVIRONMENT list reaches discovered tests only up to
// its first entry, so the build cannot be relied on to set both.)
const bool kDummyDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace
