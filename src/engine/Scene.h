#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Guard.h"
#include "engine/Node.h"

namespace engine {

class Engine;

// Owns the node tree. The root is unnamed; its children are the top-level nodes.
// Lifecycle steps run in layout order (a pre-order walk of the tree).
class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    Node& root() { return *root_; }
    const Node& root() const { return *root_; }

    // A new node below parent (a top-level node when parent is null).
    Node& CreateNode(std::string name, Node* parent = nullptr);
    // "Top/child/..." from the top-level nodes.
    Node* Find(std::string_view path) const;
    // The first node active in the hierarchy with this name, anywhere, in layout order.
    Node* FindByName(std::string_view name) const;

    void ForEachNode(const std::function<void(Node&)>& fn);

    // Marks a node to survive scene loads; a node below another moves to the top level
    // first, staying where it is on screen. Kept nodes are drawn over the loaded scene.
    void KeepAcrossLoads(Node& node);
    // Destroys every top-level node that is not kept (at the end of the frame, as any
    // destruction); the kept ones stay, in their order.
    void DestroyUnkept();
    // Moves the kept top-level nodes behind the others, so that they draw on top.
    void RaiseKept();

    // While a layout is being built, creation steps wait; the loader wakes the new subtree
    // once every node, component and field is in place.
    class DeferAwake {
    public:
        explicit DeferAwake(Scene& s) : s_(s) { ++s_.deferAwake_; }
        ~DeferAwake() { --s_.deferAwake_; }
        DeferAwake(const DeferAwake&) = delete;
        DeferAwake& operator=(const DeferAwake&) = delete;

    private:
        Scene& s_;
    };
    bool awakeDeferred() const { return deferAwake_ > 0; }

    // Creation steps (and OnEnable) of every not yet awoken component of the subtree's
    // active nodes, in layout order.
    void AwakeSubtree(Node& top) { RefreshSubtree(top); }
    // Brings every component of the subtree in line with whether it should run now, in
    // layout order: creation steps for those that never woke, OnEnable or OnDisable where
    // that changed. Walks a snapshot, so a callback may change anything.
    void RefreshSubtree(Node& top);
    void RefreshComponent(Component& c);
    // Start steps of every awoken, enabled component on an active node not yet started.
    void RunStarts();
    void RunUpdates();
    // Rebuilds every changed label of the active nodes, running its rebuild callbacks, again
    // while the callbacks change texts (a few rounds at most).
    void RebuildTexts();
    // Frees what was marked for destruction, running OnDisable (of what was enabled) and
    // then OnDestroy first; what those callbacks destroy goes in the same pass.
    void FlushDestroyed();
    // Tears everything down the same way, including what the callbacks create meanwhile.
    void DestroyAll();

    // Bookkeeping (used by Node, Component and Text), so that a frame in which nothing
    // woke, was enabled or changed its text skips those passes.
    void MarkDestroyed() { destroyQueued_ = true; }
    void MarkStartsPending() { startsPending_ = true; }
    void MarkTextsPending() { textsPending_ = true; }
    // Something changed that only the next frame carries out: a start step, a label's
    // rebuild, a destruction.
    bool workPending() const { return startsPending_ || textsPending_ || destroyQueued_; }

private:
    void AwakeComponent(Component& c);
    void CollectPreorder(Node& n, std::vector<Node*>& out);
    // Components whose destruction callbacks are still due, in layout order; marks nodes
    // moved below a destroyed node as destroyed too.
    std::vector<Component*> CollectDoomed();
    static void FreeDestroyed(Node& n);
    Guard& guard() const;

    Engine* engine_;
    std::unique_ptr<Node> root_;
    int deferAwake_ = 0;
    bool destroyQueued_ = false;
    bool startsPending_ = false;
    bool textsPending_ = false;
};

}  // namespace engine
