#pragma once
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Visibility.h"

namespace engine {

class Engine;

struct PointerEvent {
    Vec2 position;  // screen, bottom-left origin
    int fingerId = 0;
    // Movement since this finger's previous event; a begin-drag and the drag sent with it
    // share one, so the drags of a gesture add up to its whole movement.
    Vec2 delta;
    Vec2 pressPosition;  // where the finger went down
};

// Implemented by components that take pointer events (Button, and game components such as
// the puzzle picture). Each kind goes to the nearest node at or above the hit that has a
// handler of that kind; everything after the press goes to what was found at the press.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};

// Sent when the finger lifts or is cancelled, wherever it is by then.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEvent& e) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEvent& e) = 0;
};

// Wheel turns over the node (scroll views).
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const WheelScroll& e) = 0;
};

class EventSystem {
public:
    // Pixels a finger may move from its press and still click; a drag begins at this
    // distance, and a drag that began is no click.
    static constexpr float kClickSlop = 10;

    explicit EventSystem(Engine& engine) : engine_(engine) {}

    // The top-most node under the screen point whose graphic is a ray-cast target, inside
    // every mask above it, with every canvas group above it letting ray casts through.
    // A control (a button or a slider) is under the point anywhere in its touch area.
    Node* RayCast(Vec2 screen) const;
    // A control drawn smaller than this (in its own units, each way) takes touches over this
    // size, centred on it: a thumb's width for a small icon. 0: its drawn rect.
    void SetMinimumTouchSize(float size) { minimumTouchSize_ = size; }
    // Where a node takes touches: its rect, or for a control its grown touch area.
    WorldRect TouchArea(const NodeView& view) const;
    // The nearest node at or above `hit` with a click handler.
    static Node* ClickTarget(Node* hit);

    // Delivers the pointer events of the frame's touch list. A click is a touch that ends
    // over the node where it began without having started a drag.
    void Process(const std::vector<Touch>& touches);
    // Hands each wheel turn to the nearest scroll handler at or above the node under it.
    void Process(const std::vector<WheelScroll>& scrolls);

    // Whether a finger is down on the node's click handler and a lift right now would click
    // it: still over it, not dragged away (a button's pressed look).
    bool IsHeld(const Node& node) const;

    // Where the mouse is over the screen while it hovers (front ends of a mouse set it;
    // nullopt: no mouse there, it left or a finger took over). Returns true when that puts
    // another click target under it, so a front end draws again.
    bool SetPointer(std::optional<Vec2> screen);
    // The scene may have moved under a pointer that stood still: once a frame.
    void RefreshHover() { SetPointer(pointer_); }
    std::optional<Vec2> pointer() const { return pointer_; }
    // Whether the node's click handler is the one under the mouse, and no finger is down
    // (a button's hover look).
    bool IsHovered(const Node& node) const { return presses_.empty() && hover_.get() == &node; }

    // Heard once per click that ran a button's listeners: the game's tap sound.
    std::function<void()> buttonClicked;

private:
    struct Press {
        Vec2 start, last;  // last: where the finger's previous event was sent
        Vec2 now;          // where the finger is, also inside the click slop
        NodeRef click, down, up, beginDrag, drag, endDrag;
        bool dragging = false;
    };
    void Begin(const Touch& t);
    void Move(Press& press, const Touch& t);
    void Finish(Press press, const Touch& t);
    template <class Handler, class Call>
    void Deliver(const NodeRef& target, Call call);

    Engine& engine_;
    std::map<int, Press> presses_;
    float minimumTouchSize_ = 0;
    std::optional<Vec2> pointer_;
    NodeRef hover_;
};

}  // namespace engine
