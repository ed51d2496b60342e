#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Renderer.h"

namespace testing_support {

// The fixtures' pictures.
inline const std::filesystem::path kPictures = std::filesystem::path(VELMORA_FIXTURES) / "pictures";

// A software renderer drawing into a surface of its own, whose pixels a test reads back.
class Canvas {
public:
    Canvas(int width, int height) {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    }
    ~Canvas() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

    // The pixels as drawn so far, ARGB, rows from the top.
    std::vector<uint32_t> Read() const {
        std::vector<uint32_t> pixels(static_cast<size_t>(width() * height()));
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width() * 4);
        return pixels;
    }
    uint32_t At(int x, int y) const { return Read()[static_cast<size_t>(y * width() + x)]; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

inline int Red(uint32_t p) { return (p >> 16) & 0xFF; }
inline int Green(uint32_t p) { return (p >> 8) & 0xFF; }
inline int Blue(uint32_t p) { return p & 0xFF; }

// An axis-aligned rect in world space (origin at the screen centre, y up) as the engine's
// corners: bottom-left, bottom-right, top-right, top-left.
inline engine::Quad WorldRect(float left, float bottom, float width, float height) {
    return {engine::Vec2{left, bottom}, engine::Vec2{left + width, bottom}, engine::Vec2{left + width, bottom + height},
            engine::Vec2{left, bottom + height}};
}

}  // namespace testing_support
