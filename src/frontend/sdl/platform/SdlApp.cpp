#include "frontend/sdl/platform/SdlApp.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/Prefs.h"
#include "engine/Renderer.h"
#include "frontend/sdl/platform/HostOverlay.h"
#include "frontend/sdl/Libraries.h"
#include "frontend/sdl/sound/SdlAudio.h"
#include "frontend/sdl/platform/SdlInput.h"
#include "frontend/sdl/drawing/SdlRenderer.h"

namespace velmora::sdl {

namespace {

double Seconds(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}
double Now() { return Seconds(std::chrono::steady_clock::now()); }

// The time a loop step gives rasters made aside beyond the first (which cannot be cut short).
constexpr std::chrono::milliseconds kRasterSlice{8};

#ifdef __EMSCRIPTEN__
// The page's step back in its history (a phone's back gesture), asked for by the page
// (tools/web/pre.js) and offered to the game as Escape; the page hears whether a screen
// took it, and leaves where none did.
bool backAsked = false;
EM_JS(void, AnswerBack, (bool taken), { if (Module.velmoraBackAnswered) Module.velmoraBackAnswered(taken); });
#endif

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    SDL_Keycode sym = key.keysym.sym;
    return sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

// One run of the player's loop: what it holds between frames, and its steps.
class FrameLoop {
public:
    FrameLoop(engine::Engine& engine, SdlWindow& window, SdlPlatform& platform, const DrawOptions& draw,
              std::chrono::steady_clock::time_point started, const std::function<void()>& firstFrame,
              KeptFrame* kept, SdlApp::FrameCounts& counts, std::unique_ptr<SdlAudio>& audio)
        : engine_(engine),
          window_(window),
          platform_(platform),
          renderer_(window.renderer(), engine.resources(), engine.log(), draw),
          pictureReady_(renderer_.pictures().readyEvent()),
          input_(engine.input()),
          overlay_(&engine.host(), window.screen()),
          desktopHost_(dynamic_cast<engine::DesktopHost*>(&engine.host())),
          started_(started),
          firstFrame_(firstFrame),
          kept_(kept),
          counts_(counts),
          audio_(audio) {
        engine.SetTextMeasure(&renderer_);
    }
    ~FrameLoop() { engine_.SetTextMeasure(nullptr); }
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    void Run() {
        Start();
        while (Step()) SleepUntilDue();
        Finish();
    }

    void Start() { UpdateView(); }

    // The events that came, then the frame when one is due; false when the loop ends.
    bool Step() {
        if (leaving_ || engine_.quitRequested()) return false;
        SDL_Event e;
        while (!leaving_ && SDL_PollEvent(&e)) leaving_ = !Handle(e);
        if (leaving_) return false;
        platform_.Reap();
#ifdef __EMSCRIPTEN__
        if (backAsked) OfferBack();
#endif
        RunFrameWhenDue();
        window_.ShowTitle(platform_.title());
        if (redraw_) Present();
        // Without a thread (the browser), large rasters are made here, after the frame
        // that shows their stand-ins; the ready event draws the next.
        renderer_.pictures().Slice(kRasterSlice);
        // The browser calls Step again at its next animation frame without sleeping here.
        PlanNextFrame();
        return !engine_.quitRequested();
    }

    void Finish() {
        // The game may have quit on its own; the player's progress and the window's state stay.
        if (settleTimer_) SDL_RemoveTimer(settleTimer_);
        input_.CancelAll();
        Save();
    }

private:
    void Save() {
        engine::Prefs& prefs = engine_.prefs();
        std::string state = FormatWindowState(window_.State());
        if (prefs.GetString(kWindowStateKey) != state) prefs.SetString(std::string(kWindowStateKey), state);
        prefs.Flush();
    }

    void UpdateView() { input_.SetView(window_.View(), window_.PixelsPerPoint()); }

    // The desktop host's video counts down on screen; a banner or a toast stands still.
    bool VideoPlaying() const { return desktopHost_ && desktopHost_->videoRemaining(); }

    void Draw() {
        window_.DrawFrame(renderer_, [this] {
            engine::DrawScene(engine_.scene(), renderer_);
            overlay_.Draw(renderer_, renderer_.view());
        });
        window_.Present();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(window_.renderer(), &w, &h);
        const SDL_Rect r = renderer_.redrawn();
        ++counts_.drawn;
        counts_.whole += r.x <= 0 && r.y <= 0 && r.w >= w && r.h >= h;
    }

    // Wakes the loop once a stand-in's size has held (the window may be idle by then).
    void ArmSettleTimer() {
        if (settleTimer_ || !pictureReady_ || !renderer_.pictures().settling()) return;
        settleTimer_ = SDL_AddTimer(
            static_cast<Uint32>(TextureCache::kSettle.count() + 20),
            [](Uint32, void* type) -> Uint32 {
                SDL_Event e{};
                e.type = static_cast<Uint32>(reinterpret_cast<uintptr_t>(type));
                SDL_PushEvent(&e);
                return 0;
            },
            reinterpret_cast<void*>(static_cast<uintptr_t>(pictureReady_)));
    }

