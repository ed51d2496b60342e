#include <SDL.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "frontend/sdl/platform/SdlApp.h"
#include "frontend/sdl/platform/SdlPlatform.h"
#include "frontend/sdl/platform/SdlWindow.h"
#include "support/TempDir.h"

extern char** environ;

namespace velmora::testing {
namespace {

using testing_support::TempDir;

// The window fixture's probe: its button's click is counted in the store and quits; with
// LeaveAfter it quits by itself that many seconds of game time later.
class WindowProbe : public engine::Component {
    ENGINE_COMPONENT(WindowProbe)
public:
    int frames = 0;

    static void Describe(engine::Bindings& b) { b.Method("Clicked", &WindowProbe::Clicked); }
    void LeaveAfter(float seconds) {
        engine().scheduler().Invoke(engine::Owner::Of(*this), "Leave", seconds, [this] { engine().platform().Quit(); });
    }
    void Update() override {
        ++frames;
        if (read && read->isDone()) {
            engine().scene().Find("Canvas/Label")->GetComponent<engine::Text>()->SetText(read->text());
            engine().platform().Quit();
        }
    }
    // Asks for a raw file that many seconds from now; Update shows it once it is read.
    void ReadAfter(float seconds) {
        engine().scheduler().Invoke(engine::Owner::Of(*this), "Read", seconds, [this] {
            read = engine().resources().RequestRaw(engine().resources().rawFolderPath() + "/note.txt");
        });
    }
    void ActivateAfter(float seconds) {
        engine().scheduler().Invoke(engine::Owner::Of(*this), "Activate", seconds,
                                    [this] { engine().scene().Find("Canvas/Late")->SetActive(true); });
    }
    std::shared_ptr<engine::RawRequest> read;
    void Clicked() {
        engine().prefs().SetInt("clicked", engine().prefs().GetInt("clicked") + 1);
        engine().platform().Quit();
    }
};

// On the probe fixture's inactive node Late: shows that it started on the label, and quits.
class LateStart : public engine::Component {
    ENGINE_COMPONENT(LateStart)
public:
    void Start() override {
        engine().scene().Find("Canvas/Label")->GetComponent<engine::Text>()->SetText("started");
        engine().platform().Quit();
    }
};

// Changes the label asks for in a delayed call, which runs after the frame's start steps
// and reads: each only takes effect in a frame after it.
struct LateChange {
    const char* name;
    std::function<void(WindowProbe&)> change;
    std::string text;  // the label's, once it took effect
    int frames;        // after the delayed call's, until it shows
};

std::filesystem::path ProbeAssets() { return std::filesystem::path(VELMORA_FIXTURES) / "window" / "probe"; }

using testing_support::ReadFile;

// Ends the loop that many milliseconds from now.
SDL_TimerID QuitAfter(Uint32 ms) {
    return SDL_AddTimer(
        ms,
        [](Uint32, void*) -> Uint32 {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return 0;
        },
        nullptr);
}

// The probe scene in a window of its own, on a fresh data folder.
struct Windowed {
    TempDir data;
    engine::Log log{engine::Log::SilentSink()};
    sdl::SdlPlatform platform{"en", {640, 1136}, log};
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<sdl::SdlWindow> window;

