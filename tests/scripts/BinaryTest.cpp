/*
 * Runs the built program as a separate process and checks what a caller sees of it: exit status,
 * standard output and standard error. Most tests go through the shell with RunVelmora; the
 * closed-pipe case forks by itself to control the descriptors. The statuses expected here are 0
 * for a finished run, 1 for a bad script line, 2 for a start that fails and 3 for output that
 * cannot be written. The last two tests play the built-in levels with scripts made from the level
 * data, so they follow changes to it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "check/Playthrough.h"
#include "scripts/BinaryHarness.h"
#include "scripts/RunnerHarness.h"

namespace velmora::testing {
namespace {

// Runs the built program with its standard output on a pipe whose reading end is already
// closed, so that its first write meets a closed pipe for certain.
Outcome RunIntoClosedPipe(const std::vector<std::string>& args, const std::string& input) {
    TempDir io;
    std::string in = (io.path() / "in.txt").string(), err = (io.path() / "err.txt").string();
    std::ofstream(in) << input;
    // argStore owns the text and argv only points into it, so argStore must not change once the
    // pointers are taken, and both must last until execv.
    std::vector<std::string> argStore{VELMORA_BINARY};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    Outcome r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    // Closed before the fork, so neither process holds a reading end. A write to such a pipe
    // raises SIGPIPE, or fails with EPIPE if that signal is ignored.
    close(fds[0]);
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGPIPE, SIG_DFL);  // as a shell starts it, whatever this test process does
        int inFd = open(in.c_str(), O_RDONLY), errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (inFd < 0 || errFd < 0 || dup2(inFd, 0) < 0 || dup2(errFd, 2) < 0 || dup2(fds[1], 1) < 0) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    int status = 0;
    // A failed fork or wait returns with exitCode still -1, the same value a run killed by a
    // signal gets below.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream e;
    e << std::ifstream(err).rdbuf();
    r.err = e.str();
    return r;
}

TEST(VelmoraBinary, OutputThatCannotBeWrittenFailsTheRun) {
    TempDir data;
    std::string dataDir = (data.path() / "d").string();
    // The redirection travels inside the arguments, so the shell sends standard output to
    // /dev/full, where each write fails as on a full disk. RunVelmora still collects standard
    // error through its own redirection.
    Outcome full = RunVelmora("--headless --script - --assets " + ShellQuote(FixtureAssets().string()) +
                                  " --data-dir " + ShellQuote(dataDir) + " > /dev/full",
                              "prefs\n");
    EXPECT_EQ(full.exitCode, 3);
    EXPECT_NE(full.err.find("cannot write the output"), std::string::npos) << full.err;
    Outcome closed = RunIntoClosedPipe(
        {"--headless", "--script", "-", "--assets", FixtureAssets().string(), "--data-dir", dataDir}, "prefs\n");
    // Death by SIGPIPE would show as -1, so 3 means that the program outlived the failed write and
    // chose its own status.
    EXPECT_EQ(closed.exitCode, 3) << "killed by the closed pipe instead of reporting it";
    EXPECT_NE(closed.err.find("cannot write the output"), std::string::npos) << closed.err;
}

TEST(VelmoraBinary, DumpFromStandardInputPrintsTheScene) {
    TempDir data;
    Outcome r = RunVelmora("--headless --script - --data-dir " + ShellQuote(data.path().string()), "dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_FALSE(r.out.empty());
    // The first newline is also the last character, which proves exactly one line, ended properly.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
    auto scene = nlohmann::json::parse(r.out);
    ASSERT_TRUE(scene.is_object());
    EXPECT_EQ(scene["name"], "");
    EXPECT_FALSE(scene["children"].empty());
}

TEST(VelmoraBinary, BadSecondLineOfAScriptFile) {
    TempDir data;
    auto script = data.path() / "bad.txt";
    std::ofstream(script) << "frames 1\nwarp 9\nprefs\n";
    Outcome r = RunVelmora("--headless --assets " + ShellQuote(FixtureAssets().string()) + " --data-dir " +
                           ShellQuote((data.path() / "d").string()) + " --script " + ShellQuote(script.string()));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("line 2: unknown command \"warp\""), std::string::npos) << r.err;
}

TEST(VelmoraBinary, DefaultDataFolderIsCreated) {
    TempDir home;
    // With XDG_DATA_HOME unset, the data folder falls back to .local/share under HOME, here a
    // temporary folder. The closing space matters, because RunVelmora puts the program's name
    // directly after this prefix.
    std::string env = "env -u XDG_DATA_HOME HOME=" + ShellQuote(home.path().string()) + " ";
    Outcome r = RunVelmora("--headless --script - --assets " + ShellQuote(FixtureAssets().string()), "", env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(home.path() / ".local" / "share" / "velmora"));
}

TEST(VelmoraBinary, VersionAndHelp) {
    Outcome version = RunVelmora("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("velmora ", 0), 0u) << version.out;
    EXPECT_EQ(version.out.find('\n'), version.out.size() - 1);
    Outcome help = RunVelmora("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--system-language"), std::string::npos);
}

TEST(VelmoraBinary, ScriptFromANamedPipe) {
    TempDir tmp;
    auto fifo = tmp.path() / "script";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The writer blocks until the program opens the pipe for reading; its own output is
    // not the shell's, so that a program that never opens the pipe cannot hang the read.
    std::string writer = "{ printf 'prefs\\n' > " + ShellQuote(fifo.string()) + "; } > /dev/null 2>&1 & ";
    // The writer goes in as the prefix: its closing & puts it in the background, and the shell
    // then starts the program on the same command line. Writer and reader must run side by side,
    // since each waits for the other to open the pipe.
    Outcome r = RunVelmora("--headless --assets " + ShellQuote(FixtureAssets().string()) + " --data-dir " +
                               ShellQuote((tmp.path() / "d").string()) + " --script " + ShellQuote(fifo.string()),
                           "", writer);
    // Release a writer still waiting for a reader.
    if (int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK); fd >= 0) close(fd);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "{}\n");
}

struct ExitCase {
    std::string args;
    std::string says;
};

TEST(VelmoraBinary, HostOptionsReachTheRunner) {
    TempDir data;
    Outcome r = RunVelmora(
        "--headless --script - --host none --host-reward never --data-dir " + ShellQuote(data.path().string()),
        "host\nmessage Nobody TestBackCall\nframes 1\nerrors\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The first line answers host, the second errors. The message to a missing node is recorded
    // there while the run itself still exits with 0.
    EXPECT_EQ(r.out, "[]\n[\"SendMessage: no active node named \\\"Nobody\\\" for TestBackCall\"]\n");
}

TEST(VelmoraBinary, StartErrorsExitWith2) {
    TempDir tmp;
    std::string dataDir = " --data-dir " + ShellQuote(tmp.path().string());
    // Each entry pairs arguments with a piece of the message they must give. The temporary folder
    // serves twice, as the parent of paths that do not exist and as a folder passed where a script
    // belongs.
    const ExitCase cases[] = {
        {"--frobnicate", "unknown option"},
        {"--headless --script - --screen 640x0", "--screen"},
        {"--script - --font " + ShellQuote((tmp.path() / "no-font.ttf").string()), "font file"},
        {"--headless --script - --pack " + ShellQuote((tmp.path() / "no-pack").string()), "pack folder"},
        {"--headless --script " + ShellQuote((tmp.path() / "no-script.txt").string()), "cannot read the script"},
        {"--headless --script " + ShellQuote(tmp.path().string()), "is a folder"},
        {"--headless --script /dev/null", "not a regular file"},
        {"--headless --script - --host android", "--host: unknown host"},
    };
    for (const ExitCase& c : cases) {
        Outcome r = RunVelmora(c.args + dataDir);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
}

// One section played end to end on the built-in content: a wrong mark, then the right one.
// The answer point and the next title come from the level data itself.
TEST(VelmoraBinary, OneSectionPlayedEndToEnd) {
    TempDir data;
    std::ifstream levels(GameAssets() / "Json" / "Stage" / "Stage1.json");
    // Stored by value, because the parsed document is a temporary that is gone after this
    // statement. first below refers into this copy.
    const nlohmann::json chapter = nlohmann::json::parse(levels)["stage"][0];
    const nlohmann::json& first = chapter["section"][0];
    // The wrong mark is worked out from these: an x of 200 puts it at 130, an x of -200 at -130,
    // both with y unchanged.
    const int x = first["answer_x"], y = first["answer_y"];
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    // 70 beside the answer point, toward the picture's centre.
    const std::string beside = std::to_string(x > 0 ? x - 70 : x + 70) + " " + std::to_string(y);
    const std::string picture = "Canvas/GamePanel/UI/GameImageMask/GameImage";
    // Nine commands here print, and out is indexed in their order: prefs, the NotPanel,
    // WrongPanel, RigthtPanel and SolvePanel dumps, the title, prefs, state, errors. Adding or
    // moving one shifts the indexes below.
    const std::string script =
        "invoke Canvas/GamePanel Show\n"
        "invoke Canvas/QuestionPanel Show\n"
        "click Canvas/QuestionPanel/bg/ShowTextBG/StartBtn\n"
        "click Canvas/GamePanel/Tutorial/Card/OkBtn\n"
        "tapat " +
        picture + " " + beside +
        "\n"
        "click Canvas/GamePanel/UI/AnswerBtn\n"
        "wait 1\n"
        "prefs\n"
        "dump Canvas/NotPanel\n"
        "click Canvas/NotPanel/CloseBtn\n"
        "dump Canvas/WrongPanel\n"
        "click Canvas/WrongPanel/AgainBtn\n"
        "click Canvas/QuestionPanel/bg/ShowTextBG/StartBtn\n"
        "tapat " +
        picture + " " + at +
        "\n"
        "click Canvas/GamePanel/UI/AnswerBtn\n"
        "wait 1\n"
        "dump Canvas/RigthtPanel\n"
        "click Canvas/RigthtPanel/CloseBtn\n"
        "dump Canvas/SolvePanel\n"
        "click Canvas/SolvePanel/NextBtn\n"
        "dump Canvas/QuestionPanel/bg/ShowTextBG/TitleText\n"
        "prefs\n"
        "state\n"
        "errors\n";
    Outcome r = RunVelmora(
        "--headless --script - --system-language zh-Hans --seed 1 --data-dir " + ShellQuote(data.path().string()),
        script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<nlohmann::json> out = JsonLines(r.out);
    ASSERT_EQ(out.size(), 9u) << r.out;
    // A fresh store plays with 100, as the full playthrough below shows, so the wrong mark cost 5.
    // The second prefs still reads 95, so the right one cost nothing.
    EXPECT_EQ(out[0]["tili"], 95);
    EXPECT_EQ(out[1]["shown"], true);
    EXPECT_EQ(out[2]["shown"], true);
    EXPECT_EQ(out[3]["shown"], true);
    const nlohmann::json& solved = out[4];
    EXPECT_EQ(solved["shown"], true);
    for (const auto& child : solved["children"])
        if (child["name"] == "RightImage") {
            EXPECT_EQ(child["w"], first["answer_w"]);
            EXPECT_EQ(child["h"], first["answer_h"]);
        }
    EXPECT_EQ(out[5]["text"], "2." + chapter["section"][1]["sectionName"].get<std::string>());
    EXPECT_EQ(out[6]["VELMORA3SectionId"], 2);
    EXPECT_EQ(out[6]["tili"], 95);
    EXPECT_EQ(out[7]["CurrentSectionId"], 2);
    // The section counts as solved even though a wrong mark came before the right one.
    EXPECT_EQ(out[7]["files"][0]["stages"][0]["sections"][0]["isPrefect"], true);
    EXPECT_EQ(out[8], nlohmann::json::array());
    // A mission begun on chapter 1, in the data folder's analytics.
    std::ifstream analytics(data.path() / "analytics.jsonl");
    std::string begun;
    std::getline(analytics, begun);
    EXPECT_EQ(nlohmann::json::parse(begun), (nlohmann::json{{"type", "missionBegin"}, {"name", "1"}}));
}

// The whole built-in game from a fresh store to its end, each section answered at its own
// answer point: the level data is the table. Every chapter opens with its intro, every
// section is solved once, and the last Next stores "Over".
TEST(VelmoraBinary, TheBuiltInGamePlaysThroughToItsEnd) {
    TempDir data;
    const auto [playthrough, sections] = velmora::check::PlaythroughScript(GameAssets());
    std::string script = playthrough;
    script += "prefs\nstate\nerrors\n";
    // Keeps the test from passing on a playthrough that holds few sections or none.
    ASSERT_GE(sections, 36);
    Outcome r = RunVelmora(
        "--headless --script - --system-language en --seed 1 --data-dir " + ShellQuote(data.path().string()), script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<nlohmann::json> out = JsonLines(r.out);
    // Only the three commands added above print, so any further line would come from the
    // playthrough itself.
    ASSERT_EQ(out.size(), 3u) << r.out;
    EXPECT_EQ(out[0]["Over"], 1);
    EXPECT_EQ(out[0]["tili"], 100) << "a right answer costs nothing";
    int solved = 0;
    for (const auto& file : out[1]["files"])
        for (const auto& chapter : file["stages"])
            for (const auto& s : chapter["sections"]) solved += s["isPrefect"].get<bool>();
    EXPECT_EQ(solved, sections);
    EXPECT_EQ(out[2], nlohmann::json::array());
}

}  // namespace
}  // namespace velmora::testing
