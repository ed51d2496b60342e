#pragma once
#include "engine/HostActivity.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "frontend/sdl/drawing/ViewTransform.h"

namespace velmora::sdl {

// What the desktop host shows over the game, as the plugin's own views would on a phone:
// the banner strip at the bottom with a close control, the rewarded video over the whole
// window with its countdown and a close control, and toasts above everything. With any
// other host it shows and takes nothing.
class HostOverlay {
public:
    // A rectangle of screen points (bottom-left origin, y up).
    struct Box {
        engine::Vec2 min, max;
        bool Contains(engine::Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
        engine::Vec2 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
    };

    // host: the run's host activity (may be null); screen: the game's screen size.
    HostOverlay(engine::HostActivity* host, engine::Vec2 screen);

    // After the scene, before the frame ends.
    void Draw(engine::Renderer& renderer, const ViewTransform& view) const;
    // A press at a screen point, before the game gets it: true when the overlay takes it
    // (a close control, the banner strip, anywhere while the video shows).
    bool HandlePress(engine::Vec2 screen);
    // A key, before the game gets it: true when the overlay takes it (every key while the
    // video shows; Escape closes it).
    bool HandleKey(engine::Key key);
    // Something is on show, so the window must be drawn again as the host's time goes on.
    bool showing() const;

    Box banner() const;
    Box bannerClose() const;
    Box videoClose() const;
    Box toast() const;

private:
    engine::DesktopHost* host_;
    engine::Vec2 screen_;
};

}  // namespace velmora::sdl
