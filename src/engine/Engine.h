#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Analytics.h"
#include "engine/EventSystem.h"
#include "engine/Guard.h"
#include "engine/HostActivity.h"
#include "engine/Input.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TextMeasure.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace engine {

struct EngineOptions {
    std::filesystem::path assets;
    std::vector<std::filesystem::path> packs = {};
    // Folder of prefs.json and analytics.jsonl; empty: a store that is never written.
    std::filesystem::path dataDir = {};
    // The store's file in dataDir; empty without one.
    std::filesystem::path PrefsFile() const { return dataDir.empty() ? dataDir : dataDir / "prefs.json"; }
    uint64_t seed = 0;
    bool devKeys = false;
    // Reports to analytics.jsonl in the data folder; off, or without a data folder, they go nowhere.
    bool analytics = true;
    // The front end's host activity, which outlives the engine; null: no host.
    HostActivity* host = nullptr;
    // Layouts to take instead of reading their files; null: every layout is read.
    std::shared_ptr<const ParsedLayouts> layouts = {};
};

// Maps screen pixels (bottom-left origin, y up) to world space (origin at the screen's
// centre, y up, one unit a pixel): the main camera at depth 0.
class Camera {
public:
    explicit Camera(Vec2 screen) : screen_(screen) {}
    Vec2 ScreenToWorld(Vec2 s) const { return {s.x - screen_.x / 2, s.y - screen_.y / 2}; }
    Vec2 WorldToScreen(Vec2 w) const { return {w.x + screen_.x / 2, w.y + screen_.y / 2}; }
    Vec2 screen() const { return screen_; }

private:
    Vec2 screen_;
};

// The platform layer in one place: scene, clock, input, events, scheduler, store,
// resources and services. What needs it is handed it, or reaches it through its component.
class Engine {
public:
    Engine(EngineOptions options, Log& log, Platform& platform);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Loads the scene layout and runs creation steps, then start steps: the game as it
    // stands when a player's launch is done, before its first frame.
    bool Launch(std::string_view sceneLayout);
    // Loads the scene layout again at the end of this frame: every node not kept across
    // loads goes (with its destruction steps), then the layout's nodes are built and
    // started, below the kept ones.
    void ReloadScene();
    // The same for the scene layout of that name ("Layout/Main"), which becomes the active one.
    void LoadScene(std::string_view sceneLayout);
    // The active scene's layout, empty before the launch.
    const std::string& sceneName() const { return sceneLayout_; }
    bool reloadPending() const { return reloadPending_; }
    // True when the next frame has something to carry out that changes what is shown (a
    // start step, a label to rebuild, a destruction, a read asked for, a scene to load), so
    // a front end that sleeps while nothing moves must run one.
    bool framePending() const { return reloadPending_ || scene_->workPending() || resources_.hasPending(); }

    // One frame of dt seconds: clock, the host's messages, input, clicks, start steps, updates, raw reads,
    // scheduler, end of frame (label rebuilds, destruction, store flush).
    void RunFrame(float dt);
    // Flushes the store and tears the scene down (OnDestroy of everything).
    void Shutdown();

    bool quitRequested() const { return platform_.quitRequested(); }

    const EngineOptions& options() const { return options_; }
    Log& log() { return log_; }
    Guard& guard() { return guard_; }
    Platform& platform() { return platform_; }
    // The drawing front end's measure of wrapped text, which outlives its use here; null:
    // an estimate.
    void SetTextMeasure(TextMeasure* measure) { textMeasure_ = measure; }
    float TextHeight(std::string_view text, int fontSize, float width, float scale) {
        return textMeasure_ ? textMeasure_->TextHeight(text, fontSize, width, scale)
                            : EstimateTextHeight(text, fontSize, width);
    }
    HostActivity& host() { return *host_; }
    // Called, inside the guard, for each address the platform could not open, at the start of
    // the next frame: the game tells the player. Replaces the one before; null: none.
    void OnOpenFailed(std::function<void(const std::string& url)> told) { openFailed_ = std::move(told); }
    Analytics& analytics() { return *analytics_; }
    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    EventSystem& events() { return events_; }
    Scheduler& scheduler() { return scheduler_; }
    Tweens& tweens() { return tweens_; }
    Prefs& prefs() { return *prefs_; }
    Resources& resources() { return resources_; }
    ComponentRegistry& components() { return components_; }
    LayoutLoader& layouts() { return layouts_; }
    Camera camera() const { return Camera(platform_.screenSize()); }
    std::mt19937& random() { return random_; }

    // One object of type T that lives as long as this engine: made on first use, destroyed
    // after the scene in reverse order of making. Plain objects that must outlive scene
    // reloads but not the game's process live here, so a relaunch in one process starts
    // them anew without anyone having to remember to reset them.
    template <class T>
    T& Keep() {
        if (T* t = Kept<T>()) return *t;
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        kept_.push_back({&KeyOf<T>, std::unique_ptr<void, void (*)(void*)>(
                                        owned.release(), [](void* p) { delete static_cast<T*>(p); })});
        return ref;
    }
    template <class T>
    T* Kept() const {
        for (auto& k : kept_)
            if (k.key == &KeyOf<T>) return static_cast<T*>(k.object.get());
        return nullptr;
    }

private:
    template <class T>
    static inline const char KeyOf = 0;
    struct KeptObject {
        const void* key;
        std::unique_ptr<void, void (*)(void*)> object;
    };
    void ForgetAll();
    void DeliverHostMessages();
    void DeliverFailedOpens();
    void DeliverHostMessage(const HostMessage& message);
    void LoadPendingScene();

    EngineOptions options_;
    Log& log_;
    Guard guard_;
    Platform& platform_;
    TextMeasure* textMeasure_ = nullptr;
    std::function<void(const std::string&)> openFailed_;
    NoHost noHost_;
    HostActivity* host_;
    std::unique_ptr<Analytics> analytics_;
    Time time_;
    Input input_;
    Scheduler scheduler_;
    Tweens tweens_;
    std::unique_ptr<Prefs> prefs_;
    Resources resources_;
    ComponentRegistry components_;
    LayoutLoader layouts_;
    EventSystem events_;
    std::mt19937 random_;
    std::unique_ptr<Scene> scene_;
    std::vector<KeptObject> kept_;
    bool shutDown_ = false;
    std::string sceneLayout_;
    bool reloadPending_ = false;
};

}  // namespace engine
