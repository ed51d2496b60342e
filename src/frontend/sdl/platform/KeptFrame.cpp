/*
 * Shows a stored picture of the first frame before the game has drawn one, then checks it against
 * the real one. Present reads the picture into shown_ and copies it to the window's frame texture;
 * Check reads that texture back once the game has drawn over it and compares the two byte for
 * byte. Present must therefore come before the game's first frame, and Check after it.
 */
#include "frontend/sdl/platform/KeptFrame.h"

#include <SDL.h>

#include <cstring>

#include "frontend/sdl/drawing/KeptFolders.h"
#include "frontend/sdl/drawing/RasterStore.h"

namespace velmora::sdl {

namespace {

constexpr uint32_t kFormat = SDL_PIXELFORMAT_ARGB8888;  // the frame texture's

// The height travels in fileSize, so outputs of 1280 by 720 and 1280 by 800 give different keys.
RasterStore::Key KeyFor(const std::string& identity, int w, int h) {
    RasterStore::Key key;
    key.file = "first frame\n" + identity;
    key.fileSize = static_cast<uint64_t>(h);
    key.width = w;
    return key;
}

}  // namespace

// An empty cache is passed on as an empty path; joined to the name, it would become a folder
// relative to the working directory.
KeptFrame::KeptFrame(const std::filesystem::path& cache, std::string identity)
    : store_(std::make_unique<RasterStore>(cache.empty() ? std::filesystem::path() : cache / kKeptFrames.name, kKeptFrames.limit)),
      identity_(std::move(identity)) {}

KeptFrame::~KeptFrame() = default;

bool KeptFrame::Present(SdlWindow& window, engine::Log& log) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(window.renderer(), &w, &h) != 0 || w <= 0 || h <= 0) return false;
    w_ = w, h_ = h;
    SDL_Texture* frame = window.FrameTexture();
    if (!frame) return false;
    // Only a frame of exactly this output, in the frame's format, is taken.
    auto place = [&](int rw, int rh, uint32_t format, int& pitch) -> void* {
        if (rw != w || rh != h || format != kFormat) return nullptr;
        shown_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        pitch = w * 4;
        return shown_.data();
    };
    if (!store_->ReadInto(KeyFor(identity_, w, h), place)) {
        shown_.clear();
        return false;
    }
    if (SDL_UpdateTexture(frame, nullptr, shown_.data(), w * 4) != 0) {
        shown_.clear();
        return false;
    }
    window.Present();
    presented_ = true;
    log.Debug("kept first frame presented");
    window.SaveFrameIfAsked("VELMORA_KEPT_FRAME_PNG", "the kept frame");
    return true;
}

void KeptFrame::Check(SdlWindow& window, engine::Log& log) {
    if (checked_ || store_->folder().empty()) return;
    // Set before the steps that can fail, so a failed check is not tried again.
    checked_ = true;
    int w = 0, h = 0;
    SDL_Texture* frame = window.FrameTexture();
    if (!frame || SDL_QueryTexture(frame, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return;
    std::vector<uint32_t> drawn(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_Texture* previous = SDL_GetRenderTarget(window.renderer());
    bool read = SDL_SetRenderTarget(window.renderer(), frame) == 0 &&
                SDL_RenderReadPixels(window.renderer(), nullptr, kFormat, drawn.data(), w * 4) == 0;
    SDL_SetRenderTarget(window.renderer(), previous);
    if (!read) {
        log.Debug(std::string("kept first frame: cannot read the game's: ") + SDL_GetError());
        return;
    }
    // The sizes are compared before the pixels: the output may have changed since Present, and
    // memcmp needs both buffers equally long.
    if (presented_ && w == w_ && h == h_ && std::memcmp(drawn.data(), shown_.data(), drawn.size() * 4) == 0) {
        log.Debug("kept first frame: the game's own");
        shown_ = {};
        return;
    }
    shown_ = {};
    // The surface borrows the pixels of drawn without copying them, so drawn must outlive it.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(drawn.data(), w, h, 32, w * 4, kFormat));
    if (!surface) {
        log.Debug(std::string("kept first frame: ") + SDL_GetError());
        return;
    }
    if (store_->Write(KeyFor(identity_, w, h), surface.get())) {
        store_->Prune();
        log.Debug(presented_ ? "kept first frame: not the game's, kept anew" : "kept first frame: kept");
    } else {
        log.Debug("kept first frame: not kept: " + store_->lastError());
    }
}

}  // namespace velmora::sdl
