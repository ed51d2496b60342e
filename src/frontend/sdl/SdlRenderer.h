#pragma once
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "frontend/sdl/ViewTransform.h"

namespace velmora::sdl {

// The engine's drawing calls on an SDL renderer: pictures (SVG rasterised at the size
// drawn, PNG) with tint, alpha, fill and the node's transform, labels through SDL_ttf with
// the game's own line breaking, and mask clips, all mapped through the view transform.
// It does not present: the caller does, or reads the pixels back for a screenshot.
class SdlRenderer : public engine::Renderer {
public:
    // fontFile: a font to use instead of the one fontconfig finds for Chinese text.
    SdlRenderer(SDL_Renderer* renderer, const engine::Resources& resources, engine::Log& log,
                std::optional<std::filesystem::path> fontFile = std::nullopt);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Game screen to output pixels; set before each frame (the window may have changed).
    void SetView(const ViewTransform& view) { view_ = view; }
    const ViewTransform& view() const { return view_; }
    SDL_Renderer* sdl() const { return renderer_; }

    // Clears the output (the bars black, the screen in the background colour).
    void BeginFrame() override;
    void DrawPicture(const engine::PictureDraw& picture) override;
    void DrawLabel(const engine::LabelDraw& label) override;
    void PushClip(const engine::Quad& rect) override;
    void PopClip() override;
    void EndFrame() override;

private:
    SDL_Renderer* renderer_;
    const engine::Resources& resources_;
    engine::Log& log_;
    std::optional<std::filesystem::path> fontFile_;
    ViewTransform view_;
};

}  // namespace velmora::sdl
