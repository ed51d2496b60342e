#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/Binding.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
class Node;

// Declares the class name that layouts, dump and invoke use, and the binding table built
// from the class's static Describe(Bindings&) when it has one.
#define ENGINE_COMPONENT(Class)                                                                   \
public:                                                                                           \
    static constexpr std::string_view kClassName = #Class;                                        \
    std::string_view className() const override { return kClassName; }                            \
    const ::engine::Bindings& bindings() const override { return ::engine::BindingsOf<Class>(); } \
                                                                                                  \
private:

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual std::string_view className() const = 0;
    virtual const Bindings& bindings() const;

    Node& node() const { return *node_; }
    bool attached() const { return node_ != nullptr; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Removes this component at the end of the frame (it may call this on itself).
    void Destroy();
    bool destroyPending() const;
    const std::shared_ptr<Component*>& token() const { return token_; }

    // Lifecycle steps, run by the scene inside the engine's guard.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Adds this component's own fields to its node's dump object.
    virtual void DumpFields(nlohmann::json& out) const;

    // Delayed call of a bound method by name, tied to this component's node.
    void Invoke(const std::string& method, float delaySeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

    // Timed routines tied to this component's node; a named one can be stopped by name.
    void StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class Node;
    friend class Scene;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    // OnEnable has run without an OnDisable after it: every path that stops a component
    // (deactivation, disabling, re-parenting, destruction) checks this, so the two pair up.
    bool live_ = false;
    bool destroyCalled_ = false;
    bool destroyPending_ = false;
    std::shared_ptr<Component*> token_;
};

// A weak reference to a component: resolves to null once the component or its node is
// destroyed (or marked for destruction).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* c) : ptr_(c) {  // NOLINT: implicit on purpose, like assigning a pointer
        if (c) token_ = c->token();
    }
    T* get() const {
        auto t = token_.lock();
        if (!t || *t == nullptr || ptr_ == nullptr || ptr_->destroyPending()) return nullptr;
        return ptr_;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<Component*> token_;
    T* ptr_ = nullptr;
};

}  // namespace engine
