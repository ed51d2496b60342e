#include "engine/Scene.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace engine {

namespace {
// Start steps may build more of the scene (lists from templates); their own start steps
// run in the same pass, up to this many rounds.
constexpr int kStartRounds = 16;
// Rebuild callbacks that keep changing their label would never settle.
constexpr int kRebuildRounds = 8;
}  // namespace

Scene::Scene(Engine& engine) : engine_(&engine), root_(std::make_unique<Node>(*this, "")) {}

Scene::~Scene() { DestroyAll(); }

Guard& Scene::guard() const { return engine_->guard(); }

Node& Scene::CreateNode(std::string name, Node* parent) { return (parent ? *parent : *root_).AddChild(std::move(name)); }

Node* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    return root_->Find(path);
}

Node* Scene::FindByName(std::string_view name) const {
    std::vector<Node*> stack{root_.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->activeSelf() || n->destroyPending()) continue;
        if (n != root_.get() && n->name() == name) return n;
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

void Scene::CollectPreorder(Node& n, std::vector<Node*>& out) {
    out.push_back(&n);
    for (auto& c : n.children()) CollectPreorder(*c, out);
}

void Scene::ForEachNode(const std::function<void(Node&)>& fn) {
    std::vector<Node*> nodes;
    for (auto& c : root_->children()) CollectPreorder(*c, nodes);
    for (Node* n : nodes) fn(*n);
}

namespace {
// Components of the active nodes of a subtree in layout order, as weak references, so a
// step may add, remove or deactivate anything while the walk goes on.
std::vector<Ref<Component>> ActiveComponents(Node& top) {
    std::vector<Ref<Component>> out;
    std::vector<Node*> stack{&top};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->activeSelf() || n->destroyPending()) continue;
        for (auto& c : n->components()) out.emplace_back(c.get());
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) stack.push_back(it->get());
    }
    return out;
}
}  // namespace

void Scene::AwakeComponent(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    startsPending_ = textsPending_ = true;
    Ref<Component> ref(&c);
    guard().Run([&] { c.Awake(); });
    if (ref && c.enabled_ && c.node().activeInHierarchy()) guard().Run([&] { c.OnEnable(); });
}

void Scene::AwakeSubtree(Node& top) {
    if (awakeDeferred() || !top.activeInHierarchy()) return;
    startsPending_ = textsPending_ = true;
    for (auto& ref : ActiveComponents(top)) {
        Component* c = ref.get();
        if (!c || !c->node().activeInHierarchy()) continue;
        if (!c->awoken_)
            AwakeComponent(*c);
        else if (c->enabled_)
            guard().Run([&] { c->OnEnable(); });
    }
}

void Scene::RunStarts() {
    for (int round = 0; startsPending_ && round < kStartRounds; ++round) {
        startsPending_ = false;
        for (auto& ref : ActiveComponents(*root_)) {
            Component* c = ref.get();
            if (!c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            guard().Run([&] { c->Start(); });
        }
    }
}

void Scene::RunUpdates() {
    for (auto& ref : ActiveComponents(*root_)) {
        Component* c = ref.get();
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        guard().Run([&] { c->Update(); });
    }
}

void Scene::RebuildTexts() {
    for (int round = 0; round < kRebuildRounds; ++round) {
        if (!textsPending_) return;
        textsPending_ = false;
        std::vector<Ref<Text>> dirty;
        for (auto& ref : ActiveComponents(*root_))
            if (auto* t = dynamic_cast<Text*>(ref.get()); t && t->rebuildPending()) dirty.emplace_back(t);
        if (dirty.empty()) return;
        for (auto& t : dirty)
            if (Text* text = t.get()) text->Rebuild();
    }
    if (textsPending_) guard().log().Error("label texts keep changing in their rebuild callbacks");
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; repeat until nothing is left marked.
    for (int round = 0; destroyQueued_ && round < 64; ++round) {
        destroyQueued_ = false;
        std::vector<Node*> nodes;
        CollectPreorder(*root_, nodes);
        std::vector<Node*> doomedTops;
        std::vector<Component*> doomedComponents;
        for (Node* n : nodes) {
            if (n->destroyPending()) {
                if (!n->parent()->destroyPending()) doomedTops.push_back(n);
                continue;
            }
            for (auto& c : n->components())
                if (c->destroyPending_) doomedComponents.push_back(c.get());
        }
        for (Node* top : doomedTops) {
            std::vector<Node*> sub;
            CollectPreorder(*top, sub);
            for (Node* n : sub)
                for (auto& c : n->components())
                    if (c->awoken_) guard().Run([&] { c->OnDestroy(); });
        }
        for (Component* c : doomedComponents)
            if (c->awoken_) guard().Run([&] { c->OnDestroy(); });
        for (Component* c : doomedComponents) {
            auto& list = c->node().components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        for (Node* top : doomedTops) {
            auto& sib = top->parent()->children_;
            std::erase_if(sib, [top](auto& p) { return p.get() == top; });
        }
    }
}

void Scene::DestroyAll() {
    std::vector<Node*> nodes;
    for (auto& c : root_->children()) CollectPreorder(*c, nodes);
    for (Node* n : nodes) n->destroyPending_ = true;
    for (Node* n : nodes)
        for (auto& c : n->components())
            if (c->awoken_) guard().Run([&] { c->OnDestroy(); });
    root_->children_.clear();
    destroyQueued_ = false;
}

}  // namespace engine
