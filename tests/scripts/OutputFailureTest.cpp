#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "scripts/RunnerHarness.h"

namespace velmora::testing {
namespace {

// Takes `room` bytes, then refuses every further byte, as a full disk does.
class FullBuf : public std::streambuf {
public:
    explicit FullBuf(size_t room) : room_(room) {}
    std::string written;

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (written.size() >= room_) return traits_type::eof();
        written += traits_type::to_char_type(c);
        return c;
    }

private:
    size_t room_;
};

struct OutputCase {
    const char* name;
    std::string script;
    size_t room;
    std::string written;  // what got through before the output failed
};

// A line after the failing print would end the run with its own error ("line 2: ...") if
// the runner went on.
const std::vector<OutputCase> kOutputCases = {
    {"the first print", "prefs\nbogus\n", 0, ""},
    {"a later print", "prefs\nopened\nbogus\n", 3, "{}\n"},
    {"a print cut short", "opened\nbogus\n", 1, "["},
    {"the quit event", "invoke Probe Quit\nframes 1\nbogus\n", 0, ""},
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class OutputFailure : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputFailure, EndsTheRunWithAMessage) {
    const OutputCase& c = GetParam();
    FullBuf buf(c.room);
    std::ostream out(&buf);
    ScriptResult r = RunScriptTo(out, FixtureAssets(), c.script);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(buf.written, c.written);
    EXPECT_EQ(r.errors.rfind("velmora: cannot write the output", 0), 0u) << r.errors;
    EXPECT_EQ(r.errors.find('\n'), r.errors.size() - 1) << "one line only: " << r.errors;
}

INSTANTIATE_TEST_SUITE_P(Runner, OutputFailure, ::testing::ValuesIn(kOutputCases),
                         [](const ::testing::TestParamInfo<OutputCase>& info) {
                             std::string name;
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Nothing to print, nothing that failed: a silent script on a full disk still succeeds.
TEST(OutputFailure, ASilentScriptSucceeds) {
    FullBuf buf(0);
    std::ostream out(&buf);
    ScriptResult r = RunScriptTo(out, FixtureAssets(), "frames 2\ninvoke Probe Bump\n");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
}

}  // namespace
}  // namespace velmora::testing
