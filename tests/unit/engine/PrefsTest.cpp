#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/Prefs.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::Prefs;

using testing_support::TempDir;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

std::vector<fs::path> BadFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("prefs.json.bad-", 0) == 0) out.push_back(e.path());
    return out;
}

class PrefsTest : public ::testing::Test {
protected:
    struct Line {
        LogLevel level;
        std::string text;
    };

    TempDir dir;
    fs::path file = dir.path() / "prefs.json";
    std::vector<Line> lines;
    Log log{[this](LogLevel level, std::string_view msg) { lines.push_back({level, std::string(msg)}); }};

    int Count(LogLevel level) const {
        int n = 0;
        for (const auto& l : lines) n += l.level == level;
        return n;
    }
};

TEST_F(PrefsTest, MissingFileGivesEmptyStoreSilently) {
    Prefs prefs(file, log);
    EXPECT_EQ(prefs.ToJson(), nlohmann::json::object());
    EXPECT_FALSE(prefs.dirty());
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(PrefsTest, RoundTripThroughFileIntoMissingFolder) {
    const fs::path nested = dir.path() / "data" / "velmora" / "prefs.json";
    {
        Prefs prefs(nested, log);
        prefs.SetInt("pd", 7);
        prefs.SetInt("low", -2147483647 - 1);
        prefs.SetInt("high", 2147483647);
        prefs.SetString("Language", "English");
        prefs.SetString("title", "日记.03 Ümlaut");
        prefs.SetString("empty", "");
        EXPECT_TRUE(prefs.dirty());
        ASSERT_TRUE(prefs.Flush());
        EXPECT_FALSE(prefs.dirty());
    }
    EXPECT_FALSE(fs::exists(nested.string() + ".tmp"));

    // The file is one flat object: numbers for integers, strings for strings.
    const nlohmann::json onDisk = nlohmann::json::parse(ReadFile(nested));
    EXPECT_EQ(onDisk, (nlohmann::json{{"pd", 7},
                                      {"low", -2147483648LL},
                                      {"high", 2147483647},
                                      {"Language", "English"},
                                      {"title", "日记.03 Ümlaut"},
                                      {"empty", ""}}));

    Prefs again(nested, log);
    EXPECT_EQ(again.GetInt("pd"), 7);
    EXPECT_EQ(again.GetInt("low"), -2147483647 - 1);
    EXPECT_EQ(again.GetInt("high"), 2147483647);
    EXPECT_EQ(again.GetString("Language"), "English");
    EXPECT_EQ(again.GetString("title"), "日记.03 Ümlaut");
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_EQ(again.GetString("empty", "default"), "");
    // A key of the other kind reads as missing.
    EXPECT_EQ(again.GetInt("Language", -5), -5);
    EXPECT_EQ(again.GetString("pd", "none"), "none");
    EXPECT_EQ(again.GetInt("absent", 3), 3);
    EXPECT_FALSE(again.dirty());
    EXPECT_TRUE(lines.empty());
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllReachTheFile) {
    {
        Prefs prefs(file, log);
        prefs.SetInt("First", 1);
        prefs.SetInt("tili", 30);
        prefs.SetString("language", "Cn");
        ASSERT_TRUE(prefs.Flush());
    }
    {
        Prefs prefs(file, log);
        prefs.DeleteKey("tili");
        EXPECT_FALSE(prefs.HasKey("tili"));
        EXPECT_TRUE(prefs.HasKey("First"));
        ASSERT_TRUE(prefs.Flush());
    }
    {
        Prefs prefs(file, log);
        EXPECT_FALSE(prefs.HasKey("tili"));
        EXPECT_EQ(prefs.GetString("language"), "Cn");
        prefs.DeleteAll();
        EXPECT_TRUE(prefs.dirty());
        EXPECT_FALSE(prefs.HasKey("First"));
        ASSERT_TRUE(prefs.Flush());
    }
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file)), nlohmann::json::object());
    Prefs prefs(file, log);
    EXPECT_FALSE(prefs.HasKey("First"));
    EXPECT_FALSE(prefs.HasKey("language"));
}

