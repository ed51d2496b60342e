#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <initializer_list>
#include <string>

#include "frontend/sdl/SdlHandles.h"

namespace velmora::sdl {

// SDL_image, SDL_ttf and fontconfig, loaded when first needed instead of at launch (as
// SDL_mixer is, see Mixer.h): with what they pull in they take milliseconds to load, and a
// headless run, or a first frame drawn from the cache folder, needs none of them.
// Each Get loads its library on the first call and keeps it for the process; null when it
// is not there or lacks a function, `error` then says why. The page links them in, so there
// Get is a table of the linked functions, and fontconfig does not exist.
// The functions each library gives: the struct's members, the page's linked table and the
// names bound after loading all come from these lists.
// clang-format off
#define VELMORA_IMAGE_FUNCTIONS(X) \
    X(IMG_, LoadTyped_RW)          \
    X(IMG_, LoadSizedSVG_RW)       \
    X(IMG_, SavePNG_RW)
#define VELMORA_TTF_FUNCTIONS(X) \
    X(TTF_, Init)                \
    X(TTF_, Quit)                \
    X(TTF_, OpenFontIndex)       \
    X(TTF_, CloseFont)           \
    X(TTF_, SizeUTF8)            \
    X(TTF_, FontHeight)          \
    X(TTF_, FontLineSkip)        \
    X(TTF_, RenderUTF8_Blended)
#define VELMORA_FONTCONFIG_FUNCTIONS(X) \
    X(Fc, InitLoadConfigAndFonts)       \
    X(Fc, NameParse)                    \
    X(Fc, ConfigSubstitute)             \
    X(Fc, DefaultSubstitute)            \
    X(Fc, FontMatch)                    \
    X(Fc, PatternGetString)             \
    X(Fc, PatternGetInteger)            \
    X(Fc, PatternGetLangSet)            \
    X(Fc, LangSetHasLang)               \
    X(Fc, PatternDestroy)               \
    X(Fc, ConfigDestroy)
// clang-format on
#define VELMORA_LIBRARY_MEMBER(prefix, name) decltype(&prefix##name) name;

struct Image {
    VELMORA_IMAGE_FUNCTIONS(VELMORA_LIBRARY_MEMBER)
    static const Image* Get(std::string* error = nullptr);
};

struct Ttf {
    VELMORA_TTF_FUNCTIONS(VELMORA_LIBRARY_MEMBER)
    static const Ttf* Get(std::string* error = nullptr);
};

#ifndef __EMSCRIPTEN__
struct Fontconfig {
    VELMORA_FONTCONFIG_FUNCTIONS(VELMORA_LIBRARY_MEMBER)
    static const Fontconfig* Get(std::string* error = nullptr);
};
#endif
#undef VELMORA_LIBRARY_MEMBER

// Whether this process has asked for each of them yet (what a launch still loads).
struct LibrariesAskedFor {
    bool image = false, ttf = false, fontconfig = false;
};
LibrariesAskedFor AskedFor();
// The same as a log line's text: "SDL_image, SDL_ttf", or "none".
std::string AskedForText();

// A library of `names` (the first that loads), kept for the process; null with the reason.
void* LoadLibraryNamed(std::initializer_list<const char*> names, const char* what, std::string& error);
void* LoadFunction(void* library, const char* name);

// Binds `name` of a loaded library to `out`; when it is missing, and nothing was missing
// before, `error` says "<what> has no <name>".
template <class F>
bool BindFunction(void* library, const char* name, F& out, const char* what, std::string& error) {
    out = reinterpret_cast<F>(LoadFunction(library, name));
    if (!out && error.empty()) error = std::string(what) + " has no " + name;
    return out != nullptr;
}

}  // namespace velmora::sdl
