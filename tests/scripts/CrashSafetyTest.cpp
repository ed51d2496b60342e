#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "check/Playthrough.h"
#include "scripts/RunnerHarness.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// Starts the built game on a script file, its standard output into `out` (thrown away
// when empty), its log thrown away.
pid_t Launch(const fs::path& script, const fs::path& dataDir, const fs::path& out = {}) {
    // Emptied before the fork: a kill that lands before the child opens it must not leave the
    // last run's lines to be read as this one's.
    if (!out.empty()) std::ofstream(out, std::ios::trunc);
    pid_t pid = fork();
    if (pid != 0) return pid;
    int devnull = open("/dev/null", O_WRONLY);
    int in = open(script.c_str(), O_RDONLY);
    int outFd = out.empty() ? devnull : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (devnull < 0 || in < 0 || outFd < 0) _exit(127);
    dup2(in, 0);
    dup2(outFd, 1);
    dup2(devnull, 2);
    std::string assets = GameAssets().string(), data = dataDir.string();
    execl(VELMORA_BINARY, VELMORA_BINARY, "--headless", "--script", script.c_str(), "--data-dir", data.c_str(),
          "--assets", assets.c_str(), "--seed", "1", static_cast<char*>(nullptr));
    _exit(127);
}

// Copies of the game still running when the test ends, for whatever reason, are killed, so
// none outlives the test and writes into its removed folder.
struct Running {
    std::array<pid_t, 2> pids{};
    ~Running() {
        for (pid_t pid : pids)
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
    }
};

// Two copies of the game on one data folder, each saving every frame, killed at random
// moments: after every kill the store still parses and nothing was ever moved aside.
TEST(CrashSafety, KilledWhileSavingEveryFrameWithTwoInstancesTheStoreStaysWhole) {
    TempDir dir;
    const fs::path data = dir.path() / "data", script = dir.path() / "save.txt";
    {
        std::ofstream out(script);
        for (int i = 0; i < 20000; ++i) out << "invoke Canvas/GameManager Save\nframes 1\n";
    }
    std::mt19937 random(20261223);
    Running copies;
    auto& running = copies.pids;
    running = {Launch(script, data), Launch(script, data)};
    // The kills must land in play, not before the first save (a sanitizer build starts slowly).
    for (int i = 0; i < 1000 && !fs::exists(data / "prefs.json"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(data / "prefs.json"));
    int kills = 0, parsed = 0;
    for (; kills < 200; ++kills) {
        size_t which = random() % running.size();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        kill(running[which], SIGKILL);
        int status = 0;
        waitpid(running[which], &status, 0);
        // A copy that ended on its own before the kill proves nothing about this moment.
        if (WIFSIGNALED(status)) {
            std::ifstream in(data / "prefs.json");
            if (in) {
                std::stringstream text;
                text << in.rdbuf();
                auto doc = nlohmann::json::parse(text.str(), nullptr, false);
                ASSERT_TRUE(doc.is_object()) << "after kill " << kills << ": " << text.str();
                ++parsed;
            }
        }
        for (const auto& entry : fs::directory_iterator(data))
            ASSERT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos)
                << "after kill " << kills << ": " << entry.path().filename();
        running[which] = Launch(script, data);
    }
    // Most kills must land while the store exists, or the test showed nothing.
    EXPECT_GT(parsed, 150);
}

// ---- the built-in game played section after section ----

using Section = velmora::check::PlayedSection;

std::vector<Section> BuiltInSections() { return velmora::check::SectionsInPlayOrder(GameAssets()); }

// How far a position is into the game: the index of the section to play next, one past
// the last once the game is over.
int Rank(const std::vector<Section>& sections, int file, int chapter, int section, bool over) {
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].file == file && sections[i].chapter == chapter && sections[i].section == section)
            return static_cast<int>(i) + (over ? 1 : 0);
    return -1;
}

// Each section solved through the screens, as a player does, and the state printed once
// the frame that saved it has ended (the store is written at the end of every frame).
std::string PlayFrom(const std::vector<Section>& sections, size_t first) {
    const std::string picture = "Canvas/GamePanel/UI/GameImageMask/GameImage";
    std::string script = "invoke Canvas/GamePanel Show\ninvoke Canvas/QuestionPanel Show\n";
    for (size_t i = first; i < sections.size(); ++i) {
        const Section& s = sections[i];
        script += "click Canvas/QuestionPanel/bg/ShowTextBG/StartBtn\n"
                  "click Canvas/GamePanel/Tutorial/Card/OkBtn\n"
                  "tapat " + picture + " " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n"
                  "click Canvas/GamePanel/UI/AnswerBtn\n"
                  "wait 1\n"
                  "click Canvas/RigthtPanel/CloseBtn\n"
                  "click Canvas/SolvePanel/NextBtn\n";
        if (i + 1 < sections.size() && sections[i + 1].chapter != s.chapter) script += "click Canvas/StageStrart\n";
        script += "frames 1\nstate\n";
    }
    return script;
}

