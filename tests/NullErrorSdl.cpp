// A library named as SDL is, with every function the program calls, each of which fails and
// gives no reason (SDL_GetError a null text): what a window finds in a broken SDL of another
// build.
#include <type_traits>

#include "frontend/sdl/SdlFunctions.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace {

// SDL's failure for each kind of result: -1, null, false, 0.
template <class R>
R Failed() {
    if constexpr (std::is_same_v<R, int>)
        return -1;
    else if constexpr (!std::is_void_v<R>)
        return R{};
}

}  // namespace

#define VELMORA_FAILING(result, name, parameters, arguments) \
    extern "C" result SDL_##name parameters { return Failed<result>(); }
VELMORA_SDL_FUNCTIONS(VELMORA_FAILING)
#undef VELMORA_FAILING

extern "C" const char* SDL_GetError() { return nullptr; }
extern "C" int SDL_SetError(const char*, ...) { return -1; }
