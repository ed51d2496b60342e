#include "engine/EventSystem.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Visibility.h"
#include "engine/Widgets.h"

namespace engine {

namespace {
bool IsRaycastTarget(const Node& n) {
    for (auto& c : n.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get());
            g && g->raycastTarget && g->enabled() && !c->destroyPending())
            return true;
    return false;
}

bool HasClickHandler(const Node& n) {
    for (auto& c : n.components())
        if (dynamic_cast<const PointerClickHandler*>(c.get()) && !c->destroyPending()) return true;
    return false;
}
}  // namespace

Node* EventSystem::RayCast(Vec2 screen) const {
    Vec2 world = engine_.camera().ScreenToWorld(screen);
    SceneView view(engine_.scene());
    // Drawing order: the last node drawn is the top-most.
    const auto& nodes = view.nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->inherited.raycasts && IsRaycastTarget(*it->node) && it->rect().Contains(world) &&
            view.InsideClips(*it, world))
            return const_cast<Node*>(it->node);
    return nullptr;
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
