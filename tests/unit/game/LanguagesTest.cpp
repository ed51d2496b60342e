/*
 * Starts whole games in four interface languages and compares the texts on their screens with the
 * JSON level files, which the tests parse themselves rather than through the game's loader.
 * ShowEverything leads one game through its screens and collects a Shown, and ExpectTextsOf holds
 * that against the file of the same language. Other tests switch the language in a running game,
 * which reloads the scene, so nodes and the manager are looked up again afterwards. The fallback
 * tests lay a temporary pack over the example pack to bring in missing, broken or empty
 * translations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/LocalizationManager.h"
#include "unit/game/GameHarness.h"
#include "navigation/GameTitleText.h"
#include "support/Languages.h"
#include "play/QKYouXiImage.h"
#include "services/QKSheZhiPanel.h"

namespace velmora::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The example pack gives its one chapter in all four languages.
fs::path ExamplePack() { return fs::path(VELMORA_EXAMPLES) / "level-pack"; }

// The suffix picks the language: "_ja" reads Pack1_ja.json, and an empty one reads Pack1.json, the
// Chinese file. A file that cannot be opened makes the parse throw, so the test fails there
// instead of comparing against nothing.
json LevelFile(const fs::path& pack, const std::string& suffix) {
    std::ifstream in(pack / ("Json/Stage/Pack1" + suffix + ".json"));
    return json::parse(in);
}

using testing_support::Foreign;
using testing_support::kLanguages;
using testing_support::Language;

const std::string kQuestion = "Canvas/QuestionPanel/bg/ShowTextBG/ShowText/Viewport/Content/QuestionText";
const std::string kHint = "Canvas/HintPanel/bg/HintBg/ShowTextBG/HintText";
const std::string kExplanation = "Canvas/SolvePanel/ShowText/Viewport/Content/Text";
const std::string kIntro = "Canvas/StageStrart/ShowText/Content";
// This is the parent of the diary's entries, not a text itself; Diary walks its children.
const std::string kDiary = "Canvas/LogPanel/bg/ShowTextBG/Diary Scroll View/Viewport/Content";
const std::string kSettings = "Canvas/ConfigPanel";

// Joins the entries that are switched on, one per line, so the end of one text cannot run into the
// start of the next. The text is taken from each entry's first child, which must carry a Text
// component, as the pointer is used unchecked.
std::string Diary(Game& game) {
    std::string out;
    for (const auto& entry : At(game, kDiary).children())
        if (entry->activeSelf()) out += entry->child(0)->GetComponent<engine::Text>()->text() + "\n";
    return out;
}

// The screens shown; the start picture counts as shown after it has faded, so it is left out.
std::vector<PanelName> ShownScreens(const UIGameManager& m) {
    // The list comes out in the order of the enum, not in the order of opening, so lists taken
    // before and after a scene reload can be compared with ==.
    std::vector<PanelName> out;
    for (int p = 1; p < kPanelNameCount; ++p)
        if (m.panels().IsShown(static_cast<PanelName>(p))) out.push_back(static_cast<PanelName>(p));
    return out;
}

std::string Title(Game& game) { return On<GameTitleText>(game, "GameTitle").TitleText->text(); }

// Each level text on its screen, as the player of each language sees it on section 2.
struct Shown {
    // These are copies, so they outlive the screens they were read from.
    std::string question, title, hint, explanation, diary, intro;
};
// Section 2 is set before a panel opens, because the diary is then expected to hold section 1 with
// its answer as well as the question of section 2. The panels are opened one over another and none
// is closed, and frames run between opening a panel and reading it.
Shown ShowEverything(Game& game) {
    UIGameManager& m = game.manager();
    m.progress().SetCurrentSectionId(2);
    Shown s;
    for (PanelName p : {PanelName::GamePanel, PanelName::QuestionPanel}) m.panels().OpenPanel(p);
    game.Frames(60);
    s.question = TextAt(game, kQuestion);
    s.title = Title(game);
    m.panels().OpenPanel(PanelName::HintPanel);
    game.Frames(2);
    s.hint = TextAt(game, kHint);
    m.panels().OpenPanel(PanelName::SolvePanel);
    game.Frames(2);
    s.explanation = TextAt(game, kExplanation);
    m.panels().OpenPanel(PanelName::LogPanel);
    game.Frames(60);
    s.diary = Diary(game);
    m.panels().OpenPanel(PanelName::StageStrart);
    game.Frames(2);
    s.intro = TextAt(game, kIntro);
    return s;
}

// Needs a file whose first chapter has at least two sections with these keys; a const json does
// not create a missing key on access. Indices count from 0 while section numbers count from 1, so
// section[1] is the section 2 that ShowEverything set.
void ExpectTextsOf(const Language& l, const Shown& s, const json& file) {
    const json& chapter = file["stage"][0];
    const json &first = chapter["section"][0], &second = chapter["section"][1];
    EXPECT_EQ(s.question, second["question"].get<std::string>());
    // The title, the explanation, the diary and the intro may hold more than the file's text, so
    // they are searched for it, while the question and the hint must match exactly.
    EXPECT_NE(s.title.find(second["sectionName"].get<std::string>()), std::string::npos) << s.title;
    EXPECT_EQ(s.hint, second["hint"].get<std::string>());
    EXPECT_NE(s.explanation.find(second["answer"].get<std::string>()), std::string::npos) << s.explanation;
    for (const char* key : {"sectionName", "question", "answer"})
        EXPECT_NE(s.diary.find(first[key].get<std::string>()), std::string::npos) << key << " of section 1 in " << s.diary;
    // For section 2, the current one, the diary is asked for the question alone; its answer is not
    // looked for.
    EXPECT_NE(s.diary.find(second["question"].get<std::string>()), std::string::npos) << s.diary;
    EXPECT_NE(s.intro.find(chapter["stageName"].get<std::string>()), std::string::npos) << s.intro;
    // The searches above would also pass with words of another language beside the match, so here
    // the whole of each text is checked.
    for (const std::string* text : {&s.question, &s.title, &s.hint, &s.explanation, &s.diary, &s.intro})
        EXPECT_EQ(Foreign(l, *text), "") << *text;
}

TEST(Languages, EveryLevelTextIsShownFromTheFileOfTheInterfaceLanguage) {
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.system);
        Game game({.packs = {ExamplePack()}, .systemLanguage = l.system});
        ExpectTextsOf(l, ShowEverything(game), LevelFile(ExamplePack(), l.suffix));
        // A fallback to the Chinese file is logged as a warning, so an empty list also shows that
        // none took place.
        EXPECT_EQ(game.warnings(), std::vector<std::string>{});
        EXPECT_EQ(game.errors(), std::vector<std::string>{});
    }
}

// The built-in casebook is written in all four languages too: no language falls back.
TEST(Languages, TheCasebooksFirstChapterIsShownInEachLanguagesOwnFile) {
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.system);
        // Without packs the game plays its built-in levels, so the expected file is read from the
        // game's own assets.
        Game game({.systemLanguage = l.system});
        std::ifstream in(GameAssets() / ("Json/Stage/Stage1" + std::string(l.suffix) + ".json"));
        ExpectTextsOf(l, ShowEverything(game), json::parse(in));
        EXPECT_EQ(game.warnings(), std::vector<std::string>{});
        EXPECT_EQ(game.errors(), std::vector<std::string>{});
    }
}

// A switch reloads the scene, yet the player stays on the puzzle and the screen they left,
// under the settings screen, with every level text in the new language.
TEST(Languages, ASwitchKeepsThePuzzleAndTheScreenAndShowsTheNewTexts) {
    for (PanelName screen : {PanelName::GamePanel, PanelName::LogPanel}) {
        for (const Language& to : kLanguages) {
            SCOPED_TRACE(PanelNameToString(screen) + " to " + to.system);
            // The starting language has to differ from the target, or the tap would switch
            // nothing. Entry 3 serves when the target is "en" and entry 1 otherwise, which works
            // as long as entry 1 is the one whose system is "en".
            const Language& from = std::string(to.system) == "en" ? kLanguages[3] : kLanguages[1];
            // The counts 77 and 12 are seeded here so that they can be recognised after the
            // switch.
            Game game({.packs = {ExamplePack()},
                       .prefs = json{{"pd", 1}, {"tili", 77}, {"naozi", 12}, {"First", 1}},
                       .systemLanguage = from.system});
            UIGameManager& before = game.manager();
            before.progress().SetCurrentSectionId(3);
            before.panels().OpenPanel(PanelName::GamePanel);
            game.Frames(90);
            // On the game screen the player has set a mark and not yet answered.
            if (screen == PanelName::GamePanel) TapAt(game, kPicture, {40, -60});
            if (screen == PanelName::LogPanel) before.panels().OpenPanel(PanelName::LogPanel);
            game.Frames(60);
            // The position is copied now, because the node it belongs to goes away with the old
            // scene. In the diary run nothing was tapped, so the mark must be hidden there.
            const engine::Vec2 mark = At(game, kPicture + "/RedPoint").rect().position();
            ASSERT_EQ(At(game, kPicture + "/RedPoint").activeSelf(), screen == PanelName::GamePanel);
            before.panels().OpenPanel(PanelName::ConfigPanel);
            // Taken after the settings screen has opened, so the list to be restored includes it.
            const std::vector<PanelName> shown = ShownScreens(before);
            // Without this check, the later comparison of the two lists could pass with the wanted
            // screens missing from both. In the game screen run the same panel is simply looked
            // for twice.
            for (PanelName p : {PanelName::GamePanel, screen, PanelName::ConfigPanel})
                ASSERT_NE(std::find(shown.begin(), shown.end(), p), shown.end()) << PanelNameToString(p);
            // A NodeRef can be asked later whether its node still exists; a plain reference would
            // dangle after the reload.
            engine::NodeRef oldScene = At(game, "Canvas").ref();
            TapAt(game, kSettings + "/bg/IsConfigBG/" + to.button);
            ASSERT_EQ(game.services().texts.language, LocalizationManager::GetLanguage(engine::ClassifyLanguage(to.system)));
            game.Frames(90);
            ASSERT_FALSE(oldScene.get()) << "the scene was reloaded";
            // Fetched anew, since the reference named before was taken ahead of the reload.
            UIGameManager& m = game.manager();
            EXPECT_EQ(m.progress().CurrentPosition(), (Position{1, 1, 3}));
            EXPECT_EQ(ShownScreens(m), shown);
            EXPECT_FALSE(At(game, "Canvas/StartImage").activeInHierarchy()) << "no start picture";
            // The mark is where it was, and the answer button takes it.
            EXPECT_EQ(At(game, kPicture + "/RedPoint").activeSelf(), screen == PanelName::GamePanel);
            if (screen == PanelName::GamePanel) {
                EXPECT_EQ(At(game, kPicture + "/RedPoint").rect().position(), mark);
                EXPECT_EQ(On<QKYouXiImage>(game, kPicture).pdBtn, 1);
            }
            EXPECT_EQ(m.counters().tili(), 77);
            EXPECT_EQ(m.counters().naozi(), 12);
            const json file = LevelFile(ExamplePack(), to.suffix);
            // Index 2 is section 3, the one set before the switch.
            const json& third = file["stage"][0]["section"][2];
            EXPECT_NE(Title(game).find(third["sectionName"].get<std::string>()), std::string::npos) << Title(game);
            // As section 3 is current, the diary must show its question, and the answer of section
            // 1, which lies behind the player.
            if (screen == PanelName::LogPanel) {
                EXPECT_NE(Diary(game).find(third["question"].get<std::string>()), std::string::npos) << Diary(game);
                EXPECT_NE(Diary(game).find(file["stage"][0]["section"][0]["answer"].get<std::string>()), std::string::npos)
                    << Diary(game);
                EXPECT_EQ(Foreign(to, Diary(game)), "") << Diary(game);
            }
            EXPECT_EQ(Foreign(to, Title(game)), "") << Title(game);
            EXPECT_EQ(game.errors(), std::vector<std::string>{});
        }
    }
}

// The settings screen marks the language in use, the one a launch picked and the one a
// switch chose.
TEST(Languages, TheSettingsScreenMarksTheLanguageInUse) {
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.system);
        Game game({.packs = {ExamplePack()}, .systemLanguage = l.system});
        // Lists the buttons that carry the in-use picture, parted by spaces. Two marked buttons
        // would give two names and no marked button an empty string, so equality with one name
        // proves that exactly that one is marked. The nodes are looked up by path on each call, so
        // the lambda still works after a reload.
        auto marked = [&] {
            std::string out;
            for (const Language& b : kLanguages)
                if (On<engine::Image>(game, kSettings + "/bg/IsConfigBG/" + b.button).sprite() ==
                    std::optional<std::string>(QKSheZhiPanel::kLanguageInUsePicture))
                    out += std::string(out.empty() ? "" : " ") + b.button;
            return out;
        };
        EXPECT_EQ(marked(), l.button);
        // Steps to the following entry and wraps around: entry 1 leads to 2, and entry 3 to 0. The
        // loop variable must stay a reference into kLanguages, as the address of a copy would make
        // this arithmetic meaningless.
        const Language& next = &l == &kLanguages[3] ? kLanguages[0] : (&l)[1];
        game.manager().panels().OpenPanel(PanelName::ConfigPanel);
        game.Frames(1);
        TapAt(game, kSettings + "/bg/IsConfigBG/" + next.button);
        game.Frames(2);
        EXPECT_EQ(marked(), next.button);
    }
}

// The window goes by the game's name in the language in use, and follows a switch.
TEST(Languages, TheWindowsTitleIsTheGamesNameInTheLanguageInUse) {
    // The names are written out here, so the expected values do not come from the game's own
    // texts.
    const struct {
        const char* system;
        const char* title;
    } cases[] = {
        {"zh-Hans", "维尔莫拉侦探日记"},
        {"en", "The Velmora Casebook"},
        {"ja", "ヴェルモラ探偵日記"},
        {"ru", "Дневник сыщика Велморы"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        Game game({.systemLanguage = c.system});
        EXPECT_EQ(game.platform().title(), c.title);
    }
    Game game({.systemLanguage = "en"});
    // Calls the component directly, with the settings screen not opened first.
    On<QKSheZhiPanel>(game, kSettings).ChangeJa();
    game.Frames(2);
    EXPECT_EQ(game.platform().title(), "ヴェルモラ探偵日記");
}

// However the switch comes, a tap on its button or a call of its method (a script's invoke),
// the player is back on the settings screen, with the counts on their labels from the first
// frame of the reloaded scene.
TEST(Languages, ASwitchByTapOrByCallEndsOnTheSettingsScreenWithTheCountsShown) {
    for (bool tap : {true, false}) {
        SCOPED_TRACE(tap ? "tap" : "call");
        Game game({.packs = {ExamplePack()},
                   .prefs = json{{"pd", 1}, {"tili", 77}, {"naozi", 12}, {"First", 1}},
                   .systemLanguage = "en"});
        game.manager().panels().OpenPanel(PanelName::GamePanel);
        game.Frames(200);  // the labels' own late refresh is long past
        // Confirms the seeded count is on its label before the switch, so the same check
        // afterwards compares like with like.
        ASSERT_EQ(TextAt(game, "Canvas/GamePanel/UI/TiliText"), "77");
        if (tap) {
            game.manager().panels().OpenPanel(PanelName::ConfigPanel);
            game.Frames(1);
            TapAt(game, kSettings + "/bg/IsConfigBG/RussianBtn");
        } else {
            // This run never opens the settings screen itself, yet it must be showing after the
            // reload.
            On<QKSheZhiPanel>(game, kSettings).ChangeRu();
        }
        // A longer wait would give the labels' late refresh time to fill them in and could hide a
        // reload that left them unset.
        game.Frames(2);
        ASSERT_EQ(game.services().texts.language, LocalizationManager::russian);
        EXPECT_TRUE(game.manager().panels().IsShown(PanelName::ConfigPanel));
        EXPECT_TRUE(game.manager().panels().IsShown(PanelName::GamePanel));
        EXPECT_EQ(TextAt(game, "Canvas/GamePanel/UI/TiliText"), "77");
        EXPECT_EQ(TextAt(game, "Canvas/GamePanel/UI/NaoText"), "12");
    }
}

// A language whose file the index does not name, names no file, or names one that does not
// read is shown the Chinese file, and one warning says which files and why.
TEST(Languages, AMissingTranslationFallsBackToTheChineseFileWithOneWarning) {
    struct Case {
        const char* name;
        json entryEdit;  // merged into the index entry
        std::string why;
    };
    const Case cases[] = {
        {"no key", json::object(), "JaStagePath names no file"},
        {"empty", json{{"JaStagePath", ""}}, "JaStagePath names no file"},
        {"missing file", json{{"JaStagePath", "Json/Stage/Gone"}}, "JaStagePath Json/Stage/Gone is missing or empty"},
        {"broken file", json{{"JaStagePath", "Json/Stage/Broken"}}, "JaStagePath Json/Stage/Broken does not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir pack;
        json index = json::parse(std::ifstream(ExamplePack() / "Json/StageNum/StageConfig.json"));
        // The key is erased first, so the empty edit of "no key" leaves an entry without it; the
        // other edits put it back with their own value.
        index["stage"][0].erase("JaStagePath");
        index["stage"][0].update(c.entryEdit);
        // The broken file, a list that is never closed, is written in each case, but only the last
        // case points to it.
        WriteFiles(pack.path(), {{"Json/StageNum/StageConfig.json", index.dump()}, {"Json/Stage/Broken.json", "{\"stage\": ["}});
        // Both packs hold an index, and the edited one has to win, so its pack is listed first.
        // The example pack supplies the Chinese level file.
        Game game({.packs = {pack.path(), ExamplePack()}, .systemLanguage = "ja"});
        const json chinese = LevelFile(ExamplePack(), "");
        EXPECT_EQ(game.manager().levels().GetSection(1, 1, 1)->question,
                  chinese["stage"][0]["section"][0]["question"].get<std::string>());
        // Asserted rather than expected, because the next line reads the first warning.
        ASSERT_EQ(game.warnings().size(), 1u) << ::testing::PrintToString(game.warnings());
        EXPECT_NE(game.warnings()[0].find("file 1 (" + c.why), std::string::npos) << game.warnings()[0];
        EXPECT_EQ(game.errors(), std::vector<std::string>{});
    }
}

// A translation that reads but holds nothing to play is played as it is, and warned of as
// the Chinese file would be.
TEST(Languages, ATranslationWithNothingToPlayIsWarnedOfAsTheChineseFileIs) {
    struct Case {
        const char* name;
        json::json_pointer emptied;
        std::string says;
    };
    const Case cases[] = {
        {"no chapters", json::json_pointer("/stage"), "Json/Stage/Pack1_ja: no chapters; the file has nothing to play"},
        {"a chapter without sections", json::json_pointer("/stage/0/section"),
         "Json/Stage/Pack1_ja: chapter 1 has no sections; it has nothing to play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir pack;
        json japanese = LevelFile(ExamplePack(), "_ja");
        // The JSON pointer replaces one list inside the valid Japanese file: "/stage/0/section"
        // empties the first chapter and leaves the rest of the file alone.
        japanese[c.emptied] = json::array();
        WriteFiles(pack.path(), {{"Json/Stage/Pack1_ja.json", japanese.dump()}});
        Game game({.packs = {pack.path(), ExamplePack()}, .systemLanguage = "ja"});
        EXPECT_EQ(game.warnings(), std::vector<std::string>{c.says});
        // The emptied file still counts as loaded, and the exact list of warnings above leaves no
        // room for a fallback notice.
        EXPECT_EQ(game.manager().levels().jsonDataList->size(), 1u);
    }
}

}  // namespace
}  // namespace velmora::testing
