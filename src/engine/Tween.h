#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Guard.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Node;
class Tweens;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };
// The eased fraction of t in [0, 1].
float EaseValue(Ease ease, float t);

// A handle to a running tween: a value moving from where it is now to a target over a
// duration of game time. Tweens belong to a node and end with it; a handle to a tween that
// has ended does nothing. The default ease is OutQuad.
//
//     engine::Tween::Fill(image, 1, 0.5f).SetEase(engine::Ease::Linear).OnComplete([] { ... });
class Tween {
public:
    using Id = uint64_t;

    Tween() = default;  // ended already
    static Tween Fill(Image& image, float target, float duration);
    static Tween Size(Node& node, Vec2 target, float duration);
    static Tween LocalX(Node& node, float target, float duration);
    static Tween LocalY(Node& node, float target, float duration);
    static Tween Colour(Graphic& graphic, Color target, float duration);
    static Tween Alpha(CanvasGroup& group, float target, float duration);
    // Any one number: `set` receives each step from `from` to `to` (it should hold weak
    // handles only); the tween belongs to `owner`.
    static Tween Value(Node& owner, float from, float to, float duration, std::function<void(float)> set);

    Tween& SetEase(Ease ease);
    // Runs once, inside the engine's guard, in the frame the target is reached.
    Tween& OnComplete(std::function<void()> fn);
    // Stops where it is; the completion does not run.
    void Kill();
    bool active() const;
    Id id() const { return id_; }

private:
    friend class Tweens;
    Tween(Tweens* tweens, Id id) : tweens_(tweens), id_(id) {}
    Tweens* tweens_ = nullptr;
    Id id_ = 0;
};

// The running tweens of one engine, advanced once a frame after the scheduler.
class Tweens {
public:
    using Value = std::array<float, 4>;
    using Apply = std::function<void(const Value&)>;

    Tweens(const Time& time, Guard& guard) : time_(time), guard_(guard) {}

    // A tween of up to four numbers from `from` to `to`; `apply` writes them to the target.
    Tween Start(Owner owner, Value from, Value to, float duration, Apply apply);
    void Kill(Tween::Id id);
    void KillAll(const Owner& owner);
    bool IsActive(Tween::Id id) const;
    bool empty() const;

    void Tick();

private:
    friend class Tween;
    struct Entry {
        Tween::Id id;
        Owner owner;
        Value from, to;
        double start;
        float duration;
        Ease ease = Ease::OutQuad;
        Apply apply;
        std::function<void()> onComplete;
        bool dead = false;
    };
    Entry* Find(Tween::Id id);

    const Time& time_;
    Guard& guard_;
    Tween::Id next_ = 1;
    std::vector<std::unique_ptr<Entry>> entries_;
    // While a completion runs inside Tick: when the finished tween reached its target, so
    // that a tween it starts (the next step of a chain) begins there and chains keep time
    // even when frames are long.
    const double* chainStart_ = nullptr;
};

}  // namespace engine
