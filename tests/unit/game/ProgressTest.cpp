/*
 * Starts the game from a chosen store and checks how the current and furthest positions are
 * loaded, moved, saved and loaded again. A position is a triple of file, chapter and section,
 * counted from 1. The setters change it in memory and may carry over into the next chapter or
 * file; Save writes both positions to the store, and a restart takes them up from there. The table
 * of setter cases relies on the pack's layout, so changing the pack means changing the expected
 * triples. The remaining tests cover level lookups, the D key, the answer request, the store page
 * and a missing configuration.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/PersonData.h"
#include "play/QKReSultPanel.h"
#include "play/QKTipPanel.h"
#include "unit/game/GameHarness.h"

namespace velmora::testing {
namespace {

using nlohmann::json;

// Aggregate in the order file, chapter, section; the braced triples in the tables below rely on
// that order.
struct Position {
    int json, stage, section;
    // The defaulted comparison checks all three numbers, so a single EXPECT_EQ covers a whole
    // position.
    bool operator==(const Position&) const = default;
};

// GoogleTest finds this by argument lookup and prints a failed position as (2, 3, 2) instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Position& p) {
    return os << "(" << p.json << ", " << p.stage << ", " << p.section << ")";
}

// Reads the live numbers in the manager, not the store, so a test can tell a move in memory from a
// saved one.
Position Current(const UIGameManager& m) {
    return {m.progress().CurrentJsonId(), m.progress().CurrentStageId(), m.progress().CurrentSectionId()};
}
Position Furthest(const UIGameManager& m) {
    return {m.progress().maxJsonId(), m.progress().maxStageId(), m.progress().maxSectionId()};
}

// Builds a store that looks like an earlier run. The "pd" entry marks the counters as stored; the
// six position keys are written as given, without clamping, so a test must pass a position the
// pack holds if it wants that one back.
json SeededStore(Position current, Position furthest) {
    return {{"pd", 1},
            {"tili", 100},
            {"naozi", 100},
            {PersonData::CurrentJsonId, current.json},
            {PersonData::CurrentStageId, current.stage},
            {PersonData::CurrentSectionId, current.section},
            {PersonData::maxJsonId, furthest.json},
            {PersonData::maxStageId, furthest.stage},
            {PersonData::maxSectionId, furthest.section}};
}

// With an empty store the counters start at 100 and both positions at 1, 1, 1.
TEST(Progress, FirstRunOnACleanStore) {
    Game game({.packs = {ThreeFilePack()}, .systemLanguage = "zh-Hans"});
    UIGameManager& m = game.manager();
    EXPECT_EQ(Current(m), (Position{1, 1, 1}));
    EXPECT_EQ(Furthest(m), (Position{1, 1, 1}));
    EXPECT_EQ(m.counters().tili(), 100);
    EXPECT_EQ(m.counters().naozi(), 100);
    EXPECT_EQ(m.progress().currentSection()->sectionName, "F1C1S1");
    EXPECT_EQ(m.progress().currentStage()->stageName, "F1C1");
    // The whole store is compared: a first start writes the counters and their marker but no
    // position keys. Those appear only after a Save, and until then their absence reads as the
    // start of the game.
    EXPECT_EQ(game.PrefsFile(), (json{{"pd", 1}, {"tili", 100}, {"naozi", 100}}));
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

// The values differ from the first-run defaults on purpose, so a start that ignored the store
// could not pass by luck.
TEST(Progress, RestoresCountersPositionsAndFlagsFromTheStore) {
    json store = SeededStore({2, 3, 2}, {2, 4, 1});
    store["tili"] = 42;
    store["naozi"] = 7;
    store[PersonData::isShow] = 1;
    store["language"] = "Fr";
    Game game({.packs = {ThreeFilePack()}, .prefs = store});
    UIGameManager& m = game.manager();
    EXPECT_EQ(Current(m), (Position{2, 3, 2}));
    EXPECT_EQ(Furthest(m), (Position{2, 4, 1}));
    EXPECT_EQ(m.counters().tili(), 42);
    EXPECT_EQ(m.counters().naozi(), 7);
    EXPECT_EQ(m.isShow(), 1);
    EXPECT_EQ(m.language(), "Fr");
    EXPECT_EQ(m.progress().currentSection()->sectionName, "F2C3S2");
    // The start must not write the default 100 over the stored 42.
    EXPECT_EQ(game.prefs().GetInt("tili"), 42);
}

TEST(Progress, StoredZerosAndGapsReadAsTheStartOfTheGame) {
    // "pd" says the counters were stored, so missing ones stay 0; a furthest 0 means 1.
    Game game({.packs = {ThreeFilePack()},
               .prefs = {{"pd", 1}, {PersonData::maxJsonId, 0}, {PersonData::CurrentSectionId, -3}}});
    // The stored section -3 and the furthest file 0 both come out as 1, and so do the position
    // keys that are absent altogether.
    UIGameManager& m = game.manager();
    EXPECT_EQ(m.counters().tili(), 0);
    EXPECT_EQ(m.counters().naozi(), 0);
    EXPECT_EQ(Furthest(m), (Position{1, 1, 1}));
    EXPECT_EQ(Current(m), (Position{1, 1, 1}));
}

// Names the progress setter a case calls, so one table can drive all three.
enum class Setter { Json, Stage, Section };

// One row of the table: a seeded store, a single setter call and the state expected after it.
struct SetterCase {
    const char* name;
    Position current, furthest;  // as seeded in the store
    Setter setter;
    int value;
    Position wantCurrent, wantFurthest;
    const char* wantStage;    // currentStage's name afterwards
    const char* wantSection;  // currentSection's name afterwards
    // True when the move must open the chapter intro screen. In the table that happens only where
    // a section number runs past the end of a chapter.
    bool introShown;
};
// Makes GoogleTest show the case name rather than the bytes of the struct.
void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.name; }

class Setters : public ::testing::TestWithParam<SetterCase> {};

// Seeds a position, makes one setter call, then compares the numbers, the cached chapter and
// section records, the intro screen and the store. Numbers and records are checked apart because a
// setter may change one without the other.
TEST_P(Setters, MoveClampAndCarryOver) {
    const SetterCase& c = GetParam();
    Game game({.packs = {ThreeFilePack()}, .prefs = SeededStore(c.current, c.furthest), .systemLanguage = "zh-Hans"});
    UIGameManager& m = game.manager();
    // The seed must load unchanged, or the results below would say nothing about the setter. This
    // is why each row starts at a puzzle the pack really has.
    ASSERT_EQ(Current(m), c.current);
    ASSERT_EQ(Furthest(m), c.furthest);

    switch (c.setter) {
        case Setter::Json:
            m.progress().SetCurrentJsonId(c.value);
            break;
        case Setter::Stage:
            m.progress().SetCurrentStageId(c.value);
            break;
        case Setter::Section:
            m.progress().SetCurrentSectionId(c.value);
            break;
    }
    EXPECT_EQ(Current(m), c.wantCurrent);
    EXPECT_EQ(Furthest(m), c.wantFurthest);
    // The names come from the records the manager holds, which can lag behind the numbers: after
    // the file setter takes 7, the chapter record is still F1C2.
    EXPECT_EQ(m.progress().currentStage()->stageName, c.wantStage);
    EXPECT_EQ(m.progress().currentSection()->sectionName, c.wantSection);
    EXPECT_EQ(m.panels().GetPanel<BasePanel>(PanelName::StageStrart).IsShow(), c.introShown);
    if (c.introShown) {
        // The chapter moved into is opened in the loaded data, with its first section.
        auto stage = m.levels().GetStage(c.wantCurrent.stage, c.wantCurrent.json);
        EXPECT_TRUE(stage->isStageOpen);
        EXPECT_TRUE(stage->section[0].isSectionOpen);
        // Only the first section opens on arrival; the second must stay closed until it is earned.
        EXPECT_FALSE(stage->section[1].isSectionOpen);
    }
    // Moving is not saving.
    EXPECT_EQ(game.prefs().GetInt(PersonData::CurrentSectionId), c.current.section);
    // Clamping and carrying over are normal moves, so none of the rows may log an error, not even
    // file 7, which the pack does not hold.
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

// The pack has four sections in a chapter, five chapters in file 1 and six in file 2. Setting
// section 5 at 1, 5, 4 therefore leaves both chapter and file and lands on 2, 1, 1, while the
// furthest section goes from 4 to 5. The same step out of file 2 leaves the furthest section at 4.
// Setting chapter 9 in file 1 also lands on 2, 1, 1, and the furthest section goes from 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Setters,
    ::testing::Values(
        SetterCase{"SectionZeroIsOne",
                   {1, 2, 3},
                   {1, 2, 3},
                   Setter::Section,
                   0,
                   {1, 2, 1},
                   {1, 2, 3},
                   "F1C2",
                   "F1C2S1",
                   false},
        SetterCase{"NegativeSectionIsOne",
                   {1, 2, 3},
                   {1, 2, 3},
                   Setter::Section,
                   -3,
                   {1, 2, 1},
                   {1, 2, 3},
                   "F1C2",
                   "F1C2S1",
                   false},
        SetterCase{"PastFourthSectionIntoNextChapter",
                   {1, 2, 4},
                   {1, 2, 4},
                   Setter::Section,
                   5,
                   {1, 3, 1},
                   {1, 3, 1},
                   "F1C3",
                   "F1C3S1",
                   true},
        SetterCase{"LeavingFileOneCountsOneMoreSection",
                   {1, 5, 4},
                   {1, 5, 4},
                   Setter::Section,
                   5,
                   {2, 1, 1},
                   {2, 1, 5},
                   "F2C1",
                   "F2C1S1",
                   true},
        SetterCase{"LeavingFileTwoDoesNot",
                   {2, 6, 4},
                   {2, 6, 4},
                   Setter::Section,
                   5,
                   {3, 1, 1},
                   {3, 1, 4},
                   "F3C1",
                   "F3C1S1",
                   true},
        // The stage setter refreshes the chapter, not the section record.
        SetterCase{"StagePastTheFileMovesToTheNextFile",
                   {1, 2, 1},
                   {1, 2, 1},
                   Setter::Stage,
                   9,
                   {2, 1, 1},
                   {2, 1, 2},
                   "F2C1",
                   "F1C2S1",
                   false},
        SetterCase{
            "StageZeroIsOne", {1, 3, 2}, {1, 3, 2}, Setter::Stage, 0, {1, 1, 2}, {1, 3, 2}, "F1C1", "F1C3S2", false},
        SetterCase{"JsonBeyondTheFilesRaisesTheFurthestFile",
                   {1, 2, 1},
                   {1, 2, 1},
                   Setter::Json,
                   7,
                   {7, 2, 1},
                   {7, 1, 1},
                   "F1C2",
                   "F1C2S1",
                   false},
        SetterCase{"JsonBelowTheFurthestLeavesItAlone",
                   {2, 1, 1},
                   {3, 2, 2},
                   Setter::Json,
                   -1,
                   {1, 1, 1},
                   {3, 2, 2},
                   "F2C1",
                   "F2C1S1",
                   false},
        // Only the chapter number is compared, so an earlier file's section counts too.
        SetterCase{"FurthestSectionFollowsInAnEarlierFile",
                   {1, 2, 1},
                   {3, 2, 1},
                   Setter::Section,
                   3,
                   {1, 2, 3},
                   {3, 2, 3},
                   "F1C2",
                   "F1C2S3",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Lookups past the data return a blank record instead of null, so callers can read it without a
// check.
TEST(Progress, AFileBeyondTheDataGivesEmptyRecordsThatAreNotAdded) {
    Game game({.packs = {ThreeFilePack()}});
    UIGameManager& m = game.manager();
    m.progress().SetCurrentJsonId(7);
    EXPECT_TRUE(m.progress().currentJson()->stage.empty());
    // The chapter comes first and the file second: this asks for chapter 1 of file 7.
    auto stage = m.levels().GetStage(1, 7);
    EXPECT_EQ(stage->stageId, 0);
    stage->isStageOpen = true;
    // Each miss yields a new blank record, so the flag set on the earlier one is gone and cannot
    // leak into later lookups.
    EXPECT_FALSE(m.levels().GetStage(1, 7)->isStageOpen);
    // GetSection takes the section number first; section 9 does not exist in a chapter of four.
    EXPECT_EQ(m.levels().GetSection(9, 1, 1)->sectionId, 0);
    // The misses above must not have grown the loaded lists: still four sections and three files.
    EXPECT_EQ(m.levels().GetStage(1, 1)->section.size(), 4u);
    EXPECT_EQ(m.levels().jsonDataList->size(), 3u);
    // A found record is the loaded one.
    m.levels().GetSection(2, 1, 1)->isPrefect = true;
    // Numbers count from 1 and the lists from 0, so section 2 is index 1. The flag set through the
    // lookup shows up in the loaded data itself.
    EXPECT_TRUE((*m.levels().jsonDataList)[0].stage[0].section[1].isPrefect);
}

// The result is the number of chapters the index gives a file, despite the method's name: file 1
// has five, file 2 six.
TEST(Progress, GetSectionNumReadsTheIndexAndRefusesNumbersWithoutAnEntry) {
    Game game({.packs = {ThreeFilePack()}});
    UIGameManager& m = game.manager();
    EXPECT_EQ(m.levels().GetSectionNum(1), 5);
    EXPECT_EQ(m.levels().GetSectionNum(2), 6);
    EXPECT_EQ(m.levels().GetSectionNum(3), 4);
    // Valid numbers run from 1 to 3. Zero, a negative number and the one just past the end must
    // throw rather than read outside the list.
    for (int bad : {0, -1, 4}) EXPECT_THROW(m.levels().GetSectionNum(bad), std::out_of_range) << bad;
}

// Moves to section 3, saves, then moves on without saving; the file and the next launch must both
// hold the saved position only.
TEST(Progress, SaveStoresBothPositionsAndARestartResumesThere) {
    Game game({.packs = {ThreeFilePack()}});
    UIGameManager& m = game.manager();
    m.progress().SetCurrentSectionId(3);
    m.Save();
    m.progress().SetCurrentStageId(4);  // chosen in a list, never saved
    // Running a frame before reading the file also shows that the unsaved move to chapter 4 does
    // not reach the store by itself.
    game.Frames(1);
    json file = game.PrefsFile();
    EXPECT_EQ(file[PersonData::CurrentJsonId], 1);
    EXPECT_EQ(file[PersonData::CurrentStageId], 1);
    EXPECT_EQ(file[PersonData::CurrentSectionId], 3);
    EXPECT_EQ(file[PersonData::maxJsonId], 1);
    EXPECT_EQ(file[PersonData::maxStageId], 1);
    EXPECT_EQ(file[PersonData::maxSectionId], 3);

    // The relaunch's manager may take the old one's memory: its reference tells them apart.
    engine::Ref<UIGameManager> first(&m);
    // From here on m refers to a destroyed manager; use game.manager() again after a restart.
    ASSERT_TRUE(game.Restart());
    UIGameManager& again = game.manager();
    EXPECT_EQ(first.get(), nullptr) << "the first launch's manager outlived the relaunch";
    EXPECT_EQ(Current(again), (Position{1, 1, 3}));
    EXPECT_EQ(Furthest(again), (Position{1, 1, 3}));
    // The content is loaded afresh, so three files remain three and are not appended to an older
    // list.
    EXPECT_EQ(again.levels().jsonDataList->size(), 3u);
}

// One row per state of the developer key switch, with whether pressing D must then empty the
// store.
struct DevKeyCase {
    const char* name;
    bool devKeys;
    bool wipes;
};
void PrintTo(const DevKeyCase& c, std::ostream* os) { *os << c.name; }

class DevKeyD : public ::testing::TestWithParam<DevKeyCase> {};

// Presses D on a seeded store, checks memory and store at once, then restarts to see what the next
// launch makes of it.
TEST_P(DevKeyD, WipesTheStoreOnlyWithDevKeys) {
    const DevKeyCase& c = GetParam();
    json store = SeededStore({2, 1, 3}, {2, 1, 3});
    store["tili"] = 12;
    store["Language"] = "English";
    store[PersonData::Over] = 1;
    Game game({.packs = {ThreeFilePack()}, .prefs = store, .devKeys = c.devKeys});
    // The key press is only queued as input here; the following frame is what lets the game react
    // to it.
    game.engine().input().PressKey(engine::Key::D);
    game.Frames(1);
    // Memory is left as it was either way.
    EXPECT_EQ(Current(game.manager()), (Position{2, 1, 3}));
    EXPECT_EQ(game.manager().counters().tili(), 12);
    // A wipe removes all the keys, including ones unrelated to progress such as the language.
    EXPECT_EQ(game.PrefsFile().empty(), c.wipes);

    ASSERT_TRUE(game.Restart());
    UIGameManager& m = game.manager();
    // After a wipe the restart begins at 1, 1, 1, which also proves that closing the game does not
    // write the position still in memory back to the store.
    EXPECT_EQ(Current(m), c.wipes ? (Position{1, 1, 1}) : (Position{2, 1, 3}));
    EXPECT_EQ(m.counters().tili(), c.wipes ? 100 : 12);
    // The marker is there in both cases: kept from the seed, or written anew because the emptied
    // store counts as a first run.
    EXPECT_EQ(game.prefs().GetInt("pd"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DevKeyD,
                         ::testing::Values(DevKeyCase{"Ignored", false, false}, DevKeyCase{"Wipes", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// RequestAnswer sets a flag and OpenAnswer uses it up. Without a request OpenAnswer leaves the
// hint open; with one it closes the hint, opens the solution and clears the flag, so one request
// opens one solution.
TEST(Progress, OpenAnswerActsOnlyOnAPendingRequest) {
    Game game({.packs = {ThreeFilePack()}});
    UIGameManager& m = game.manager();
    m.panels().OpenPanel(PanelName::HintPanel);
    m.OpenAnswer();
    EXPECT_TRUE(m.panels().GetPanel<QKTipPanel>(PanelName::HintPanel).IsShow());
    EXPECT_FALSE(m.panels().GetPanel<QKReSultPanel>(PanelName::SolvePanel).IsShow());

    m.RequestAnswer();
    m.OpenAnswer();
    EXPECT_FALSE(m.panels().GetPanel<QKTipPanel>(PanelName::HintPanel).IsShow());
    EXPECT_TRUE(m.panels().GetPanel<QKReSultPanel>(PanelName::SolvePanel).IsShow());
    EXPECT_FALSE(m.openAnswer());
}

// The whole list is compared, so both the number of openings and their address count: the three
// calls together open the page exactly twice.
TEST(Progress, StorePageOperationsOpenTheConfiguredAddress) {
    Game game;
    UIGameManager& m = game.manager();
    m.GoWeb();
    m.Comment();
    m.Share();
    EXPECT_EQ(game.platform().opened(),
              (std::vector<std::string>{"https://velmora.example/store", "https://velmora.example/store"}));
}

// Without its configuration file the game must still start, on built-in defaults and with a single
// logged error.
TEST(Progress, MissingConfigurationIsLoggedOnceAndDefaultsApply) {
    TempDir assets;
    // The file is removed from a temporary copy, so the assets other tests use stay whole.
    std::filesystem::copy(GameAssets(), assets.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets.path() / "config.json");
    Game game({.packs = {ThreeFilePack()}, .assets = assets.path()});
    UIGameManager& m = game.manager();
    // An assertion, because the next line reads the first entry and would go out of bounds on an
    // empty list.
    ASSERT_EQ(game.errors().size(), 1u);
    EXPECT_NE(game.errors()[0].find("config"), std::string::npos) << game.errors()[0];
    EXPECT_EQ(m.counters().tili(), 100);
    EXPECT_EQ(m.Openlevel(), 0);
    // A match at position 0 means the default address begins with the https scheme; the rest of it
    // is left open.
    EXPECT_EQ(m.links().storePage.rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace velmora::testing
