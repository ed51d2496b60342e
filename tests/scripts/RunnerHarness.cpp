/*
 * Runs a test script through app::ScriptRunner inside the test process and hands back its exit
 * code, output lines and error text. The RunScript variants differ in who supplies the platform,
 * runner host, host activity and output stream, and all end in Run, which fills the engine
 * options, registers both probes and feeds the script in as a stream. The probes turn what reaches
 * them into fields that `dump` prints, or into calls on the engine's store, platform and host, so
 * a script can cause something and then show its effect.
 */
#include "scripts/RunnerHarness.h"

#include <stdlib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/HeadlessRunnerHost.h"
#include "app/ScriptRunner.h"
#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/HostActivity.h"
#include "frontend/headless/HeadlessPlatform.h"

namespace velmora::testing {

// Scripts reach the methods by these strings, as in `invoke Probe Bump`, so a changed string
// breaks the scripts that use it.
void RunnerProbe::Describe(engine::Bindings& b) {
    b.Method("Bump", &RunnerProbe::Bump);
    b.Method("BumpOther", &RunnerProbe::BumpOther);
    b.Method("Quit", &RunnerProbe::Quit);
    b.Method("Open", &RunnerProbe::Open);
    b.Method("Fail", &RunnerProbe::Fail);
}

// A store without "count" gives 0. After a restart only count comes back from the store; the other
// fields start from their defaults.
void RunnerProbe::Awake() { count = engine().prefs().GetInt("count", 0); }

void RunnerProbe::Update() {
    ++frames;
    dt = engine().time().deltaTime;
    // Walks the key values from 0 to Down, so a key placed after Down in the enum would go
    // unrecorded. Keys that go down in the same frame are added in enum order.
    for (int k = 0; k <= static_cast<int>(engine::Key::Down); ++k) {
        auto key = static_cast<engine::Key>(k);
        if (!engine().input().GetKeyDown(key)) continue;
        if (!keys.empty()) keys += ' ';
        keys += engine::KeyName(key);
    }
}

void RunnerProbe::DumpFields(nlohmann::json& out) const {
    out["count"] = count;
    out["other"] = other;
    out["frames"] = frames;
    // Put in directly, the float would widen to a double and print more digits than the
    // 0.016666668 the tests compare with.
    out["dt"] = engine::JsonFloat(dt);
    out["keys"] = keys;
}

void RunnerProbe::Bump() {
    ++count;
    // Stored at every bump, so `prefs` shows the new value at once, without a frame having run.
    engine().prefs().SetInt("count", count);
}
void RunnerProbe::BumpOther() { ++other; }
void RunnerProbe::Quit() { engine().platform().Quit(); }
void RunnerProbe::Open() { engine().platform().OpenURL("https://example.org/probe"); }
void RunnerProbe::Fail() { throw std::runtime_error("probe failed"); }

void HostProbe::Describe(engine::Bindings& b) {
    b.Method("AskVideo", &HostProbe::AskVideo);
    b.Method("Toast", &HostProbe::Toast);
    b.Method("Sizes", &HostProbe::Sizes);
    b.Method("TestBackCall", &HostProbe::TestBackCall);
    b.MethodWithText("Say", &HostProbe::Say);
}

void HostProbe::DumpFields(nlohmann::json& out) const {
    out["rewards"] = rewards;
    out["rewardFrame"] = rewardFrame;
    out["said"] = said;
}

void HostProbe::AskVideo() {
    engine().host().Call("Init_VRewardVideo", {node().name()});
    engine().host().Call("VRewardVideo");
}
void HostProbe::Toast() { engine().host().Call("makeToast", {std::string("probe toast")}); }
void HostProbe::Sizes() { engine().host().Call("Init_Banner600_500", {int64_t{280}, 1.5, std::string("x")}); }
// Takes no argument; the frame number lets a test check when the reward came, not just that it
// came.
void HostProbe::TestBackCall() {
    ++rewards;
    rewardFrame = engine().time().frameCount;
}
void HostProbe::Say(const std::string& text) { said = text; }

std::filesystem::path FixtureAssets() { return std::filesystem::path(VELMORA_FIXTURES) / "runner" / "assets"; }
std::filesystem::path GameAssets() { return VELMORA_ASSETS; }
std::filesystem::path HostAssets() { return std::filesystem::path(VELMORA_FIXTURES) / "host" / "assets"; }

namespace {

ScriptResult Run(engine::Platform& platform, app::RunnerHost& host, std::ostream& out,
                 const std::filesystem::path& assets, const std::string& script, const std::filesystem::path& dataDir,
                 engine::HostActivity* hostActivity = nullptr, std::vector<std::filesystem::path> packs = {}) {
    // Declared before the runner and so destroyed after it: the temporary folder is still there
    // for whatever the runner writes until its end.
    std::optional<TempDir> fresh;
    engine::EngineOptions options;
    options.host = hostActivity;
    options.assets = assets;
    options.packs = std::move(packs);
    // A fixed seed gives each run the same start for its random choices, so expected output can be
    // written down.
    options.seed = 1;
    if (dataDir.empty()) {
        fresh.emplace();
        options.dataDir = fresh->path();
    } else {
        options.dataDir = dataDir;
    }
    engine::Log log(engine::Log::SilentSink());
    std::istringstream in(script);
    std::ostringstream err;
    app::ScriptRunner runner(options, log, platform, host, out, err, [](engine::ComponentRegistry& r) {
        r.Register<RunnerProbe>();
        r.Register<HostProbe>();
    });
    ScriptResult result;
    result.exitCode = runner.Run(in);
    result.errors = err.str();
    return result;
}

// A final newline adds no empty entry: "{}\n[]\n" gives two lines and an empty text gives none. A
// blank line in between is kept as an empty string.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    return out;
}

}  // namespace

