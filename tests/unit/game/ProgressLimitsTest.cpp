#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

#include "core/PersonData.h"
#include "unit/game/GameHarness.h"

namespace velmora::testing {
namespace {

using nlohmann::json;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

struct Position {
    int json, stage, section;
    bool operator==(const Position&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Position& p) {
    return os << "(" << p.json << ", " << p.stage << ", " << p.section << ")";
}

json Progress(Position current, Position furthest) {
    return {{PersonData::CurrentJsonId, current.json},       {PersonData::CurrentStageId, current.stage},
            {PersonData::CurrentSectionId, current.section}, {PersonData::maxJsonId, furthest.json},
            {PersonData::maxStageId, furthest.stage},        {PersonData::maxSectionId, furthest.section}};
}

struct LimitCase {
    const char* name;
    Position current, furthest;  // as stored
    int stageNum;                // of the index; 0 keeps the fixture's
    int sectionNumOfFile1;       // 0 keeps the fixture's
    Position wantCurrent, wantFurthest;
    bool moved;  // the content has no puzzle there: the start resumes elsewhere and says so
    const char* wantError;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class ProgressLimits : public ::testing::TestWithParam<LimitCase> {};

// Numbers at the ends of int, in the store or the index, never reach arithmetic that
// overflows (the sanitizer build aborts there), and a stored position the content does not
// hold resumes at the nearest puzzle it has, which Next then saves.
TEST_P(ProgressLimits, NeverOverflowAndResumeAtARealPuzzle) {
    const LimitCase& c = GetParam();
    TempDir index;
    if (c.stageNum || c.sectionNumOfFile1) {
        json config = json::parse(std::ifstream(ThreeFilePack() / "Json/StageNum/StageConfig.json"));
        if (c.stageNum) config["stageNum"] = c.stageNum;
        if (c.sectionNumOfFile1) config["stage"][0]["sectionNum"] = c.sectionNumOfFile1;
        WriteFiles(index.path(), {{"Json/StageNum/StageConfig.json", config.dump()}});
    }
    json store = Progress(c.current, c.furthest);
    store.update({{"pd", 1}, {"tili", 100}, {"naozi", 100}});
    Game game({.packs = {index.path(), ThreeFilePack()}, .prefs = store});
    UIGameManager& m = game.manager();

    EXPECT_EQ((Position{m.progress().CurrentJsonId(), m.progress().CurrentStageId(), m.progress().CurrentSectionId()}),
              c.wantCurrent);
    EXPECT_EQ((Position{m.progress().maxJsonId(), m.progress().maxStageId(), m.progress().maxSectionId()}),
              c.wantFurthest);
    EXPECT_EQ((Position{m.progress().CurrentJsonId(), m.progress().currentStage()->stageId,
                        m.progress().currentSection()->sectionId}),
              c.wantCurrent)
        << "the records of a real puzzle";
    int said = 0;
    for (const std::string& line : game.warnings()) said += line.find("resuming at") != std::string::npos;
    EXPECT_EQ(said, c.moved ? 1 : 0);
    if (c.wantError) {
        ASSERT_EQ(game.errors().size(), 1u);
        EXPECT_EQ(game.errors()[0].rfind(c.wantError, 0), 0u) << game.errors()[0];
    } else {
        EXPECT_TRUE(game.errors().empty()) << game.errors().front();
    }

    m.Save();
    game.Frames(1);
    json saved = game.PrefsFile();
    for (const char* key : {"pd", "tili", "naozi"}) saved.erase(key);
    EXPECT_EQ(saved, Progress(c.wantCurrent, c.wantFurthest));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressLimits,
    ::testing::Values(
        // A stored chapter past file 1 moves on to file 2, counting one more section.
        LimitCase{"FurthestSectionAtTheLimitLeavingFileOne",
                  {1, 9, 2},
                  {1, 1, kMax},
                  0,
                  0,
                  {2, 1, 2},
                  {2, 1, kMax},
                  false,
                  nullptr},
        // A file past the index: the last puzzle of the last file.
        LimitCase{"AllAtTheLimit",
                  {kMax, kMax, kMax},
                  {kMax, kMax, kMax},
                  0,
                  0,
                  {3, 4, 4},
                  {kMax, kMax, kMax},
                  true,
                  nullptr},
        LimitCase{"FileJustPastTheIndex", {4, 1, 1}, {4, 1, 1}, 0, 0, {3, 4, 4}, {4, 1, 1}, true, nullptr},
        // A chapter the index grants the file but the file does not hold: the file's last puzzle.
        LimitCase{"LastChapterOfAFileClaimingEveryChapter",
                  {1, kMax, 5},
                  {1, kMax, 4},
                  0,
                  kMax,
                  {1, 5, 4},
                  {1, kMax, 4},
                  true,
                  nullptr},
        LimitCase{"ChapterPastTheFilesChapters", {1, 7, 2}, {1, 7, 2}, 0, 7, {1, 5, 4}, {1, 7, 2}, true, nullptr},
        LimitCase{"StageNumAtTheLimit",
                  {2, 3, 2},
                  {2, 4, 1},
                  kMax,
                  0,
                  {2, 3, 2},
                  {2, 4, 1},
                  false,
                  "Json/StageNum/StageConfig: stageNum is 2147483647 but the index lists 3 files"},
        LimitCase{
            "AllAtTheLowEnd", {kMin, kMin, kMin}, {kMin, kMin, kMin}, 0, 0, {1, 1, 1}, {1, 1, 1}, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// With no puzzle to play there is no position to take up, and saving never writes over the
// stored progress.
TEST(ProgressLimitsNoContent, AStartWithNothingToPlayKeepsTheStoredProgress) {
    TempDir pack;
    WriteFiles(pack.path(), {{"Json/StageNum/StageConfig.json",
                              R"({"stageNum": 1, "stage": [{"stageId": 1, "CnStagePath": "Json/Stage/Gone",
                                  "sectionNum": 2}]})"}});
    json store = Progress({1, 2, 3}, {1, 2, 3});
    store.update({{"pd", 1}, {"tili", 100}, {"naozi", 100}});
    Game game({.packs = {pack.path()}, .prefs = store});
    game.manager().Save();
    game.Frames(1);
    json saved = game.PrefsFile();
    for (const char* key : {"pd", "tili", "naozi"}) saved.erase(key);
    EXPECT_EQ(saved, Progress({1, 2, 3}, {1, 2, 3}));
}

}  // namespace
}  // namespace velmora::testing
