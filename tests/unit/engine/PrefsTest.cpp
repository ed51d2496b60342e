/*
 * Checks the Prefs store against real files: what it reads, what it writes, and what it does when
 * the file or its folder is damaged, locked, linked or cannot be written. Each test gets a
 * temporary folder and a log that keeps its lines, prepares the folder, opens a store, and then
 * compares values, files and log lines. One store at a time can write to a folder, so tests end a
 * store's scope before opening the next writer. A store opened while another lives can read but
 * does not save, which several tests use to look at the file.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <memory>
#include <set>
#include <sstream>

#include "engine/Prefs.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::Prefs;

using testing_support::TempDir;

using testing_support::ReadFile;

// Binary mode keeps the bytes exact, and the stream closes on return, before a store opens the
// file. The folder must exist already.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// rfind with position 0 can match at the start alone, so this is a prefix test. The order of a
// directory listing is unspecified, so callers count or sort what they get.
std::vector<fs::path> BadFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("prefs.json.bad-", 0) == 0) out.push_back(e.path());
    return out;
}

// The log's callback captures this and appends to lines, so lines is declared before log and
// outlives it. The text is copied because a string_view need not stay valid after the call.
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
        // The comparison adds 1 for a match and 0 otherwise.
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

// Flush has to create the missing folders data and velmora itself. The first store lives in its
// own block, because a second one opened beside it would be read-only and log a warning, and the
// last check wants no lines.
TEST_F(PrefsTest, RoundTripThroughFileIntoMissingFolder) {
    const fs::path nested = dir.path() / "data" / "velmora" / "prefs.json";
    {
        Prefs prefs(nested, log);
        prefs.SetInt("pd", 7);
        // The smallest int is written as a subtraction because 2147483648 alone does not fit an
        // int.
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
    // A stored empty string counts as present, so the default is not used.
    EXPECT_EQ(again.GetString("empty", "default"), "");
    // A key of the other kind reads as missing.
    EXPECT_EQ(again.GetInt("Language", -5), -5);
    EXPECT_EQ(again.GetString("pd", "none"), "none");
    EXPECT_EQ(again.GetInt("absent", 3), 3);
    EXPECT_FALSE(again.dirty());
    EXPECT_TRUE(lines.empty());
}

// Each block opens a fresh store, so what it sees has come through the file. DeleteAll leaves a
// file with an empty object, not a missing file.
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

// Writes past a few bytes fail with EFBIG, even for root.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process when a write passes the limit, so the signal is ignored
    // before the limit is set; write then fails with EFBIG instead. The hard limit stays as it
    // was, which lets the destructor raise the soft one again.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The reverse order: the limit goes back up before the signal gets its old handler. The limit
    // holds for the whole process, so the scope of such an object should stay small.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and the handler a second time, perhaps in the middle of
    // another scope.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// The prefix also matches names with more after "tmp", such as "prefs.json.tmp-4242-1-0badf00d".
std::vector<std::string> TemporaryFiles(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("prefs.json.tmp", 0) == 0) out.push_back(e.path().filename());
    return out;
}

TEST_F(PrefsTest, FailedFlushKeepsOldFileLogsOnceAndRetries) {
    {
        Prefs prefs(file, log);
        prefs.SetInt("pd", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    const std::string before = ReadFile(file);

    // This store stays open to the end, so the later Prefs(file, log) temporaries are read-only.
    // They log warnings and not errors, which keeps the error counts below exact.
    Prefs prefs(file, log);
    {
        // Four bytes are too few for any object with the key pd. Two flushes fail in a row, but
        // one error line is expected: a repeated failure is not logged again until a save has
        // succeeded.
        FileSizeLimit tiny(4);
        prefs.SetInt("pd", 2);
        EXPECT_FALSE(prefs.Flush());
        EXPECT_TRUE(prefs.dirty());
        prefs.SetInt("pd", 3);
        EXPECT_FALSE(prefs.Flush());
    }
    EXPECT_EQ(Count(LogLevel::Error), 1);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(Prefs(file, log).GetInt("pd"), 1);
    // The half-written temporary is gone.
    EXPECT_TRUE(TemporaryFiles(dir.path()).empty());

    // The failed flushes left the store dirty, so a plain retry writes the latest value, 3,
    // without another SetInt.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(Prefs(file, log).GetInt("pd"), 3);

    // After a success, the next failure is news again.
    {
        FileSizeLimit tiny(4);
        prefs.SetInt("pd", 4);
        EXPECT_FALSE(prefs.Flush());
    }
    EXPECT_EQ(Count(LogLevel::Error), 2);
    EXPECT_EQ(Prefs(file, log).GetInt("pd"), 3);
}

// A valid store of exactly `bytes` bytes: the game's key and one it does not know.
std::string SizedStore(std::size_t bytes) {
    // The head has 22 characters and the tail 2, so 100 bytes take 76 letters of padding. Below 24
    // the unsigned subtraction would wrap around.
    const std::string head = R"({"pd": 3, "padding": ")", tail = "\"}";
    return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
}

// The limit is inclusive: a file of exactly kMaxFileBytes loads, and the next test shows that one
// byte more is moved aside.
TEST_F(PrefsTest, AStoreAtTheSizeLimitLoads) {
    WriteFile(file, SizedStore(Prefs::kMaxFileBytes));
    Prefs prefs(file, log);
    EXPECT_EQ(prefs.GetInt("pd"), 3);
    EXPECT_TRUE(BadFiles(dir.path()).empty());
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
    // Valid JSON is not enough: an array or a bare number counts as damaged too, since the store
    // must be an object.
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"garbage", "pd=3\nnot json {"},
        {"array", "[1, 2, 3]"},
        {"bare number", "42"},
        {"empty file", ""},
        {"truncated object", "{\"pd\": 3, \"tili\""},
        {"valid, one byte over the size limit", SizedStore(Prefs::kMaxFileBytes + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, so that exactly one moved file is expected; the log
        // lines are shared and have to be cleared.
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

        // The store stays usable after the damage. Its save makes a new file and must not touch
        // the one moved aside.
        prefs.SetInt("pd", 5);
        ASSERT_TRUE(prefs.Flush());
        EXPECT_EQ(Prefs(f, log).GetInt("pd"), 5);
        EXPECT_EQ(ReadFile(bad[0]), c.content);
    }
}

TEST_F(PrefsTest, MovingAsideNeverOverwritesAnEarlierBadFile) {
    // A moved file is named after the current second. Four names from now - 1 to now + 2 are taken
    // in advance, so the store has to find another one. Four older files and one new make five,
    // just as many as are kept, so none is pruned here.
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

// Files moved aside are kept, the newest five by the time (and count) in their names, at a
// clean start as after a damaged one. Nothing else goes: other names, folders, links and
// what links lead to stay.
TEST_F(PrefsTest, OnlyTheNewestFiveFilesMovedAsideAreKept) {
    const std::string aside = file.string() + ".bad-";
    // In the order of their times; as text "10000" sorts first and "5" last.
    for (const char* t : {"5", "40", "300", "2000", "2000-1", "2000-2", "10000"}) WriteFile(aside + t, t);
    // The link "3" and the folder "4" have names that would make them the oldest entries, yet they
    // must neither be removed nor take one of the five places.
    TempDir elsewhere;
    WriteFile(elsewhere.path() / "theirs", "theirs");
    fs::create_symlink(elsewhere.path() / "theirs", aside + "3");
    fs::create_directory(aside + "4");
    // Near misses: a word, a digit with a letter, a dash with no count, a dash with no time,
    // another file's prefix, and no time at all.
    const std::vector<std::string> others = {"prefs.json.bad-notes", "prefs.json.bad-7x", "prefs.json.bad-8-",
                                             "prefs.json.bad--9", "other.json.bad-1", "prefs.json.bad-"};
    for (const auto& n : others) WriteFile(dir.path() / n, "other");
    // Collects contents, which for the numbered files equal the time in the name. symlink_status
    // does not follow links, so the link "3" is left out along with the folder.
    auto kept = [&] {
        std::set<std::string> out;
        for (const auto& p : BadFiles(dir.path()))
            if (fs::is_regular_file(fs::symlink_status(p)) && ReadFile(p) != "other") out.insert(ReadFile(p));
        return out;
    };

    // Of seven files the two oldest, 5 and 40, go at this clean start. The damaged file below gets
    // the current time and is the newest, so 300 goes next.
    WriteFile(file, R"({"pd": 1})");
    { Prefs clean(file, log); }
    EXPECT_EQ(kept(), (std::set<std::string>{"300", "2000", "2000-1", "2000-2", "10000"}));

    WriteFile(file, "damaged");
    { Prefs damaged(file, log); }
    EXPECT_EQ(kept(), (std::set<std::string>{"2000", "2000-1", "2000-2", "10000", "damaged"}));

    EXPECT_TRUE(fs::is_symlink(aside + "3"));
    EXPECT_EQ(ReadFile(elsewhere.path() / "theirs"), "theirs");
    EXPECT_TRUE(fs::is_directory(aside + "4"));
    for (const auto& n : others) EXPECT_TRUE(fs::exists(dir.path() / n)) << n;
}

TEST_F(PrefsTest, EntriesOfOtherKindsAreKeptAndWrittenBackAsTheyWere) {
    const std::string longKey(300, 'k');
    WriteFile(file, R"({
        "pd": 1, "s": "text", "min": -2147483648, "max": 2147483647,
        "float": 1.5, "whole float": 2.0, "bool": true, "null": null, "array": [1, [2, "x"]],
        "object": {"a": {"b": [1]}}, "above": 2147483648, "below": -2147483649, "huge": 18446744073709551615,
        ")" + longKey + R"(": false
    })");
    const nlohmann::json onDisk = nlohmann::json::parse(ReadFile(file));
    // Nine keys; with the 300-letter key they make the ten warnings counted below. Whole numbers
    // outside the int range belong here, and so does 2.0, which is stored as a float.
    const char* others[] = {"float", "whole float", "bool", "null", "array", "object", "above", "below", "huge"};

    Prefs prefs(file, log);
    EXPECT_EQ(prefs.ToJson(), onDisk);
    for (const char* key : others) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(prefs.HasKey(key));
        EXPECT_EQ(prefs.GetInt(key, -7), -7);
        EXPECT_EQ(prefs.GetString(key, "none"), "none");
    }
    EXPECT_EQ(prefs.GetInt("min"), -2147483647 - 1);
    // One warning per key, naming it and its kind, never printing the value; a long key is cut.
    EXPECT_EQ(Count(LogLevel::Warning), 10);
    EXPECT_EQ(Count(LogLevel::Error), 0);
    for (const auto& l : lines) {
        // "[2" and the quoted b occur inside the array and the object, so finding either would
        // mean a value was printed. The bound of 200 can hold for the 300-letter key only if it is
        // cut.
        EXPECT_EQ(l.text.find("[2"), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find("{\"b\""), std::string::npos) << l.text;
        EXPECT_LT(l.text.size(), 200u) << l.text;
    }
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(BadFiles(dir.path()).empty());

    prefs.SetInt("pd", 2);
    prefs.DeleteKey("null");
    ASSERT_TRUE(prefs.Flush());
    nlohmann::json want = onDisk;
    want["pd"] = 2;
    want.erase("null");
    const std::string written = ReadFile(file);
    EXPECT_EQ(nlohmann::json::parse(written), want);
    // The JSON comparison treats 2 and 2.0 as equal and compares a large integer with a float as
    // doubles, so it would miss a change of number type. The text itself is searched for that
    // reason.
    EXPECT_NE(written.find("2.0"), std::string::npos) << written;
    EXPECT_NE(written.find("18446744073709551615"), std::string::npos) << written;
}

// Nested(3) gives "[[[]]]". In a store the object around it adds one level, so Nested(63) makes
// 64.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A valid file whose value nests too deep is damaged: printing it would overflow the stack.
TEST_F(PrefsTest, DeeplyNestedValueMovesTheFileAside) {
    const std::string text = R"({"pd": 3, "deep": )" + Nested(200000) + "}";
    WriteFile(file, text);
    {
        Prefs prefs(file, log);
        EXPECT_EQ(prefs.ToJson(), nlohmann::json::object());
        ASSERT_EQ(Count(LogLevel::Warning), 1);
        EXPECT_NE(lines[0].text.find("nested deeper"), std::string::npos) << lines[0].text;
        // The file has over 400000 characters, so this bound fails if its text gets into the
        // message.
        EXPECT_LT(lines[0].text.size(), 400u);
        prefs.SetInt("pd", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    const auto bad = BadFiles(dir.path());
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(ReadFile(bad[0]), text);
    EXPECT_EQ(Prefs(file, log).GetInt("pd"), 1);

    // Nesting that the readers allow is kept.
    WriteFile(file, R"({"pd": 3, "deep": )" + Nested(63) + "}");
    // The block above and the temporary store are gone by now, so this one can write. The count of
    // bad files stays at one: the second file was not moved.
    Prefs prefs(file, log);
    EXPECT_EQ(prefs.GetInt("pd"), 3);
    EXPECT_TRUE(prefs.HasKey("deep"));
    EXPECT_EQ(BadFiles(dir.path()).size(), 1u);
}

// A file that is there but cannot be read is no damaged file: it stays, and stays unwritten.
TEST_F(PrefsTest, FileThatCannotBeReadIsLeftAloneAndNeverOverwritten) {
    // A folder at the store's path exists but cannot be read as a file, whoever runs the test.
    fs::create_directory(file);
    WriteFile(file / "inside", "kept");
    {
        Prefs prefs(file, log);
        EXPECT_EQ(Count(LogLevel::Error), 1);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().text.find(file.string()), std::string::npos) << lines.back().text;
        prefs.SetInt("pd", 1);
        // Flush reports success and clears the dirty flag although nothing reaches the disk, so a
        // caller does not keep retrying a store that cannot save.
        EXPECT_TRUE(prefs.Flush());
        EXPECT_FALSE(prefs.dirty());
    }
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(ReadFile(file / "inside"), "kept");
    EXPECT_TRUE(BadFiles(dir.path()).empty());
    EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
}

TEST_F(PrefsTest, DataFolderThatCannotBeReadIsReportedAndNeverWritten) {
    // A link to itself cannot be looked into, even by root.
    const fs::path loop = dir.path() / "loop";
    // The target is relative, so the link leads back to itself, and resolving any path through it
    // fails.
    fs::create_symlink("loop", loop);
    Prefs prefs(loop / "prefs.json", log);
    EXPECT_EQ(Count(LogLevel::Warning), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().text.find("data folder"), std::string::npos) << lines.back().text;
    EXPECT_TRUE(prefs.readOnly());
    prefs.SetInt("pd", 1);
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(Count(LogLevel::Error), 0);
    EXPECT_TRUE(fs::is_symlink(loop));
}

TEST_F(PrefsTest, SecondStoreOnTheFolderIsReadOnlyUntilTheFirstIsGone) {
    // Held by pointer so that the test can end this store, and with it the lock, in the middle of
    // the function.
    auto first = std::make_unique<Prefs>(file, log);
    first->SetInt("pd", 1);
    ASSERT_TRUE(first->Flush());
    EXPECT_FALSE(first->readOnly());
    EXPECT_TRUE(lines.empty());

    {
        Prefs second(file, log);
        EXPECT_TRUE(second.readOnly());
        EXPECT_EQ(second.GetInt("pd"), 1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Warning);
        EXPECT_EQ(lines[0].text,
                  "another velmora is using " + dir.path().string() + "; progress in this session will not be saved");
        // The change lives in the second store's memory alone; the file checked below still has
        // the first store's 1.
        second.SetInt("pd", 2);
        EXPECT_TRUE(second.Flush());
        EXPECT_FALSE(second.dirty());
    }
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file)), (nlohmann::json{{"pd", 1}}));
    first->SetInt("pd", 3);
    ASSERT_TRUE(first->Flush());

    // A restart within the process: the next store takes over.
    first.reset();
    lines.clear();
    Prefs next(file, log);
    EXPECT_FALSE(next.readOnly());
    EXPECT_EQ(next.GetInt("pd"), 3);
    next.SetInt("pd", 4);
    ASSERT_TRUE(next.Flush());
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file)), (nlohmann::json{{"pd", 4}}));
    EXPECT_TRUE(lines.empty());
}

TEST_F(PrefsTest, PlantedLinksAreNeverFollowed) {
    TempDir elsewhere;
    const fs::path victim = elsewhere.path() / "victim";
    WriteFile(victim, "precious");
    // Both links have names close to the store's own. Writing through the first would destroy the
    // victim; creating the lock through the second would make its target appear.
    fs::create_symlink(victim, file.string() + ".tmp");
    const fs::path lockTarget = elsewhere.path() / "made-by-the-lock";
    fs::create_symlink(lockTarget, dir.path() / "prefs.lock");

    Prefs prefs(file, log);
    prefs.SetInt("pd", 1);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_FALSE(fs::exists(fs::symlink_status(lockTarget)));
    // Flush also returns true for a read-only store, so the file is read to show that the save
    // took place.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file)), (nlohmann::json{{"pd", 1}}));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
}

// A store planted as a link is someone else's file: neither read nor written, and said so.
// A store that is a link: its progress is read, and the first save replaces the link with a
// file of the data folder's own, never writing through it.
TEST_F(PrefsTest, AStoreThatIsALinkIsReadAndReplacedNeverWrittenThrough) {
    TempDir elsewhere;
    const fs::path theirs = elsewhere.path() / "prefs.json";
    WriteFile(theirs, R"({"pd": 7})");
    fs::create_symlink(theirs, file);
    {
        Prefs prefs(file, log);
        // The default of -1 differs from the stored 7, so this shows the file behind the link was
        // read.
        EXPECT_EQ(prefs.GetInt("pd", -1), 7);
        EXPECT_FALSE(prefs.readOnly());
        prefs.SetInt("pd", 8);
        EXPECT_TRUE(prefs.Flush());
    }
    EXPECT_EQ(ReadFile(theirs), R"({"pd": 7})");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file)), (nlohmann::json{{"pd", 8}}));
    EXPECT_EQ(Count(LogLevel::Error), 0);
}

TEST_F(PrefsTest, TemporariesOfAKilledGameAreRemovedByTheNextOne) {
    WriteFile(file, R"({"pd": 2})");
    WriteFile(file.string() + ".tmp-4242-1-0badf00d", R"({"pd": )");
    Prefs prefs(file, log);
    // Checked before any flush, so the leftover must have been removed when the store was opened.
    // The two saves after it must not leave temporaries of their own.
    EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
    prefs.SetInt("pd", 3);
    ASSERT_TRUE(prefs.Flush());
    prefs.SetInt("pd", 4);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_TRUE(TemporaryFiles(dir.path()).empty());
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file)), (nlohmann::json{{"pd", 4}}));
}

TEST_F(PrefsTest, InMemoryStoreNeverWrites) {
    // Without a path there is nothing to write: Flush succeeds and clears the dirty flag, and the
    // value stays readable.
    Prefs prefs(log);
    prefs.SetInt("pd", 4);
    EXPECT_TRUE(prefs.dirty());
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(prefs.GetInt("pd"), 4);
    EXPECT_TRUE(prefs.file().empty());
}

}  // namespace
