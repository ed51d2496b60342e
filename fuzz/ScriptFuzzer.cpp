// The script reader: the fuzzed text played as a whole script against the runner's
// fixture scene. Scripts asking for more frames than a small budget are skipped, so that
// a slow input means a slow game, not "frames 99999999". Two seconds of frames reach every
// edge ten do (the fixture has nothing that waits longer), and frames were most of the time
// of the inputs that asked for hundreds.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/Game.h"
#include "app/HeadlessRunnerHost.h"
#include "app/ScriptRunner.h"
#include "scripts/RunnerHarness.h"

namespace {

constexpr double kFrameBudget = 120;

// Frames the script could run at most, counting every line as if it were carried out.
double FramesAsked(std::string_view script) {
    double total = 0;
    size_t start = 0;
    while (start < script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        std::vector<std::string> args;
        try {
            args = velmora::app::SplitScriptLine(script.substr(start, end - start));
        } catch (const std::invalid_argument&) {
        }
        start = end + 1;
        if (args.empty()) continue;
        double frames = 2;  // taps and keys
        if ((args[0] == "frames" || args[0] == "wait") && args.size() > 1) {
            double n = 0;
            auto [ptr, ec] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), n);
            (void)ptr;
            if (ec == std::errc()) frames = args[0] == "wait" ? n * 60 + 1 : n;
        } else if (args[0] == "restart") {
            frames = 50;  // a relaunch costs about as much as a few dozen frames
        }
        if (!(frames >= 0)) frames = 0;
        total += frames;
    }
    return total;
}

// The fixture's scene layout, read and parsed once: its file cannot change between inputs,
// and reading it was a quarter of the harness's time under the sanitizers.
std::shared_ptr<const engine::ParsedLayouts> FixtureLayouts() {
    static const auto layouts = [] {
        engine::Log log(engine::Log::SilentSink());
        engine::Resources resources(velmora::testing::FixtureAssets(), {}, log);
        auto parsed = std::make_shared<engine::ParsedLayouts>();
        if (auto layout = resources.LoadLayout(velmora::kSceneLayout))
            parsed->emplace(std::string(velmora::kSceneLayout), std::move(*layout));
        return std::shared_ptr<const engine::ParsedLayouts>(std::move(parsed));
    }();
    return layouts;
}

// The one place that builds a runner, so a change of its constructor is mended here.
void Play(const std::string& script) {
    static const std::filesystem::path assets = velmora::testing::FixtureAssets();
    engine::EngineOptions options;
    options.assets = assets;
    options.seed = 1;  // no data folder: the store is never written
    options.layouts = FixtureLayouts();
    engine::Log log(engine::Log::SilentSink());
    velmora::headless::HeadlessPlatform platform("en", {640, 1136});
    velmora::app::HeadlessRunnerHost host(platform);
    std::istringstream in(script);
    std::ostringstream out, err;
    velmora::app::ScriptRunner runner(options, log, platform, host, out, err, [](engine::ComponentRegistry& r) {
        r.Register<velmora::testing::RunnerProbe>();
    });
    runner.Run(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    if (FramesAsked(script) > kFrameBudget) return 0;
    Play(script);
    return 0;
}
