/*
 * Pins down the script language by its exact output: each row of the table is a script for the
 * fixture scene and the lines it must print, run on a fresh data folder by one parameterized test.
 * Probe builds the expected `dump Probe` line, so a row names just the fields that differ from a
 * fresh launch. The separate tests after the table cover what a fixed line cannot: the scene dump,
 * the store file shared by two runs, and the game's own scene, whose content is not fixed here.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scripts/RunnerHarness.h"

namespace velmora::testing {
namespace {

const std::string kTick = "0.016666668";  // 1/60 s as the shortest float text

// What `dump Probe` prints for the fixture's probe node; a probe with frames run has
// seen frames of 1/60 s unless told otherwise.
struct Probe {
    // The defaults are the probe as launched, before any frame. dt_ is kept as text because the
    // dump is compared character by character.
    int count_ = 0, other_ = 0, frames_ = 0;
    std::string dt_ = "0", keys_;

    // The setters return the object itself, so a row can chain them, as in
    // Probe().count(1).frames(2).
    Probe& count(int n) { return count_ = n, *this; }
    Probe& other(int n) { return other_ = n, *this; }
    // Sets the duration together with the count, since a probe that has run a frame no longer
    // shows a dt of 0. `frames 2 0.5` is expected as frames(2, "0.5").
    Probe& frames(int n, std::string dt = kTick) { return frames_ = n, dt_ = std::move(dt), *this; }
    Probe& keys(std::string k) { return keys_ = std::move(k), *this; }

    // The conversion lets a Probe stand among plain strings in a row's list of lines. The keys are
    // in alphabetical order, as the JSON library sorts them, so a field added to
    // RunnerProbe::DumpFields must be inserted here at its sorted place.
    operator std::string() const {  // NOLINT: reads as the line it stands for
        return R"({"active":true,"children":[],"components":["RunnerProbe"],"count":)" + std::to_string(count_) +
               R"(,"dt":)" + dt_ + R"(,"frames":)" + std::to_string(frames_) + R"(,"h":100,"keys":")" + keys_ +
               R"(","name":"Probe","other":)" + std::to_string(other_) +
               R"(,"rotation":0,"scale":1,"visible":true,"w":100,"x":0,"y":0})";
    }
};

// One row of the table. The lines must match the whole standard output in order, and the exit code
// is 0 unless a row says otherwise.
struct ScriptCase {
    const char* name;
    std::string script;
    std::vector<std::string> lines;
    int exitCode = 0;
};

// Screen points of the fixture (640x1136, top-left origin): "Canvas/Btn" is centred at
// (220, 368); the mirrored point (220, 768) has nothing under it.
const std::vector<ScriptCase> kCases = {
    {"launch runs no frame", "dump Probe\n", {Probe()}},
    {"frames default to a sixtieth", "frames 3\ndump Probe\n", {Probe().frames(3)}},
    {"frames with a duration", "frames 2 0.5\ndump Probe\n", {Probe().frames(2, "0.5")}},
    {"frames 0 runs none", "frames 0\ndump Probe\n", {Probe()}},
    {"wait rounds to whole frames", "wait 0.5\nwait 0.01\nwait 0.005\ndump Probe\n", {Probe().frames(31)}},
    {"tap is a press and a release in two frames", "tap 220 368\ndump Probe\n", {Probe().count(1).frames(2)}},
    {"tap counts y from the top", "tap 220 768\ndump Probe\n", {Probe().frames(2)}},
    {"click taps the node's centre", "click Canvas/Btn\nclick Canvas/Btn\ndump Probe\n", {Probe().count(2).frames(4)}},
    {"click goes to what lies on top", "click \"Canvas/Under Layer\"\ndump Probe\n", {Probe().other(1).frames(2)}},
    {"a canvas group without blocksRaycasts takes no click",
     "click Canvas/Locked/Inner\ndump Probe\n",
     {Probe().frames(2)}},
    // Turned is rotated a quarter turn and scaled 2: its point (40, 0) is Corner's centre.
    {"tapat goes through the node's rotation and scale",
     "tapat Canvas/Turned 40 0\ndump Probe\n",
     {Probe().other(1).frames(2)}},
    {"touch stages a finger and runs no frame",
     "touch began 0 220 368\ndump Probe\nframes 1\n"
     "touch ended 0 220 368\nframes 1\ndump Probe\n",
     {Probe(), Probe().count(1).frames(2)}},
    {"a touch that moves 15 px is no click",
     "touch began 0 220 368\nframes 1\ntouch moved 0 235 368\nframes 1\n"
     "touch ended 0 235 368\nframes 1\ndump Probe\n",
     {Probe().frames(3)}},
    {"a cancelled touch is no click",
     "touch began 0 220 368\nframes 1\ntouch cancelled 0 220 368\nframes 1\n"
     "dump Probe\n",
     {Probe().frames(2)}},
    {"key presses for one frame each",
     "key Back\nkey Escape\nkey d\nkey 7\nframes 1\ndump Probe\n",
     {Probe().frames(5).keys("Escape Escape D 7")}},
    {"invoke calls a bound method without a frame",
     "invoke Probe Bump\ndump Probe\nprefs\n",
     {Probe().count(1), R"({"count":1})"}},
    {"an exception in an invoked method is logged and the run goes on",
     "invoke Probe Fail\nerrors\nprefs\n",
     {R"(["probe failed"])", "{}"}},
    {"dump of a widget node",
     "dump Canvas/Btn\n",
     {R"({"active":true,"children":[],"color":[1,1,1,1],"components":["Image","Button"],"fill":1,"h":100,)"
      R"("interactable":true,"name":"Btn","rotation":0,"scale":1,"sprite":null,"visible":true,"w":200,)"
      R"("x":-100,"y":200})"}},
    {"empty lists and store", "prefs\nopened\nerrors\n", {"{}", "[]", "[]"}},
    {"state without a game manager", "state\n", {"{}"}},
    {"blank and comment lines are skipped", "\n# a comment\n   \n  # indented\t\nprefs\n", {"{}"}},
    {"CRLF line ends", "prefs\r\nopened\r\n", {"{}", "[]"}},
    {"a byte-order mark before line 1 is skipped", "\xEF\xBB\xBFprefs\nopened\n", {"{}", "[]"}},
    {"long frames stay within the clock", "frames 1000 100000\ndump Probe\n", {Probe().frames(1000, "100000")}},
    {"quit after a frame ends the run",
     "invoke Probe Quit\nprefs\nframes 5\nprefs\nno such command\n",
     {"{}", R"({"event":"quit"})"}},
    {"quit during a tap", "invoke Probe Quit\ntap 220 368\nprefs\n", {R"({"event":"quit"})"}},
    {"restart keeps the store and starts the scene anew",
     "invoke Probe Bump\nframes 2\nrestart\ndump Probe\nprefs\n",
     {Probe().count(1), R"({"count":1})"}},
    {"opened and errors keep counting across a restart",
     "invoke Probe Open\ninvoke Probe Fail\nrestart\ninvoke Probe Open\nopened\nerrors\n",
     {R"(["https://example.org/probe","https://example.org/probe"])", R"(["probe failed"])"}},
    {"restart forgets a quit request", "invoke Probe Quit\nrestart\nframes 1\nprefs\n", {"{}"}},
};

// GoogleTest finds this by argument type, so it must stay in the namespace of ScriptCase. A
// failure then shows the row's name instead of the raw bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptTable : public ::testing::TestWithParam<ScriptCase> {};

// Each row gets its own engine and data folder, so rows cannot affect one another. For example,
// the waits of 0.5, 0.01 and 0.005 s are 30, 0.6 and 0.3 frames, which round to 30, 1 and 0 and
// give the 31 frames expected.
TEST_P(ScriptTable, PrintsExactly) {
    const ScriptCase& c = GetParam();
    ScriptResult r = RunScript(FixtureAssets(), c.script);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.errors;
    EXPECT_EQ(r.lines, c.lines);
    // Holds for the row with the throwing method too: its message belongs in what `errors` prints,
    // not on the runner's error stream.
    EXPECT_EQ(r.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Runner, ScriptTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "frames 0 runs none" becomes "frames_0_runs_none". Two row names
                             // that differ only in punctuation would collide, and GoogleTest
                             // rejects duplicates.
                             std::string name;
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(ScriptRunnerDump, SceneDumpListsTheTopLevelNodes) {
    ScriptResult r = RunScript(FixtureAssets(), "dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(r.lines.size(), 1u);
    auto scene = nlohmann::json::parse(r.lines[0]);
    EXPECT_EQ(scene["name"], "");
    std::vector<std::string> names;
    for (auto& child : scene["children"]) names.push_back(child["name"]);
    // The order counts as well: the check below takes Canvas as the second child.
    EXPECT_EQ(names, (std::vector<std::string>{"Probe", "Canvas"}));
    EXPECT_EQ(scene["children"][1]["children"].size(), 6u);
}

// Two runs share one data folder. The first raises the count from 0 to 2 without a frame, so the
// file can only come from the flush; the second starts a new engine, whose probe reads the 2 back
// in Awake.
TEST(ScriptRunnerStore, EndOfScriptFlushesTheStoreToTheDataFolder) {
    TempDir data;
    ScriptResult first = RunScript(FixtureAssets(), "invoke Probe Bump\ninvoke Probe Bump\n", data.path());
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    auto file = nlohmann::json::parse(std::ifstream(data.path() / "prefs.json"));
    // Compares the whole file, so a further key in the store would fail the test as well.
    EXPECT_EQ(file, nlohmann::json({{"count", 2}}));
    ScriptResult second = RunScript(FixtureAssets(), "dump Probe\n", data.path());
    EXPECT_EQ(second.lines, std::vector<std::string>{Probe().count(2)});
}

// The game's own scene: what is in it belongs to the game; these check that the runner
// launches it, reports it and carries it through a restart.
TEST(ScriptRunnerGame, DumpStateAndRestartOnTheGameScene) {
    ScriptResult r = RunScript(GameAssets(), "dump\nstate\nwait 2\nerrors\nrestart\nerrors\ndump\nprefs\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // One line each from the two dumps, `state`, the two `errors` and `prefs`; `wait` and
    // `restart` print nothing.
    ASSERT_EQ(r.lines.size(), 6u);
    auto before = nlohmann::json::parse(r.lines[0]);
    EXPECT_EQ(before["name"], "");
    EXPECT_FALSE(before["children"].empty());
    EXPECT_TRUE(nlohmann::json::parse(r.lines[1]).is_object());
    auto errorsBefore = nlohmann::json::parse(r.lines[2]);
    auto errorsAfter = nlohmann::json::parse(r.lines[3]);
    ASSERT_TRUE(errorsAfter.is_array());
    ASSERT_GE(errorsAfter.size(), errorsBefore.size());
    // The earlier errors must be the beginning of the later list: a restart may add entries but
    // not drop or reorder them. The size check above keeps the index in range.
    for (size_t i = 0; i < errorsBefore.size(); ++i) EXPECT_EQ(errorsAfter[i], errorsBefore[i]);
    auto after = nlohmann::json::parse(r.lines[4]);
    // Just the number of top-level nodes is compared. A node left over from the first launch would
    // raise it.
    EXPECT_EQ(after["children"].size(), before["children"].size());
    EXPECT_TRUE(nlohmann::json::parse(r.lines[5]).is_object());
}

}  // namespace
}  // namespace velmora::testing