    explicit Windowed(engine::Vec2 windowSize, float quitAfter = 0) {
        engine::EngineOptions options;
        options.assets = ProbeAssets();
        options.dataDir = data.path();
        session = std::make_unique<app::GameSession>(options, log, platform,
                                                     [](engine::ComponentRegistry& r) {
                                                         r.Register<WindowProbe>();
                                                         r.Register<LateStart>();
                                                     });
        EXPECT_TRUE(session->Start());
        if (quitAfter > 0) probe().LeaveAfter(quitAfter);
        sdl::WindowSettings settings;
        settings.size = windowSize;
        window = sdl::SdlWindow::Open(settings, log);
        EXPECT_TRUE(window);
    }
    WindowProbe& probe() { return *session->engine().scene().Find("Probe")->GetComponent<WindowProbe>(); }
    std::string Stored() { return ReadFile(data.path() / "prefs.json"); }
    // Runs the loop; SDL_QUIT ends it after `limitMs` if nothing else did.
    sdl::SdlApp::FrameCounts Run(Uint32 limitMs = 5000) {
        SDL_TimerID limit = QuitAfter(limitMs);
        sdl::SdlApp app(session->engine(), *window, platform);
        app.Run();
        SDL_RemoveTimer(limit);
        return app.frames();
    }
};

// Where a point of the game's screen (top-left origin) is in the window.
SDL_Point WindowPoint(sdl::SdlWindow& window, engine::Vec2 topLeftScreen) {
    sdl::ViewTransform view = window.View();
    engine::Vec2 out = view.ScreenToOutput({topLeftScreen.x, view.screen().y - topLeftScreen.y});
    engine::Vec2 perPoint = window.PixelsPerPoint();
    return {static_cast<int>(out.x / perPoint.x), static_cast<int>(out.y / perPoint.y)};
}

// The button's centre: (-160, 300) from the screen's centre, y up.
constexpr engine::Vec2 kButton{320 - 160, 568 - 300};

void PushButton(Uint32 type, SDL_Point at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = at.x;
    e.button.y = at.y;
    SDL_PushEvent(&e);
}

TEST(SdlApp, SleepsUntilTheGamesNextDeadlineAndGameTimeKeepsUp) {
    Windowed w({360, 640}, 0.3f);
    auto begin = std::chrono::steady_clock::now();
    w.Run();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_TRUE(w.platform.quitRequested()) << "the game's own quit ends the loop, not the time limit";
    EXPECT_GE(seconds, 0.25);
    EXPECT_LT(seconds, 2);
    EXPECT_GE(w.session->engine().time().time, 0.3 - 1e-6);
    // Nothing moves: the first frame, then the one the deadline woke.
    EXPECT_LE(w.probe().frames, 3);
}

// Nothing moves and no input comes: what a delayed call changed must still wake the loop
// for the frame that shows it, not wait for the player's next move.
TEST(SdlApp, AChangeThatTakesEffectNextFrameIsShownWithoutInput) {
    const LateChange cases[] = {
        // Its start step runs in the next frame.
        {"a node made active starts", [](WindowProbe& p) { p.ActivateAfter(0.2f); }, "started", 1},
        // Read in the next frame, after its updates; the asker looks in the one after.
        {"a file asked for is read", [](WindowProbe& p) { p.ReadAfter(0.2f); }, "read from the raw folder", 2},
    };
    for (const LateChange& c : cases) {
        SCOPED_TRACE(c.name);
        Windowed w({360, 640});
        c.change(w.probe());
        int before = 0;
        w.probe().engine().scheduler().Invoke(engine::Owner::Of(w.probe()), "Count", 0.2f,
                                              [&] { before = w.probe().frames; });
        w.Run(3000);
        EXPECT_TRUE(w.platform.quitRequested()) << "the loop slept through the change until the time limit";
        EXPECT_EQ(w.session->engine().scene().Find("Canvas/Label")->GetComponent<engine::Text>()->text(), c.text);
        EXPECT_EQ(w.probe().frames - before, c.frames);
    }
}

// While the button slides, a frame draws again only what moved; a resize halfway draws the
// frame whole into a frame texture of the new size.
TEST(SdlApp, AFrameDrawsOnlyWhatChangedAndAResizeDrawsItWhole) {
    Windowed w({360, 640}, 0.6f);
    engine::Node& button = *w.session->engine().scene().Find("Canvas/Btn");
    engine::Tween::LocalX(button, 100, 0.5f);
    w.probe().engine().scheduler().Invoke(engine::Owner::Of(w.probe()), "Resize", 0.25f,
                                          [&] { SDL_SetWindowSize(w.window->window(), 300, 540); });
    const sdl::SdlApp::FrameCounts counts = w.Run();
    EXPECT_TRUE(w.platform.quitRequested());
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(w.window->renderer(), &width, &height);
    EXPECT_EQ(width, 300) << "the window was not resized";
    EXPECT_GE(counts.drawn, 10);
    // The first frame, the one after the resize, and perhaps one that took in new rasters.
    EXPECT_GE(counts.whole, 2);
    EXPECT_LE(counts.whole, 4) << "of " << counts.drawn;
}

TEST(SdlApp, AClickInTheLetterboxedWindowPressesTheButtonAndOneInTheBarsDoesNot) {
    Windowed w({900, 700});
    SDL_Point bar{10, 350}, button = WindowPoint(*w.window, kButton);
    PushButton(SDL_MOUSEBUTTONDOWN, bar);
    PushButton(SDL_MOUSEBUTTONUP, bar);
    PushButton(SDL_MOUSEBUTTONDOWN, button);
    PushButton(SDL_MOUSEBUTTONUP, button);
    w.Run();
    EXPECT_TRUE(w.platform.quitRequested());
    EXPECT_NE(w.Stored().find("\"clicked\": 1"), std::string::npos) << w.Stored();
}

struct Leaving {
    const char* name;
    std::vector<SDL_Event> events;
    std::string stored;  // the window's state in the store after the loop
};

SDL_Event Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event Type(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(SdlApp, LeavingSavesTheWindowsState) {
    const Leaving cases[] = {
        {"quit", {Type(SDL_QUIT)}, "\"velmora.window\": \"360x640\""},
        {"F11, quit", {Key(SDLK_F11), Type(SDL_QUIT)}, "\"velmora.window\": \"360x640 fullscreen\""},
        {"Alt+Enter twice, quit",
         {Key(SDLK_RETURN, KMOD_LALT), Key(SDLK_RETURN, KMOD_LALT), Type(SDL_QUIT)},
         "\"velmora.window\": \"360x640\""},
        {"terminating", {Type(SDL_APP_TERMINATING)}, "\"velmora.window\": \"360x640\""},
    };
    for (const Leaving& c : cases) {
        SCOPED_TRACE(c.name);
        Windowed w({360, 640});
        for (SDL_Event e : c.events) SDL_PushEvent(&e);
        w.Run();
        // Read before the session's own flush at its end.
        EXPECT_NE(w.Stored().find(c.stored), std::string::npos) << w.Stored();
    }
}

// The mouse over the button puts it under the pointer, for its look; leaving the window
// takes it away.
TEST(SdlApp, TheMouseOverAButtonHoversItUntilItLeavesTheWindow) {
    for (bool leaves : {false, true}) {
        SCOPED_TRACE(leaves ? "and leaves" : "stays");
        Windowed w({900, 700}, 0.2f);
        const SDL_Point at = WindowPoint(*w.window, kButton);
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = at.x;
        motion.motion.y = at.y;
        SDL_PushEvent(&motion);
        if (leaves) {
            SDL_Event leave{};
            leave.type = SDL_WINDOWEVENT;
            leave.window.event = SDL_WINDOWEVENT_LEAVE;
            SDL_PushEvent(&leave);
        }
        w.Run();
        const engine::Node* button = w.session->engine().scene().Find("Canvas/Btn");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(w.session->engine().events().IsHovered(*button), !leaves);
    }
}

// The window goes by the title the game gives, and by a new one once it changes.
TEST(SdlApp, TheWindowShowsTheTitleTheGameGives) {
    Windowed w({360, 640}, 0.1f);
    w.platform.SetTitle("Дневник сыщика");
    w.Run();
    EXPECT_STREQ(SDL_GetWindowTitle(w.window->window()), "Дневник сыщика");
    w.platform.ResetQuit();
    w.probe().LeaveAfter(0.1f);
    w.platform.SetTitle("探偵日記");
    w.Run();
    EXPECT_STREQ(SDL_GetWindowTitle(w.window->window()), "探偵日記");
}

TEST(SdlApp, LosingFocusSavesWhileTheGameGoesOn) {
    Windowed w({360, 640});
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    static std::string seen;
    static std::filesystem::path file;
    static int looks;
    seen.clear();
    looks = 0;
    file = w.data.path() / "prefs.json";
    // Looks every 50 ms (a loaded machine may take a while to reach the event) and quits once
    // the store holds the window's state, or after 5 s; leaving saves too, so only a look made
    // while the game still runs counts.
    SDL_TimerID t = SDL_AddTimer(
        50,
        [](Uint32 interval, void*) -> Uint32 {
            std::string now = ReadFile(file);
            bool saved = now.find("velmora.window") != std::string::npos;
            if (!saved && ++looks < 100) return interval;
            seen = now;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return 0;
        },
        nullptr);
    w.Run();
    SDL_RemoveTimer(t);
    EXPECT_NE(seen.find("velmora.window"), std::string::npos) << seen;
}

// The start picture counts its second in frames: the loop, which otherwise sleeps until the
// next deadline, runs them while it waits, also with no host whose calls fall due then.
TEST(SdlApp, TheStartMenuOpensAfterASecondWithNothingElseDue) {
    TempDir data;
    engine::Log log{engine::Log::SilentSink()};
    sdl::SdlPlatform platform{"en", {640, 1136}, log};
    engine::EngineOptions options;
    options.assets = VELMORA_ASSETS;
    options.dataDir = data.path();
    options.analytics = false;
    app::GameSession session(options, log, platform);
    ASSERT_TRUE(session.Start());
    sdl::WindowSettings settings;
    settings.size = {360, 640};
    auto window = sdl::SdlWindow::Open(settings, log);
    ASSERT_TRUE(window);
    SDL_TimerID limit = QuitAfter(1600);
    sdl::SdlApp app(session.engine(), *window, platform);
    const auto begin = std::chrono::steady_clock::now();
    app.Run();
    SDL_RemoveTimer(limit);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double game = session.engine().time().time;
    auto* menu = session.engine().scene().Find("Canvas/StartGame")->GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(menu);
    // The first frame's rasters take a part of the time (0.4 s here).
    EXPECT_GT(game, wall / 3) << "the game's clock stood still";
    EXPECT_EQ(menu->alpha > 0, game >= 1) << game << " s of game time";
}

// Under an X server (the ctest entry runs it in xvfb-run): a real click by xdotool.
TEST(SdlWindowX11, XdotoolClickPressesTheButton) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "x11" || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=x11 and an X display (ctest runs it under xvfb-run)";
    Windowed w({500, 700});
    SDL_SetWindowTitle(w.window->window(), "velmora-click-test");
    SDL_Point at = WindowPoint(*w.window, kButton);
    std::string x = std::to_string(at.x), y = std::to_string(at.y);
    std::vector<std::string> args = {"xdotool", "search", "--sync",    "--name",   "^velmora-click-test$",
                                     "sleep",   "0.5",    "mousemove", "--window", "%1",
                                     x,         y,        "click",     "1"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ), 0);
    w.Run(10000);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool failed";
    EXPECT_TRUE(w.platform.quitRequested()) << "no click reached the button within 10 s";
    EXPECT_NE(w.Stored().find("\"clicked\": 1"), std::string::npos) << w.Stored();
}

}  // namespace
}  // namespace velmora::testing
