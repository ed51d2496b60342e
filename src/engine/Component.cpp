/*
 * Ties a component to its scene and to the engine's scheduler. State changes are recorded in flags
 * here and passed on to the scene, while delayed calls and routines are filed under this component
 * as owner, so the cancelling calls find them by the same owner. Both need a node, since the
 * engine is reached through it.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

Component::Component() : token_(std::make_shared<Component*>(this)) {}

// Clears the shared cell, so a Ref that still locks the token reads null instead of a dead
// pointer.
Component::~Component() { *token_ = nullptr; }

const Bindings& Component::bindings() const {
    static const Bindings none;
    return none;
}

Engine& Component::engine() const { return node_->scene().engine(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before the awake step only the flag changes.
    if (awoken_) node_->scene().RefreshComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

void Component::Destroy() {
    if (destroyPending_) return;
    destroyPending_ = true;
    node_->scene().MarkDestroyed();
}

bool Component::destroyPending() const { return destroyPending_ || (node_ && node_->destroyPending()); }

void Component::DumpFields(nlohmann::json&) const {}

void Component::Invoke(const std::string& method, float delaySeconds) {
    // A weak reference, because the component may be gone when the delay ends. The name is looked
    // up only then, so an unknown method is logged late.
    Ref<Component> self(this);
    engine().scheduler().Invoke(Owner::Of(*this), method, delaySeconds, [self, method] {
        Component* c = self.get();
        if (!c) return;
        if (auto* fn = c->bindings().FindMethod(method))
            (*fn)(*c);
        else
            c->engine().log().Error("no method " + method + " on " + c->node().Path());
    });
}

void Component::CancelInvoke(std::string_view method) { engine().scheduler().CancelInvoke(Owner::Of(*this), method); }

void Component::CancelInvoke() { engine().scheduler().CancelInvokes(Owner::Of(*this)); }

bool Component::IsInvoking(std::string_view method) const {
    return engine().scheduler().IsInvoking(Owner::Of(*this), method);
}

void Component::StartCoroutine(Routine routine, std::string name) {
    engine().scheduler().StartRoutine(Owner::Of(*this), std::move(routine), std::move(name));
}

void Component::StopCoroutine(std::string_view name) { engine().scheduler().StopRoutine(Owner::Of(*this), name); }

void Component::StopAllCoroutines() { engine().scheduler().StopRoutines(Owner::Of(*this)); }

}  // namespace engine
