/*
 * Checks the analytics sink against real files in temporary folders: the exact lines it writes,
 * and that it refuses to follow a symbolic link found at its file's name. The results are read
 * back from disk and from the log's callback.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/Analytics.h"
#include "engine/Log.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

using testing_support::ReadFile;

TEST(JsonLinesAnalytics, LinesAreAppendedOneAReport) {
    TempDir dir;
    engine::Log log(engine::Log::SilentSink());
    engine::JsonLinesAnalytics sink(dir.path() / "analytics.jsonl", log);
    sink.MissionBegin("2");
    sink.Event("OpenAnswer", {{"OpenAnswer", "OpenAnswer"}});
    // Read while the sink is still open, so each report must have reached the file by the time its
    // call returns.
    EXPECT_EQ(ReadFile(dir.path() / "analytics.jsonl"),
              "{\"type\":\"missionBegin\",\"name\":\"2\"}\n"
              "{\"type\":\"event\",\"name\":\"OpenAnswer\",\"params\":{\"OpenAnswer\":\"OpenAnswer\"}}\n");
}

// Whatever was planted at the file's name, reports reach nothing outside the data folder:
// they are dropped with one warning.
TEST(JsonLinesAnalytics, APlantedLinkIsNeverWrittenThrough) {
    const struct {
        const char* what;
        bool targetExists;
    } cases[] = {{"a link to a file elsewhere", true}, {"a link to a name nothing holds", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, elsewhere;
        const fs::path target = elsewhere.path() / "victim";
        if (c.targetExists) std::ofstream(target) << "precious\n";
        // The link is in place before the sink is made. Its target is absolute because TempDir
        // keeps a canonical path, so it resolves from the other folder.
        fs::create_symlink(target, dir.path() / "analytics.jsonl");
        int warnings = 0;
        engine::Log log([&](engine::LogLevel level, std::string_view) { warnings += level == engine::LogLevel::Warning; });
        engine::JsonLinesAnalytics sink(dir.path() / "analytics.jsonl", log);
        sink.MissionBegin("1");
        sink.Event("OpenAnswer", {});
        // Two reports are dropped, yet only one warning may be logged.
        EXPECT_EQ(warnings, 1);
        if (c.targetExists)
            EXPECT_EQ(ReadFile(target), "precious\n");
        else
            EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        // The link itself must also stay, neither replaced by a regular file nor removed.
        EXPECT_TRUE(fs::is_symlink(dir.path() / "analytics.jsonl"));
    }
}

}  // namespace
