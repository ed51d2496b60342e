/*
 * Runs the game frame by frame over the parts Engine owns. RunFrame hands host messages and input
 * to the scene first, then runs starts, updates and timed work, and last rebuilds labels and
 * removes destroyed nodes, so a pending scene load or hover test meets a settled scene. Scene
 * loads are only noted when asked for and carried out by LoadPendingScene.
 */
#include "engine/Engine.h"

#include <stdexcept>

#include "engine/Component.h"

namespace engine {

namespace {

// The store without a file has its own constructor, because PrefsFile() gives an empty path when
// there is no data folder.
std::unique_ptr<Prefs> MakePrefs(const EngineOptions& o, Log& log) {
    if (o.dataDir.empty()) return std::make_unique<Prefs>(log);
    return std::make_unique<Prefs>(o.PrefsFile(), log);
}

// Returns an object even when nothing is reported, since Engine::analytics() dereferences the
// pointer without a test.
std::unique_ptr<Analytics> MakeAnalytics(const EngineOptions& o, Log& log) {
    if (!o.analytics || o.dataDir.empty()) return std::make_unique<NoAnalytics>();
    return std::make_unique<JsonLinesAnalytics>(o.dataDir / "analytics.jsonl", log);
}
}  // namespace

// Members are built in the header's order: options_ comes first because the parameter has been
// moved from, so later initialisers must read options_. kept_ is built after scene_, so Scene's
// constructor must not call Keep.
Engine::Engine(EngineOptions options, Log& log, Platform& platform)
    : options_(std::move(options)),
      log_(log),
      guard_(log),
      platform_(platform),
      host_(options_.host ? options_.host : &noHost_),
      analytics_(MakeAnalytics(options_, log)),
      scheduler_(time_, guard_),
      tweens_(time_, guard_),
      prefs_(MakePrefs(options_, log)),
      resources_(options_.assets, options_.packs, log),
      layouts_(*this),
      events_(*this),
      random_(static_cast<std::mt19937::result_type>(options_.seed)),
      scene_(std::make_unique<Scene>(*this)) {
    host_->Attach(time_, log_);
}

// The scene goes before the kept objects, so component destructors can still find them.
Engine::~Engine() {
    Shutdown();
    scene_.reset();
    ForgetAll();
    host_->Detach();
}

void Engine::ForgetAll() {
    // One at a time from the newest: a destructor may still look up an older one.
    while (!kept_.empty()) {
        // Moved out before the pop, so the destructor runs on a consistent list: with A, B and C
        // kept, C dies while kept_ holds A and B.
        KeptObject last = std::move(kept_.back());
        kept_.pop_back();
    }
}

bool Engine::Launch(std::string_view sceneLayout) {
    // Set before loading, so after a failed launch ReloadScene still has a name to try.
    sceneLayout_ = std::string(sceneLayout);
    if (!layouts_.LoadScene(sceneLayout)) return false;
    scene_->RunStarts();
    scene_->RebuildTexts();
    scene_->FlushDestroyed();
    if (prefs_->dirty()) prefs_->Flush();
    return true;
}

void Engine::RunFrame(float dt) {
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;
    DeliverHostMessages();
    DeliverFailedOpens();
    input_.BeginFrame();
    events_.Process(input_.touches());
    events_.Process(input_.scrolls());
    scene_->RunStarts();
    scene_->RunUpdates();
    resources_.CompletePending();
    // What scheduled calls and tweens change still reaches this frame's label rebuild and
    // destruction below.
    scheduler_.Tick();
    tweens_.Tick();
    scene_->RebuildTexts();
    scene_->FlushDestroyed();
    if (reloadPending_) LoadPendingScene();
    events_.RefreshHover();
    if (prefs_->dirty()) prefs_->Flush();
    host_->FrameDone();
}

void Engine::ReloadScene() {
    if (sceneLayout_.empty()) {
        log_.Error("ReloadScene: no scene has been launched");
        return;
    }
    // Only a flag, as the caller may itself be part of the scene that is to go.
    reloadPending_ = true;
}

void Engine::LoadScene(std::string_view sceneLayout) {
    if (sceneLayout.empty()) {
        log_.Error("LoadScene: no scene named");
        return;
    }
    // The last name wins: asking for "Layout/A" and then "Layout/B" in one frame loads only B.
    sceneLayout_ = std::string(sceneLayout);
    reloadPending_ = true;
}

void Engine::LoadPendingScene() {
    // Cleared first, so a load requested by a start step below stays pending for the next frame.
    reloadPending_ = false;
    scene_->DestroyUnkept();
    scene_->FlushDestroyed();
    if (!layouts_.LoadScene(sceneLayout_)) log_.Error("ReloadScene: " + sceneLayout_ + " did not load");
    scene_->RaiseKept();
    scene_->RunStarts();
    scene_->RebuildTexts();
    scene_->FlushDestroyed();
}

void Engine::DeliverHostMessages() {
    // What a receiver sends back while it runs waits for the frame after.
    for (const HostMessage& m : host_->TakeMessages()) DeliverHostMessage(m);
}

void Engine::DeliverFailedOpens() {
    for (const std::string& url : platform_.TakeFailedOpens())
        if (openFailed_) guard_.Run([&] { openFailed_(url); });
}

// As the Android bridge does: the first active node of that name, and every component on
// it that has the method; one that takes a text gets the message's text.
void Engine::DeliverHostMessage(const HostMessage& m) {
    Node* node = scene_->FindByName(m.object);
    if (!node) {
        log_.Error("SendMessage: no active node named \"" + m.object + "\" for " + m.method);
        return;
    }
    std::vector<Component*> receivers;
    for (const auto& c : node->components())
        if (!c->destroyPending()) receivers.push_back(c.get());
    bool received = false;
    for (Component* c : receivers) {
        // The text form is tried first, so a component that binds both forms is called once.
        if (const auto* withText = c->bindings().FindTextMethod(m.method)) {
            received = true;
            guard_.Run([&] { (*withText)(*c, m.arg); });
        } else if (const auto* plain = c->bindings().FindMethod(m.method)) {
            received = true;
            guard_.Run([&] { (*plain)(*c); });
        }
    }
    if (!received) log_.Error("SendMessage " + m.method + " has no receiver on \"" + m.object + "\"");
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before the teardown, so a destruction step that calls Shutdown again returns at once.
    // The flush comes last to catch what those steps stored.
    shutDown_ = true;
    scene_->DestroyAll();
    if (prefs_->dirty()) prefs_->Flush();
}

}  // namespace engine
