/*
 * Runs short scripts against a chosen host and checks what reaches it and what comes back. The
 * tests hand a host to RunScriptWithHost(), which returns an exit code, error text and the output
 * lines of commands such as `dump`, `host` and `errors`. Those lines are compared as text, with
 * ProbeFields() cutting a dump down to three fields. The video cases share one parameterised body
 * and differ in their table rows.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/HostActivity.h"
#include "scripts/RunnerHarness.h"

namespace velmora::testing {
namespace {

// The probe's own fields in a `dump Ads` line: rewards, the frame of the last, what it was told.
std::string ProbeFields(const std::string& dumpLine) {
    // at() throws on a missing key, so a dump without these fields fails the test instead of
    // reading as zero.
    auto j = nlohmann::json::parse(dumpLine);
    return std::to_string(j.at("rewards").get<int>()) + "@" + std::to_string(j.at("rewardFrame").get<int>()) +
           " said \"" + j.at("said").get<std::string>() + "\"";
}

// Two frames have run when the messages are sent, and the first dump still reads 0@0. One more
// frame delivers both, so the reward is stamped 2 + 1 = 3. The Ghost message waits in the same
// way: `errors` stays empty until the next frame looks for the node.
TEST(HostScript, MessageArrivesBeforeTheNextFrameAndAMissingNodeIsAnError) {
    engine::RecordingHost host;
    ScriptResult r = RunScriptWithHost(host, HostAssets(),
                                       "frames 2\n"
                                       "message Ads Say \"hi there\"\n"
                                       "message Ads TestBackCall ignored\n"
                                       "dump Ads\n"
                                       "frames 1\n"
                                       "dump Ads\n"
                                       "message Ghost TestBackCall\n"
                                       "errors\n"
                                       "frames 1\n"
                                       "errors\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(ProbeFields(r.lines[0]), "0@0 said \"\"");
    EXPECT_EQ(ProbeFields(r.lines[1]), "1@3 said \"hi there\"");
    EXPECT_EQ(r.lines[2], "[]");
    EXPECT_EQ(r.lines[3], R"(["SendMessage: no active node named \"Ghost\" for TestBackCall"])");
}

// The host is created outside the script, so its list outlives the restart and the earlier call
// stays first.
TEST(HostScript, HostListsTheCallsAcrossARestart) {
    engine::RecordingHost host;
    ScriptResult r = RunScriptWithHost(host, HostAssets(), "host\ninvoke Ads Sizes\nrestart\ninvoke Ads Toast\nhost\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "[]",
                           R"([{"method":"Init_Banner600_500","args":[280,1.5,"x"]},)"
                           R"({"method":"makeToast","args":["probe toast"]}])",
                       }));
}

struct VideoCase {
    const char* name;
    bool none;     // --host none
    bool rewards;  // --host-reward watched (else never)
    std::string script;
    std::vector<std::string> probes;  // each `dump Ads`, as ProbeFields() reads it
    std::string calls;                // what `host` prints at the end
};

// Must stay above kVideoCases, whose rows copy it: these constants are initialised in order of
// declaration.
const std::string kAsked = R"([{"method":"Init_VRewardVideo","args":["Ads"]},{"method":"VRewardVideo","args":[]}])";

// At 60 frames a second `wait 5` runs 300 frames, so the reward lands on frame 301. Still reading
// 1@301 ten seconds later shows that it came once.
const std::vector<VideoCase> kVideoCases = {
    {"watched to the end, the reward arrives the frame after 5 s",
     false,
     true,
     "invoke Ads AskVideo\nwait 5\ndump Ads\nframes 1\ndump Ads\nwait 10\ndump Ads\n",
     {"0@0 said \"\"", "1@301 said \"\"", "1@301 said \"\""},
     kAsked},
    {"with rewards never, a watched video grants nothing",
     false,
     false,
     "invoke Ads AskVideo\nwait 10\ndump Ads\n",
     {"0@0 said \"\""},
     kAsked},
    {"a video asked for before a restart grants nothing after it",
     false,
     true,
     "invoke Ads AskVideo\nwait 1\nrestart\nwait 10\ndump Ads\nerrors\n",
     {"0@0 said \"\""},
     kAsked},
    {"without a host the calls are dropped",
     true,
     true,
     "invoke Ads AskVideo\nwait 10\ndump Ads\n",
     {"0@0 said \"\""},
     "[]"},
};

void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class HostVideo : public ::testing::TestWithParam<VideoCase> {};

TEST_P(HostVideo, RewardsOnlyAWatchedVideo) {
    const VideoCase& c = GetParam();
    auto host = engine::MakeHost(c.none ? engine::HostKind::None : engine::HostKind::Desktop, c.rewards);
    // `host` goes last so that the final output line is the call list, which is checked and popped
    // before the loop.
    ScriptResult r = RunScriptWithHost(*host, HostAssets(), c.script + "host\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back(), c.calls);
    r.lines.pop_back();
    std::vector<std::string> probes;
    for (const std::string& line : r.lines) {
        // The rest is `errors`: a reward sent to no one would show there.
        if (line.front() == '{')
            probes.push_back(ProbeFields(line));
        else
            EXPECT_EQ(line, "[]");
    }
    EXPECT_EQ(probes, c.probes);
}

// GoogleTest takes only letters, digits and underscores here, and names must differ within the
// suite. "end, the" becomes "end__the".
INSTANTIATE_TEST_SUITE_P(Host, HostVideo, ::testing::ValuesIn(kVideoCases), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

}  // namespace
}  // namespace velmora::testing
