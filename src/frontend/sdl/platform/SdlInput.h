#pragma once
#include <SDL.h>

#include <map>
#include <optional>

#include "engine/Input.h"
#include "engine/Math.h"
#include "frontend/sdl/drawing/ViewTransform.h"

namespace velmora::sdl {

// Turns SDL's mouse, wheel, touch and key events into the engine's touches and keys, so the
// game's touch code runs unchanged for mouse users: the left button is finger 0, the wheel
// and Ctrl + drag are a two-finger pinch around the pointer, a touch screen's fingers are
// themselves. Positions go through the view transform; what lands in the bars is dropped.
class SdlInput {
public:
    static constexpr int kMouseFinger = 0;
    static constexpr int kPinchFingers[2] = {1, 2};
    static constexpr int kFirstTouchFinger = 10;
    // Distance between the pinch's fingers when it begins, in screen pixels.
    static constexpr float kPinchStart = 200;
    static constexpr float kPinchMin = 20;
    // Each wheel notch spreads (or closes) the pinch by this factor, about what a trackpad
    // pinch gives per notch's worth of movement.
    static constexpr float kPinchStep = 1.1f;
    // The wheel's pinch ends when no notch came for this long (seconds).
    static constexpr double kPinchQuiet = 0.25;

    explicit SdlInput(engine::Input& input) : input_(input) {}

    // Window coordinates to output pixels: the view's output size over the window's size
    // (above 1 on high-DPI screens). Set before handing events over.
    void SetView(const ViewTransform& view, engine::Vec2 pixelsPerPoint = {1, 1});

    // Hands one event over; `now` is the wall clock in seconds. Returns true when the event
    // was input for the game (so a frame should run).
    bool Handle(const SDL_Event& event, double now);
    // Where a press (left button or finger down) lands on the screen; nullopt for other
    // events and presses in the bars. Lets what lies over the game take a press first.
    std::optional<engine::Vec2> PressPoint(const SDL_Event& event) const;
    // Ends a wheel pinch that has gone quiet. Returns true when it did.
    bool Tick(double now);
    // When Tick has something to do next; nullopt when nothing waits.
    std::optional<double> NextDeadline() const;
    // Lifts every finger (the window lost focus mid-gesture).
    void CancelAll();

    bool pinching() const { return pinch_.has_value(); }

    // Where the mouse is over the screen (it hovers, or drags), for the buttons' hover look;
    // nullopt once it is in the bars, has left the window or a finger has touched.
    const std::optional<engine::Vec2>& pointer() const { return pointer_; }
    void ClearPointer() { pointer_.reset(); }

private:
    struct Pinch {
        engine::Vec2 centre;
        float distance;
        bool fromWheel;
        double lastStep;
        float dragStartY = 0;  // Ctrl + drag: window y of the press, in output pixels
    };

    std::optional<engine::Vec2> ToScreen(engine::Vec2 windowPoint) const;
    engine::Vec2 ClampToScreen(engine::Vec2 windowPoint) const;
    void PlacePinch(engine::TouchPhase phase);
    void BeginPinch(const Pinch& pinch);
    void EndPinch(engine::TouchPhase phase);
    bool HandleKey(const SDL_KeyboardEvent& key);
    bool HandleFinger(const SDL_TouchFingerEvent& finger);

    engine::Input& input_;
    ViewTransform view_;
    engine::Vec2 pixelsPerPoint_{1, 1};
    struct Finger {
        int id;  // the engine's
        engine::Vec2 last;
    };
    std::optional<engine::Vec2> mouse_;  // where finger 0 was last staged while down
    std::optional<engine::Vec2> pointer_;
    std::optional<Pinch> pinch_;
    std::map<SDL_FingerID, Finger> fingers_;
};

// The engine's key for an SDL key, if the game has one.
std::optional<engine::Key> EngineKey(SDL_Keycode key);

}  // namespace velmora::sdl