// Enough stamina for any number of tries, so that the run is about saving, not waiting.
void SeedStore(const fs::path& data) {
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << R"({"pd": 1, "tili": 1000000, "naozi": 5})";
}

// The built-in game played from wherever the store says, killed at random moments, again
// and again: after every kill the store parses and holds a progress no older than the
// last one the game had printed (printed after its save was written) and no older than
// the one it resumed from.
TEST(CrashSafety, KilledAtRandomWhilePlayingTheStoreKeepsEveryFinishedSave) {
    const std::vector<Section> sections = BuiltInSections();
    ASSERT_GT(sections.size(), 8u);
    TempDir dir;
    const fs::path data = dir.path() / "data", script = dir.path() / "play.txt", out = dir.path() / "out.jsonl";
    SeedStore(data);
    Running copies;
    // One playthrough left alone: it reaches the end, and its length sets when kills land.
    std::ofstream(script) << PlayFrom(sections, 0);
    const auto started = std::chrono::steady_clock::now();
    copies.pids[0] = Launch(script, data, out);
    int status = 0;
    waitpid(copies.pids[0], &status, 0);
    copies.pids[0] = 0;
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(nlohmann::json::parse(ReadFile(data / "prefs.json")).contains("Over"));
    SeedStore(data);

    std::mt19937 random(20270105);
    int kills = 0, solvedBetweenKills = 0, playthroughs = 0, storedRank = 0;
    // 200 kills, fewer on a slow build (sanitizers) once a minute has gone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (kills < 200 && (kills < 50 || std::chrono::steady_clock::now() < deadline)) {
        if (storedRank >= static_cast<int>(sections.size())) {
            ++playthroughs;
            SeedStore(data);
            storedRank = 0;
        }
        std::ofstream(script) << PlayFrom(sections, static_cast<size_t>(storedRank));
        pid_t pid = copies.pids[0] = Launch(script, data, out);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (whole.count() / 2 + 1)));
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        copies.pids[0] = 0;
        const bool killed = WIFSIGNALED(status);
        if (!killed) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }

        // The last whole line printed before the kill.
        int printedRank = -1;
        std::istringstream lines(ReadFile(out));
        for (std::string line; std::getline(lines, line) && !lines.eof();) {
            const auto state = nlohmann::json::parse(line);
            printedRank = Rank(sections, state["CurrentJsonId"], state["CurrentStageId"], state["CurrentSectionId"],
                               false);
        }
        const std::string text = ReadFile(data / "prefs.json");
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "after kill " << kills << ": " << text;
        int rank = 0;
        if (doc.contains("VELMORA3JsonId"))
            rank = Rank(sections, doc["VELMORA3JsonId"], doc["VELMORA3StageId"], doc["VELMORA3SectionId"],
                        doc.contains("Over"));
        ASSERT_GE(rank, 0) << text;
        ASSERT_GE(rank, printedRank) << "after kill " << kills << ": " << text;
        ASSERT_GE(rank, storedRank) << "after kill " << kills << ": " << text;
        ASSERT_EQ(doc.value("tili", 0), 1000000) << text;
        solvedBetweenKills += rank - storedRank;
        storedRank = rank;
        if (killed) ++kills;
    }
    // The kills must have landed in play, and play must have gone on between them.
    EXPECT_GT(solvedBetweenKills, static_cast<int>(sections.size()));
    EXPECT_GE(playthroughs, 1);
}

// ---- a data folder that cannot be written ----

// Drops root's power to write where permissions forbid it, for the program exec'd next.
bool DropFileOverrides() {
    if (geteuid() != 0) return true;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
    return true;
}

