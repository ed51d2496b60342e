#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace velmora::sdl {

// Owning handles for SDL objects, freed with their own function.
struct SdlDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(TTF_Font* f) const;  // Libraries.cpp: SDL_ttf is loaded when first needed
};
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

}  // namespace velmora::sdl