ScriptResult RunScript(const std::filesystem::path& assets, const std::string& script,
                       const std::filesystem::path& dataDir) {
    headless::HeadlessPlatform platform("en", {640, 1136});
    app::HeadlessRunnerHost host(platform);
    return RunScriptOn(platform, host, assets, script, dataDir);
}

// The platform and host stay the caller's, so a test can look at them after the run or use them
// for another one.
ScriptResult RunScriptOn(engine::Platform& platform, app::RunnerHost& host, const std::filesystem::path& assets,
                         const std::string& script, const std::filesystem::path& dataDir) {
    std::ostringstream out;
    ScriptResult result = Run(platform, host, out, assets, script, dataDir);
    result.lines = Lines(out.str());
    return result;
}

ScriptResult RunScriptWithPacks(const std::filesystem::path& assets, std::vector<std::filesystem::path> packs,
                                const std::string& script) {
    headless::HeadlessPlatform platform("en", {640, 1136});
    app::HeadlessRunnerHost host(platform);
    engine::RecordingHost activity;  // the game's toasts, for the script's `host`
    std::ostringstream out;
    ScriptResult result = Run(platform, host, out, assets, script, {}, &activity, std::move(packs));
    result.lines = Lines(out.str());
    return result;
}

ScriptResult RunScriptWithHost(engine::HostActivity& hostActivity, const std::filesystem::path& assets,
                               const std::string& script) {
    headless::HeadlessPlatform platform("en", {640, 1136});
    app::HeadlessRunnerHost host(platform);
    std::ostringstream out;
    ScriptResult result = Run(platform, host, out, assets, script, {}, &hostActivity);
    result.lines = Lines(out.str());
    return result;
}

// The runner writes straight into the caller's stream instead of a string buffer, so a stream that
// refuses bytes is noticed while the script is still running.
ScriptResult RunScriptTo(std::ostream& out, const std::filesystem::path& assets, const std::string& script) {
    headless::HeadlessPlatform platform("en", {640, 1136});
    app::HeadlessRunnerHost host(platform);
    return Run(platform, host, out, assets, script, {});
}

}  // namespace velmora::testing
