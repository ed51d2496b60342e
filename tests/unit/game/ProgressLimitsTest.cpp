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
    bool resumed;  // false: Save keeps the stored progress
    const char* wantError;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class ProgressLimits : public ::testing::TestWithParam<LimitCase> {};

// Numbers at the ends of int, in the store or the index, never reach arithmetic that
// overflows (the sanitizer build aborts there), and a start that cannot place the player
// never saves over the stored progress.
TEST_P(ProgressLimits, NeverOverflowAndNeverSaveAnUnplacedPosition) {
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

    EXPECT_EQ((Position{m.CurrentJsonId(), m.CurrentStageId(), m.CurrentSectionId()}), c.wantCurrent);
    EXPECT_EQ((Position{m.maxJsonId, m.maxStageId, m.maxSectionId}), c.wantFurthest);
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
    EXPECT_EQ(saved, c.resumed ? Progress(c.wantCurrent, c.wantFurthest) : Progress(c.current, c.furthest));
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
                  true,
                  nullptr},
        LimitCase{"AllAtTheLimit",
                  {kMax, kMax, kMax},
                  {kMax, kMax, kMax},
                  0,
                  0,
                  {0, 0, 0},
                  {kMax, kMax, kMax},
                  false,
                  nullptr},
        // Where the game stands once the last file is done.
        LimitCase{"FileJustPastTheIndex", {4, 1, 1}, {4, 1, 1}, 0, 0, {0, 0, 0}, {4, 1, 1}, false, nullptr},
        LimitCase{"LastChapterOfAFileClaimingEveryChapter",
                  {1, kMax, 5},
                  {1, kMax, 4},
                  0,
                  kMax,
                  {1, kMax, 1},
                  {1, kMax, 4},
                  true,
                  nullptr},
        LimitCase{"StageNumAtTheLimit",
                  {2, 3, 2},
                  {2, 4, 1},
                  kMax,
                  0,
                  {2, 3, 2},
                  {2, 4, 1},
                  true,
                  "Json/StageNum/StageConfig: stageNum is 2147483647 but the index lists 3 files"},
        LimitCase{"AllAtTheLowEnd", {kMin, kMin, kMin}, {kMin, kMin, kMin}, 0, 0, {1, 1, 1}, {1, 1, 1}, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
