/*
 * Drives the game's screens as a player would, from the start picture through the menu, chapter
 * list, file chapter panel and question list into play, and checks the diary, title bar and way
 * back. Most tests start a Game from a level pack and a stored progress, open a panel or tap
 * controls by scene path, run frames, and then read labels, button states and the progress object.
 * MakePack writes packs whose texts spell out their own position, and Store sets how far the
 * player has come, so expected values follow from the numbers in the test. Taps and key presses
 * act on what is on screen at that moment, so the order of opening, running frames and tapping
 * matters throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/PanelNotFoundError.h"
#include "core/PersonData.h"
#include "engine/Dump.h"
#include "engine/HostActivity.h"
#include "engine/ScrollView.h"
#include "navigation/GameTitleText.h"
#include "navigation/QKKaiShiImage.h"
#include "navigation/QKLogPanel.h"
#include "navigation/QKSectionPanel.h"
#include "navigation/QKShowQuestionPanel.h"
#include "navigation/QKStartGamePanel.h"
#include "services/QKSheZhiPanel.h"
#include "navigation/QKXuanGuanPanel.h"
#include "navigation/QKZhangJieStrart.h"
#include "unit/game/GameHarness.h"

namespace velmora::testing {
namespace {

using nlohmann::json;

// A level pack of files with the given chapter counts; every section has a name, a
// question and an answer ("F2C3S1", "Q2.3.1", "A2.3.1"). Extra index entries name no file.
struct PackPlan {
    // One number for each file: {5, 6, 4} makes P1, P2 and P3 with 15 chapters, and at four
    // sections each that is 60 sections.
    std::vector<int> chapters;
    // Added to the index after the generated entries and not counted in its stageNum.
    std::vector<json> extraEntries = {};
    std::map<std::string, std::string> files = {};  // more files of the pack (pictures)
    // May be shorter than the list of chapters; files past its end are indexed with their real
    // count.
    std::vector<int> indexed = {};  // chapter counts the index claims, when not the real ones
    std::string answerTail = {};    // after every answer
};

// Writes one JSON file for each chapter count plus the index that names them, all under the
// temporary folder. The returned path belongs to that folder, so callers declare the TempDir
// before the Game that reads from it.
std::filesystem::path MakePack(const TempDir& dir, const PackPlan& plan) {
    json index = {{"stageNum", plan.chapters.size()}, {"stage", json::array()}};
    // Starts from the plan's own files so that everything is written in one go. A planned file
    // with the path of a generated one would be overwritten below.
    std::map<std::string, std::string> files = plan.files;
    for (size_t f = 1; f <= plan.chapters.size(); ++f) {
        const std::string path = "Json/Stage/P" + std::to_string(f);
        // File numbers start at 1 and the vectors at 0, hence f - 1. With chapters {2, 6} and
        // indexed {2, 8}, file 2 is announced with eight chapters while its JSON holds six.
        index["stage"].push_back({{"stageId", f}, {"CnStagePath", path}, {"sectionNum", f <= plan.indexed.size() ? plan.indexed[f - 1] : plan.chapters[f - 1]}});
        json stages = json::array();
        for (int c = 1; c <= plan.chapters[f - 1]; ++c) {
            json sections = json::array();
            // Every chapter gets four sections, which is where the factor four in the tests'
            // totals comes from.
            for (int s = 1; s <= 4; ++s) {
                // The position, such as "2.3.1" for file 2, chapter 3, section 1, goes into the
                // question and the answer, so a text read off the screen shows which section was
                // loaded.
                const std::string at = std::to_string(f) + "." + std::to_string(c) + "." + std::to_string(s);
                sections.push_back({{"sectionId", s},
                                    {"sectionName", "F" + std::to_string(f) + "C" + std::to_string(c) + "S" +
                                                        std::to_string(s)},
                                    {"question", "Q" + at},
                                    {"answer", "A" + at + plan.answerTail}});
            }
            stages.push_back({{"stageId", c},
                              {"stageName", "F" + std::to_string(f) + "C" + std::to_string(c)},
                              {"section", sections}});
        }
        files[path + ".json"] = json{{"stage", stages}}.dump();
    }
    for (const json& e : plan.extraEntries) index["stage"].push_back(e);
    files["Json/StageNum/StageConfig.json"] = index.dump();
    WriteFiles(dir.path(), files);
    return dir.path();
}

// The furthest point reached comes first and the current position second, each as file, chapter,
// section. Store(1, 1, 2) means furthest at section 2 while the player stands at section 1, since
// the current position defaults to 1, 1, 1. Inside the function the parameter json hides the type
// of the same name.
json Store(int maxJson, int maxStage, int maxSection, int json = 1, int stage = 1, int section = 1) {
    return {{"pd", 1},
            {"tili", 100},
            {"naozi", 100},
            {PersonData::CurrentJsonId, json},
            {PersonData::CurrentStageId, stage},
            {PersonData::CurrentSectionId, section},
            {PersonData::maxJsonId, maxJson},
            {PersonData::maxStageId, maxStage},
            {PersonData::maxSectionId, maxSection}};
}

// Callers that need no more than IsShow pass BasePanel for T; the others name the panel's own
// class to reach its members.
template <class T>
T& Panel(Game& game, PanelName name) {
    return game.manager().panels().GetPanel<T>(name);
}

// The start picture covers everything until it has faded, 1.6 s after launch.
void PastTheStartPicture(Game& game) { game.Frames(100); }

// Reads the button's own flag, whether or not the panel around it is shown. The path must lead to
// a node that has a Button, as the pointer is used directly.
bool Interactable(Game& game, const std::string& path) { return At(game, path).GetComponent<engine::Button>()->interactable; }

// Ends in a slash so that item names can be appended; used alone, it stands for the content node
// itself.
const std::string kList = "Canvas/ChoiceLevel/Stage Scroll View/Viewport/Content/";

// The texts of the toasts the host was asked to show, oldest first.
std::vector<std::string> Toasts(const engine::RecordingHost& host) {
    std::vector<std::string> out;
    for (const auto& call : host.calls())
        if (call.method == "makeToast") out.push_back(std::get<std::string>(call.args.at(0)));
    return out;
}
const std::string kQuestions = "Canvas/ShowSectionQuestion/Question Scroll View/Viewport/Content/";
const std::string kFiles = "Canvas/SectionPanel/bg/Section Scroll View/Viewport/Content/";

// ---- chapter list ----

TEST(ChapterList, OneItemPerIndexedFileAndTheCounterOverEveryChapterOfTheIndex) {
    TempDir pack;
    // An index entry numbered above stageNum counts for nothing.
    Game game({.packs = {MakePack(pack, {.chapters = {5, 6, 4},
                                          .extraEntries = {{{"stageId", 4}, {"CnStagePath", "x"}, {"sectionNum", 9}}}})}});
    auto& list = Panel<QKXuanGuanPanel>(game, PanelName::ChoiceLevelPanel);
    // (5 + 6 + 4) chapters of four sections make 60. Had the extra entry counted, its nine
    // chapters would have added 36 and the total would be 96.
    EXPECT_EQ(list.allRightNum, 60);
    EXPECT_EQ(TextAt(game, "Canvas/ChoiceLevel/RigthtNum/RightNumText"), "0/60");
    std::vector<std::string> items;
    for (const auto& child : At(game, kList).children()) items.push_back(child->name());
    // The item for the extra entry is missing as well, and the order of the children is the order
    // of the index.
    EXPECT_EQ(items, (std::vector<std::string>{"Stage1", "Stage2", "Stage3"}));
    // The slot's title counts chapters within its own file, so the third slot of file 2 reads
    // "Stage.3" and not a number running on from file 1.
    EXPECT_EQ(TextAt(game, kList + "Stage2/Section3/TitleText"), "Stage.3");
    EXPECT_EQ(TextAt(game, kList + "Stage2/Section3/Conent"), "F2C3");
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

// An index as long as a large pack's, every entry naming the same small file.
std::filesystem::path LongIndexPack(const TempDir& dir, int entries) {
    // Supplies the single level file and a first index of one entry; the second write below
    // replaces that index.
    MakePack(dir, {.chapters = {2}});
    json index = {{"stageNum", entries}, {"stage", json::array()}};
    for (int i = 1; i <= entries; ++i)
        index["stage"].push_back({{"stageId", i}, {"CnStagePath", "Json/Stage/P1"}, {"sectionNum", 2}});
    WriteFiles(dir.path(), {{"Json/StageNum/StageConfig.json", index.dump()}});
    return dir.path();
}

// Only items near the list's window hold their insides; one far off is still found by its
// path and built whole when looked into, and one scrolled into view takes a tap.
TEST(ChapterList, ItemsFarFromViewHoldNoChildrenYetAreFoundAndDumpedByPath) {
    TempDir pack;
    engine::RecordingHost host;
    Game game({.packs = {LongIndexPack(pack, 40000)}, .prefs = Store(1, 1, 1), .systemLanguage = "en", .host = &host});
    game.manager().panels().OpenPanel(PanelName::ChoiceLevelPanel);
    game.Frames(1);
    const engine::Node& content = At(game, kList);
    // Every item has its node from the start, however long the index is. What is put off is the
    // making of the children inside.
    ASSERT_EQ(content.childCount(), 40000u);
    // Items are numbered from 1 and children from 0. The node is reached through child() and not
    // by its path, because a lookup by path would fill the item and change what is being measured.
    auto holds = [&](int item) { return content.child(static_cast<size_t>(item - 1))->childCount() > 0; };
    auto holding = [&] {
        int n = 0;
        for (const auto& item : content.children()) n += item->childCount() > 0;
        return n;
    };
    EXPECT_TRUE(holds(1));
    EXPECT_FALSE(holds(20));
    EXPECT_FALSE(holds(40000));
    // An upper bound is enough here: the point is that the number of filled items follows the
    // window and not the 40000 entries.
    EXPECT_LE(holding(), 8);

    // Looked into by its path, as a script or the game's own lookups do.
    EXPECT_EQ(TextAt(game, kList + "Stage39000/Section2/Conent"), "F1C2");
    // Neither this item nor the one before has been scrolled into view, so their contents were
    // made for the lookup and the dump alone.
    const json dump = engine::DumpNode(At(game, kList + "Stage39999"));
    std::vector<std::string> parts;
    for (const json& child : dump["children"]) parts.push_back(child["name"]);
    EXPECT_EQ(parts, (std::vector<std::string>{"StageTitle", "Section1", "Section2", "Section3", "Section4",
                                               "ContinueBtn"}));

    // Scrolled to the end: the last items fill in, the first let go.
    auto& view = *At(game, "Canvas/ChoiceLevel/Stage Scroll View").GetComponent<engine::ScrollView>();
    view.SetOffset(view.maxOffset());
    // The items are filled and emptied while a frame runs, not inside SetOffset.
    game.Frames(1);
    EXPECT_TRUE(holds(40000));
    EXPECT_FALSE(holds(1));
    TapAt(game, kList + "Stage40000/Section1");
    // Stops the test here if the tap reached nothing, since back() below needs at least one
    // recorded call.
    ASSERT_FALSE(host.calls().empty());
    // The stored progress has only reached file 1, so file 40000 is locked and the toast names the
    // file just before it.
    EXPECT_EQ(std::get<std::string>(host.calls().back().args.at(0)), "Solve case file 39999 first");
}

TEST(ChapterList, AfterARestartTheCounterHoldsTheProgressRestoredFromTheStore) {
    // Furthest at file 1, chapter 3, section 3: chapters 1 and 2 and two sections of
    // chapter 3 are solved.
    Game game({.packs = {ThreeFilePack()}, .prefs = Store(1, 3, 3)});
    // Two full chapters of four sections plus two more make 10.
    EXPECT_EQ(TextAt(game, "Canvas/ChoiceLevel/RigthtNum/RightNumText"), "10/60");
    // The restored progress has to be counted afresh on launch; starting again from nothing would
    // show 0, and adding to the earlier count would show 20.
    ASSERT_TRUE(game.Restart());
    EXPECT_EQ(TextAt(game, "Canvas/ChoiceLevel/RigthtNum/RightNumText"), "10/60");
}

TEST(ChapterList, FileItemsTwoAndThreeAreOpenOnAFreshStoreAndFourStaysLockedWhenReached) {
    struct Case {
        json store;
        std::vector<bool> open;  // items 1 to 4
    };
    // A null store stands for a first launch. The second store has its furthest and current
    // position in file 4, yet the expected row is the same, so reaching file 4 does not open its
    // item.
    for (const Case& c : {Case{nullptr, {true, true, true, false}}, Case{Store(4, 1, 1, 4), {true, true, true, false}}}) {
        SCOPED_TRACE(c.store.dump());
        TempDir pack;
        Game game({.packs = {MakePack(pack, {.chapters = {1, 1, 1, 1}})}, .prefs = c.store});
        for (int i = 1; i <= 4; ++i) {
            const std::string item = kList + "Stage" + std::to_string(i) + "/";
            // The "bg" node is the cover of a locked item, so it is active exactly when the item
            // is not open.
            EXPECT_EQ(At(game, item + "StageTitle/bg").activeSelf(), !c.open[i - 1]) << i;
            EXPECT_EQ(Interactable(game, item + "StageTitle"), c.open[i - 1]) << i;
            EXPECT_EQ(Interactable(game, item + "ContinueBtn"), c.open[i - 1]) << i;
        }
        // The slots follow their own chapters: chapter 1 of file 1 is open, file 2's is not.
        EXPECT_TRUE(Interactable(game, kList + "Stage1/Section1"));
        EXPECT_FALSE(At(game, kList + "Stage1/Section1/LockImage").activeSelf());
        // Slots look at the chapters, not at the item. On a fresh store item 2 is open while its
        // first chapter is still locked; with file 4 reached, that chapter is open too.
        EXPECT_EQ(Interactable(game, kList + "Stage2/Section1"), !c.store.is_null());
    }
}

// A tap on a locked chapter slot or question entry says, in the player's language, what
// opens it; an open one says nothing and opens.
TEST(ChapterList, ATapOnALockedChapterOrQuestionSaysWhatOpensIt) {
    struct Case {
        const char* language;
        std::vector<std::string> toasts;  // chapter 3 of file 1, chapter 1 of file 2, question 3
    };
    const Case cases[] = {
        {"en", {"Solve chapter 2 first", "Solve case file 1 first", "Solve question 2 first"}},
        {"zh-Hans", {"请先破解第2章", "请先破解第1卷案件", "请先解开第2题"}},
        {"ja", {"先に第2章を解いてください", "先に事件ファイル1を解いてください", "先に問題2を解いてください"}},
        {"ru", {"Сначала раскройте главу 2", "Сначала раскройте дело 1", "Сначала решите вопрос 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        engine::RecordingHost host;
        // Furthest at section 2 of chapter 1: chapter 1 open, and in it sections 1 and 2.
        Game game({.packs = {ThreeFilePack()}, .prefs = Store(1, 1, 2), .systemLanguage = c.language, .host = &host});
        game.manager().panels().OpenPanel(PanelName::ChoiceLevelPanel);
        game.Frames(1);
        // Each toast names the step just before the locked one. Chapter 3 points to chapter 2, but
        // the first chapter of file 2 has no earlier chapter in its own file, so the toast points
        // to file 1 instead.
        TapAt(game, kList + "Stage1/Section3");
        TapAt(game, kList + "Stage2/Section1");
        // Checked before the open slot is tapped, to show that neither locked tap opened the
        // question list.
        EXPECT_FALSE(Panel<QKShowQuestionPanel>(game, PanelName::ShowSectionQuestionPanel).IsShow());
        TapAt(game, kList + "Stage1/Section1");
        ASSERT_TRUE(Panel<QKShowQuestionPanel>(game, PanelName::ShowSectionQuestionPanel).IsShow());
        EXPECT_EQ(Toasts(host).size(), 2u) << "the open slot says nothing";
        TapAt(game, kQuestions + "Question3");
        EXPECT_EQ(Toasts(host), c.toasts);
        // Section 1 is where Store put the player, so the tap on the locked question 3 has not
        // moved the current section.
        EXPECT_EQ(game.manager().progress().CurrentSectionId(), 1) << "a locked entry starts nothing";
    }
}

// A slot past the file's last chapter holds no chapter: it keeps its label and takes no tap,
// but shows no lock, which would promise a chapter to unlock; it is drawn faded instead.
TEST(ChapterList, ASlotWithNoChapterIsDrawnEmptyNotLocked) {
    TempDir pack;
    // File 1 holds two chapters; file 2 holds six but its index entry claims eight.
    Game game({.packs = {MakePack(pack, {.chapters = {2, 6}, .indexed = {2, 8}})}, .prefs = Store(1, 1, 1)});
    UIGameManager& m = game.manager();
    // The panel must be open because the check below asks whether the lock is active in the
    // hierarchy, and that also depends on the nodes above it.
    m.panels().OpenPanel(PanelName::ChoiceLevelPanel);
    game.Frames(1);
    struct Slot {
        std::string path;
        bool open, exists;
    };
    // Covers the three states: open, locked with a chapter behind it, and no chapter at all. File
    // 1 has two chapters, so its slots 3 and 4 are the empty ones.
    std::vector<Slot> slots = {
        {kList + "Stage1/Section1", true, true},   {kList + "Stage1/Section2", false, true},
        {kList + "Stage1/Section3", false, false}, {kList + "Stage1/Section4", false, false},
        {kList + "Stage2/Section4", false, true},
    };
    auto check = [&](const Slot& s) {
        SCOPED_TRACE(s.path);
        EXPECT_EQ(Interactable(game, s.path), s.open);
        // The lock appears only for a chapter that exists and is closed; for an empty slot the
        // faded colour in the next check takes its place.
        EXPECT_EQ(At(game, s.path + "/LockImage").activeInHierarchy(), s.exists && !s.open);
        EXPECT_EQ(At(game, s.path).GetComponent<engine::Image>()->color.a < 1, !s.exists);
        // The expected number is the last character of the path, which works for slots 1 to 9
        // only.
        EXPECT_EQ(TextAt(game, s.path + "/TitleText"), "Stage." + s.path.substr(s.path.size() - 1));
        if (!s.exists) {
            EXPECT_EQ(TextAt(game, s.path + "/Conent"), "");
        }
    };
    for (const Slot& s : slots) check(s);

    // The file chapter panel makes as many entries as the index claims: the last two are empty.
    TapAt(game, kList + "Stage2/StageTitle");
    ASSERT_EQ(At(game, kFiles).childCount(), 8u);
    // Nothing in file 2 is open yet, so all eight are checked as closed: entries 1 to 6 show a
    // lock, while 7 and 8 are faded and have no name.
    for (int i = 1; i <= 8; ++i) check({kFiles + "Section" + std::to_string(i), false, i <= 6});
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

TEST(ChapterList, SlotThreeOfItemTwoChoosesThatChapterForTheIntroAndTheQuestionList) {
    TempDir pack;
    Game game({.packs = {MakePack(pack, {.chapters = {5, 6, 4}, .files = {{"Texture/case/1.svg", "<svg/>"}}})}});
    UIGameManager& m = game.manager();
    m.panels().OpenPanel(PanelName::ChoiceLevelPanel);
    // Unlocks the whole pack, because on a fresh store chapter 3 of file 2 could not be chosen.
    Panel<QKStartGamePanel>(game, PanelName::StartGamePanel).OnOpenBtn();
    m.panels().OpenPanel(PanelName::ChoiceLevelPanel);  // refreshes the slots
    game.Frames(1);
    TapAt(game, kList + "Stage2/Section3");
    EXPECT_EQ(m.progress().CurrentJsonId(), 2);
    EXPECT_EQ(m.progress().CurrentStageId(), 3);
    // Choosing a chapter puts the player at its first section, whichever question is picked
    // afterwards.
    EXPECT_EQ(m.progress().CurrentSectionId(), 1);
    auto& intro = Panel<QKZhangJieStrart>(game, PanelName::StageStrart);
    // The sprite is named by its path in the pack without the ".svg" ending.
    EXPECT_EQ(intro.startStageImage->sprite(), std::optional<std::string>("Texture/case/1"));
    EXPECT_EQ(intro.titleText->text(), "Diary.03");
    EXPECT_EQ(intro.contentText->text(), "F2C3");
    // The intro already has its picture, title and text but stays hidden; it waits for a question
    // to be started.
    EXPECT_FALSE(intro.IsShow());
    EXPECT_TRUE(Panel<QKShowQuestionPanel>(game, PanelName::ShowSectionQuestionPanel).IsShow());
    // The question list takes the place of the chapter items within the same panel, so the items
    // are hidden while the panel stays open.
    EXPECT_FALSE(At(game, "Canvas/ChoiceLevel/Stage Scroll View").activeSelf());
    for (int q = 1; q <= 4; ++q)
        EXPECT_EQ(TextAt(game, kQuestions + "Question" + std::to_string(q) + "/Conent"),
                  "F2C3S" + std::to_string(q));
}

TEST(ChapterList, TheBackButtonLeavesTheQuestionListFirstThenTheList) {
    Game game({.packs = {ThreeFilePack()}});
    UIGameManager& m = game.manager();
    m.panels().OpenPanel(PanelName::ChoiceLevelPanel);
    game.Frames(1);
    TapAt(game, kList + "Stage1/Section1");
    ASSERT_TRUE(Panel<QKShowQuestionPanel>(game, PanelName::ShowSectionQuestionPanel).IsShow());

    // The same button does two things. While the question list is up, it closes that list and
    // brings the chapter items back; the second tap leaves for the start menu.
    TapAt(game, "Canvas/ChoiceLevel/BackBtn");
    EXPECT_FALSE(Panel<QKShowQuestionPanel>(game, PanelName::ShowSectionQuestionPanel).IsShow());
    EXPECT_TRUE(At(game, "Canvas/ChoiceLevel/Stage Scroll View").activeSelf());
    EXPECT_TRUE(Panel<QKXuanGuanPanel>(game, PanelName::ChoiceLevelPanel).IsShow());
    EXPECT_FALSE(Panel<QKStartGamePanel>(game, PanelName::StartGamePanel).IsShow());

    TapAt(game, "Canvas/ChoiceLevel/BackBtn");
    EXPECT_FALSE(Panel<QKXuanGuanPanel>(game, PanelName::ChoiceLevelPanel).IsShow());
    EXPECT_TRUE(Panel<QKStartGamePanel>(game, PanelName::StartGamePanel).IsShow());
}

TEST(ChapterList, EscapeTakesTheSameStepsAsTheBackAndCloseButtons) {
    Game game({.packs = {ThreeFilePack()}});
    UIGameManager& m = game.manager();
    m.panels().OpenPanel(PanelName::ChoiceLevelPanel);
    game.Frames(1);
    // The continue button of an item opens the panel listing all chapters of that file.
    TapAt(game, kList + "Stage1/ContinueBtn");
    ASSERT_TRUE(Panel<QKSectionPanel>(game, PanelName::SectionPanel).IsShow());
    // One press and one frame, so that each press is handled before the next is made.
    auto escape = [&] {
        game.engine().input().PressKey(engine::Key::Escape);
        game.Frames(1);
    };
    escape();  // closes the file chapter panel only
    EXPECT_FALSE(Panel<QKSectionPanel>(game, PanelName::SectionPanel).IsShow());
    EXPECT_TRUE(Panel<QKXuanGuanPanel>(game, PanelName::ChoiceLevelPanel).IsShow());
    TapAt(game, kList + "Stage1/Section1");
    escape();  // back from the question list
    EXPECT_FALSE(Panel<QKShowQuestionPanel>(game, PanelName::ShowSectionQuestionPanel).IsShow());
    EXPECT_TRUE(Panel<QKXuanGuanPanel>(game, PanelName::ChoiceLevelPanel).IsShow());
    escape();  // back to the start menu
    EXPECT_FALSE(Panel<QKXuanGuanPanel>(game, PanelName::ChoiceLevelPanel).IsShow());
    EXPECT_TRUE(Panel<QKStartGamePanel>(game, PanelName::StartGamePanel).IsShow());
    // Those steps, a frame apart, were not presses toward quitting; with nothing left to
    // close, two presses within the window quit.
    EXPECT_FALSE(game.platform().quitRequested());
    // The first press with nothing left to close only arms quitting; the next, one frame later,
    // falls within the window.
    escape();
    EXPECT_FALSE(game.platform().quitRequested());
    escape();
    EXPECT_TRUE(game.platform().quitRequested());
}

// ---- file chapter panel ----

TEST(FileChapterPanel, ListsEveryChapterOfTheFileAndRebuildsWithoutTheOldEntries) {
    // File 2 reached at chapter 3: its chapters 1 to 3 are open.
    Game game({.packs = {ThreeFilePack()}, .prefs = Store(2, 3, 1, 2, 3, 1), .systemLanguage = "zh-Hans"});
    UIGameManager& m = game.manager();
    m.panels().OpenPanel(PanelName::ChoiceLevelPanel);
    game.Frames(1);
    TapAt(game, kList + "Stage2/StageTitle");
    auto& panel = Panel<QKSectionPanel>(game, PanelName::SectionPanel);
    ASSERT_TRUE(panel.IsShow());
    ASSERT_EQ(At(game, kFiles).childCount(), 6u);
    for (int i = 1; i <= 6; ++i) {
        const std::string entry = kFiles + "Section" + std::to_string(i);
        EXPECT_EQ(At(game, kFiles).child(static_cast<size_t>(i - 1))->name(), "Section" + std::to_string(i));
        EXPECT_EQ(TextAt(game, entry + "/TitleText"), "Stage." + std::to_string(i));
        // Store's furthest point is chapter 3 of file 2, so entries 1 to 3 are open and 4 to 6 are
        // locked.
        EXPECT_EQ(Interactable(game, entry), i <= 3) << i;
        EXPECT_EQ(At(game, entry + "/LockImage").activeSelf(), i > 3) << i;
    }
    TapAt(game, kFiles + "Section5");  // locked: nothing happens
    EXPECT_TRUE(panel.IsShow());
    // Still the chapter from the store, so the tap on entry 5 did not choose anything.
    EXPECT_EQ(m.progress().CurrentStageId(), 3);

    TapAt(game, "Canvas/SectionPanel/bg/Section Scroll View/CloseBtn");
    EXPECT_FALSE(panel.IsShow());
    EXPECT_TRUE(Panel<QKXuanGuanPanel>(game, PanelName::ChoiceLevelPanel).IsShow());
    EXPECT_TRUE(At(game, "Canvas/ChoiceLevel/Stage Scroll View").activeSelf());

    // Moves from a file of six chapters to one of five. Entries left over from file 2 would make
    // the list of names below longer or put F2 names in it.
    TapAt(game, kList + "Stage1/ContinueBtn");
    std::vector<std::string> names;
    for (const auto& child : At(game, kFiles).children()) names.push_back(TextAt(game, child->Path() + "/Conent"));
    EXPECT_EQ(names, (std::vector<std::string>{"F1C1", "F1C2", "F1C3", "F1C4", "F1C5"}));

    TapAt(game, kFiles + "Section2");  // an open entry chooses like a slot of the list
    EXPECT_FALSE(panel.IsShow());
    // The current position moves back from file 2 to file 1, so the choice uses the file whose
    // panel is open and not the one stored.
    EXPECT_EQ(m.progress().CurrentJsonId(), 1);
    EXPECT_EQ(m.progress().CurrentStageId(), 2);
    EXPECT_TRUE(Panel<QKShowQuestionPanel>(game, PanelName::ShowSectionQuestionPanel).IsShow());
}

// ---- question list ----

TEST(QuestionList, LockAndSolvedMarksFollowTheSections) {
    // Furthest at section 2 of chapter 1: section 1 open and solved, section 2 open.
    Game game({.packs = {ThreeFilePack()}, .prefs = Store(1, 1, 2)});
    game.manager().panels().OpenPanel(PanelName::ChoiceLevelPanel);
    game.Frames(1);
    TapAt(game, kList + "Stage1/Section1");
    struct Row {
        bool enabled, lock, solved;
    };
    // Question 1 is solved because the furthest point lies beyond it. Question 2 is the furthest
    // point itself, open but unsolved, and questions 3 and 4 are locked.
    const Row rows[] = {{true, false, true}, {true, false, false}, {false, true, false}, {false, true, false}};
    for (int q = 1; q <= 4; ++q) {
        const std::string entry = kQuestions + "Question" + std::to_string(q);
        EXPECT_EQ(TextAt(game, entry + "/TitleText"), "QUESTION." + std::to_string(q));
        EXPECT_EQ(Interactable(game, entry), rows[q - 1].enabled) << q;
        EXPECT_EQ(At(game, entry + "/LockImage").activeSelf(), rows[q - 1].lock) << q;
        EXPECT_EQ(At(game, entry + "/PrefectImage").activeSelf(), rows[q - 1].solved) << q;
    }
}

TEST(QuestionList, AnEntryStartsPlayOnItsSectionAndOnlyTheFirstOpensTheIntro) {
    for (int q = 1; q <= 4; ++q) {
        SCOPED_TRACE(q);
        Game game({.packs = {ThreeFilePack()}});
        UIGameManager& m = game.manager();
        // On a fresh store only the first question could be started; unlocking everything lets the
        // loop try all four.
        Panel<QKStartGamePanel>(game, PanelName::StartGamePanel).OnOpenBtn();
        m.panels().OpenPanel(PanelName::ChoiceLevelPanel);
        game.Frames(1);
        // Slot 2 of file 1 is chapter 2, which is why the title expected below is "Diary.02".
        TapAt(game, kList + "Stage1/Section2");
        TapAt(game, kQuestions + "Question" + std::to_string(q));
        EXPECT_EQ(m.progress().CurrentStageId(), 2);
        EXPECT_EQ(m.progress().CurrentSectionId(), q);
        EXPECT_TRUE(Panel<BasePanel>(game, PanelName::GamePanel).IsShow());
        EXPECT_TRUE(Panel<BasePanel>(game, PanelName::QuestionPanel).IsShow());
        EXPECT_FALSE(Panel<QKShowQuestionPanel>(game, PanelName::ShowSectionQuestionPanel).IsShow());
        EXPECT_FALSE(Panel<QKXuanGuanPanel>(game, PanelName::ChoiceLevelPanel).IsShow());
        auto& intro = Panel<QKZhangJieStrart>(game, PanelName::StageStrart);
        EXPECT_EQ(intro.IsShow(), q == 1);
        // The title is set when the chapter is chosen, so it is right even for questions 2 to 4,
        // where the intro stays hidden.
        EXPECT_EQ(intro.titleText->text(), "Diary.02");
    }
}

// ---- start menu ----

TEST(StartMenu, StartResumesAtTheSavedSectionWithTheIntroOnlyOnAChaptersFirst) {
    for (int section : {1, 2}) {
        SCOPED_TRACE(section);
        // Both the furthest and the current position are set to chapter 2 and the section under
        // test, so the menu has a definite place to resume.
        Game game({.packs = {ThreeFilePack()}, .prefs = Store(1, 2, section, 1, 2, section)});
        auto& menu = Panel<QKStartGamePanel>(game, PanelName::StartGamePanel);
        game.manager().panels().OpenPanel(PanelName::StartGamePanel);
        PastTheStartPicture(game);
        TapAt(game, "Canvas/StartGame/bg/StartBtn");
        EXPECT_FALSE(menu.IsShow());
        EXPECT_TRUE(Panel<BasePanel>(game, PanelName::GamePanel).IsShow());
        EXPECT_TRUE(Panel<BasePanel>(game, PanelName::QuestionPanel).IsShow());
        EXPECT_EQ(Panel<QKZhangJieStrart>(game, PanelName::StageStrart).IsShow(), section == 1);
    }
}

TEST(StartMenu, UnlockAllOpensEverythingInMemoryOnlyAndSetsTheFurthestFileToTwo) {
    Game game({.packs = {ThreeFilePack()}, .prefs = Store(1, 1, 1)});
    // Taken after launch, so that anything the game writes while starting up is not mistaken for a
    // change made by the unlocking.
    const json before = game.PrefsFile();
    Panel<QKStartGamePanel>(game, PanelName::StartGamePanel).OnOpenBtn();
    game.Frames(1);
    Flags flags = CollectFlags(game.manager());
    // All 15 chapters and 60 sections of the pack are open, but none is marked as solved: opening
    // a section gives no credit for it.
    EXPECT_EQ(flags.openStages.size(), 15u);
    EXPECT_EQ(flags.openSections.size(), 60u);
    EXPECT_TRUE(flags.solvedSections.empty());
    // The pack has three files, yet the furthest file becomes 2, not 3, even though the chapters
    // of file 3 are open as well.
    EXPECT_EQ(game.manager().progress().maxJsonId(), 2);
    EXPECT_EQ(game.PrefsFile(), before);
}

TEST(StartMenu, TheSoundToggleSwitchesBothPlayersAndItsIcon) {
    Game game({.packs = {ThreeFilePack()}});
    UIGameManager& m = game.manager();
    auto& menu = Panel<QKStartGamePanel>(game, PanelName::StartGamePanel);
    struct Step {
        // The state of both players is set before each press, so the steps don't depend on one
        // another.
        float music, buttons;  // before the press
        float after;
        const char* icon;
    };
    // Only both players silent counts as off.
    for (const Step& s : {Step{0.6f, 0.8f, 0, QKStartGamePanel::kMusicOffPicture},
                          Step{0, 0, 1, QKStartGamePanel::kMusicOnPicture},
                          Step{0, 0.5f, 0, QKStartGamePanel::kMusicOffPicture}}) {
        m.sound().audioSource->volume = s.music;
        m.sound().btnAudio->volume = s.buttons;
        menu.OnMusicBtn();
        // Both players end at the same volume, 0 or 1. Switching on goes to full volume and does
        // not bring back the 0.6 and 0.8 from before. In the third step the buttons alone are
        // audible at 0.5, which still counts as on, so the press silences both.
        EXPECT_EQ(m.sound().audioSource->volume, s.after);
        EXPECT_EQ(m.sound().btnAudio->volume, s.after);
        EXPECT_EQ(menu.music->sprite(), std::optional<std::string>(s.icon));
        // The settings screen's icon follows.
        const bool on = std::string(s.icon) == QKStartGamePanel::kMusicOnPicture;
        EXPECT_EQ(m.panels().GetPanel<QKSheZhiPanel>(PanelName::ConfigPanel).music->sprite(),
                  std::optional<std::string>(on ? QKSheZhiPanel::kMusicOnPicture : QKSheZhiPanel::kMusicOffPicture));
    }
}

TEST(StartMenu, TheAddressControlsOpenTheConfiguredPages) {
    Game game({.packs = {ThreeFilePack()}});
    game.manager().panels().OpenPanel(PanelName::StartGamePanel);
    PastTheStartPicture(game);
    for (const char* control : {"ReviewBtn", "UtextBtn", "PtextBtn"}) TapAt(game, std::string("Canvas/StartGame/bg/") + control);
    const UIGameManager& m = game.manager();
    // The order matters: the review button opens the store page, the next the user agreement and
    // the last the privacy policy.
    EXPECT_EQ(game.platform().opened(),
              (std::vector<std::string>{m.links().storePage, m.links().userAgreement, m.links().privacyPolicy}));
}

// Where no page opens (no browser, no program to start one), the player is told so in a
// toast in the interface's language; a page that opens says nothing.
TEST(StartMenu, AnAddressThatDoesNotOpenIsSaidInAToast) {
    const struct {
        const char* language;
        const char* toast;
    } cases[] = {
        {"en", "The page could not be opened in a web browser"},
        {"zh-Hans", "无法在浏览器中打开该网页"},
        {"ja", "ブラウザでページを開けませんでした"},
        {"ru", "Не удалось открыть страницу в браузере"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        engine::RecordingHost host;
        Game game({.packs = {ThreeFilePack()}, .systemLanguage = c.language, .host = &host});
        game.manager().panels().OpenPanel(PanelName::StartGamePanel);
        PastTheStartPicture(game);
        // Tapped while pages still open, to show that success brings no toast; the other two
        // controls are then tapped after opening has been made to fail.
        TapAt(game, "Canvas/StartGame/bg/ReviewBtn");
        game.Frames(1);
        EXPECT_TRUE(Toasts(host).empty());
        game.platform().FailOpens();
        for (const char* control : {"UtextBtn", "PtextBtn"}) TapAt(game, std::string("Canvas/StartGame/bg/") + control);
        game.Frames(1);
        EXPECT_EQ(Toasts(host), (std::vector<std::string>{c.toast, c.toast}));
        // The platform notes down failed attempts as well, so one page that opened and two that
        // did not make three.
        EXPECT_EQ(game.platform().opened().size(), 3u);
    }
}

// ---- start picture, intro, title ----

TEST(StartPicture, OpensTheMenuOnTheFrameThatReachesOneSecondThenFadesAndGoes) {
    struct Case {
        std::vector<float> frames;
        std::vector<bool> menuShown;  // after each frame
    };
    // The time adds up over frames: 0.5, 0.99, then 1.01 s, so the menu appears on the third. A
    // single frame of 1.5 s passes the mark at once and opens it straight away.
    for (const Case& c : {Case{{0.5f, 0.49f, 0.02f}, {false, false, true}}, Case{{1.5f}, {true}}}) {
        Game game({.packs = {ThreeFilePack()}});
        auto& menu = Panel<QKStartGamePanel>(game, PanelName::StartGamePanel);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            game.engine().RunFrame(c.frames[i]);
            EXPECT_EQ(menu.IsShow(), c.menuShown[i]) << i;
        }
    }
    Game game({.packs = {ThreeFilePack()}});
    engine::Node& picture = At(game, "Canvas/StartImage");
    game.engine().RunFrame(1.f);
    // At exactly one second the menu is open, but the picture is still there and only begins to
    // fade.
    EXPECT_TRUE(picture.activeSelf());
    // Sixty more frames bring the time to about 2 s, past the end of the fade at 1.6 s.
    game.Frames(60);
    EXPECT_FALSE(picture.activeSelf());
    EXPECT_EQ(picture.GetComponent<engine::Image>()->color.a, 0.f);
    EXPECT_TRUE(Panel<QKStartGamePanel>(game, PanelName::StartGamePanel).IsShow());
}

// The menu takes taps from the frame it shows, though the start picture still fades over
// it; before that there is no menu to tap.
TEST(StartPicture, ATapOnStartDuringTheHandOverReachesTheMenu) {
    struct Case {
        int frames;  // of a sixtieth before the press
        bool opens;
    };
    // At sixty frames a second, 50 frames are 0.83 s and the menu is not there yet; 60 are 1 s,
    // the first moment it can be tapped. From 62 to 93 the picture is fading over it, and by 100
    // the picture is gone.
    const Case cases[] = {{50, false}, {60, true}, {62, true}, {75, true}, {93, true}, {100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Game game({.packs = {ThreeFilePack()}});
        game.Frames(c.frames);
        const bool fading = At(game, "Canvas/StartImage").activeSelf() &&
                            At(game, "Canvas/StartImage").GetComponent<engine::Image>()->color.a > 0;
        // 96 frames are the 1.6 s after which the picture is gone. This check makes sure that the
        // cases in between really tap during the fade.
        EXPECT_EQ(fading, c.frames < 96) << "the start picture is still up";
        TapAt(game, "Canvas/StartGame/bg/StartBtn");
        EXPECT_EQ(game.manager().panels().GetPanel<BasePanel>(PanelName::GamePanel).IsShow(), c.opens);
    }
}

TEST(StartPicture, GoesOnTheFirstFrameItsAlphaIsZeroEvenBeforeOneSecond) {
    Game game({.packs = {ThreeFilePack()}});
    engine::Node& picture = At(game, "Canvas/StartImage");
    // Forces the alpha to zero right after launch, long before the fade would get there.
    picture.GetComponent<engine::Image>()->color.a = 0;
    game.Frames(1);
    EXPECT_FALSE(picture.activeSelf());
    // The picture going does not open the menu: that still waits for the full second.
    EXPECT_FALSE(Panel<QKStartGamePanel>(game, PanelName::StartGamePanel).IsShow());
}

TEST(ChapterIntro, TitleByLanguageAndChapterNumber) {
    struct Case {
        const char* language;
        int chapter;
        const char* title;
    };
    TempDir pack;
    // Built once and shared by the three games; twelve chapters are needed to reach a number with
    // two digits.
    const auto dir = MakePack(pack, {.chapters = {12}});
    // The chapter number is filled up to two digits, so 3 becomes "03" while 10 and 12 stay as
    // they are. A language other than "Cn", such as "Fr", gets the English title.
    for (const Case& c : {Case{"Cn", 3, "日记.03"}, Case{"En", 12, "Diary.12"}, Case{"Fr", 10, "Diary.10"}}) {
        SCOPED_TRACE(c.language);
        json store = Store(1, c.chapter, 1, 1, c.chapter, 1);
        // The key is "language" in lower case with short codes, distinct from the "Language" key
        // that holds the name of a language file.
        store["language"] = c.language;
        Game game({.packs = {dir}, .prefs = store});
        auto& intro = Panel<QKZhangJieStrart>(game, PanelName::StageStrart);
        EXPECT_EQ(intro.titleText->text(), c.title);
        EXPECT_EQ(intro.contentText->text(), "F1C" + std::to_string(c.chapter));
    }
}

TEST(ChapterIntro, ATapAnywhereHidesIt) {
    Game game({.packs = {ThreeFilePack()}});
    auto& intro = Panel<QKZhangJieStrart>(game, PanelName::StageStrart);
    game.manager().panels().OpenPanel(PanelName::StageStrart);
    PastTheStartPicture(game);
    // The tap lands on the text inside the panel, not on its background, and still has to close
    // it.
    TapAt(game, "Canvas/StageStrart/ShowText/Content");
    EXPECT_FALSE(intro.IsShow());
}

TEST(TitleBar, ShowsChapterSectionAndNameAndStaysOneAcrossSceneReloads) {
    Game game({.packs = {ThreeFilePack()}, .prefs = Store(1, 2, 4, 1, 2, 4), .systemLanguage = "zh-Hans"});
    // The pointer is kept across the reloads below and compared at the end, so the title bar must
    // be the same object and not a new one that looks alike.
    GameTitleText* title = &On<GameTitleText>(game, "GameTitle");
    title->UpdateTitleText();
    // Chapter, section and, in brackets, the section's name: chapter 2, section 4 of file 1.
    EXPECT_EQ(title->TitleText->text(), "2.4[F1C2S4]");
    // The scene brings its own copy of the title bar on each load, so two reloads would show
    // copies piling up.
    for (int reload = 0; reload < 2; ++reload) {
        game.engine().ReloadScene();
        game.Frames(1);
    }
    int titles = 0;
    for (const auto& top : game.engine().scene().root().children()) titles += top->name() == "GameTitle";
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(&On<GameTitleText>(game, "GameTitle"), title);
    // Drawn over the reloaded scene (the kept advertising bridge beside it draws nothing).
    const auto& tops = game.engine().scene().root().children();
    // Gives -1 for a missing node. The comparison of positions would also hold if the canvas were
    // missing, which is why its own index is checked separately afterwards.
    auto indexOf = [&](const std::string& name) {
        for (size_t i = 0; i < tops.size(); ++i)
            if (tops[i]->name() == name) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GT(indexOf("GameTitle"), indexOf("Canvas"));
    EXPECT_GE(indexOf("Canvas"), 0);
    // The kept title bar must still read the live progress after the reloads, not a state from
    // before them.
    game.manager().progress().SetCurrentSectionId(3);
    title->UpdateTitleText();
    EXPECT_EQ(title->TitleText->text(), "2.3[F1C2S3]");
}

// ---- diary ----

std::vector<std::string> DiaryEntries(Game& game, bool activeOnly) {
    // The first child of an entry is its text label. With activeOnly false the entries of sections
    // not yet played are returned too; they exist but are switched off.
    std::vector<std::string> out;
    for (const auto& entry : At(game, "Canvas/LogPanel/bg/ShowTextBG/Diary Scroll View/Viewport/Content").children())
        if (!activeOnly || entry->activeSelf())
            out.push_back(entry->child(0)->GetComponent<engine::Text>()->text());
    return out;
}

TEST(Diary, ListsTheSectionsPlayedSoFar) {
    TempDir pack;
    const auto dir = MakePack(pack, {.chapters = {2}});
    struct Case {
        int section;
        std::vector<std::string> shown;
    };
    // Sections before the current one show question and answer, the current one its question
    // alone. At section 3 that gives two entries with an answer in brackets and a third without;
    // at section 1 there is one entry and no answer.
    for (const Case& c : {Case{1, {"1:F1C2S1 Q1.2.1"}},
                          Case{3, {"1:F1C2S1 Q1.2.1\n（A1.2.1）\n", "2:F1C2S2 Q1.2.2\n（A1.2.2）\n", "3:F1C2S3 Q1.2.3"}}}) {
        SCOPED_TRACE(c.section);
        Game game({.packs = {dir}, .prefs = Store(1, 2, c.section, 1, 2, c.section)});
        game.manager().panels().OpenPanel(PanelName::LogPanel);
        game.Frames(1);
        EXPECT_EQ(DiaryEntries(game, true), c.shown);
        // All four entries of the chapter exist in both cases, so those not played are hidden
        // rather than missing.
        EXPECT_EQ(DiaryEntries(game, false).size(), 4u);
    }
}

// Long explanations were cut mid-sentence at the entry's fixed height: each entry is as
// tall as its text, and a diary taller than its sheet scrolls.
TEST(Diary, EntriesGrowWithTheirTextAndTheDiaryScrolls) {
    TempDir pack;
    std::string tail;
    // Twelve repeats make each answer run over many lines, enough for the entries together to be
    // taller than the sheet.
    for (int i = 0; i < 12; ++i) tail += " The visitor came by carriage and lied about it.";
    const auto dir = MakePack(pack, {.chapters = {2}, .answerTail = tail});
    // At section 4 all four entries are shown, and the first three carry the long answer.
    Game game({.packs = {dir}, .prefs = Store(1, 2, 4, 1, 2, 4)});
    game.manager().panels().OpenPanel(PanelName::LogPanel);
    game.Frames(2);
    const std::string list = "Canvas/LogPanel/bg/ShowTextBG/Diary Scroll View";
    engine::Node& content = At(game, list + "/Viewport/Content");
    float stacked = 0;
    for (const auto& entry : content.children()) {
        if (!entry->activeSelf()) continue;
        const engine::Node& label = *entry->child(0);
        const auto* text = label.GetComponent<engine::Text>();
        // Measures the text at the label's own font size and width, so the required height comes
        // from the engine and not from a fixed number.
        const float needed = game.engine().TextHeight(text->text(), text->fontSize, label.rect().w, 1);
        EXPECT_GE(label.rect().h, needed) << text->text();
        EXPECT_GT(entry->rect().h, label.rect().h);
        // Its ruled line lies along its bottom edge.
        const engine::Node& rule = *entry->child(1);
        EXPECT_EQ(rule.name(), "Rule");
        // Positions are taken from the middle of each box, so the bottom edge is y minus half the
        // height. In an entry 200 high, a rule 4 high has to lie at y = -98, because -98 - 2 =
        // -100.
        EXPECT_EQ(rule.rect().y - rule.rect().h / 2, -entry->rect().h / 2);
        stacked += entry->rect().h;
    }
    // The content is exactly as tall as its visible entries together; hidden ones take up no room
    // and there are no gaps.
    EXPECT_EQ(content.rect().h, stacked);
    auto& scroll = On<engine::ScrollView>(game, list);
    // Confirms that the diary really overflows; otherwise the largest offset would tell nothing
    // about scrolling.
    EXPECT_GT(stacked, At(game, list + "/Viewport").rect().h);
    EXPECT_EQ(scroll.maxOffset(), stacked - At(game, list + "/Viewport").rect().h);
    // Leaves the diary scrolled to its end, so that opening it again has something to put back.
    scroll.SetOffset(scroll.maxOffset());
    // Opened again, it starts at the top.
    game.manager().panels().OpenPanel(PanelName::LogPanel);
    game.Frames(1);
    EXPECT_EQ(scroll.offset(), 0);
}

TEST(Diary, SlidesInAndOutAndOpeningTwiceLeavesFourEntries) {
    Game game({.packs = {ThreeFilePack()}});
    UIGameManager& m = game.manager();
    auto& diary = Panel<QKLogPanel>(game, PanelName::LogPanel);
    engine::Node& sheet = At(game, "Canvas/LogPanel/bg");
    engine::Node& dd = At(game, "Canvas/LogPanel/bg/dd");
    m.panels().OpenPanel(PanelName::LogPanel);
    // The slide takes 42 frames, 0.7 s at sixty a second, so after 41 the sheet must still be on
    // its way and "dd" hidden.
    game.Frames(41);
    EXPECT_FALSE(dd.activeSelf());
    EXPECT_NE(sheet.rect().x, QKLogPanel::kInX);
    game.Frames(1);  // 0.7 s
    EXPECT_EQ(sheet.rect().x, QKLogPanel::kInX);
    EXPECT_TRUE(dd.activeSelf());

    // Opened while already open: the entries are filled again, and adding to the old ones would
    // leave eight.
    m.panels().OpenPanel(PanelName::LogPanel);
    game.Frames(1);
    EXPECT_EQ(DiaryEntries(game, false).size(), 4u);

    diary.OnCloseBtn();
    // "dd" goes as soon as closing starts, whereas on the way in it waits for the sheet to arrive.
    EXPECT_FALSE(dd.activeSelf());
    game.Frames(41);
    // The panel counts as shown until the slide out is finished, one frame later.
    EXPECT_TRUE(diary.IsShow());
    game.Frames(1);
    EXPECT_FALSE(diary.IsShow());
    EXPECT_EQ(sheet.rect().x, QKLogPanel::kOutX);
}

TEST(Diary, OpenedAgainWhileSlidingOutItStaysOpen) {
    Game game({.packs = {ThreeFilePack()}});
    UIGameManager& m = game.manager();
    auto& diary = Panel<QKLogPanel>(game, PanelName::LogPanel);
    m.panels().OpenPanel(PanelName::LogPanel);
    game.Frames(42);
    diary.OnCloseBtn();
    // Twenty of the 42 frames, so the sheet is caught about halfway out.
    game.Frames(20);
    m.panels().OpenPanel(PanelName::LogPanel);
    // Longer than a whole slide. If the interrupted closing were still running, it would have
    // hidden the panel by now.
    game.Frames(60);
    EXPECT_TRUE(diary.IsShow());
    EXPECT_EQ(At(game, "Canvas/LogPanel/bg").rect().x, QKLogPanel::kInX);
}

TEST(Diary, TheTitleBarsButtonOpensItDuringPlay) {
    Game game({.packs = {ThreeFilePack()}});
    UIGameManager& m = game.manager();
    PastTheStartPicture(game);
    // The title bar belongs to play, so the game screen is opened before its button is tapped.
    m.panels().OpenPanel(PanelName::GamePanel);
    game.Frames(1);
    TapAt(game, "GameTitle/LogBtn");
    EXPECT_TRUE(Panel<QKLogPanel>(game, PanelName::LogPanel).IsShow());
}

// ---- the whole road ----

// After the very last section the player goes on from the chapter list, over nothing else,
// back to the start menu; a later start does not put the solved last puzzle up again.
TEST(Navigation, FinishingTheGameLeadsToTheListAndOnToTheStartMenu) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "the back button");
        // The pack ends at file 3, chapter 4, section 4, and both the furthest and the current
        // position are put there, so the next step finds nothing left to play.
        Game game({.packs = {ThreeFilePack()}, .prefs = Store(3, 4, 4, 3, 4, 4)});
        UIGameManager& m = game.manager();
        auto shown = [&](PanelName name) { return Panel<BasePanel>(game, name).IsShow(); };
        auto titleBarAlpha = [&] { return At(game, "GameTitle").GetComponent<engine::CanvasGroup>()->alpha; };
        PastTheStartPicture(game);
        TapAt(game, "Canvas/StartGame/bg/StartBtn");
        // Swaps the question for the solved screen directly instead of playing the last puzzle
        // through.
        m.panels().ClosePanel(PanelName::QuestionPanel);
        m.panels().OpenPanel(PanelName::SolvePanel);
        TapAt(game, "Canvas/SolvePanel/NextBtn");
        ASSERT_TRUE(shown(PanelName::WaitPanel));
        // This key in the store is how the end of the game outlives a restart; the relaunch
        // further down depends on it.
        ASSERT_TRUE(game.prefs().HasKey(PersonData::Over));

        TapAt(game, "Canvas/WaitPanel/CloseBtn");
        game.Frames(1);
        EXPECT_TRUE(shown(PanelName::ChoiceLevelPanel));
        // Each of these would lie under the list or come back when it closes, so all three have to
        // be gone.
        for (PanelName under : {PanelName::GamePanel, PanelName::WaitPanel, PanelName::SolvePanel})
            EXPECT_FALSE(shown(under)) << PanelNameToString(under);
        // The title bar is a top-level node drawn over the canvas, so it is faded out by its alpha
        // rather than closed along with a panel.
        EXPECT_EQ(titleBarAlpha(), 0) << "the title bar lies over the list's header";

        // Both ways back are run on a game of their own and must end in the same state.
        if (escape) {
            game.engine().input().PressKey(engine::Key::Escape);
            game.Frames(1);
        } else {
            TapAt(game, "Canvas/ChoiceLevel/BackBtn");
        }
        EXPECT_TRUE(shown(PanelName::StartGamePanel));
        EXPECT_FALSE(shown(PanelName::ChoiceLevelPanel));
        EXPECT_FALSE(shown(PanelName::GamePanel));

        // Relaunched, the start button opens the list of solved cases.
        ASSERT_TRUE(game.Restart());
        // The start picture plays again after a relaunch and has to be waited out once more.
        PastTheStartPicture(game);
        TapAt(game, "Canvas/StartGame/bg/StartBtn");
        EXPECT_TRUE(shown(PanelName::ChoiceLevelPanel));
        EXPECT_FALSE(shown(PanelName::GamePanel));
        EXPECT_FALSE(shown(PanelName::StartGamePanel));
        // The way back to the menu must work after the relaunch too, when the list was opened by
        // the start button.
        TapAt(game, "Canvas/ChoiceLevel/BackBtn");
        EXPECT_TRUE(shown(PanelName::StartGamePanel));
        EXPECT_TRUE(game.errors().empty()) << game.errors().front();
    }
}

TEST(Navigation, FromAFreshStartThroughTheListIntoPlay) {
    Game game({.packs = {ThreeFilePack()}});
    UIGameManager& m = game.manager();
    auto& menu = Panel<QKStartGamePanel>(game, PanelName::StartGamePanel);
    // One frame short of a second, so the menu must not be open yet; the next frame opens it.
    game.Frames(59);
    EXPECT_FALSE(menu.IsShow());
    game.Frames(1);
    EXPECT_TRUE(menu.IsShow());
    // Brings the total to 120 frames, so the picture, gone after 96, no longer covers the menu
    // when it is tapped.
    game.Frames(60);
    TapAt(game, "Canvas/StartGame/bg/StartBtn");
    auto& intro = Panel<QKZhangJieStrart>(game, PanelName::StageStrart);
    // A fresh store stands at the first section of a chapter, so starting play also opens the
    // intro.
    EXPECT_TRUE(intro.IsShow());
    EXPECT_EQ(intro.titleText->text(), "Diary.01");
    // Closes the intro, which would otherwise still lie over the game.
    TapAt(game, "Canvas/StageStrart");
    // The game screen's back button opens the list and hides the game screen.
    m.panels().OpenPanel(PanelName::ChoiceLevelPanel);
    // The list is opened first and the game screen closed after it, in the order the comment above
    // describes.
    m.panels().ClosePanel(PanelName::GamePanel);
    game.Frames(1);
    // Starting a section solves nothing, so the counter still stands at zero of 60.
    EXPECT_EQ(TextAt(game, "Canvas/ChoiceLevel/RigthtNum/RightNumText"), "0/60");
    TapAt(game, kList + "Stage1/Section1");
    TapAt(game, kQuestions + "Question1");
    EXPECT_TRUE(Panel<BasePanel>(game, PanelName::GamePanel).IsShow());
    EXPECT_EQ(m.progress().CurrentSectionId(), 1);
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

}  // namespace
}  // namespace velmora::testing
