/*
 * Checks what the script runner asks of the front end's RunnerHost: frames handed over,
 * screenshots, the list of opened addresses and the reset at a restart. RecordingHost notes the
 * calls and gives prepared answers, and Fixture pairs it with a headless platform for RunScriptOn.
 * One test uses the real HeadlessRunnerHost instead and reads its renderer's counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessRunnerHost.h"
#include "app/RunnerHost.h"
#include "engine/Engine.h"
#include "frontend/headless/HeadlessPlatform.h"
#include "scripts/RunnerHarness.h"

namespace velmora::testing {
namespace {

// A front end that draws: it records what the runner asks of it.
class RecordingHost : public app::RunnerHost {
public:
    // Differs from the address RunnerProbe::Open passes to the platform, so a test can tell that
    // `opened` printed the host's list.
    std::vector<std::string> opened() const override { return {"https://example.org/from-the-host"}; }
    void ResetQuit() override { ++resets; }
    // An empty optional means the picture was taken; a text is the problem the runner reports.
    // Each request is noted as file@frame.
    std::optional<std::string> Screenshot(engine::Engine& engine, const std::filesystem::path& file) override {
        shots.push_back(file.string() + "@" + std::to_string(engine.time().frameCount));
        return screenshotProblem;
    }
    void FrameDone(engine::Engine& engine) override { presented.push_back(engine.time().frameCount); }

    std::optional<std::string> screenshotProblem;
    int resets = 0;
    std::vector<std::string> shots;
    std::vector<int64_t> presented;  // frame count of each frame handed over
};

// The host lives as long as the fixture, so its records add up over several Run calls.
struct Fixture {
    headless::HeadlessPlatform platform{"en", {640, 1136}};
    RecordingHost host;
    ScriptResult Run(const std::string& script) { return RunScriptOn(platform, host, FixtureAssets(), script); }
};

TEST(RunnerHost, EveryFrameIsHandedOverOnceAfterItRan) {
    Fixture f;
    ScriptResult r = f.Run("frames 3\ntap 10 10\nkey D\nwait 0.05\ndump Probe\nframes 0\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // 3 frames, 2 for the tap, 1 for the key, 3 for 0.05 s at 1/60 s each and none for `frames 0`
    // make 9.
    EXPECT_EQ(f.host.presented, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(RunnerHost, HeadlessFramesGoThroughTheDrawingPass) {
    headless::HeadlessPlatform platform{"en", {640, 1136}};
    app::HeadlessRunnerHost host(platform);
    ScriptResult r = RunScriptOn(platform, host, FixtureAssets(), "frames 3\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(host.renderer().counts().frames, 3);
    EXPECT_GT(host.renderer().counts().pictures + host.renderer().counts().labels, 0);
    EXPECT_EQ(host.renderer().clipDepth(), 0);
}

TEST(RunnerHost, TheFrameThatQuitsIsHandedOverToo) {
    Fixture f;
    ScriptResult r = f.Run("invoke Probe Quit\nframes 5\n");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    // The quit is already requested when `frames 5` starts: its first frame still runs and is
    // handed over, the other four do not run.
    EXPECT_EQ(f.host.presented, (std::vector<int64_t>{1}));
}

TEST(RunnerHost, ScreenshotGoesToTheHost) {
    Fixture f;
    ScriptResult r = f.Run("frames 2\nscreenshot \"out dir/shot.png\"\nprefs\n");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(f.host.shots, (std::vector<std::string>{"out dir/shot.png@2"}));
    EXPECT_EQ(r.lines, (std::vector<std::string>{"{}"}));

    f.host.screenshotProblem = "the window is gone";
    r = f.Run("screenshot a.png\nprefs\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errors, "line 1: screenshot: the window is gone\n");
    EXPECT_TRUE(r.lines.empty());
}

TEST(RunnerHost, OpenedAndRestartAskTheHost) {
    Fixture f;
    ScriptResult r = f.Run("invoke Probe Open\nopened\nrestart\nrestart\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.lines, (std::vector<std::string>{R"(["https://example.org/from-the-host"])"}));
    EXPECT_EQ(f.host.resets, 2);
}

}  // namespace
}  // namespace velmora::testing