// The game on a pipe: commands in, printed lines out, its log into a file.
class LiveGame {
public:
    LiveGame(const fs::path& dataDir, const fs::path& logFile, bool withoutFileOverrides) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // Root writes into read-only folders; the game must meet the folder as a player does.
            if (withoutFileOverrides && !DropFileOverrides()) _exit(126);
            int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (log < 0) _exit(127);
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(log, 2);
            close(in[1]);
            close(out[0]);
            std::string assets = GameAssets().string(), data = dataDir.string();
            execl(VELMORA_BINARY, VELMORA_BINARY, "--headless", "--script", "-", "--data-dir", data.c_str(),
                  "--assets", assets.c_str(), "--seed", "1", "--system-language", "zh-Hans",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        commands_ = fdopen(in[1], "w");
        lines_ = fdopen(out[0], "r");
    }
    ~LiveGame() {
        if (commands_) fclose(commands_);
        if (lines_) fclose(lines_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }

    void Send(const std::string& commands) {
        fputs(commands.c_str(), commands_);
        fflush(commands_);
    }
    // Sends a command that prints, and reads what it printed.
    nlohmann::json Ask(const std::string& command) {
        Send(command + "\n");
        return Next();
    }
    // The next line the game printed.
    nlohmann::json Next() {
        std::string line;
        for (int c; (c = fgetc(lines_)) != EOF && c != '\n';) line += static_cast<char>(c);
        return nlohmann::json::parse(line, nullptr, false);
    }
    // Ends the script and waits for the game's exit status.
    int Finish() {
        fclose(commands_);
        commands_ = nullptr;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    FILE* commands_ = nullptr;
    FILE* lines_ = nullptr;
};

int CountSaveFailures(const nlohmann::json& errors) {
    int n = 0;
    for (const auto& line : errors)
        if (line.get<std::string>().find("prefs: cannot save") != std::string::npos) ++n;
    return n;
}

bool HasTemporaries(const fs::path& data) {
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) return true;
    return false;
}

// Whether a program started as the game is can still write into `folder`.
bool WritableWithoutOverrides(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull < 0 || dup2(devnull, 2) < 0 || !DropFileOverrides()) _exit(2);
        execlp("touch", "touch", probe.c_str(), static_cast<char*>(nullptr));
        _exit(2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::error_code ec;
    fs::remove(probe, ec);
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

struct Unwritable {
    const char* name;
    // Makes saving fail, before the launch (pid 0) or in play; then undoes it.
    void (*block)(const fs::path& data, pid_t pid);
    void (*unblock)(const fs::path& data, pid_t pid);
    bool beforeLaunch;
};

void SetFileSizeLimit(pid_t pid, rlim_t soft) {
    rlimit now{};
    ASSERT_EQ(prlimit(pid, RLIMIT_FSIZE, nullptr, &now), 0);
    now.rlim_cur = soft;
    ASSERT_EQ(prlimit(pid, RLIMIT_FSIZE, &now, nullptr), 0);
}

// A data folder the game cannot write into, as it starts or in the middle of play: the game
// plays on, reports the failure once, keeps trying, never touches the file it has, and
// saves the progress of the whole time once writing works again.
TEST(CrashSafety, DataFolderThatCannotBeWrittenKeepsTheGameAndTheOldFile) {
    const Unwritable cases[] = {
        {"read-only folder", [](const fs::path& data, pid_t) { fs::permissions(data, fs::perms(0555)); },
         [](const fs::path& data, pid_t) { fs::permissions(data, fs::perms(0755)); }, true},
        // A file-size limit fails every write as a full disk does, without a file system of its own.
        {"full disk", [](const fs::path&, pid_t pid) { SetFileSizeLimit(pid, 16); },
         [](const fs::path&, pid_t pid) { SetFileSizeLimit(pid, RLIM_INFINITY); }, false},
    };
    const std::vector<Section> sections = BuiltInSections();
    const std::string whole = PlayFrom(sections, 0), upTo = "frames 1\nstate\n";
    // The first two sections of the playthrough (each ends with a printed state).
    const std::string twoSections =
        whole.substr(0, whole.find(upTo, whole.find(upTo) + upTo.size()) + upTo.size());
    for (const Unwritable& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path data = dir.path() / "data", log = dir.path() / "log.txt";
        SeedStore(data);
        if (c.beforeLaunch) {
            c.block(data, 0);
            if (WritableWithoutOverrides(data)) {
                fs::permissions(data, fs::perms(0755));
                std::cout << "[  NOTE    ] " << c.name << ": this user writes into read-only folders; skipped\n";
                continue;
            }
        }
        const std::string before = ReadFile(data / "prefs.json");
        LiveGame game(data, log, c.beforeLaunch);
        ASSERT_GT(game.pid(), 0);
        ASSERT_TRUE(game.Ask("state").is_object());
        if (!c.beforeLaunch) c.block(data, game.pid());

        game.Send(twoSections + "frames 30\n");
        EXPECT_EQ(game.Next()["CurrentSectionId"], 2);
        const nlohmann::json state = game.Next();
        ASSERT_TRUE(state.is_object()) << ReadFile(log);
        EXPECT_EQ(state["CurrentSectionId"], 3);
        EXPECT_EQ(CountSaveFailures(game.Ask("errors")), 1) << ReadFile(log);
        EXPECT_EQ(ReadFile(data / "prefs.json"), before);
        EXPECT_FALSE(HasTemporaries(data));

        c.unblock(data, game.pid());
        game.Send("frames 1\n");
        EXPECT_EQ(CountSaveFailures(game.Ask("errors")), 1);
        const auto saved = nlohmann::json::parse(ReadFile(data / "prefs.json"), nullptr, false);
        ASSERT_TRUE(saved.is_object());
        EXPECT_EQ(saved.value("VELMORA3SectionId", 0), 3);
        EXPECT_EQ(saved.value("tili", 0), 1000000);
        EXPECT_EQ(game.Finish(), 0) << ReadFile(log);
    }
}

}  // namespace
}  // namespace velmora::testing
