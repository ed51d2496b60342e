/*
 * Feeds a table of faulty scripts to RunScript, one parameterized test for each row, and checks
 * how the run stops at its bad line. A row holds the script, the line that must be blamed, a piece
 * of the message and the output expected before the stop. One test body applies the same checks to
 * every row, so a new case needs only a new row.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "scripts/RunnerHarness.h"

namespace velmora::testing {
namespace {

// Rows fill this aggregate by position, so the order of the fields matters. The last one has a
// default, which lets a row that prints nothing leave it out.
struct BadLine {
    const char* name;
    std::string script;
    int line;
    std::string says;  // part of the message after "line N: "
    // Output lines in order. Left empty, it demands that the script printed nothing before it
    // failed.
    std::vector<std::string> printedBefore = {};
};

// Where "prefs" follows the bad line, a run that went on would add a "{}" and fail the row. The
// two float rows sit on either side of the largest float, about 3.4e38: 4e38 is over it as a
// single duration, while 2e38 fits and passes it only once two frames add up to 4e38.
const std::vector<BadLine> kBadLines = {
    {"unknown command first", "bogus\nprefs\n", 1, "unknown command \"bogus\""},
    {"unknown command after output", "prefs\nbogus 1 2\nprefs\n", 2, "unknown command", {"{}"}},
    {"blank and comment lines count", "\n# note\nframes 1\n\n  frobnicate\n", 5, "frobnicate"},
    {"frames without a count", "frames\n", 1, "wrong number of arguments"},
    {"frames with too many arguments", "frames 1 0.5 2\n", 1, "wrong number of arguments"},
    {"frames with a fractional count", "frames 1.5\n", 1, "bad count"},
    {"frames with a negative count", "frames -1\n", 1, "bad count"},
    {"frames with a bad duration", "frames 2 fast\n", 1, "bad number"},
    {"wait with a bad number", "wait soon\n", 1, "bad number"},
    {"wait with an exponent", "wait 1e3\n", 1, "bad number"},
    {"negative wait", "wait -1\n", 1, "negative"},
    // 2e17 s is 1.2e19 frames, more than a long long holds.
    {"wait with more frames than a count holds", "wait 200000000000000000\n", 1,
     "wait: 200000000000000000 s is too long"},
    {"frames with a duration beyond a float", "frames 1 400000000000000000000000000000000000000\n", 1,
     "frame duration"},
    {"frames that push the clock beyond a float", "frames 3 200000000000000000000000000000000000000\n", 1,
     "game clock"},
    {"a path ending in a slash", "dump Canvas/\n", 1, "empty name in the path \"Canvas/\""},
    {"a path with two slashes together", "click Canvas//Btn\n", 1, "empty name"},
    {"a path starting with a slash", "invoke /Probe Bump\n", 1, "empty name"},
    {"a byte-order mark after line 1 is no mark", "prefs\n\xEF\xBB\xBFprefs\n", 2, "unknown command", {"{}"}},
    {"tap with one coordinate", "tap 10\n", 1, "wrong number of arguments"},
    {"tap with a bad coordinate", "opened\ntap 10 y\n", 2, "bad number \"y\"", {"[]"}},
    {"click at no node", "click Canvas/Nowhere\n", 1, "no node at \"Canvas/Nowhere\""},
    {"click at a path that stops early", "click Canvas/Btn/Deeper\n", 1, "no node"},
    {"tapat at no node", "tapat Nowhere 0 0\n", 1, "no node"},
    {"dump of no node", "dump Canvas/Ghost\n", 1, "no node"},
    {"unterminated quote", "dump \"Canvas/Under Layer\n", 1, "unterminated quote"},
    {"unknown key name", "key Shift\n", 1, "unknown key \"Shift\""},
    {"unknown touch phase", "touch pressed 0 1 1\n", 1, "unknown phase"},
    {"touch with a bad finger", "touch began one 1 1\n", 1, "bad count"},
    {"invoke of a missing method", "invoke Probe Explode\n", 1, "no component on \"Probe\" has the method \"Explode\""},
    {"invoke on a node without components", "invoke Canvas Bump\n", 1, "has the method"},
    {"invoke at no node", "invoke Ghost Bump\n", 1, "no node"},
    {"screenshot headless", "screenshot out.png\n", 1, "draws nothing"},
    {"message without a method", "message Probe\n", 1,
     "wrong number of arguments (usage: message OBJECT METHOD [ARG])"},
    {"message with two texts", "message Probe Bump x y\n", 1, "wrong number of arguments"},
    {"host with an argument", "host all\n", 1, "wrong number of arguments"},
    {"state with an argument", "state all\n", 1, "wrong number of arguments"},
};

// GoogleTest finds this through the argument's namespace, so it must stay beside BadLine. Without
// it a failing row would be shown as raw bytes.
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

class BadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLines, StopWithTheLineNumber) {
    const BadLine& c = GetParam();
    ScriptResult r = RunScript(FixtureAssets(), c.script);
    EXPECT_EQ(r.exitCode, 1);
    std::string prefix = "line " + std::to_string(c.line) + ": ";
    EXPECT_EQ(r.errors.rfind(prefix, 0), 0u) << r.errors;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
    EXPECT_EQ(r.errors.back(), '\n');
    // The first newline is also the last character, which rules out a second message.
    EXPECT_EQ(r.errors.find('\n'), r.errors.size() - 1) << "one line only: " << r.errors;
    // What came before the bad line was printed, nothing after it ran.
    EXPECT_EQ(r.lines, c.printedBefore);
}

// The third argument names each test after its row, as in
// Runner/BadLines.StopWithTheLineNumber/unknown_command_first.
INSTANTIATE_TEST_SUITE_P(Runner, BadLines, ::testing::ValuesIn(kBadLines),
                         [](const ::testing::TestParamInfo<BadLine>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique. Two rows whose names differ only in
                             // punctuation would collide.
                             std::string name;
                             // The cast below is needed because isalnum is undefined for negative
                             // char values.
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

}  // namespace
}  // namespace velmora::testing