// A directory in the way of the temporary file makes the write fail even for root.
TEST_F(PrefsTest, FailedFlushKeepsOldFileLogsOnceAndRetries) {
    {
        Prefs prefs(file, log);
        prefs.SetInt("pd", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    const std::string before = ReadFile(file);
    const fs::path obstacle = file.string() + ".tmp";
    fs::create_directory(obstacle);

    Prefs prefs(file, log);
    prefs.SetInt("pd", 2);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_TRUE(prefs.dirty());
    prefs.SetInt("pd", 3);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(Count(LogLevel::Error), 1);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(Prefs(file, log).GetInt("pd"), 1);

    fs::remove(obstacle);
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(Prefs(file, log).GetInt("pd"), 3);

    // After a success, the next failure is news again.
    fs::create_directory(obstacle);
    prefs.SetInt("pd", 4);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(Count(LogLevel::Error), 2);
    EXPECT_EQ(Prefs(file, log).GetInt("pd"), 3);
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"garbage", "pd=3\nnot json {"},
        {"array", "[1, 2, 3]"},
        {"bare number", "42"},
        {"empty file", ""},
        {"truncated object", "{\"pd\": 3, \"tili\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir local;
        const fs::path f = local.path() / "prefs.json";
        WriteFile(f, c.content);
        lines.clear();

        Prefs prefs(f, log);
        EXPECT_EQ(prefs.ToJson(), nlohmann::json::object());
        EXPECT_FALSE(fs::exists(f));
        const auto bad = BadFiles(local.path());
        ASSERT_EQ(bad.size(), 1u);
        EXPECT_EQ(ReadFile(bad[0]), c.content);
        EXPECT_EQ(Count(LogLevel::Warning), 1);
        EXPECT_EQ(Count(LogLevel::Error), 0);

        prefs.SetInt("pd", 5);
        ASSERT_TRUE(prefs.Flush());
        EXPECT_EQ(Prefs(f, log).GetInt("pd"), 5);
        EXPECT_EQ(ReadFile(bad[0]), c.content);
    }
}

TEST_F(PrefsTest, MovingAsideNeverOverwritesAnEarlierBadFile) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Cover the seconds the constructor may see.
    for (auto t = now - 1; t <= now + 2; ++t) WriteFile(file.string() + ".bad-" + std::to_string(t), "older");
    WriteFile(file, "newer garbage");

    Prefs prefs(file, log);
    int older = 0, newer = 0;
    for (const auto& p : BadFiles(dir.path())) {
        const std::string text = ReadFile(p);
        older += text == "older";
        newer += text == "newer garbage";
    }
    EXPECT_EQ(older, 4);
    EXPECT_EQ(newer, 1);
}

TEST_F(PrefsTest, EntriesOfOtherKindsAreSkippedOneWarningEach) {
    WriteFile(file, R"({
        "pd": 1, "s": "text", "min": -2147483648, "max": 2147483647,
        "float": 1.5, "whole float": 2.0, "bool": true, "null": null, "array": [1], "object": {"a": 1},
        "above": 2147483648, "below": -2147483649, "huge": 18446744073709551615
    })");
    Prefs prefs(file, log);
    EXPECT_EQ(prefs.ToJson(), (nlohmann::json{{"pd", 1}, {"s", "text"}, {"min", -2147483648LL}, {"max", 2147483647}}));
    EXPECT_EQ(Count(LogLevel::Warning), 9);
    EXPECT_EQ(Count(LogLevel::Error), 0);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(BadFiles(dir.path()).empty());
}

TEST_F(PrefsTest, InMemoryStoreNeverWrites) {
    Prefs prefs(log);
    prefs.SetInt("pd", 4);
    EXPECT_TRUE(prefs.dirty());
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(prefs.GetInt("pd"), 4);
    EXPECT_TRUE(prefs.file().empty());
}

}  // namespace
