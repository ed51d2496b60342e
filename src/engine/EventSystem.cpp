/*
 * Turns touches and wheel scrolls into calls on handler components. When a finger goes down,
 * RayCast finds the node under it and NearestWith climbs from there to pick a target for each kind
 * of event; presses_ keeps these by finger id until the finger lifts. Move decides when a press
 * becomes a drag, Finish whether it was a click, and Deliver makes the calls inside the guard. The
 * held and hover looks rest on the same RayCast and ClickTarget as the click itself.
 */
#include "engine/EventSystem.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Slider.h"
#include "engine/Visibility.h"
#include "engine/Widgets.h"

namespace engine {

namespace {
// One enabled graphic that takes ray casts is enough. A graphic waiting for destruction no longer
// covers what lies beneath it.
bool IsRaycastTarget(const Node& n) {
    for (auto& c : n.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get());
            g && g->raycastTarget && g->enabled() && !c->destroyPending())
            return true;
    return false;
}

// Being enabled is not asked for, so a disabled button keeps its grown touch area.
bool IsControl(const Node& n) {
    for (auto& c : n.components())
        if ((dynamic_cast<const Button*>(c.get()) || dynamic_cast<const Slider*>(c.get())) && !c->destroyPending())
            return true;
    return false;
}

// Climbs from the hit node itself, so a touch on a label inside a button finds the button. A
// disabled handler still ends the climb; Deliver then skips it, and the event does not pass on to
// a parent.
template <class Handler>
Node* NearestWith(Node* hit) {
    for (Node* n = hit; n; n = n->parent())
        for (auto& c : n->components())
            if (dynamic_cast<const Handler*>(c.get()) && !c->destroyPending()) return n;
    return nullptr;
}
}  // namespace

Node* EventSystem::RayCast(Vec2 screen) const {
    Vec2 world = engine_.camera().ScreenToWorld(screen);
    SceneView view(engine_.scene());
    // Drawing order: the last node drawn is the top-most.
    const auto& nodes = view.nodes();
    // The first match ends the search whether or not it has a handler: a panel graphic drawn over
    // a button keeps touches from that button.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->inherited.raycasts && IsRaycastTarget(*it->node) && TouchArea(*it).Contains(world) &&
            view.InsideClips(*it, world))
            return const_cast<Node*>(it->node);
    return nullptr;
}

WorldRect EventSystem::TouchArea(const NodeView& view) const {
    WorldRect area = view.rect();
    // Each side grows on its own: with a minimum of 48, a control of 20 by 60 takes touches over
    // 48 by 60.
    if (minimumTouchSize_ > 0 && IsControl(*view.node)) {
        area.size.x = std::max(area.size.x, minimumTouchSize_);
        area.size.y = std::max(area.size.y, minimumTouchSize_);
    }
    return area;
}

Node* EventSystem::ClickTarget(Node* hit) { return NearestWith<PointerClickHandler>(hit); }

// Makes the same tests as Finish does for a click, but at the finger's present place; a change to
// one needs the same change in the other.
bool EventSystem::IsHeld(const Node& node) const {
    for (const auto& [finger, press] : presses_)
        if (!press.dragging && press.click.get() == &node && Distance(press.start, press.now) < kClickSlop &&
            ClickTarget(RayCast(press.now)) == &node)
            return true;
    return false;
}

bool EventSystem::SetPointer(std::optional<Vec2> screen) {
    pointer_ = screen;
    Node* now = screen ? ClickTarget(RayCast(*screen)) : nullptr;
    // Compares click targets, not hit nodes, so moving from a button's label to its icon asks for
    // no redraw.
    if (now == hover_.get()) return false;
    hover_ = NodeRef(now);
    return true;
}

