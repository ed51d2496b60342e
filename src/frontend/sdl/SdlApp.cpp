#include "frontend/sdl/SdlApp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Renderer.h"
#include "frontend/sdl/HostOverlay.h"
#include "frontend/sdl/SdlAudio.h"
#include "frontend/sdl/SdlInput.h"
#include "frontend/sdl/SdlRenderer.h"

namespace velmora::sdl {

namespace {

double Seconds(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}
double Now() { return Seconds(std::chrono::steady_clock::now()); }

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    SDL_Keycode sym = key.keysym.sym;
    return sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

}  // namespace

SdlApp::SdlApp(engine::Engine& engine, SdlWindow& window, SdlPlatform& platform, DrawOptions draw)
    : engine_(engine), window_(window), platform_(platform), draw_(std::move(draw)) {}

std::optional<WindowState> SdlApp::Remembered(engine::Prefs& prefs) {
    if (!prefs.HasKey(kWindowStateKey)) return std::nullopt;
    return ParseWindowState(prefs.GetString(kWindowStateKey));
}

void SdlApp::Run(std::chrono::steady_clock::time_point started) {
    SdlRenderer renderer(window_.renderer(), engine_.resources(), engine_.log(), draw_);
    const Uint32 pictureReady = renderer.pictures().readyEvent();
    // Opened once the first frame is on screen: a sound device can take a while to answer,
    // and the player should see the game first. The music starts a frame later.
    std::optional<SdlAudio> audio;
    SdlInput input(engine_.input());
    // The desktop host's banner, video and toasts, over the game and taking presses first.
    HostOverlay overlay(&engine_.host(), window_.screen());
    // The desktop host's video counts down on screen; a banner or a toast stands still.
    auto* desktopHost = dynamic_cast<engine::DesktopHost*>(&engine_.host());
    auto videoPlaying = [desktopHost] { return desktopHost && desktopHost->videoRemaining(); };
    engine::Prefs& prefs = engine_.prefs();

    auto save = [&] {
        std::string state = FormatWindowState(window_.State());
        if (prefs.GetString(kWindowStateKey) != state) prefs.SetString(std::string(kWindowStateKey), state);
        prefs.Flush();
    };
    auto updateView = [&] { input.SetView(window_.View(), window_.PixelsPerPoint()); };
    auto draw = [&] {
        renderer.SetView(window_.View());
        renderer.BeginFrame();
        engine::DrawScene(engine_.scene(), renderer);
        overlay.Draw(renderer, renderer.view());
        renderer.EndFrame();
        SDL_RenderPresent(window_.renderer());
    };

    bool wantFrame = false, redraw = true, leaving = false, firstDrawn = false;
    SDL_TimerID settleTimer = 0;
    // Wakes the loop once a stand-in's size has held (the window may be idle by then).
    auto armSettleTimer = [&] {
        if (settleTimer || !pictureReady || !renderer.pictures().settling()) return;
        settleTimer = SDL_AddTimer(
            static_cast<Uint32>(TextureCache::kSettle.count() + 20),
            [](Uint32, void* type) -> Uint32 {
                SDL_Event e{};
                e.type = static_cast<Uint32>(reinterpret_cast<uintptr_t>(type));
                SDL_PushEvent(&e);
                return 0;
            },
            reinterpret_cast<void*>(static_cast<uintptr_t>(pictureReady)));
    };
    // Returns false when the player is leaving.
    auto handle = [&](const SDL_Event& e) {
        if (pictureReady && e.type == pictureReady) {
            // A sharp raster replaces its stand-in, or a stand-in's size has held long
            // enough to ask for one.
            settleTimer = 0;
            redraw = true;
            return true;
        }
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                return false;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                save();
                return true;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                redraw = true;
                return true;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        return false;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        input.CancelAll();
                        wantFrame = true;
                        save();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        window_.NoteResize();
                        updateView();
                        redraw = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESTORED:
                        redraw = true;
                        break;
                    default:
                        break;
                }
                return true;
            case SDL_KEYDOWN:
                if (IsFullscreenToggle(e.key)) {
                    window_.SetFullscreen(!window_.fullscreen());
                    updateView();
                    redraw = true;
                    save();
                    return true;
                }
                break;
            default:
                break;
        }
        if (auto press = input.PressPoint(e); press && overlay.HandlePress(*press)) {
            wantFrame = true;
            return true;
        }
        if (input.Handle(e, Now())) wantFrame = true;
        return true;
    };

    // The first frame runs at once, as a frame of the usual length.
    double lastFrame = Now() - kFrameSeconds;
    wantFrame = true;
    // The wall clock of the next frame: paced while something moves or input waits, at the
    // game's next deadline otherwise, never while nothing is due.
    auto nextFrameAt = [&]() -> std::optional<double> {
        const engine::Scheduler& scheduler = engine_.scheduler();
        std::optional<double> at;
        std::optional<double> deadline = scheduler.NextDeadline();
        if (auto hostDeadline = engine_.host().NextDeadline())
            deadline = deadline ? std::min(*deadline, *hostDeadline) : *hostDeadline;
        if (wantFrame || engine_.framePending() || scheduler.HasFrameWork() || !engine_.tweens().empty() ||
            !engine_.input().idle() || input.pinching() || videoPlaying())
            at = lastFrame + kFrameSeconds;
        else if (deadline)
            at = lastFrame + std::max(0.0, *deadline - engine_.time().time);
        if (auto pinchEnds = input.NextDeadline()) at = at ? std::min(*at, *pinchEnds) : *pinchEnds;
        return at;
    };
    // How long the loop last meant to sleep before the frame: game time may advance by that
    // much when it wakes for a deadline, by kMaxFrameSeconds at most otherwise.
    double plannedGap = 0;
    updateView();
    while (!leaving && !engine_.quitRequested()) {
        SDL_Event e;
        while (!leaving && SDL_PollEvent(&e)) leaving = !handle(e);
        if (leaving) break;
        platform_.Reap();

        double now = Now();
        if (input.Tick(now)) wantFrame = true;
        if (auto at = nextFrameAt(); at && now >= *at) {
            double allowed = plannedGap > kMaxFrameSeconds ? plannedGap + kMaxFrameSeconds : kMaxFrameSeconds;
            double dt = std::min(now - lastFrame, allowed);
            lastFrame = now;
            wantFrame = false;
            engine_.RunFrame(static_cast<float>(dt));
            if (audio) audio->Sync(engine_.scene());
            redraw = true;
        }
        if (redraw) {
            redraw = false;
            draw();
            armSettleTimer();
            if (!firstDrawn) {
                firstDrawn = true;
                auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
                engine_.log().Info("first frame presented " + std::to_string(std::lround(ms.count())) +
                                   " ms after start");
                if (firstFrame_) firstFrame_();
                audio.emplace(engine_.resources(), engine_.log());
                audio->Sync(engine_.scene());
            }
        }
        if (engine_.quitRequested()) break;

        // After the frame: what ran may have scheduled or finished something.
        std::optional<double> wakeAt = nextFrameAt();
        plannedGap = wakeAt ? *wakeAt - lastFrame : 0;
        now = Now();
        if (wakeAt && *wakeAt <= now) continue;
        int timeout = -1;
        if (wakeAt) timeout = static_cast<int>(std::clamp(std::ceil((*wakeAt - now) * 1000), 1.0, 1e9));
        // Always with an event: SDL 2.26 busy-polls when given none.
        if (SDL_WaitEventTimeout(&e, timeout) == 1) leaving = !handle(e);
    }
    // The game may have quit on its own; the player's progress and the window's state stay.
    if (settleTimer) SDL_RemoveTimer(settleTimer);
    input.CancelAll();
    save();
}

}  // namespace velmora::sdl
