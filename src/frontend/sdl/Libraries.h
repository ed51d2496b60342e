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
struct Image {
    decltype(&IMG_LoadTyped_RW) LoadTyped_RW;
    decltype(&IMG_LoadSizedSVG_RW) LoadSizedSVG_RW;
    decltype(&IMG_SavePNG_RW) SavePNG_RW;

    static const Image* Get(std::string* error = nullptr);
};

struct Ttf {
    decltype(&TTF_Init) Init;
    decltype(&TTF_Quit) Quit;
    decltype(&TTF_OpenFontIndex) OpenFontIndex;
    decltype(&TTF_CloseFont) CloseFont;
    decltype(&TTF_SizeUTF8) SizeUTF8;
    decltype(&TTF_FontHeight) FontHeight;
    decltype(&TTF_FontLineSkip) FontLineSkip;
    decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended;

    static const Ttf* Get(std::string* error = nullptr);
};

#ifndef __EMSCRIPTEN__
struct Fontconfig {
    decltype(&FcInitLoadConfigAndFonts) InitLoadConfigAndFonts;
    decltype(&FcNameParse) NameParse;
    decltype(&FcConfigSubstitute) ConfigSubstitute;
    decltype(&FcDefaultSubstitute) DefaultSubstitute;
    decltype(&FcFontMatch) FontMatch;
    decltype(&FcPatternGetString) PatternGetString;
    decltype(&FcPatternGetInteger) PatternGetInteger;
    decltype(&FcPatternGetLangSet) PatternGetLangSet;
    decltype(&FcLangSetHasLang) LangSetHasLang;
    decltype(&FcPatternDestroy) PatternDestroy;
    decltype(&FcConfigDestroy) ConfigDestroy;

    static const Fontconfig* Get(std::string* error = nullptr);
};
#endif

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

}  // namespace velmora::sdl
