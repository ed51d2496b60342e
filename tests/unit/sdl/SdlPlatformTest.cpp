/*
 * Has SdlPlatform open web addresses with a real child process, a small shell script in a
 * temporary directory that stands in for the system's opener. OpenURL either starts the program or
 * fails at once; a child's exit code is known only after Reap has collected it, so the tests poll
 * through WaitForChildren before they look at the script's record, the log and TakeFailedOpens.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/sdl/platform/SdlPlatform.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;
using velmora::sdl::SdlPlatform;

// The order of the members matters: the paths are made from dir, and log writes to lines through
// `this`, so an Opener must stay where it was built. The tests declare it before the platform that
// uses its log, which makes it the last to be destroyed.
struct Opener {
    TempDir dir;
    std::filesystem::path program = dir.path() / "opener";
    std::filesystem::path record = dir.path() / "record";
    std::vector<std::string> lines;  // the log
    engine::Log log{[this](engine::LogLevel, std::string_view m) { lines.emplace_back(m); }};

    // A stand-in for xdg-open that writes how many arguments it got and each on a line.
    explicit Opener(int exitCode = 0) {
        // The stream is a temporary and closes at the end of this statement, so the script is
        // complete before it is run. Its >> appends, which lets one record hold several openings.
        std::ofstream(program) << "#!/bin/sh\n{ echo $#; for a in \"$@\"; do echo \"$a\"; done; } >> '"
                               << record.string() << "'\nexit " << exitCode << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    // Empty if the opener never ran, as there is then no file to read.
    std::string Recorded() const {
        std::stringstream s;
        s << std::ifstream(record).rdbuf();
        return s.str();
    }
    // Reaps until every opener has finished.
    bool WaitForChildren(SdlPlatform& platform) {
        // Waits up to about five seconds (500 times 10 ms), so a child that hangs fails the test
        // instead of blocking it.
        for (int i = 0; i < 500 && platform.running() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            platform.Reap();
        }
        return platform.running() == 0;
    }
};

TEST(SdlPlatform, WebAddressesGoToTheOpenerAsOneArgumentWithoutAShell) {
    Opener o;
    SdlPlatform platform("en", {640, 1136}, o.log, o.program.string());
    // A shell would split this at the space and the ampersand and run the commands in it. The 1
    // expected before each address in the record is the script's argument count.
    platform.OpenURL("https://example.org/a b?x=1&y=$(touch pwned);`id`");
    ASSERT_TRUE(o.WaitForChildren(platform));
    platform.OpenURL("HTTP://example.org/");
    ASSERT_TRUE(o.WaitForChildren(platform));
    EXPECT_EQ(o.Recorded(), "1\nhttps://example.org/a b?x=1&y=$(touch pwned);`id`\n1\nHTTP://example.org/\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_TRUE(o.lines.empty());
    EXPECT_TRUE(platform.TakeFailedOpens().empty());
}

TEST(SdlPlatform, OtherAddressesAreRefusedWithALogLine) {
    // Besides other schemes: an address with nothing after the scheme, an empty one, and two where
    // a character comes before it; a leading hyphen could pass for an option of the opener.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "https://", "",
                            "-https://example.org", " https://example.org"}) {
        Opener o;
        SdlPlatform platform("en", {640, 1136}, o.log, o.program.string());
        platform.OpenURL(url);
        EXPECT_EQ(platform.running(), 0u) << url;
        ASSERT_EQ(o.lines.size(), 1u) << url;
        EXPECT_NE(o.lines[0].find("only http and https"), std::string::npos) << o.lines[0];
        EXPECT_FALSE(std::filesystem::exists(o.record)) << url;
        // opened() lists what was asked for, refused or not.
        EXPECT_EQ(platform.opened(), std::vector<std::string>{url});
        EXPECT_EQ(platform.TakeFailedOpens(), std::vector<std::string>{url});
    }
}

// The game hears of each failure (it tells the player), once.
TEST(SdlPlatform, AMissingOrFailingOpenerIsLoggedAndLeavesNoZombie) {
    Opener missing;
    SdlPlatform none("en", {640, 1136}, missing.log, (missing.dir.path() / "no-such-opener").string());
    none.OpenURL("https://example.org/");
    // A program that can't be started is known at once: no child is counted, and the failure is
    // there without a Reap.
    EXPECT_EQ(none.running(), 0u);
    ASSERT_EQ(missing.lines.size(), 1u);
    EXPECT_NE(missing.lines[0].find("cannot open https://example.org/"), std::string::npos) << missing.lines[0];
    EXPECT_EQ(none.TakeFailedOpens(), std::vector<std::string>{"https://example.org/"});

    Opener failing(3);
    SdlPlatform platform("en", {640, 1136}, failing.log, failing.program.string());
    platform.OpenURL("https://example.org/");
    // A child counts as running until it is reaped, so this holds even if the script has already
    // exited.
    ASSERT_EQ(platform.running(), 1u);
    EXPECT_TRUE(platform.TakeFailedOpens().empty()) << "told before the opener has finished";
    ASSERT_TRUE(failing.WaitForChildren(platform));
    ASSERT_EQ(failing.lines.size(), 1u);
    EXPECT_NE(failing.lines[0].find("exit code 3"), std::string::npos) << failing.lines[0];
    EXPECT_EQ(platform.TakeFailedOpens(), std::vector<std::string>{"https://example.org/"});
    EXPECT_TRUE(platform.TakeFailedOpens().empty()) << "told once";
}

}  // namespace
