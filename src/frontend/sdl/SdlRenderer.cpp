#include "frontend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

namespace velmora::sdl {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const engine::Resources& resources, engine::Log& log,
                         std::optional<std::filesystem::path> fontFile)
    : renderer_(renderer), resources_(resources), log_(log), fontFile_(std::move(fontFile)) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::BeginFrame() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// First light: every picture as a flat quad of its colour; labels and clips come next.
void SdlRenderer::DrawPicture(const engine::PictureDraw& picture) {
    engine::Vec2 a = view_.WorldToOutput(picture.quad[3]), b = view_.WorldToOutput(picture.quad[1]);
    SDL_FRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, byte(picture.color.r), byte(picture.color.g), byte(picture.color.b),
                           byte(picture.color.a * picture.alpha));
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::DrawLabel(const engine::LabelDraw&) {}
void SdlRenderer::PushClip(const engine::Quad&) {}
void SdlRenderer::PopClip() {}
void SdlRenderer::EndFrame() {}

}  // namespace velmora::sdl
