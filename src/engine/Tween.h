#pragma once
#include <functional>

#include "engine/Scheduler.h"

namespace engine {

class Graphic;
class Node;

enum class Ease { Linear, InOutQuad };

// The eased fraction for a linear fraction t in 0..1.
float Eased(Ease ease, float t);

// Moves one value from where it stands when the tween starts to a target over a duration
// of game time. It steps once a frame after the updates, from the frame after the one it
// started in, lands exactly on the target and then runs its completion once. It belongs
// to a node and is dropped, without completing, when the node goes.
class Tween {
public:
    using Getter = std::function<float()>;
    using Setter = std::function<void(float)>;

    Tween() = default;

    static Tween To(Node& owner, Getter get, Setter set, float to, float duration, Ease ease = Ease::Linear,
                    std::function<void()> onComplete = {});
    // The node's local x (or y), in its parent's units.
    static Tween LocalX(Node& node, float to, float duration, Ease ease = Ease::Linear,
                        std::function<void()> onComplete = {});
    static Tween LocalY(Node& node, float to, float duration, Ease ease = Ease::Linear,
                        std::function<void()> onComplete = {});
    // The alpha of a graphic's colour.
    static Tween Fade(Graphic& graphic, float to, float duration, Ease ease = Ease::Linear,
                      std::function<void()> onComplete = {});

    // Stops where it is, without the completion. Harmless on a finished or empty tween.
    void Kill();
    bool running() const;

private:
    Scheduler* scheduler_ = nullptr;
    Scheduler::Id id_ = 0;
};

}  // namespace engine