// Calls every active handler of the kind on the target node, not just the first. A target
// destroyed since the press gets nothing.
template <class Handler, class Call>
void EventSystem::Deliver(const NodeRef& target, Call call) {
    Node* node = target.get();
    if (!node) return;
    // Weak references: a handler may destroy or disable the others, or their node.
    std::vector<Ref<Component>> handlers;
    for (auto& c : node->components())
        if (dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
    // Looked up and tested right before each call, so a handler that an earlier one disabled is
    // skipped.
    for (auto& h : handlers)
        if (Component* c = h.get(); c && c->isActiveAndEnabled())
            engine_.guard().Run([&] { call(*dynamic_cast<Handler*>(c)); });
}

void EventSystem::Process(const std::vector<Touch>& touches) {
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began) {
            Begin(t);
            continue;
        }
        auto it = presses_.find(t.fingerId);
        // A finger with no recorded press has no targets, so its event is dropped.
        if (it == presses_.end()) continue;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Copied and removed before any handler runs, so IsHeld and IsHovered no longer count
            // this finger.
            Press press = it->second;
            presses_.erase(it);
            Finish(press, t);
        } else {
            Move(it->second, t);
        }
    }
}

void EventSystem::Process(const std::vector<WheelScroll>& scrolls) {
    for (const WheelScroll& s : scrolls) {
        NodeRef target(NearestWith<ScrollHandler>(RayCast(s.position)));
        Deliver<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(s); });
    }
}

void EventSystem::Begin(const Touch& t) {
    // A press the front end never released is over before the new one starts.
    if (auto old = presses_.find(t.fingerId); old != presses_.end()) {
        Press press = old->second;
        presses_.erase(old);
        // Cancelled at the last sent position: the delta is zero and no click can follow, but
        // pointer-up, and end-drag after a drag, are still sent.
        Finish(press, Touch{t.fingerId, press.last, {}, TouchPhase::Canceled});
    }
    // Hit-tested after the old press is finished, as its handlers may have changed the scene.
    Node* hit = RayCast(t.position);
    Press press{t.position,
                t.position,
                t.position,
                NodeRef(NearestWith<PointerClickHandler>(hit)),
                NodeRef(NearestWith<PointerDownHandler>(hit)),
                NodeRef(NearestWith<PointerUpHandler>(hit)),
                NodeRef(NearestWith<BeginDragHandler>(hit)),
                NodeRef(NearestWith<DragHandler>(hit)),
                NodeRef(NearestWith<EndDragHandler>(hit))};
    // Stored before the down event goes out, so a handler that asks IsHeld finds this press.
    presses_[t.fingerId] = press;
    PointerEvent e{t.position, t.fingerId, {}, t.position};
    Deliver<PointerDownHandler>(press.down, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(Press& press, const Touch& t) {
    // Updated even inside the slop, because IsHeld tests this position while last stays at the
    // last sent event.
    press.now = t.position;
    if (t.position == press.last) return;
    // From a press at x 100, a move to 106 sends nothing and leaves last at 100; a move on to 112
    // then starts the drag with a delta of 12.
    if (!press.dragging && Distance(press.start, t.position) < kClickSlop) return;
    PointerEvent e{t.position, t.fingerId, t.position - press.last, press.start};
    press.last = t.position;
    if (!press.dragging) {
        press.dragging = true;
        Deliver<BeginDragHandler>(press.beginDrag, [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    Deliver<DragHandler>(press.drag, [&](DragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Finish(Press press, const Touch& t) {
    PointerEvent e{t.position, t.fingerId, t.position - press.last, press.start};
    // The lift may bring movement of its own; sending it as a drag keeps the sum of deltas equal
    // to the whole gesture.
    if (press.dragging && t.position != press.last)
        Deliver<DragHandler>(press.drag, [&](DragHandler& h) { h.OnDrag(e); });
    Deliver<PointerUpHandler>(press.up, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    // Read after OnPointerUp, whose handler may have destroyed the node.
    Node* target = press.click.get();
    // A lift that jumps 12 pixels without a move between is neither click nor drag.
    if (t.phase == TouchPhase::Ended && !press.dragging && target && Distance(press.start, t.position) < kClickSlop &&
        ClickTarget(RayCast(t.position)) == target)
        Deliver<PointerClickHandler>(press.click, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    if (press.dragging) Deliver<EndDragHandler>(press.endDrag, [&](EndDragHandler& h) { h.OnEndDrag(e); });
}

}  // namespace engine
