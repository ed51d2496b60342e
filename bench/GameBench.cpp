// Costs a player feels: bringing the game up and running one frame of the main scene.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameSession.h"
#include "core/GameDataManager.h"
#include "engine/EventSystem.h"
#include "engine/Files.h"
#include "engine/Widgets.h"
#include "frontend/headless/HeadlessPlatform.h"

namespace {

// Runs the game's code on the headless platform with a silent log, and times a session's launch, a
// frame of a started session, a frame of a scene built here, and the parsing of one level file.
// Except for the launch, setup is done before the timed loop, so the loop holds just the repeated
// work.
engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.assets = VELMORA_ASSETS;  // no data folder: nothing is written
    return o;
}

void BM_Launch(benchmark::State& state) {
    engine::Log log(engine::Log::SilentSink());
    velmora::headless::HeadlessPlatform platform("en", {640, 1136});
    for (auto _ : state) {
        // The session is built and destroyed in each round, so both count towards the launch along
        // with Start.
        velmora::app::GameSession session(Options(), log, platform);
        benchmark::DoNotOptimize(session.Start());
    }
}
BENCHMARK(BM_Launch)->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state) {
    engine::Log log(engine::Log::SilentSink());
    velmora::headless::HeadlessPlatform platform("en", {640, 1136});
    velmora::app::GameSession session(Options(), log, platform);
    session.Start();
    // One session runs throughout, so each frame carries on from the state the last one left, a
    // sixtieth of a second on.
    for (auto _ : state) session.engine().RunFrame(1.f / 60);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// A frame of the start menu without (0) and with (1) the mouse resting over its Start
// button: each frame looks again what lies under it, for the hover look.
void BM_FrameUnderTheMouse(benchmark::State& state) {
    engine::Log log(engine::Log::SilentSink());
    velmora::headless::HeadlessPlatform platform("en", {640, 1136});
    velmora::app::GameSession session(Options(), log, platform);
    session.Start();
    for (int i = 0; i < 300; ++i) session.engine().RunFrame(1.f / 60);  // the start menu is up
    if (state.range(0)) session.engine().events().SetPointer(engine::Vec2{320, 528});
    for (auto _ : state) session.engine().RunFrame(1.f / 60);
}
BENCHMARK(BM_FrameUnderTheMouse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame of a scene of many labelled buttons, none of which changes: the cost of the
// per-frame passes themselves.
void BM_FrameOfLargeScene(benchmark::State& state) {
    engine::Log log(engine::Log::SilentSink());
    velmora::headless::HeadlessPlatform platform("en", {640, 1136});
    engine::Engine e(Options(), log, platform);
    engine::Node& canvas = e.scene().CreateNode("Canvas");
    // An argument of 500 gives 500 items with a label child each, 1001 nodes with the canvas.
    for (int i = 0; i < state.range(0); ++i) {
        engine::Node& item = canvas.AddChild("Item" + std::to_string(i));
        item.AddComponent<engine::Image>();
        item.AddComponent<engine::Button>();
        item.AddChild("Label").AddComponent<engine::Text>().SetText("label");
    }
    // Called before the loop to keep its work out of the timed frames.
    e.scene().RunStarts();
    for (auto _ : state) e.RunFrame(1.f / 60);
}
BENCHMARK(BM_FrameOfLargeScene)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_ParseLevelFile(benchmark::State& state) {
    auto text = engine::ReadWholeFile(std::filesystem::path(VELMORA_ASSETS) / "Json/Stage/Stage1.json");
    if (!text) {
        state.SkipWithError("no level file");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(velmora::GameDataManager::ParseJsonData(*text));
    // Rounds times file size lets the report show bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_ParseLevelFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