    // Returns false when the player is leaving.
    bool Handle(const SDL_Event& e) {
        if (pictureReady_ && e.type == pictureReady_) {
            // A sharp raster replaces its stand-in, or a stand-in's size has held long
            // enough to ask for one.
            settleTimer_ = 0;
            redraw_ = true;
            return true;
        }
#ifdef __EMSCRIPTEN__
        // A browser plays sound only after a gesture: the device opens at the first one.
        if (e.type == SDL_FINGERUP || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_KEYDOWN) OpenSound();
#endif
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                return false;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                Save();
                return true;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The frame texture's pixels are gone.
                renderer_.RedrawAll();
                redraw_ = true;
                return true;
            case SDL_WINDOWEVENT:
                return HandleWindowEvent(e.window);
            case SDL_KEYDOWN:
                if (IsFullscreenToggle(e.key)) {
                    window_.SetFullscreen(!window_.fullscreen());
                    UpdateView();
                    redraw_ = true;
                    Save();
                    return true;
                }
                if (auto key = EngineKey(e.key.keysym.sym); key && overlay_.HandleKey(*key)) {
                    wantFrame_ = true;
                    return true;
                }
                break;
            default:
                break;
        }
        // The desktop host's banner, video and toasts lie over the game and take presses first.
        if (auto press = input_.PressPoint(e); press && overlay_.HandlePress(*press)) {
            wantFrame_ = true;
            return true;
        }
        if (input_.Handle(e, Now())) wantFrame_ = true;
        FollowPointer();
        return true;
    }

    // A button that comes under the mouse or leaves it is drawn again; no frame needs to run.
    void FollowPointer() {
        if (input_.pointer() == engine_.events().pointer()) return;
        if (engine_.events().SetPointer(input_.pointer())) redraw_ = true;
    }

    bool HandleWindowEvent(const SDL_WindowEvent& window) {
        switch (window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                return false;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                input_.CancelAll();
                wantFrame_ = true;
                Save();
                break;
            case SDL_WINDOWEVENT_LEAVE:
                input_.ClearPointer();
                FollowPointer();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                window_.NoteResize();
                UpdateView();
                redraw_ = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESTORED:
                renderer_.RedrawAll();
                redraw_ = true;
                break;
            default:
                break;
        }
        return true;
    }

    // The wall clock of the next frame: paced while something moves or input waits, at the
    // game's next deadline otherwise, never while nothing is due.
    std::optional<double> NextFrameAt() const {
        const engine::Scheduler& scheduler = engine_.scheduler();
        std::optional<double> at;
        std::optional<double> deadline = scheduler.NextDeadline();
        if (auto hostDeadline = engine_.host().NextDeadline())
            deadline = deadline ? std::min(*deadline, *hostDeadline) : *hostDeadline;
        if (wantFrame_ || engine_.framePending() || scheduler.HasFrameWork() || !engine_.tweens().empty() ||
            !engine_.input().idle() || input_.pinching() || VideoPlaying())
            at = lastFrame_ + SdlApp::kFrameSeconds;
        else if (deadline)
            at = lastFrame_ + std::max(0.0, *deadline - engine_.time().time);
        if (auto pinchEnds = input_.NextDeadline()) at = at ? std::min(*at, *pinchEnds) : *pinchEnds;
        return at;
    }

    void RunFrameWhenDue() {
        double now = Now();
        if (input_.Tick(now)) wantFrame_ = true;
        auto at = NextFrameAt();
        if (!at || now < *at) return;
        double allowed = plannedGap_ > SdlApp::kMaxFrameSeconds ? plannedGap_ + SdlApp::kMaxFrameSeconds
                                                                : SdlApp::kMaxFrameSeconds;
        double dt = std::min(now - lastFrame_, allowed);
        lastFrame_ = now;
        wantFrame_ = false;
        engine_.RunFrame(static_cast<float>(dt));
        if (audio_) audio_->Sync(engine_.scene());
        redraw_ = true;
#ifdef __EMSCRIPTEN__
        // An Escape no screen used is still down after the frame.
        if (backOffered_) AnswerBack(!engine_.input().GetKeyDown(engine::Key::Escape));
        backOffered_ = false;
#endif
    }

#ifdef __EMSCRIPTEN__
    void OfferBack() {
        backAsked = false;
        wantFrame_ = true;
        // The desktop host's video takes it first, as it takes the key.
        if (overlay_.HandleKey(engine::Key::Escape)) return AnswerBack(true);
        engine_.input().PressKey(engine::Key::Escape);
        backOffered_ = true;
    }
#endif

