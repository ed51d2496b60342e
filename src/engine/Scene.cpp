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

Node& Scene::CreateNode(std::string name, Node* parent) {
    return (parent ? *parent : *root_).AddChild(std::move(name));
}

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

void Scene::KeepAcrossLoads(Node& node) {
    if (node.destroyPending()) return;
    if (node.parent() != root_.get()) node.SetParent(*root_, /*worldPositionStays=*/true);
    node.kept_ = true;
}

void Scene::DestroyUnkept() {
    for (auto& top : root_->children())
        if (!top->kept_) top->Destroy();
}

void Scene::RaiseKept() {
    std::vector<Node*> kept;
    for (auto& top : root_->children())
        if (top->kept_) kept.push_back(top.get());
    for (Node* n : kept) n->SetSiblingIndex(static_cast<int>(root_->childCount()));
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
// step may add, remove or deactivate anything while the walk goes on. The top is walked
// even when it was just switched off, so that its components hear of it.
std::vector<Ref<Component>> ActiveComponents(Node& top, bool includeTop = false) {
    std::vector<Ref<Component>> out;
    std::vector<Node*> stack{&top};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        bool skip = n->destroyPending() || (!n->activeSelf() && !(includeTop && n == &top));
        if (skip) continue;
        for (auto& c : n->components()) out.emplace_back(c.get());
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) stack.push_back(it->get());
    }
    return out;
}
}  // namespace

void Scene::AwakeComponent(Component& c) {
    c.awoken_ = true;
    startsPending_ = textsPending_ = true;
    Ref<Component> ref(&c);
    guard().Run([&] { c.Awake(); });
    if (ref) RefreshComponent(c);
}

void Scene::RefreshComponent(Component& c) {
    // A destroyed component is stopped by the destruction pass.
    if (c.destroyPending()) return;
    bool active = c.node().activeInHierarchy();
    if (!c.awoken_) {
        if (active && !awakeDeferred()) AwakeComponent(c);
        return;
    }
    bool run = active && c.enabled_;
    if (run == c.live_) return;
    c.live_ = run;
    if (run) {
        startsPending_ = true;
        guard().Run([&] { c.OnEnable(); });
    } else {
        guard().Run([&] { c.OnDisable(); });
    }
}

void Scene::RefreshSubtree(Node& top) {
    for (auto& ref : ActiveComponents(top, /*includeTop=*/true))
        if (Component* c = ref.get()) RefreshComponent(*c);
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

std::vector<Component*> Scene::CollectDoomed() {
    std::vector<Component*> out;
    std::vector<std::pair<Node*, bool>> stack{{root_.get(), false}};
    while (!stack.empty()) {
        auto [n, doomed] = stack.back();
        stack.pop_back();
        if (doomed) n->destroyPending_ = true;
        for (auto& c : n->components())
            if (c->destroyPending() && c->awoken_ && !c->destroyCalled_) out.push_back(c.get());
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it)
            stack.emplace_back(it->get(), n->destroyPending_);
    }
    return out;
}

void Scene::FreeDestroyed(Node& n) {
    std::erase_if(n.components_, [](auto& c) { return c->destroyPending_; });
    std::erase_if(n.children_, [](auto& c) { return c->destroyPending_; });
    for (auto& c : n.children_) FreeDestroyed(*c);
}

void Scene::FlushDestroyed() {
    if (!destroyQueued_) return;
    // Nothing is freed while callbacks run, so the pointers collected stay valid whatever
    // the callbacks add, move or destroy; what they destroy is collected in the next round.
    constexpr int kRounds = 64;
    for (int round = 0;; ++round) {
        destroyQueued_ = false;
        std::vector<Component*> doomed = CollectDoomed();
        if (doomed.empty()) break;
        if (round == kRounds) {
            guard().log().Error("destruction callbacks keep destroying more; freeing the rest without them");
            break;
        }
        for (Component* c : doomed)
            if (c->live_) {
                c->live_ = false;
                guard().Run([&] { c->OnDisable(); });
            }
        for (Component* c : doomed) {
            c->destroyCalled_ = true;
            guard().Run([&] { c->OnDestroy(); });
        }
    }
    FreeDestroyed(*root_);
    destroyQueued_ = false;
}

void Scene::DestroyAll() {
    // Destruction callbacks may create nodes (a singleton looked up once more); those go too.
    for (int round = 0; !root_->children().empty(); ++round) {
        if (round == 8) {
            guard().log().Error("destruction callbacks keep creating nodes; freeing them without callbacks");
            break;
        }
        for (auto& top : root_->children()) top->Destroy();
        FlushDestroyed();
    }
    root_->children_.clear();
    destroyQueued_ = false;
}

}  // namespace engine
