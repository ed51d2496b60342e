/*
 * Checks which chapters and sections are open or solved when a game starts from a stored furthest
 * position. StoreReaching writes the position as saved preferences, Game starts on them with a
 * pack, CollectFlags reads the outcome from the manager, and ExpectFlags compares it with the
 * lists built by an Expect chain. Labels count from 1: "1.3" is chapter 3 of file 1, "1.3.2" its
 * section 2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "core/PersonData.h"
#include "unit/game/GameHarness.h"

namespace velmora::testing {
namespace {

using nlohmann::json;

// Chapters per file in the three-file pack.
constexpr int kChapters[] = {5, 6, 4};

// Expected flags, built up chapter by chapter.
class Expect {
public:
    Expect& Stage(int file, int chapter) {
        flags_.openStages.push_back(Label(file, chapter));
        return *this;
    }
    // A solved section counts as open too, so each goes into both lists. The range is inclusive:
    // Solved(1, 3, 1, 1) adds just 1.3.1.
    Expect& Solved(int file, int chapter, int from = 1, int to = 4) {
        for (int s = from; s <= to; ++s) {
            flags_.openSections.push_back(Label(file, chapter, s));
            flags_.solvedSections.push_back(Label(file, chapter, s));
        }
        return *this;
    }
    // Open but unsolved. Sections already passed to Solved must not be repeated here, as
    // ExpectFlags does not drop duplicates.
    Expect& Open(int file, int chapter, int from = 1, int to = 4) {
        for (int s = from; s <= to; ++s) flags_.openSections.push_back(Label(file, chapter, s));
        return *this;
    }
    // Every chapter of the file open, every section open and solved.
    Expect& SolvedFile(int file) {
        // Files count from 1, the array from 0. SolvedFile(2) covers chapters 2.1 to 2.6, 24
        // sections in all.
        for (int c = 1; c <= kChapters[file - 1]; ++c) Stage(file, c).Solved(file, c);
        return *this;
    }
    Flags flags() const { return flags_; }

private:
    static std::string Label(int f, int c) { return std::to_string(f) + "." + std::to_string(c); }
    static std::string Label(int f, int c, int s) { return Label(f, c) + "." + std::to_string(s); }
    Flags flags_;
};

// Order does not matter but repeats do: both sides arrive by value, are sorted here, then compared
// entry for entry.
void ExpectFlags(Flags actual, Flags expected) {
    for (auto* list : {&actual.openStages, &actual.openSections, &actual.solvedSections, &expected.openStages,
                       &expected.openSections, &expected.solvedSections})
        std::sort(list->begin(), list->end());
    EXPECT_EQ(actual.openStages, expected.openStages);
    EXPECT_EQ(actual.openSections, expected.openSections);
    EXPECT_EQ(actual.solvedSections, expected.solvedSections);
}

json StoreReaching(int maxJson, int maxStage, int maxSection, bool over) {
    json store = {{"pd", 1},
                  {PersonData::maxJsonId, maxJson},
                  {PersonData::maxStageId, maxStage},
                  {PersonData::maxSectionId, maxSection}};
    if (over) store[PersonData::Over] = 1;
    return store;
}

struct UnlockCase {
    const char* name;
    int maxJson, maxStage, maxSection;
    bool over;
    Expect expected;
};
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class Unlocking : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(Unlocking, DerivesTheFlagsFromTheFurthestPosition) {
    const UnlockCase& c = GetParam();
    Game game({.packs = {ThreeFilePack()}, .prefs = StoreReaching(c.maxJson, c.maxStage, c.maxSection, c.over)});
    ExpectFlags(CollectFlags(game.manager()), c.expected.flags());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

// Sections before the stored one are solved, the stored one is just open. MidFileOne stops at
// 1.3.2: chapters 1.1 and 1.2 and section 1.3.1 are solved, while 1.3.3 and 1.3.4 stay shut.
// IntoFileTwo stores section 5 of a chapter with four, so all of 2.1 is solved. The two
// LastSection cases differ in the over flag alone, which turns 3.4.4 from open to solved.
INSTANTIATE_TEST_SUITE_P(
    Cases, Unlocking,
    ::testing::Values(
        UnlockCase{"FreshStore", 1, 1, 1, false, Expect().Stage(1, 1).Open(1, 1, 1, 1)},
        UnlockCase{
            "MidFileOne", 1, 3, 2, false,
            Expect().Stage(1, 1).Solved(1, 1).Stage(1, 2).Solved(1, 2).Stage(1, 3).Solved(1, 3, 1, 1).Open(1, 3, 2, 2)},
        // As left by moving from the last chapter of file 1 into file 2.
        UnlockCase{"IntoFileTwo", 2, 1, 5, false, Expect().SolvedFile(1).Stage(2, 1).Solved(2, 1)},
        // As left by moving from file 2 into file 3.
        UnlockCase{"IntoFileThree", 3, 1, 4, false,
                   Expect().SolvedFile(1).SolvedFile(2).Stage(3, 1).Solved(3, 1, 1, 3).Open(3, 1, 4, 4)},
        UnlockCase{"LastSectionNotOver", 3, 4, 4, false,
                   Expect()
                       .SolvedFile(1)
                       .SolvedFile(2)
                       .Stage(3, 1)
                       .Solved(3, 1)
                       .Stage(3, 2)
                       .Solved(3, 2)
                       .Stage(3, 3)
                       .Solved(3, 3)
                       .Stage(3, 4)
                       .Solved(3, 4, 1, 3)
                       .Open(3, 4, 4, 4)},
        UnlockCase{"LastSectionOver", 3, 4, 4, true, Expect().SolvedFile(1).SolvedFile(2).SolvedFile(3)},
        UnlockCase{"FurthestBeyondTheFiles", 7, 1, 1, false, Expect().SolvedFile(1).SolvedFile(2).SolvedFile(3)}),
    [](const auto& info) { return std::string(info.param.name); });

// The walk follows the order in the text, 1, 3, 2, 4, and ends at 3 because that is past the
// stored 2. Section 2 therefore stays shut although it is the stored position.
TEST(Unlocking, VisitStopsAtTheFirstLaterSectionAndKeepsFlagsFromTheText) {
    TempDir pack;
    WriteFiles(pack.path(),
               {{"Json/StageNum/StageConfig.json",
                 R"({"stageNum": 1, "stage": [{"stageId": 1, "CnStagePath": "Json/Stage/Odd", "sectionNum": 2}]})"},
                {"Json/Stage/Odd.json", R"({"stage": [
                    {"stageId": 1, "section": [{"sectionId": 1}, {"sectionId": 3}, {"sectionId": 2}, {"sectionId": 4}]},
                    {"stageId": 2, "section": [{"sectionId": 1}, {"sectionId": 2},
                                               {"sectionId": 3, "isPrefect": true}, {"sectionId": 4}]}]})"}});
    Game game({.packs = {pack.path()}, .prefs = StoreReaching(1, 1, 2, false)});
    // Sections 3, 2 and 4 of chapter 1 are never visited; chapter 2 keeps its solved mark from the text.
    Flags expected = Expect().Stage(1, 1).Solved(1, 1, 1, 1).flags();
    // Added by hand because Solved would list 1.2.3 as open as well, and here it is solved without
    // being open.
    expected.solvedSections.push_back("1.2.3");
    ExpectFlags(CollectFlags(game.manager()), expected);
}

TEST(Unlocking, OpenlevelOpensLeadingChaptersOfFileOneWithoutSolvingThem) {
    TempDir assets;
    std::filesystem::copy(GameAssets(), assets.path(), std::filesystem::copy_options::recursive);
    json config = json::parse(std::ifstream(assets.path() / "config.json"));
    config["Openlevel"] = 2;
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Game reads it.
    std::ofstream(assets.path() / "config.json") << config.dump();

    Game game({.packs = {ThreeFilePack()}, .prefs = StoreReaching(1, 1, 1, false), .assets = assets.path()});
    EXPECT_EQ(game.manager().Openlevel(), 2);
    ExpectFlags(CollectFlags(game.manager()), Expect().Stage(1, 1).Open(1, 1).Stage(1, 2).Open(1, 2).flags());
}

TEST(Unlocking, OpenUnlocksEverythingUntilTheNextStart) {
    Game game({.packs = {ThreeFilePack()}, .prefs = StoreReaching(1, 2, 3, false)});
    // As a control bound to it in a layout would call it.
    UIGameManager& m = game.manager();
    const auto* open = m.bindings().FindMethod("Open");
    ASSERT_NE(open, nullptr);
    (*open)(m);
    Expect all;
    for (int f = 1; f <= 3; ++f)
        for (int c = 1; c <= kChapters[f - 1]; ++c) all.Stage(f, c).Open(f, c);
    Flags opened = CollectFlags(m);
    Flags expected = all.flags();
    // Opening solves nothing: these six are the sections before the stored position 1.2.3.
    expected.solvedSections = {"1.1.1", "1.1.2", "1.1.3", "1.1.4", "1.2.1", "1.2.2"};
    ExpectFlags(opened, expected);

    // Nothing Open did is kept. The flags come from the stored 1.2.3 again, so 1.2.4 and all after
    // it are shut.
    ASSERT_TRUE(game.Restart());
    ExpectFlags(CollectFlags(game.manager()),
                Expect().Stage(1, 1).Solved(1, 1).Stage(1, 2).Solved(1, 2, 1, 2).Open(1, 2, 3, 3).flags());
}

}  // namespace
}  // namespace velmora::testing
