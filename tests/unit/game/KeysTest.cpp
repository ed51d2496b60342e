/*
 * Plays the real game through taps and key presses and checks where Escape and Enter lead. Most
 * tests launch a game from a stored state, reach a screen, press a key and compare the names of
 * the open screens, joined into one string, before and after. The game pointer is empty until
 * Launch, so each test calls that before any other helper. The recording host belongs to the test,
 * not to a game, and shows what the game asked of the platform, such as toasts and videos.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BasePanel.h"
#include "core/UIGameManager.h"
#include "engine/HostActivity.h"
#include "navigation/GameTitleText.h"
#include "unit/game/GameHarness.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;
using engine::Key;

// The play fixture with placeholder pictures: file 1 has chapters 1 and 2.
nlohmann::json Store(int section, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json store = {{"pd", 1},
                            {"tili", 100},
                            {"naozi", 100},
                            {"First", 1},
                            {"VELMORA3JsonId", 1},
                            {"VELMORA3StageId", 1},
                            {"VELMORA3SectionId", section},
                            {"VELMORA3maxJsonId", 1},
                            {"VELMORA3maxStageId", 1},
                            {"VELMORA3maxSectionId", 4}};
    // Keys in extra replace the defaults and the rest stay: Store(2, {{"tili", 0}}) is the usual
    // state with no stamina left.
    store.update(extra);
    return store;
}

// The same store without its "First" key, which is what brings up the tutorial on the game screen.
nlohmann::json FirstLaunch(nlohmann::json store) {
    store.erase("First");
    return store;
}

struct KeysTest : ::testing::Test {
    engine::RecordingHost host;
    std::unique_ptr<Game> game;  // after the host: it goes first

    // Launched past the start picture, on the start menu.
    void Launch(nlohmann::json prefs) {
        GameSetup setup;
        setup.packs = {fs::path(VELMORA_FIXTURES) / "levels" / "play", fs::path(VELMORA_FIXTURES) / "placeholders"};
        setup.prefs = std::move(prefs);
        setup.host = &host;
        game = std::make_unique<Game>(std::move(setup));
        // 100 frames of 1/60 s, about 1.7 seconds of game time.
        game->Frames(100);
    }
    UIGameManager& manager() { return game->manager(); }
    void Tap(const std::string& path) { TapAt(*game, path); }
    // The start button, then the question card's own button.
    void ToGameScreen() {
        // Fits stores that resume at section 2 or later. With section 1 the chapter intro also
        // comes up over the question card, so those cases tap the start button alone.
        Tap("Canvas/StartGame/bg/StartBtn");
        Tap("Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn");
    }
    void Open(PanelName name) {
        // Opens the panel directly, without the play that would normally lead to it, so a case can
        // start from a result screen.
        manager().panels().OpenPanel(name);
        game->Frames(1);
    }
    // A key, then time for slides, fades and the answer's judgement to end.
    void Press(Key key) {
        game->engine().input().PressKey(key);
        // 90 frames are 1.5 seconds, enough for an answer that is judged after one second.
        game->Frames(90);
    }
    int Toasts() const {
        // Counts over all the host has recorded. Games launched one after another in a test share
        // that record, so a loop has to compare with an earlier count, not with a fixed number.
        return static_cast<int>(std::count_if(host.calls().begin(), host.calls().end(),
                                              [](const engine::HostCall& c) { return c.method == "makeToast"; }));
    }
    // The screens up, bottom first: shown panels and the dialogs that live inside other screens.
    std::string OpenScreens() {
        // These are recognised by node name. A new dialog of this kind has to be added here, or
        // the strings below will not show it.
        static const std::vector<std::string> dialogs = {"Tutorial", "TiliTip", "NaoWindow", "TiWindow", "ReviewPanel"};
        std::string out;
        game->engine().scene().ForEachNode([&](engine::Node& n) {
            // A node under a hidden parent does not count, even if it is switched on itself.
            if (!n.activeInHierarchy()) return;
            const auto* panel = n.GetComponent<BasePanel>();
            // A panel that carries GameTitleText is left out even while shown, so the title bar
            // never appears in the expected strings.
            const bool shown = panel && panel->IsShow() && !n.GetComponent<GameTitleText>();
            if (shown || std::find(dialogs.begin(), dialogs.end(), n.name()) != dialogs.end())
                out += (out.empty() ? "" : " ") + n.name();
        });
        return out;
    }
};

// Escape closes the screen on top as its own close or back control does; only with nothing
// left to close does it count toward the double press that quits.
TEST_F(KeysTest, EscapeStepsBackOneScreenAtATime) {
    // reach brings a fresh game to the screen under test, before proves that it got there, and
    // after is what one Escape must leave open.
    const struct Case {
        const char* name;
        nlohmann::json prefs;
        std::function<void(KeysTest&)> reach;
        std::string before, after;
    } cases[] = {
        {"question card", Store(2), [](KeysTest& t) { t.Tap("Canvas/StartGame/bg/StartBtn"); },
         "GamePanel QuestionPanel", "GamePanel"},
        // The chapter intro steps back to where it was opened from.
        {"chapter intro from the start menu", Store(1), [](KeysTest& t) { t.Tap("Canvas/StartGame/bg/StartBtn"); },
         "GamePanel QuestionPanel StageStrart", "StartGame"},
        {"chapter intro from the section list", Store(2),
         [](KeysTest& t) {
             // Goes the long way, back to the chapter list and into the first section's first
             // question, so that the intro is opened from the list. Escape must then return there
             // and not to the start menu.
             t.ToGameScreen();
             t.Tap("Canvas/GamePanel/UI/BackBtn");
             t.Tap("Canvas/ChoiceLevel/Stage Scroll View/Viewport/Content/Stage1/Section1");
             t.Tap("Canvas/ShowSectionQuestion/Question Scroll View/Viewport/Content/Question1");
         },
         "GamePanel QuestionPanel StageStrart", "ChoiceLevel ShowSectionQuestion"},
        {"chapter intro of the next chapter", Store(4),
         [](KeysTest& t) {
             // Section 4 is the last of its chapter, so Enter on the solved screen moves on to the
             // next chapter and its intro.
             t.ToGameScreen();
             t.Open(PanelName::SolvePanel);
             t.Press(Key::Return);
         },
         "GamePanel QuestionPanel StageStrart", "ChoiceLevel"},
        {"tutorial", FirstLaunch(Store(2)), [](KeysTest& t) { t.ToGameScreen(); }, "GamePanel Tutorial", "GamePanel"},
        {"game screen", Store(2), [](KeysTest& t) { t.ToGameScreen(); }, "GamePanel", "ChoiceLevel"},
        {"hint", Store(2),
         [](KeysTest& t) {
             t.ToGameScreen();
             t.Tap("Canvas/GamePanel/UI/HintBtn");
         },
         "GamePanel HintPanel", "GamePanel"},
        {"out of stamina", Store(2, {{"tili", 0}}),
         [](KeysTest& t) {
             t.ToGameScreen();
             // The tap sets a mark on the picture, so that the answer button has something to
             // judge. With no stamina it brings up the offer instead.
             t.Tap(kPicture);
             t.Tap("Canvas/GamePanel/UI/AnswerBtn");
         },
         "GamePanel TiliTip", "GamePanel"},
        {"stamina offer", Store(2),
         [](KeysTest& t) {
             t.ToGameScreen();
             t.Tap("Canvas/GamePanel/UI/TiliAddBtn");
         },
         "GamePanel TiWindow", "GamePanel"},
        {"brain points offer", Store(2),
         [](KeysTest& t) {
             t.ToGameScreen();
             t.Tap("Canvas/GamePanel/UI/NaoAddBtn");
         },
         "GamePanel NaoWindow", "GamePanel"},
        {"right answer", Store(2),
         [](KeysTest& t) {
             t.ToGameScreen();
             // Closing this screen goes on to the solved screen, not back to the bare game screen,
             // so Escape has to do the same.
             t.Open(PanelName::RigthtPanel);
         },
         "GamePanel RigthtPanel", "GamePanel SolvePanel"},
        // The solved screen's way out that keeps the solve: its next button.
        {"solved", Store(2),
         [](KeysTest& t) {
             t.ToGameScreen();
             t.Open(PanelName::SolvePanel);
         },
         "GamePanel SolvePanel", "GamePanel QuestionPanel"},
        {"not right", Store(2),
         [](KeysTest& t) {
             t.ToGameScreen();
             t.Open(PanelName::NotPanel);
         },
         "GamePanel NotPanel", "GamePanel WrongPanel"},
        {"wrong", Store(2),
         [](KeysTest& t) {
             t.ToGameScreen();
             t.Open(PanelName::WrongPanel);
         },
         "GamePanel WrongPanel", "GamePanel QuestionPanel"},
        {"more cases coming", Store(2),
         [](KeysTest& t) {
             t.ToGameScreen();
             t.Open(PanelName::WaitPanel);
         },
         "GamePanel WaitPanel", "ChoiceLevel"},
        {"diary", Store(2),
         [](KeysTest& t) {
             t.ToGameScreen();
             t.Tap("GameTitle/LogBtn");
             // A tap runs just two frames; this further second lets the diary come up before the
             // screens are read.
             t.game->Frames(60);
         },
         "GamePanel LogPanel", "GamePanel"},
        {"settings", Store(2),
         [](KeysTest& t) {
             t.ToGameScreen();
             t.Tap("Canvas/GamePanel/UI/ConfigBtn");
         },
         "GamePanel ConfigPanel", "GamePanel"},
        {"chapter list", Store(2),
         [](KeysTest& t) {
             t.ToGameScreen();
             t.Tap("Canvas/GamePanel/UI/BackBtn");
         },
         "ChoiceLevel", "StartGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch(c.prefs);
        c.reach(*this);
        // Without this check a broken path could pass by chance. As an EXPECT it reports the case
        // and lets the others run.
        EXPECT_EQ(OpenScreens(), c.before) << "the case does not reach its screen";
        // Taken after reach, so that toasts shown on the way do not count.
        const int toasts = Toasts();
        Press(Key::Escape);
        EXPECT_EQ(OpenScreens(), c.after);
        EXPECT_EQ(Toasts(), toasts) << "a step back is no press toward quitting";
        Press(Key::Escape);  // a second press, within the quit window, steps back again
        // From the chapter list the first Escape already leads to the start menu, where the second
        // is the first to count toward quitting. Had the step back been counted too, the game
        // would quit here.
        EXPECT_FALSE(game->platform().quitRequested());
        // Ends this game before the next Launch. Assigning over it would build the new game while
        // the old one still ran on the same host.
        game.reset();
    }
}

TEST_F(KeysTest, OnTheStartMenuEscapeTwiceQuits) {
    Launch(Store(2));
    ASSERT_EQ(OpenScreens(), "StartGame");
    game->engine().input().PressKey(Key::Escape);
    // A single frame, not the 90 of Press, keeps the two presses well within the quit window.
    game->Frames(1);
    // The first press only shows a notice. An exact count works here because this test launches
    // one game.
    EXPECT_EQ(Toasts(), 1);
    EXPECT_FALSE(game->platform().quitRequested());
    game->engine().input().PressKey(Key::Escape);
    game->Frames(1);
    EXPECT_TRUE(game->platform().quitRequested());
}

// Enter presses the top screen's default button; a screen without one ignores it.
TEST_F(KeysTest, EnterPressesTheDefaultButtonOfTheTopScreen) {
    // Each case starts from the same store at section 2. The chapter list is opened directly, so
    // the start menu stays beneath it, and the equal strings show that Enter did not reach through
    // to its start button.
    const struct Case {
        const char* name;
        std::function<void(KeysTest&)> reach;
        std::string before, after;
    } cases[] = {
        {"start menu", [](KeysTest&) {}, "StartGame", "GamePanel QuestionPanel"},
        {"question card: start investigating", [](KeysTest& t) { t.Tap("Canvas/StartGame/bg/StartBtn"); },
         "GamePanel QuestionPanel", "GamePanel"},
        // Answer, on a mark at the answer point: judged a second later.
        {"game screen: answer",
         [](KeysTest& t) {
             t.ToGameScreen();
             // The answer point is in the picture's own coordinates, which is what TapAt takes, so
             // the mark lies right on the answer and the judgement must be right.
             const SectionData& s = *t.manager().progress().currentSection();
             TapAt(*t.game, kPicture, {static_cast<float>(s.answer_x), static_cast<float>(s.answer_y)});
         },
         "GamePanel", "GamePanel RigthtPanel"},
        {"solved: next",
         [](KeysTest& t) {
             t.ToGameScreen();
             t.Open(PanelName::SolvePanel);
         },
         "GamePanel SolvePanel", "GamePanel QuestionPanel"},
        {"chapter list: none", [](KeysTest& t) { t.Open(PanelName::ChoiceLevelPanel); }, "StartGame ChoiceLevel",
         "StartGame ChoiceLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch(Store(2));
        c.reach(*this);
        EXPECT_EQ(OpenScreens(), c.before) << "the case does not reach its screen";
        Press(Key::Return);
        EXPECT_EQ(OpenScreens(), c.after);
        game.reset();
    }
}

// The out-of-stamina card's highlighted button is Watch: Enter asks for the video.
TEST_F(KeysTest, EnterOnTheOutOfStaminaCardWatchesTheVideo) {
    Launch(Store(2, {{"tili", 0}}));
    ToGameScreen();
    Tap(kPicture);
    Tap("Canvas/GamePanel/UI/AnswerBtn");
    ASSERT_EQ(OpenScreens(), "GamePanel TiliTip");
    Press(Key::Return);
    EXPECT_EQ(OpenScreens(), "GamePanel");
    // Escape on this card also leaves just the game screen, so the screens alone cannot tell the
    // two apart. The recorded video request does.
    EXPECT_TRUE(std::any_of(host.calls().begin(), host.calls().end(),
                            [](const engine::HostCall& c) { return c.method == "VRewardVideo"; }));
}

TEST_F(KeysTest, EnterOnTheSolvedScreenMovesToTheNextSection) {
    Launch(Store(2));
    ToGameScreen();
    Open(PanelName::SolvePanel);
    // Fetched before the key press, because afterwards currentSection gives section 3. Holding the
    // shared pointer keeps section 2 at hand for the check that it was marked as solved.
    const std::shared_ptr<SectionData> solved = manager().progress().currentSection();
    Press(Key::Return);
    EXPECT_EQ(manager().progress().CurrentSectionId(), 3);
    EXPECT_TRUE(solved->isPrefect);
}

}  // namespace
}  // namespace velmora::testing
