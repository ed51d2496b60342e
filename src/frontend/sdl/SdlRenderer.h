#pragma once
#include <SDL.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/TextMeasure.h"
#include "frontend/sdl/TextCache.h"
#include "frontend/sdl/TextureCache.h"
#include "frontend/sdl/ViewTransform.h"

namespace velmora::sdl {

struct DrawOptions {
    std::optional<std::filesystem::path> font;  // instead of the one fontconfig finds for Chinese text
    // Kept between runs: large rasters and the font fontconfig chose. Empty: nothing kept.
    std::filesystem::path cache;
    // Large pictures rasterised on a thread of their own (see TextureCacheOptions).
    bool background = false;
};

// The engine's drawing calls on an SDL renderer: pictures (SVG rasterised at the size
// drawn, PNG) with tint, alpha, fill and the node's transform, labels through SDL_ttf with
// the game's own line breaking, and mask clips, all mapped through the view transform.
// It does not present: the caller does, or reads the pixels back for a screenshot.
class SdlRenderer : public engine::Renderer, public engine::TextMeasure {
public:
    SdlRenderer(SDL_Renderer* renderer, const engine::Resources& resources, engine::Log& log,
                const DrawOptions& options = {});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Game screen to output pixels; set before each frame (the window may have changed).
    void SetView(const ViewTransform& view) { view_ = view; }
    const ViewTransform& view() const { return view_; }
    SDL_Renderer* sdl() const { return renderer_; }
    // The colour of the screen behind everything (the bars stay black).
    void SetBackground(engine::Color color) { background_ = color; }

    // Clears the output (the bars black, the screen in the background colour). Pictures
    // rasterised aside since the last frame are taken in here.
    void BeginFrame() override;
    void DrawPicture(const engine::PictureDraw& picture) override;
    void DrawLabel(const engine::LabelDraw& label) override;
    // How the label is laid out (and drawn) at the current view; null when it shows nothing.
    const CachedLabel* LayOut(const engine::LabelDraw& label);
    float TextHeight(std::string_view text, int fontSize, float width, float scale) override;
    void PushClip(const engine::Quad& rect) override;
    void PopClip() override;
    // Draws what is queued (EndFrame does too); a test reads the pixels after it.
    void Flush();
    // Draws left out of the last flush, wholly under later opaque ones.
    size_t hiddenDraws() const { return hidden_; }
    void EndFrame() override;

    const TextureCache& pictures() const { return pictures_; }
    TextureCache& pictures() { return pictures_; }
    const TextCache& labels() const { return labels_; }

private:
    struct Command;
    struct Output;
    void Queue(Command command);
    // The first pass of a flush: which draws a later opaque one covers wholly.
    std::vector<bool> CoveredDraws(const Output& out) const;
    // The second: one draw that shows.
    void Draw(const Command& c, const Output& out);

    SDL_Renderer* renderer_;
    const engine::Resources& resources_;
    engine::Log& log_;
    ViewTransform view_;
    engine::Color background_{0, 0, 0, 1};
    TextureCache pictures_;
    TextCache labels_;
    // Sprite paths to their files, looked up once: the assets do not change while the game
    // runs, and a frame should not touch the file system. A path with no file was reported.
    std::map<std::string, std::optional<std::filesystem::path>, std::less<>> files_;
    std::vector<SDL_Rect> clips_;    // the screen, then each mask within the one before
    std::vector<Command> commands_;  // this frame's draws, not flushed yet
    size_t hidden_ = 0;
};

}  // namespace velmora::sdl
