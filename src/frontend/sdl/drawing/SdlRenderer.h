#pragma once
#include <SDL.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/TextMeasure.h"
#include "frontend/sdl/drawing/DrawOptions.h"
#include "frontend/sdl/drawing/TextCache.h"
#include "frontend/sdl/drawing/TextureCache.h"
#include "frontend/sdl/drawing/ViewTransform.h"

namespace velmora::sdl {

// Below the assets: the first frame's pictures and labels as rasters, made by
// tools/first_frame.cpp.
inline constexpr const char* kFirstFrameFolder = "FirstFrame";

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

    // Starts a frame: its first flush clears the output (the bars black, the screen in the
    // background colour) and draws. Where the output keeps its pixels between frames (a
    // target texture, a software renderer's surface), a frame whose draws are the last frame's but
    // for a few clears and draws only the rect those few touched, now and before. Pictures
    // rasterised aside since the last frame are taken in here.
    void BeginFrame() override;
    // The next frame is drawn whole (the output's pixels were lost or drawn over).
    void RedrawAll() { kept_ = false; }
    // The output pixels the last frame cleared and drew.
    SDL_Rect redrawn() const { return redrawn_; }
    // Writes every SDL drawing call of each frame, as a bare SDL program would make them, to
    // `out` (null: stop); such frames are drawn whole.
    void Record(std::ostream* out) { record_ = out; }
    void DrawPicture(const engine::PictureDraw& picture) override;
    void DrawLabel(const engine::LabelDraw& label) override;
    // How the label is laid out (and drawn) at the current view; null when it shows nothing.
    const CachedLabel* LayOut(const engine::LabelDraw& label);
    // The same layout's sizes, lines and cuts without rendering it; nullopt without a font.
    std::optional<CachedLabel> Fit(const engine::LabelDraw& label);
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
    // A label's rect and font in output pixels at the current view.
    struct LabelPixels {
        int width = 0, height = 0, size = 0, minSize = 0;
    };
    LabelPixels PixelsOf(const engine::LabelDraw& label) const;
    void Queue(engine::QueuedDraw draw);
    // One draw that shows, within `area`.
    void Draw(const engine::QueuedDraw& d, const engine::DrawOutput& out, const engine::PixelRect& area);
    // What of the output this frame must clear and draw again.
    engine::PixelRect Damage(const engine::DrawOutput& out) const;
    void Clear(const engine::PixelRect& area);
    // The texture's name in the record, declared there when first seen.
    int TextureId(SDL_Texture* texture, bool opaque);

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
    std::vector<engine::PixelRect> clips_;    // the screen, then each mask within the one before
    engine::DrawList commands_;  // this frame's draws, not flushed yet
    size_t hidden_ = 0;
    // What a frame's pixels depend on beside its draws.
    struct Surroundings {
        SDL_Texture* target;
        int w, h;
        engine::PixelRect screen;
        engine::Color background;
    };
    Surroundings now_{};
    bool open_ = false;  // a frame began and was not flushed yet
    // The last frame's draws as they were drawn, if the output kept its pixels.
    bool kept_ = false;
    Surroundings was_{};
    engine::DrawList last_;
    SDL_Rect redrawn_{};
    std::ostream* record_ = nullptr;
    std::map<SDL_Texture*, int> recorded_;
};

}  // namespace velmora::sdl
