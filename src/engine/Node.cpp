/*
 * Implements the node tree: a parent owns its children, while links to the parent and scene are
 * raw pointers. World matrices and the effective active state are not cached but worked out by
 * walking up the parents at each call. Destroy only marks a subtree and informs the scene; marked
 * nodes stay allocated, but name lookups and NodeRef pass them over. Changes of activation or
 * parent go through PropagateActivation, which refreshes the subtree only if its effective state
 * really changed.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/Component.h"
#include "engine/Engine.h"

namespace engine {

NodeRef::NodeRef(const Node* node) {
    if (node) token_ = node->token_;
}

Node* NodeRef::get() const {
    // The token is a shared cell holding the node's address. The lock fails once the node is
    // freed; the cell holds null while ~Node is still running.
    auto t = token_.lock();
    if (!t || *t == nullptr || (*t)->destroyPending_) return nullptr;
    return *t;
}

Node::Node(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), token_(std::make_shared<Node*>(this)) {}

Node::~Node() {
    *token_ = nullptr;
    // Children first, then components, so no component sees a half-freed subtree.
    children_.clear();
    components_.clear();
}

Node& Node::AddChild(std::string name) {
    children_.push_back(std::make_unique<Node>(*scene_, std::move(name)));
    Node& n = *children_.back();
    n.parent_ = this;
    if (destroyPending_) {
        n.destroyPending_ = true;
        RefuseWhileDestroying("child " + n.name_);
    }
    return n;
}

void Node::RefuseWhileDestroying(std::string_view what) {
    scene_->engine().log().Error("cannot add the " + std::string(what) + " to " + Path() +
                                 ": the node is being destroyed");
    // The newcomer was marked without a call to Destroy, so the scene has to be told here.
    scene_->MarkDestroyed();
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    // Take ownership out before erasing the slot; erasing it while it still held the pointer would
    // delete this node.
    auto self = std::move(*it);
    sib.erase(it);
    // The index counts the siblings without this node: moving A to 2 in A, B, C gives B, C, A.
    // Values out of range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, std::move(self));
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == &ancestor) return true;
    return false;
}

void Node::SetParent(Node& newParent, bool worldPositionStays) {
    assert(&newParent != this && !newParent.IsChildOf(*this));
    if (&newParent == this || newParent.IsChildOf(*this) || !parent_) return;
    // Both values depend on the old parent chain, so they must be read before parent_ changes.
    bool wasActive = activeInHierarchy();
    Affine world = LocalToWorldMatrix();

    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    auto self = std::move(*it);
    sib.erase(it);
    newParent.children_.push_back(std::move(self));
    parent_ = &newParent;

    if (worldPositionStays) {
        Affine local = newParent.LocalToWorldMatrix().Inverse() * world;
        rect_.x = local.tx;
        rect_.y = local.ty;
        float sx = std::sqrt(local.a * local.a + local.b * local.b);
        // The determinant carries the sign of a mirror, since sx is a length and never negative. A
        // local map with a = -1, d = 1 and b = c = 0 becomes rotation 180, scaleX 1 and scaleY -1.
        float det = local.a * local.d - local.b * local.c;
        rect_.rotation = std::atan2(local.b, local.a) * 180.f / 3.14159265358979323846f;
        rect_.scaleX = sx;
        rect_.scaleY = sx != 0 ? det / sx : 0;
    }
    PropagateActivation(wasActive);
}

// An empty path gives the node itself, and a trailing slash is ignored: "a/" finds the same node
// as "a".
Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        auto step = [&]() -> const Node* {
            for (auto& c : n->children_)
                if (c->name_ == part && !c->destroyPending_) return c.get();
            return nullptr;
        };
        const Node* next = step();
        // Building is tried only after a miss, and the step is repeated once, so children that
        // already exist are found without running game code.
        if (!next && n->BuildChildrenOnDemand()) next = step();
        if (!next) return nullptr;
        n = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(n);
}

bool Node::BuildChildrenOnDemand() const {
    auto* lazy = GetComponent<ChildrenOnDemand>();
    if (!lazy || lazy->childrenBuilt() || destroyPending_) return false;
    // The build runs game code; a fault in it is logged and the lookup goes on without it.
    scene_->engine().guard().Run([lazy] { lazy->BuildChildren(); });
    return lazy->childrenBuilt();
}

std::string Node::Path() const {
    std::string p;
    // The topmost node's name is left out, so its own path is empty.
    for (const Node* n = this; n && n->parent_; n = n->parent_) p = p.empty() ? n->name_ : n->name_ + "/" + p;
    return p;
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (active_ == active) return;
    // Must be read before the flag changes. Below an inactive parent it is false before and after,
    // so only the flag changes and nothing is refreshed.
    bool was = activeInHierarchy();
    active_ = active;
    PropagateActivation(was);
}

// Wakes or notifies the subtree after a change that may have changed whether it is
// active in the hierarchy.
void Node::PropagateActivation(bool wasActive) {
    if (activeInHierarchy() != wasActive) scene_->RefreshSubtree(*this);
}

Affine Node::LocalToWorldMatrix() const {
    Affine m = rect_.Local();
    // Each ancestor multiplies from the left, because its transform applies after those below it.
    for (const Node* n = parent_; n; n = n->parent_) m = n->rect_.Local() * m;
    return m;
}

Vec2 Node::worldPosition() const { return LocalToWorld({0, 0}); }

void Node::SetWorldPosition(Vec2 world) {
    Vec2 local = parent_ ? parent_->WorldToLocal(world) : world;
    rect_.x = local.x;
    rect_.y = local.y;
}

bool Node::RectContainsWorldPoint(Vec2 world) const {
    // Testing in local space accounts for the rotation and scale of the whole chain. The edges
    // count as inside: a width of 100 accepts x from -50 to 50.
    Vec2 p = WorldToLocal(world);
    return p.x >= -rect_.w / 2 && p.x <= rect_.w / 2 && p.y >= -rect_.h / 2 && p.y <= rect_.h / 2;
}

Component& Node::AttachComponent(std::unique_ptr<Component> c) {
    c->node_ = this;
    components_.push_back(std::move(c));
    Component& ref = *components_.back();
    if (destroyPending_) {
        ref.destroyPending_ = true;
        RefuseWhileDestroying("component " + std::string(ref.className()));
    } else {
        scene_->RefreshComponent(ref);
    }
    return ref;
}

Component* Node::GetComponentByClass(std::string_view className) const {
    for (auto& c : components_)
        if (c->className() == className && !c->destroyPending_) return c.get();
    return nullptr;
}

bool Node::IsComponentGone(const Component& c) { return c.destroyPending_; }

void Node::Destroy() {
    if (destroyPending_) return;
    // Marks the whole subtree at once with an explicit stack, so a deep tree costs no recursion.
    std::vector<Node*> stack{this};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->destroyPending_ = true;
        for (auto& ch : n->children_) stack.push_back(ch.get());
    }
    scene_->MarkDestroyed();
}

}  // namespace engine
