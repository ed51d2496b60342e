/*
 * Works out what canvas groups and masks make of a node, for a whole scene or for one node.
 * Rebuild walks the tree in pre-order, carrying the inherited state and world transform down, and
 * the lists it fills serve InsideClips and Find. Of folds the same Inherit along a single path
 * from the root, so both routes share one rule.
 */
#include "engine/Visibility.h"

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"

namespace engine {

// The point is taken into the rect's own frame, so a rotated rect needs only a range test; at size
// 100 by 40, x may run from -50 to 50, edges included.
bool WorldRect::Contains(Vec2 world) const {
    Vec2 p = toWorld.Inverse().Apply(world);
    return p.x >= -size.x / 2 && p.x <= size.x / 2 && p.y >= -size.y / 2 && p.y <= size.y / 2;
}

std::array<Vec2, 4> WorldRect::Corners() const {
    float hw = size.x / 2, hh = size.y / 2;
    return {toWorld.Apply({-hw, -hh}), toWorld.Apply({hw, -hh}), toWorld.Apply({hw, hh}), toWorld.Apply({-hw, hh})};
}

Inherited SceneView::Inherit(const Inherited& parent, const Node& node) {
    // Flags are only ever cleared from here on, so a child cannot undo what an ancestor blocked.
    // Alphas multiply: 0.5 under 0.5 gives 0.25.
    Inherited out = parent;
    if (!node.activeSelf()) out.visible = false;
    for (const auto& c : node.components()) {
        auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (!g || !g->enabled() || g->destroyPending()) continue;
        out.alpha *= g->alpha;
        if (g->alpha <= 0) out.visible = false;
        if (!g->blocksRaycasts) out.raycasts = false;
        if (!g->interactable) out.interactable = false;
    }
    return out;
}

Inherited SceneView::Of(const Node& node) {
    std::vector<const Node*> path;
    for (const Node* n = &node; n; n = n->parent()) path.push_back(n);
    Inherited state;
    for (auto it = path.rbegin(); it != path.rend(); ++it) state = Inherit(state, **it);
    return state;
}

void SceneView::Rebuild(const Scene& scene) {
    nodes_.clear();
    clips_.clear();
    // Its keys and positions belong to the old walk; left empty, it is refilled by the next Find.
    index_.clear();
    const Node& root = scene.root();
    Inherited top = Inherit({}, root);
    Affine world = root.rect().Local();
    for (const auto& child : root.children()) Visit(*child, top, world, -1);
}

void SceneView::Visit(const Node& node, const Inherited& parent, const Affine& parentWorld, int clip) {
    if (!node.activeSelf() || node.destroyPending()) return;
    // Kept as an index, since the recursion appends to nodes_ and may move its storage.
    size_t at = nodes_.size();
    NodeView view{&node, parentWorld * node.rect().Local(), Inherit(parent, node), clip};
    int childClip = clip;
    if (const Mask* m = node.GetComponent<Mask>(); m && m->enabled()) {
        // The node itself stays under the outer clip; only its children get the new one.
        clips_.push_back({view.rect(), clip});
        childClip = view.ownMask = static_cast<int>(clips_.size() - 1);
    }
    nodes_.push_back(view);
    for (const auto& child : node.children()) Visit(*child, view.inherited, view.world, childClip);
    nodes_[at].end = nodes_.size();
}

bool SceneView::InsideClips(const NodeView& view, Vec2 world) const {
    for (int c = view.clip; c >= 0; c = clips_[static_cast<size_t>(c)].parent)
        if (!clips_[static_cast<size_t>(c)].rect.Contains(world)) return false;
    return true;
}

const NodeView* SceneView::Find(const Node& node) const {
    if (index_.empty())
        for (size_t i = 0; i < nodes_.size(); ++i) index_.emplace(nodes_[i].node, i);
    auto it = index_.find(&node);
    return it == index_.end() ? nullptr : &nodes_[it->second];
}

float EffectiveAlpha(const Node& node) { return SceneView::Of(node).alpha; }
bool IsVisible(const Node& node) { return SceneView::Of(node).visible; }
bool RaycastsAllowed(const Node& node) { return SceneView::Of(node).raycasts; }

}  // namespace engine
