#include "engine/EventSystem.h"

#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace engine {

namespace {
bool IsRaycastTarget(const Node& n) {
    for (auto& c : n.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget && g->enabled() && !c->destroyPending())
            return true;
    return false;
}

bool InsideMasks(const Node& n, Vec2 world) {
    for (const Node* p = &n; p; p = p->parent())
        if (auto* m = p->GetComponent<Mask>(); m && m->enabled() && !p->RectContainsWorldPoint(world)) return false;
    return true;
}

// Walks in drawing order; the last hit is the top-most. Subtrees behind a canvas group
// that lets ray casts through are skipped whole.
void Walk(const Node& n, Vec2 world, const Node*& hit) {
    if (!n.activeSelf() || n.destroyPending()) return;
    for (auto& c : n.components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->blocksRaycasts) return;
    if (IsRaycastTarget(n) && n.RectContainsWorldPoint(world) && InsideMasks(n, world)) hit = &n;
    for (auto& ch : n.children()) Walk(*ch, world, hit);
}

bool HasClickHandler(const Node& n) {
    for (auto& c : n.components())
        if (dynamic_cast<const PointerClickHandler*>(c.get()) && !c->destroyPending()) return true;
    return false;
}
}  // namespace

Node* EventSystem::RayCast(Vec2 screen) const {
    Vec2 world = engine_.camera().ScreenToWorld(screen);
    const Node* hit = nullptr;
    for (auto& top : engine_.scene().root().children()) Walk(*top, world, hit);
    return const_cast<Node*>(hit);
}

Node* EventSystem::ClickTarget(Node* hit) {
    for (Node* n = hit; n; n = n->parent())
        if (HasClickHandler(*n)) return n;
    return nullptr;
}

void EventSystem::Process(const std::vector<Touch>& touches) {
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began) {
            presses_[t.fingerId] = Press{NodeRef(ClickTarget(RayCast(t.position))), t.position};
            continue;
        }
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
        auto it = presses_.find(t.fingerId);
        if (it == presses_.end()) continue;
        Press press = it->second;
        presses_.erase(it);
        if (t.phase == TouchPhase::Canceled) continue;
        Node* target = press.target.get();
        if (!target || Distance(press.start, t.position) >= kClickSlop) continue;
        if (ClickTarget(RayCast(t.position)) != target) continue;
        PointerEvent e{t.position, t.fingerId};
        std::vector<Ref<Component>> handlers;
        for (auto& c : target->components())
            if (dynamic_cast<PointerClickHandler*>(c.get())) handlers.emplace_back(c.get());
        for (auto& h : handlers)
            if (Component* c = h.get(); c && c->isActiveAndEnabled())
                engine_.guard().Run([&] { dynamic_cast<PointerClickHandler*>(c)->OnPointerClick(e); });
    }
}

}  // namespace engine
