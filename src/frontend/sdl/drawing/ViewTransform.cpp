/*
 * Converts between output pixels, with y running down from the top, and screen units, with y
 * running up from the bottom; world coordinates are screen units measured from the screen's
 * centre. One scale serves both axes, and the spare output is split evenly into borders.
 */
#include "frontend/sdl/drawing/ViewTransform.h"

#include <algorithm>

namespace velmora::sdl {

ViewTransform::ViewTransform(engine::Vec2 screen, engine::Vec2 output) : screen_(screen), output_(output) {
    if (screen_.x <= 0 || screen_.y <= 0 || output_.x <= 0 || output_.y <= 0) return;
    scale_ = std::min(output_.x / screen_.x, output_.y / screen_.y);
    // A 100 x 100 screen in a 300 x 200 output gets scale 2 and origin (50, 0).
    origin_ = {(output_.x - screen_.x * scale_) / 2, (output_.y - screen_.y * scale_) / 2};
}

bool ViewTransform::OutputToScreen(engine::Vec2 output, engine::Vec2& screen) const {
    float x = (output.x - origin_.x) / scale_;
    float yDown = (output.y - origin_.y) / scale_;
    if (x < 0 || yDown < 0 || x >= screen_.x || yDown >= screen_.y) return false;
    screen = {x, screen_.y - yDown};
    return true;
}

engine::Vec2 ViewTransform::ScreenToOutput(engine::Vec2 screen) const {
    return {origin_.x + screen.x * scale_, origin_.y + (screen_.y - screen.y) * scale_};
}

engine::Vec2 ViewTransform::WorldToOutput(engine::Vec2 world) const {
    return ScreenToOutput({world.x + screen_.x / 2, world.y + screen_.y / 2});
}

}  // namespace velmora::sdl
