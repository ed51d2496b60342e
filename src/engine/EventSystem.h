#pragma once
#include <map>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

class Engine;

struct PointerEvent {
    Vec2 position;  // screen, bottom-left origin
    int fingerId = 0;
};

// Implemented by components that take clicks (Button, and game components such as the
// puzzle picture). The click goes to the nearest node at or above the hit that has one.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

class EventSystem {
public:
    static constexpr float kClickSlop = 10;  // pixels a touch may move and still click

    explicit EventSystem(Engine& engine) : engine_(engine) {}

    // The top-most node under the screen point whose graphic is a ray-cast target, inside
    // every mask above it, with every canvas group above it letting ray casts through.
    Node* RayCast(Vec2 screen) const;
    // The nearest node at or above `hit` with a click handler.
    static Node* ClickTarget(Node* hit);

    // Delivers clicks for the frame's touch list: a touch that ends over the node where it
    // began, having moved less than kClickSlop pixels.
    void Process(const std::vector<Touch>& touches);

private:
    struct Press {
        NodeRef target;
        Vec2 start;
    };
    Engine& engine_;
    std::map<int, Press> presses_;
};

}  // namespace engine
