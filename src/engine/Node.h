#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Component;
class Node;
class Scene;

// The rect transform of a node. Positions are the pivot (the rect's centre) relative to the
// parent's pivot, y up, in the parent's units; the rect spans size around the pivot.
struct RectTransform {
    float x = 0, y = 0, z = 0;
    float w = 100, h = 100;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;  // about z, degrees, counter-clockwise

    Vec2 position() const { return {x, y}; }
    Vec2 size() const { return {w, h}; }
    Affine Local() const { return Affine::Trs({x, y}, rotation, {scaleX, scaleY}); }
};

// A weak reference to a node: resolves to null once the node is destroyed (or marked for
// destruction), so anything that outlives a frame can hold one safely.
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(const Node* node);
    Node* get() const;
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const NodeRef& o) const { return token_.lock() == o.token_.lock(); }

private:
    std::weak_ptr<Node*> token_;
};

// A component whose node builds its children only when they are wanted: a list item far
// from view holds none. A lookup through the node or a dump of it builds them; the list
// lets them go again once the item is far from view.
class ChildrenOnDemand {
public:
    virtual ~ChildrenOnDemand() = default;
    virtual bool childrenBuilt() const = 0;
    virtual void BuildChildren() = 0;
    virtual void ReleaseChildren() = 0;
};

class Node {
public:
    Node(Scene& scene, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene& scene() const { return *scene_; }
    Node* parent() const { return parent_; }
    NodeRef ref() const { return NodeRef(this); }

    // Hierarchy. Children are owned; the parent pointer is borrowed.
    Node& AddChild(std::string name);
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves this node below newParent at the end of its children. With worldPositionStays
    // the local transform is recomputed so the node stays where it is on screen (rotation
    // and scale included as far as an affine map without shear allows); otherwise the
    // local layout is kept as it is.
    void SetParent(Node& newParent, bool worldPositionStays);
    bool IsChildOf(const Node& ancestor) const;
    // "a/b/c" below this node; names are matched literally, the first match per step wins.
    // A node whose children are built on demand builds them when a step needs them.
    Node* Find(std::string_view path) const;
    // Builds the children of a node that builds them on demand; false when it has none to build.
    bool BuildChildrenOnDemand() const;
    std::string Path() const;  // from the top-level node down, slash-separated

    // Activation.
    void SetActive(bool active);
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;

    // Transform.
    RectTransform& rect() { return rect_; }
    const RectTransform& rect() const { return rect_; }
    Affine LocalToWorldMatrix() const;
    Vec2 LocalToWorld(Vec2 local) const { return LocalToWorldMatrix().Apply(local); }
    Vec2 WorldToLocal(Vec2 world) const { return LocalToWorldMatrix().Inverse().Apply(world); }
    Vec2 worldPosition() const;
    void SetWorldPosition(Vec2 world);
    bool RectContainsWorldPoint(Vec2 world) const;

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    Component& AttachComponent(std::unique_ptr<Component> c);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentGone(*c)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    Component* GetComponentByClass(std::string_view className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Destruction is deferred to the end of the frame; until then the node counts as gone
    // for handles, updates and events.
    void Destroy();
    bool destroyPending() const { return destroyPending_; }

    // Kept across scene loads (Scene::KeepAcrossLoads).
    bool keptAcrossLoads() const { return kept_; }

private:
    friend class Scene;
    friend class NodeRef;
    static bool IsComponentGone(const Component& c);
    void PropagateActivation(bool wasActive);
    // A node or component created below a node that is being destroyed is born destroyed.
    void RefuseWhileDestroying(std::string_view what);

    Scene* scene_;
    Node* parent_ = nullptr;
    std::string name_;
    bool active_ = true;
    bool destroyPending_ = false;
    bool kept_ = false;
    RectTransform rect_;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Node*> token_;
};

}  // namespace engine
