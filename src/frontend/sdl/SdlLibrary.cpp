#include "frontend/sdl/SdlLibrary.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "frontend/sdl/Libraries.h"
#include "frontend/sdl/SdlFunctions.h"

namespace velmora::sdl {
namespace {

struct Functions {
#define VELMORA_SLOT(result, name, parameters, arguments) decltype(&::SDL_##name) name;
    VELMORA_SDL_FUNCTIONS(VELMORA_SLOT)
#undef VELMORA_SLOT
    decltype(&::SDL_GetError) GetError;
    decltype(&::SDL_SetError) SetError;
};

// The outcome of the one loading attempt. The slots start out null and may be called only while
// problem is empty.
struct Loaded {
    Functions functions{};
    std::optional<std::string> problem;
};

const Loaded& Load() {
    // Never destroyed: the raster worker may free a surface during the exit.
    static const Loaded& loaded = *[] {
        auto* l = new Loaded;
        std::string error;
        void* library = LoadLibraryNamed({"libSDL2-2.0.so.0", "libSDL2.so"}, "SDL", error);
        if (!library) {
            l->problem = error;
            return l;
        }
        bool ok = true;
#define VELMORA_BIND_SLOT(result, name, parameters, arguments) \
    ok &= BindFunction(library, "SDL_" #name, l->functions.name, "the SDL loaded", error);
        VELMORA_SDL_FUNCTIONS(VELMORA_BIND_SLOT)
#undef VELMORA_BIND_SLOT
        ok &= BindFunction(library, "SDL_GetError", l->functions.GetError, "the SDL loaded", error);
        ok &= BindFunction(library, "SDL_SetError", l->functions.SetError, "the SDL loaded", error);
        if (!ok) l->problem = error;
        return l;
    }();
    return loaded;
}

// main loads SDL before the first call; a call without it would have nothing to call.
const Functions& Sdl() {
    const Loaded& loaded = Load();
    if (loaded.problem) {
        std::cerr << "velmora: " << *loaded.problem << '\n';
        // Leaves without running static destructors or exit handlers, which might call SDL again
        // and end up back here. The message is already out, as cerr does not hold its output back.
        std::_Exit(1);
    }
    return loaded.functions;
}

}  // namespace

// Triggers the load if nothing has yet, and hands out a copy of the stored problem; nullopt means
// that the forwarders below can be used.
std::optional<std::string> LoadSdl() { return Load().problem; }

}  // namespace velmora::sdl

// Each entry becomes a global function with C linkage, matching SDL's declaration. The parentheses
// around parameters and arguments come from the list, so SDL_Quit turns into a body that returns
// Sdl().Quit(). Returning a void call is valid C++, so functions without a result need no form of
// their own.
#define VELMORA_FORWARD(result, name, parameters, arguments) \
    extern "C" result SDL_##name parameters { return velmora::sdl::Sdl().name arguments; }
VELMORA_SDL_FUNCTIONS(VELMORA_FORWARD)
#undef VELMORA_FORWARD

// Every caller appends the text to a message of its own: an SDL that gives none gives "".
extern "C" const char* SDL_GetError() {
    const char* text = velmora::sdl::Sdl().GetError();
    return text ? text : "";
}

extern "C" int SDL_SetError(const char* format, ...) {
    // A variable argument list cannot be handed on to another function that takes "...", so the
    // text is formatted here first. vsnprintf cuts it to 1023 characters and the terminator.
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    // The finished text goes through "%s" because it may itself contain a percent sign, as in "50%
    // done", which must not be read as a format again. SDL's own result is passed back, so callers
    // can still write return SDL_SetError(...).
    return velmora::sdl::Sdl().SetError("%s", message);
}

#else

namespace velmora::sdl {
// The page links SDL in.
std::optional<std::string> LoadSdl() { return std::nullopt; }
}  // namespace velmora::sdl

#endif
