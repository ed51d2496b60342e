// A frame of the game screen while the player pinches the picture: the engine's update and
// the drawing on the software renderer (the dummy driver's), the main thread's CPU time.
// Rasters made aside for the new sizes run on their own thread and are not counted.
// With VELMORA_PINCH_RECORD set, one cycle of the pinch is first drawn whole and its SDL
// calls written to that file, for the bare program that makes the same calls
// (bench_bare_frames).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameSession.h"
#include "app/SdlRunnerHost.h"
#include "engine/Engine.h"
#include "frontend/sdl/platform/SdlPlatform.h"
#include "frontend/sdl/drawing/SdlRenderer.h"
#include "frontend/sdl/platform/SdlWindow.h"
#include "core/BasePanel.h"
#include "support/TempDir.h"

namespace {

constexpr float kFrame = 1.f / 60;

void BM_PinchFrameOnGameScreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing_support::TempDir scratch;
    engine::Log log(engine::Log::SilentSink());
    const engine::Vec2 screen{640, 1136};
    velmora::sdl::SdlPlatform platform("en", screen, log);
    velmora::sdl::WindowSettings settings;
    settings.screen = screen;
    settings.size = screen;
    settings.vsync = false;
    auto window = velmora::sdl::SdlWindow::Open(settings, log);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    velmora::app::SdlRunnerHost host(platform, *window,
                                     {.font = {}, .cache = scratch.path() / "cache", .background = true});
    engine::EngineOptions options;
    options.assets = VELMORA_ASSETS;
    options.dataDir = scratch.path() / "data";
    options.analytics = false;
    velmora::app::GameSession session(options, log, platform);
    if (!session.Start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    engine::Engine& e = session.engine();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            e.RunFrame(kFrame);
            host.FrameDone(e);
        }
    };
    frames(120);
    engine::Node* ok = e.scene().Find("Canvas/GamePanel/Tutorial/Card/OkBtn");
    engine::Node* picture = e.scene().Find("Canvas/GamePanel/UI/GameImageMask/GameImage");
    engine::Node* panel = e.scene().Find("Canvas/GamePanel");
    auto* gameScreen = panel ? panel->GetComponent<velmora::BasePanel>() : nullptr;
    if (!gameScreen || !ok || !picture) {
        state.SkipWithError("no game screen");
        return;
    }
    gameScreen->Show();
    frames(3);
    engine::Vec2 okAt = e.camera().WorldToScreen(ok->LocalToWorld({0, 0}));
    e.input().SetTouch(0, engine::TouchPhase::Began, okAt);
    frames(1);
    e.input().SetTouch(0, engine::TouchPhase::Ended, okAt);
    frames(3);

    // Two fingers apart and together again, a second a cycle, around the picture's centre.
    const engine::Vec2 centre = e.camera().WorldToScreen(picture->LocalToWorld({0, 0}));
    auto fingers = [&](engine::TouchPhase phase, float apart) {
        e.input().SetTouch(0, phase, {centre.x - apart, centre.y});
        e.input().SetTouch(1, phase, {centre.x + apart, centre.y});
    };
    fingers(engine::TouchPhase::Began, 50);
    frames(1);
    long long n = 0;
    // Arg 1: every frame drawn whole, as if nothing were kept from the last.
    const bool whole = state.range(0) == 1;
    auto pinch = [&] {
        if (whole) host.renderer(e).RedrawAll();
        fingers(engine::TouchPhase::Moved, 50 + 150 * std::abs(std::sin(static_cast<float>(n++) / 60)));
        e.RunFrame(kFrame);
        host.FrameDone(e);
    };
    if (const char* file = std::getenv("VELMORA_PINCH_RECORD")) {
        std::ofstream record(file);
        host.renderer(e).Record(&record);
        while (n < 189) pinch();  // 60 pi frames: apart and together once
        host.renderer(e).Record(nullptr);
        n = 0;
    }
    // Frames drawn whole anyway (a raster for the new size arrived, say).
    long long drawnWhole = 0;
    for (auto _ : state) {
        pinch();
        const SDL_Rect r = host.renderer(e).redrawn();
        drawnWhole += r.w * r.h >= static_cast<int>(screen.x * screen.y);
    }
    fingers(engine::TouchPhase::Ended, 50);
    frames(1);
    state.counters["drawn_whole"] = static_cast<double>(drawnWhole) / static_cast<double>(state.iterations());
    state.counters["frame_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrame,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PinchFrameOnGameScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