    void Present() {
        redraw_ = false;
        Draw();
        ArmSettleTimer();
        if (firstDrawn_) return;
        firstDrawn_ = true;
        auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_);
        engine_.log().Info("first frame presented " + std::to_string(std::lround(ms.count())) + " ms after start");
        engine_.log().Debug("libraries loaded for the first frame: " + AskedForText());
        if (firstFrame_) firstFrame_();
        window_.SaveFrameIfAsked("VELMORA_FIRST_FRAME_PNG", "the first frame");
        if (kept_) kept_->Check(window_, engine_.log());
#ifndef __EMSCRIPTEN__
        OpenSound();
#endif
    }

    void OpenSound() {
        if (audio_) return;
        audio_ = std::make_unique<SdlAudio>(engine_.resources(), engine_.log());
        audio_->Sync(engine_.scene());
    }

    // Until the next event or the next frame that is due, whichever comes first.
    // When the next frame is due, after the frame: what ran may have scheduled or finished
    // something. A frame that comes when planned may advance game time by the whole gap.
    std::optional<double> PlanNextFrame() {
        std::optional<double> wakeAt = NextFrameAt();
        plannedGap_ = wakeAt ? *wakeAt - lastFrame_ : 0;
        return wakeAt;
    }

    void SleepUntilDue() {
        std::optional<double> wakeAt = PlanNextFrame();
        double now = Now();
        if (wakeAt && *wakeAt <= now) return;
        int timeout = -1;
        if (wakeAt) timeout = static_cast<int>(std::clamp(std::ceil((*wakeAt - now) * 1000), 1.0, 1e9));
        // Always with an event: SDL 2.26 busy-polls when given none.
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, timeout) == 1) leaving_ = !Handle(e);
    }

    engine::Engine& engine_;
    SdlWindow& window_;
    SdlPlatform& platform_;
    SdlRenderer renderer_;
    const Uint32 pictureReady_;
    SdlInput input_;
    HostOverlay overlay_;
    engine::DesktopHost* desktopHost_;
    std::chrono::steady_clock::time_point started_;
    const std::function<void()>& firstFrame_;
    KeptFrame* kept_;
    SdlApp::FrameCounts& counts_;
    // Opened once the first frame is on screen: a sound device can take a while to answer,
    // and the player should see the game first. The music starts a frame later. It outlives
    // the loop, so that a leaving player need not wait for it to close. In the browser it
    // opens at the first gesture.
    std::unique_ptr<SdlAudio>& audio_;

    // The first frame runs at once, as a frame of the usual length.
    bool wantFrame_ = true, redraw_ = true, leaving_ = false, firstDrawn_ = false;
    double lastFrame_ = Now() - SdlApp::kFrameSeconds;
    // How long the loop last meant to sleep before the frame: game time may advance by that
    // much when it wakes for a deadline, by kMaxFrameSeconds at most otherwise.
    double plannedGap_ = 0;
    SDL_TimerID settleTimer_ = 0;
#ifdef __EMSCRIPTEN__
    bool backOffered_ = false;
#endif
};

}  // namespace

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_back() { backAsked = true; }
#endif

SdlApp::SdlApp(engine::Engine& engine, SdlWindow& window, SdlPlatform& platform, DrawOptions draw)
    : engine_(engine), window_(window), platform_(platform), draw_(std::move(draw)) {}

std::optional<WindowState> SdlApp::Remembered(const std::filesystem::path& prefsFile) {
    if (prefsFile.empty()) return std::nullopt;
    // As the store will read it: a FIFO, a device or a huge file gives the default size.
    nlohmann::json store;
    if (engine::Prefs::ReadFile(prefsFile, store).result != engine::Prefs::FileRead::Result::Read) return std::nullopt;
    auto it = store.find(std::string(kWindowStateKey));
    if (it == store.end() || !it->is_string()) return std::nullopt;
    return ParseWindowState(it->get<std::string>());
}

#ifdef __EMSCRIPTEN__
// The browser owns the loop: a step each animation frame, never a blocking wait. Run
// does not return; the caller's objects stay where they are, as the page lives on.
void SdlApp::Run(std::chrono::steady_clock::time_point started) {
    auto* loop = new FrameLoop(engine_, window_, platform_, draw_, started, firstFrame_, kept_, counts_, audio_);
    loop->Start();
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* loop = static_cast<FrameLoop*>(arg);
            if (loop->Step()) return;
            loop->Finish();
            emscripten_cancel_main_loop();
        },
        loop, 0, true);
}
#else
void SdlApp::Run(std::chrono::steady_clock::time_point started) {
    FrameLoop(engine_, window_, platform_, draw_, started, firstFrame_, kept_, counts_, audio_).Run();
}
#endif

SdlApp::~SdlApp() = default;

void SdlApp::KeepSoundUntilExit(engine::Log& log) { SdlAudio::KeepUntilExit(std::move(audio_), log); }

}  // namespace velmora::sdl
