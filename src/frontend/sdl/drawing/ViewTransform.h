#pragma once
#include "engine/Math.h"

namespace velmora::sdl {

// The one mapping between the game's logical screen (pixels, bottom-left origin, y up, as
// the engine's input uses) and the window's output pixels (top-left origin, y down):
// the screen scaled uniformly to fit, centred, with bars on the two other sides. Drawing
// and input both go through it, so a click lands where the thing under it was drawn.
class ViewTransform {
public:
    ViewTransform() = default;
    ViewTransform(engine::Vec2 screen, engine::Vec2 output);

    engine::Vec2 screen() const { return screen_; }
    engine::Vec2 output() const { return output_; }
    float scale() const { return scale_; }
    // The output rectangle the screen is drawn into.
    engine::Vec2 origin() const { return origin_; }

    // Output pixel to screen point; false when the pixel lies in the bars.
    bool OutputToScreen(engine::Vec2 output, engine::Vec2& screen) const;
    engine::Vec2 ScreenToOutput(engine::Vec2 screen) const;
    // World point (the camera's: origin at the screen centre, y up) to output pixel.
    engine::Vec2 WorldToOutput(engine::Vec2 world) const;

private:
    engine::Vec2 screen_{640, 1136};
    engine::Vec2 output_{640, 1136};
    float scale_ = 1;
    engine::Vec2 origin_{0, 0};
};

}  // namespace velmora::sdl
