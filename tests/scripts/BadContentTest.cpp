/*
 * Plays the built game through its screens on damaged copies of an example level pack, and checks
 * that it still exits normally, logs the expected complaint and shows no picture from outside the
 * pack. Each table entry spoils a fresh copy, then a child process plays one fixed script on it
 * with output and log going to files. The output is read back as JSON lines by position, so the
 * script's printing commands and the enum of line numbers must keep the same order.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scripts/RunnerHarness.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every screen a pack's content reaches, each dumped where the pack decides what it shows:
// the start menu, the intro, the chapter list and its first entry, the question list, the
// game screen with a mark and an answer, the solved screen, the diary.
const char* kScreens = R"(wait 2
dump Canvas/StartGame
click Canvas/StartGame/bg/StartBtn
click Canvas/StageStrart
invoke Canvas/ChoiceLevel Show
invoke Canvas/GamePanel Hide
frames 2
dump "Canvas/ChoiceLevel/Stage Scroll View/Viewport/Content"
tapat "Canvas/ChoiceLevel/Stage Scroll View/Viewport/Content" 0 0
frames 2
invoke Canvas/ShowSectionQuestion Show
tapat "Canvas/ShowSectionQuestion/Question Scroll View/Viewport/Content" 0 0
frames 2
invoke Canvas/GamePanel Show
invoke Canvas/QuestionPanel Show
click Canvas/QuestionPanel/bg/ShowTextBG/StartBtn
click Canvas/GamePanel/Tutorial/Card/OkBtn
tapat Canvas/GamePanel/UI/GameImageMask/GameImage 0 0
click Canvas/GamePanel/UI/AnswerBtn
wait 1
click Canvas/RigthtPanel/CloseBtn
invoke Canvas/SolvePanel Show
dump Canvas/SolvePanel/RightImage
click Canvas/SolvePanel/NextBtn
click GameTitle/LogBtn
wait 1
dump Canvas/LogPanel
dump Canvas/GamePanel/UI/GameImageMask/GameImage
state
)";
// Positions in ScreensRun::out, in the order of the five dump commands and the closing state in
// kScreens. kLines is their count, 6. A printing command added to the script shifts all that
// follow and needs an enumerator at the same place.
enum Line { kStartMenu, kChapterList, kAnswerPicture, kDiary, kIllustration, kState, kLines };

// On a timeout only the log is filled in: exitCode stays -1 and out stays empty. finished is also
// false when a signal ended the game.
struct ScreensRun {
    bool finished = false;  // exited on its own within the time allowed
    int exitCode = -1;
    std::vector<json> out;
    std::string log;
};

// The built game on the screens script with `pack`, killed if it runs past 60 s.
ScreensRun PlayScreens(const fs::path& pack, const fs::path& scratch) {
    const fs::path script = scratch / "screens.txt", out = scratch / "out.jsonl", log = scratch / "log.txt",
                   data = scratch / "data";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the child can open it.
    std::ofstream(script) << kScreens;
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(script.c_str(), O_RDONLY), o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
            e = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The child is a copy of the test process, so it leaves by _exit, without running exit
        // handlers or flushing inherited buffers. 126 means a failed redirection, 127 a failed
        // exec.
        if (in < 0 || o < 0 || e < 0) _exit(126);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        std::string assets = GameAssets().string();
        execl(VELMORA_BINARY, VELMORA_BINARY, "--headless", "--script", "-", "--data-dir", data.c_str(), "--assets",
              assets.c_str(), "--pack", pack.c_str(), "--seed", "1", "--system-language", "zh-Hans",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    ScreensRun r;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // WNOHANG makes waitpid return 0 while the game still runs, so the loop can watch the deadline
    // between polls, which a blocking wait could not.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            r.log = ReadFile(log);
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.finished = WIFEXITED(status);
    r.exitCode = r.finished ? WEXITSTATUS(status) : -1;
    std::istringstream lines(ReadFile(out));
    // The false argument turns parse exceptions off: a line that is not JSON becomes a discarded
    // value, so it cannot throw here and lose the log.
    for (std::string line; std::getline(lines, line);) r.out.push_back(json::parse(line, nullptr, false));
    r.log = ReadFile(log);
    return r;
}

void Edit(const fs::path& file, const std::function<void(json&)>& change) {
    // The text is read in full before the file is reopened below, since opening an ofstream for
    // writing empties it.
    json doc = json::parse(ReadFile(file));
    change(doc);
    std::ofstream(file) << doc.dump();
}

// One way to spoil the pack and what must follow. listed and loads are separate because the index
// can name a file that does not load: BrokenLevelData expects 1 file listed and none loaded.
struct Damage {
    const char* name;
    // Damages a copy of the example pack; `outside` is a folder beside it, not below it.
    std::function<void(const fs::path& pack, const fs::path& outside)> apply;
    const char* says;  // part of the log line it must give
    int listed;        // files the chapter list shows: those the index names
    bool loads;        // whether the pack's file still loads
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

const char* kLevels = "Json/Stage/Pack1.json";
const char* kIndex = "Json/StageNum/StageConfig.json";
json& FirstSection(json& doc) { return doc["stage"][0]["section"][0]; }

// Entries write a file directly to replace all of it, and go through Edit to change one value. In
// NumberBeyond32Bits, 4294967296 is 2^32, one past the largest unsigned 32-bit number; cut to 32
// bits it would turn into a plausible 0.
const Damage kDamages[] = {
    {"BrokenLevelData", [](auto& p, auto&) { std::ofstream(p / kLevels) << R"({"stage": [{"stageId": 1,)"; },
     "Json/Stage/Pack1: [json.exception.parse_error.101] parse error", 1, false},
    {"BrokenIndex", [](auto& p, auto&) { std::ofstream(p / kIndex) << R"({"stageNum": 1, "stage": [})"; },
     "no level data to play (Json/StageNum/StageConfig is missing, empty or unreadable)", 0, false},
    {"LevelDataOfTheWrongShape", [](auto& p, auto&) { std::ofstream(p / kLevels) << "[1, 2, 3]"; },
     "Json/Stage/Pack1: the text: expected an object, found a list", 1, false},
    {"FieldOfTheWrongKind",
     [](auto& p, auto&) { Edit(p / kLevels, [](json& j) { FirstSection(j)["answer_x"] = "left"; }); },
     "stage[0].section[0].answer_x: expected an integer, found a string", 1, false},
    {"NumberBeyond32Bits",
     [](auto& p, auto&) { Edit(p / kLevels, [](json& j) { FirstSection(j)["answer_w"] = 4294967296LL; }); },
     "answer_w: 4294967296 does not fit a 32-bit integer", 1, false},
    {"IndexCountBeyond32Bits",
     [](auto& p, auto&) { Edit(p / kIndex, [](json& j) { j["stageNum"] = 99999999999LL; }); },
     "stageNum: 99999999999 does not fit a 32-bit integer", 0, false},
    {"PictureNamedUpAndOut",
     [](auto& p, auto&) { Edit(p / kLevels, [](json& j) { j["stage"][0]["illust"] = "../../../../../../etc/passwd"; }); },
     "resource path refused: Texture/Image/illust/../../../../../../etc/passwd", 1, true},
    {"PictureNamedByAbsolutePath",
     [](auto& p, auto& outside) {
         // The expected log shows the absolute path joined to the picture folder, so
         // /tmp/a/outside/secret.svg would give illust//tmp/a/outside/secret.svg. The temporary
         // folder is known only at run time, hence the match ends at the double slash.
         Edit(p / kLevels, [&](json& j) { j["stage"][0]["illust"] = (outside / "secret.svg").string(); });
     },
     "resource path refused: Texture/Image/illust//", 1, true},
    {"PictureLinkedOutOfThePack",
     [](auto& p, auto& outside) {
         // The link's own name lies inside the picture folder and holds no "..", so only following
         // it shows that it leads out.
         fs::create_symlink(outside / "secret.svg", p / "Texture/Image/answer/Out.svg");
         Edit(p / kLevels, [](json& j) { FirstSection(j)["answer_image"] = "Out.svg"; });
     },
     "resource path refused: Texture/Image/answer/Out.svg leads outside", 1, true},
    {"LevelFileNamedOutOfThePack",
     [](auto& p, auto&) { Edit(p / kIndex, [](json& j) { j["stage"][0]["CnStagePath"] = "../../secret"; }); },
     "resource path refused: ../../secret", 1, false},
    {"NegativeAnswerSize",
     [](auto& p, auto&) { Edit(p / kLevels, [](json& j) { FirstSection(j)["answer_w"] = -480; }); },
     "answer_w -480 is outside 0..2048; using 0", 1, true},
    {"HugeAnswerSize",
     [](auto& p, auto&) { Edit(p / kLevels, [](json& j) { FirstSection(j)["answer_h"] = 2147483647; }); },
     "answer_h 2147483647 is outside 0..2048; using 2048", 1, true},
    {"BinaryLanguageFile",
     [](auto& p, auto&) {
         std::ofstream out(p / "Chinese.txt", std::ios::binary);
         // Writes the byte values 0 to 255 sixteen times over. UTF-8 breaks at 128, a continuation
         // byte with no lead byte before it.
         for (int i = 0; i < 4096; ++i) out.put(static_cast<char>(i % 256));
     },
     "Chinese.txt is not UTF-8 text; not loaded", 1, true},
    {"EnormousLanguageFile",
     [](auto& p, auto&) {
         std::ofstream out(p / "Chinese.txt", std::ios::binary);
         // With its newline each line is 1024 bytes, so 50 * 1024 of them make exactly the 50 MB
         // named in the expected message.
         const std::string line(1023, 'x');
         for (int i = 0; i < 50 * 1024; ++i) out << line << '\n';
     },
     "Chinese.txt is 50 MB, more than the 4 MB it may have; not loaded", 1, true},
    {"IndexWithNoEntries", [](auto& p, auto&) { Edit(p / kIndex, [](json& j) { j["stage"] = json::array(); }); },
     "no level data to play (Json/StageNum/StageConfig lists 0 files", 0, false},
    {"IndexNamingAMissingFile",
     [](auto& p, auto&) { Edit(p / kIndex, [](json& j) { j["stage"][0]["CnStagePath"] = "Json/Stage/Gone"; }); },
     "Json/StageNum/StageConfig: file 1 (Json/Stage/Gone) not found; skipped", 1, false},
    {"FileWithNoChapters", [](auto& p, auto&) { Edit(p / kLevels, [](json& j) { j["stage"] = json::array(); }); },
     "Json/Stage/Pack1: no chapters", 1, true},
    {"ChapterWithNoSections",
     [](auto& p, auto&) { Edit(p / kLevels, [](json& j) { j["stage"][0]["section"] = json::array(); }); },
     "Json/Stage/Pack1: chapter 1 has no sections", 1, true},
};

class BadContent : public ::testing::TestWithParam<Damage> {};

TEST_P(BadContent, EveryScreenRunsAndTheLogSaysWhat) {
    const Damage& d = GetParam();
    TempDir dir;
    const fs::path pack = dir.path() / "pack", outside = dir.path() / "outside";
    fs::copy(fs::path(VELMORA_EXAMPLES) / "level-pack", pack, fs::copy_options::recursive);
    fs::create_directories(outside);
    std::ofstream(outside / "secret.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
    // Runs after the copy and the outside folder exist, because entries edit the one and point
    // into the other.
    d.apply(pack, outside);

    const ScreensRun r = PlayScreens(pack, dir.path());
    ASSERT_TRUE(r.finished) << "no exit within 60 s\n" << r.log;
    ASSERT_EQ(r.exitCode, 0) << r.log;
    // The checks below index r.out by fixed positions, so a run that printed too few lines must
    // stop here.
    ASSERT_EQ(r.out.size(), static_cast<size_t>(kLines)) << r.log;
    EXPECT_NE(r.log.find(d.says), std::string::npos) << r.log;
    // Every error line is one of the loaders' own; an exception caught in play would be another.
    std::istringstream log(r.log);
    for (std::string line; std::getline(log, line);) {
        if (line.rfind("[error]", 0) != 0) continue;
        EXPECT_TRUE(line.find(d.says) != std::string::npos || line.find("Json/") != std::string::npos ||
                    line.find("文件不存在") != std::string::npos)
            << line;
    }

    EXPECT_EQ(r.out[kStartMenu]["shown"], true);
    EXPECT_EQ(r.out[kDiary]["shown"], true);
    EXPECT_EQ(r.out[kChapterList]["children"].size(), static_cast<size_t>(d.listed));
    const json& files = r.out[kState]["files"];
    EXPECT_EQ(files.is_array() ? files.size() : 0u, d.loads ? 1u : 0u) << r.out[kState].dump();
    // Nothing from outside the roots is ever shown; a picture that failed leaves its element empty.
    for (int line : {kAnswerPicture, kIllustration}) {
        const json& sprite = r.out[line]["sprite"];
        if (sprite.is_string()) {
            EXPECT_EQ(sprite.get<std::string>().find("secret"), std::string::npos) << sprite;
            EXPECT_EQ(sprite.get<std::string>().find("passwd"), std::string::npos) << sprite;
        }
    }
    // Entries are chosen by name, so a new picture case needs "Picture" in its name to be checked
    // here. PictureLinkedOutOfThePack spoils answer_image, seen on the solved screen; the other
    // two spoil illust, seen in the last dump of GameImage.
    if (std::string(d.name).find("Picture") != std::string::npos) {
        const int line = std::string(d.name) == "PictureLinkedOutOfThePack" ? kAnswerPicture : kIllustration;
        EXPECT_TRUE(r.out[line]["sprite"].is_null()) << r.out[line].dump();
    }
    // The answer picture's element stays on the screen's scale.
    const double w = r.out[kAnswerPicture]["w"], h = r.out[kAnswerPicture]["h"];
    // Both ends are allowed values: by their log lines, an answer_w of -480 becomes 0 and an
    // answer_h of 2147483647 becomes 2048.
    EXPECT_TRUE(w >= 0 && w <= 2048 && h >= 0 && h <= 2048) << w << " x " << h;
}

// Names each test after its table entry. GoogleTest needs these names to be unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Packs, BadContent, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
