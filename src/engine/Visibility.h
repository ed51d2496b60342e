#pragma once
#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

class Scene;

// A rect in world space: `size` centred on the origin of the frame `toWorld` maps.
struct WorldRect {
    Affine toWorld;
    Vec2 size;

    bool Contains(Vec2 world) const;
    std::array<Vec2, 4> Corners() const;  // bottom-left, bottom-right, top-right, top-left
};

// What a node takes from the canvas groups on it and above it.
struct Inherited {
    float alpha = 1;           // product of their alphas
    bool visible = true;       // active in the hierarchy, and no group at alpha 0
    bool raycasts = true;      // every group blocks ray casts, so they reach the node
    bool interactable = true;  // no group turns interaction off

    bool operator==(const Inherited&) const = default;
};

// One node of the scene as drawn and hit.
struct NodeView {
    const Node* node = nullptr;
    Affine world;
    Inherited inherited;
    int clip = -1;     // innermost mask above the node (index into SceneView::clips()), -1: none
    int ownMask = -1;  // the clip the node's own mask adds for its children, -1: none
    size_t end = 0;    // one past the node's last descendant in SceneView::nodes()

    WorldRect rect() const { return {world, node->rect().size()}; }
};

struct Clip {
    WorldRect rect;
    int parent = -1;  // the next mask out, -1: none
};

// One pre-order walk of the scene's active nodes (marked-for-destruction ones left out):
// the draw order, and for each node what canvas groups and masks above it make of it.
// It holds borrowed node pointers, so it is rebuilt whenever it is needed again after the
// tree may have changed.
class SceneView {
public:
    SceneView() = default;
    explicit SceneView(const Scene& scene) { Rebuild(scene); }
    void Rebuild(const Scene& scene);

    const std::vector<NodeView>& nodes() const { return nodes_; }
    const std::vector<Clip>& clips() const { return clips_; }
    // Whether a world point is inside every mask above the node.
    bool InsideClips(const NodeView& view, Vec2 world) const;
    // The node's entry; null for a node the walk does not reach (inactive or going away).
    const NodeView* Find(const Node& node) const;

    // The same rule applied along one node's path from the root, for a caller that needs
    // one node and should not pay for a walk of the whole scene.
    static Inherited Of(const Node& node);
    // The rule itself: what a node takes, given what its parent took.
    static Inherited Inherit(const Inherited& parent, const Node& node);

private:
    void Visit(const Node& node, const Inherited& parent, const Affine& parentWorld, int clip);

    std::vector<NodeView> nodes_;
    std::vector<Clip> clips_;
    mutable std::unordered_map<const Node*, size_t> index_;  // built by the first Find
};

// Alpha of a node as drawn: the product of every canvas group's alpha from the node up.
float EffectiveAlpha(const Node& node);
// Whether the node is active in the hierarchy and every canvas group above has alpha > 0.
bool IsVisible(const Node& node);
// Whether every canvas group from the node up lets ray casts through.
bool RaycastsAllowed(const Node& node);

}  // namespace engine
