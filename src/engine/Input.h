#pragma once
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Screen positions inside the engine are pixels with the origin at the bottom left and
// y up, so that a finger's movement has the same direction in screen and world space.
// Front ends and the script runner convert from their top-left coordinates.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// A turn of the mouse wheel (or a two-finger scroll of a trackpad) over a screen point:
// positive amounts scroll up, one unit a notch.
struct WheelScroll {
    Vec2 position;
    float amount = 0;
};

// clang-format off
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Escape,  // also the Android back key
    Space, Return, Left, Right, Up, Down,
    Plus, Minus,  // zoom keys of the puzzle picture
};
// clang-format on

// "D", "d", "7", "Escape", "Back" (the back key is Escape), "Space", "Return", "Left" ...
std::optional<Key> ParseKey(std::string_view name);
std::string_view KeyName(Key key);

std::optional<TouchPhase> ParseTouchPhase(std::string_view name);

class Input {
public:
    // Staged by front ends for the next frame. A finger not staged again in a later frame
    // is stationary there; an ended or cancelled finger leaves the list after its frame.
    // Several changes of one finger before a frame are queued and handed out one per frame,
    // so a press and release that arrive together still make a click; consecutive moves
    // merge into one.
    void SetTouch(int fingerId, TouchPhase phase, Vec2 screenPosition);
    void PressKey(Key key) { stagedKeys_.insert(key); }
    void Scroll(Vec2 screenPosition, float amount) { stagedScrolls_.push_back({screenPosition, amount}); }

    // Called by the engine at the start of every frame.
    void BeginFrame();

    const std::vector<Touch>& touches() const { return touches_; }  // ordered by finger id
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    bool GetKeyDown(Key key) const { return keys_.count(key) > 0; }
    // A press one component has acted on: the components updated after it this frame do
    // not see it (a back key that closed a screen must not also count toward quitting).
    void UseKeyDown(Key key) { keys_.erase(key); }
    const std::vector<WheelScroll>& scrolls() const { return scrolls_; }

    // No finger down and nothing queued (for a front end deciding whether to sleep).
    bool idle() const {
        return fingers_.empty() && staged_.empty() && stagedKeys_.empty() && stagedScrolls_.empty();
    }

private:
    struct Staged {
        TouchPhase phase;
        Vec2 position;
    };
    std::map<int, std::deque<Staged>> staged_;  // no empty queues
    std::map<int, Touch> fingers_;
    std::vector<Touch> touches_;
    std::set<Key> stagedKeys_, keys_;
    std::vector<WheelScroll> stagedScrolls_, scrolls_;
};

}  // namespace engine
