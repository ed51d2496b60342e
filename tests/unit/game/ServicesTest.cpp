// The settings screen, the screen adaptation, the reward offers, the network watch and
// the review and recommendation prompts, on the real scene layout.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameDataManager.h"
#include "core/LocalizationManager.h"
#include "core/PersonData.h"
#include "engine/HostActivity.h"
#include "engine/Slider.h"
#include "navigation/GameTitleText.h"
#include "navigation/QKStartGamePanel.h"
#include "services/ADRet.h"
#include "services/QKSheZhiPanel.h"
#include "services/NetConnect.h"
#include "services/RcommendPanel.h"
#include "services/ReviewPanel.h"
#include "services/UICamera.h"
#include "unit/game/GameHarness.h"

namespace velmora::testing {
namespace {

using nlohmann::json;

// Node paths as At, On and TapAt take them, starting below the scene's root.
const std::string kSettings = "Canvas/ConfigPanel";
const std::string kSlider = "Canvas/ConfigPanel/bg/IsConfigBG/Volume/Slider";

// ---- screen adaptation ----

TEST(ScreenAdaptation, TheFactorIsTheSmallerRatioInFloats) {
    struct Case {
        float w, h;
        int refW, refH;
        float factor;
    };
    // For 720 by 1280 against 640 by 1136 the ratios are 1.125 and about 1.127, so the width
    // decides; for 1536 by 2048 they are 2.4 and about 1.803, so the height does. The expected
    // values are written as float divisions because the comparison is exact, and a result worked
    // out in double could differ in the last bits.
    const Case cases[] = {
        {720, 1280, 640, 1136, 1.125f},
        {1080, 1920, 640, 1136, 1080.f / 640.f},
        {1536, 2048, 640, 1136, 2048.f / 1136.f},
        {1920, 1080, 1136, 640, 1080.f / 640.f},
        {640, 1136, 640, 1136, 1.f},
        // Both ratios equal: the height's.
        {1280, 2272, 640, 1136, 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(UICamera::ScaleFactor(c.w, c.h, c.refW, c.refH), c.factor);
    }
}

TEST(ScreenAdaptation, TheCanvasIsScaledAndOnlyALandscapeScreenTurnsTheRegisteredPanels) {
    struct Case {
        engine::Vec2 screen;
        float scale;
        float rotation;
    };
    // On the square screen the ratios are 1.5625 and about 0.880, so the height's is used. The
    // landscape screen is measured against the turned reference, 1136 by 640: 1920 / 1136 is about
    // 1.690 and 1080 / 640 is 1.6875, so the latter wins, and the panels turn by 90 degrees.
    const Case cases[] = {
        {{720, 1280}, 1.125f, 0},
        {{1000, 1000}, 1000.f / 1136.f, 0},  // square counts as portrait
        {{1920, 1080}, 1080.f / 640.f, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.x);
        Game game({.screen = c.screen});
        const engine::RectTransform& canvas = At(game, "Canvas").rect();
        EXPECT_EQ(canvas.scaleX, c.scale);
        EXPECT_EQ(canvas.scaleY, c.scale);
        for (const char* panel : {"Canvas/GamePanel", "Canvas/ConfigPanel", "Canvas/RcommendPanel", "Canvas/SectionPanel"})
            EXPECT_EQ(At(game, panel).rect().rotation, c.rotation) << panel;
        // Not a panel: stays as laid out.
        EXPECT_EQ(At(game, "Canvas/Offers").rect().rotation, 0);
        EXPECT_EQ(game.errors(), std::vector<std::string>{});
    }
}

// The layouts keep the foot of the portrait screen free for the banner: a screen of the
// reference's proportions keeps the full-size interface, and only where the banner is
// taller than that foot (wider screens, landscape) is the interface shrunk and lifted, no
// more than it takes. Without a host there is no banner to keep clear of.
TEST(ScreenAdaptation, TheBannerShrinksAndLiftsTheInterfaceOnlyAsFarAsItMust) {
    struct Case {
        engine::Vec2 screen;
        bool host;
        float scale, lift;
    };
    const Case cases[] = {
        {{640, 1136}, true, 1, 0},
        {{720, 1280}, true, 1.125f, 0},
        {{1080, 1920}, true, 1080.f / 640.f, 0},
        // 115.2 of banner: 908.8 left for the 1040 units above the free foot.
        {{768, 1024}, true, 908.8f / 1040, 15.6554f},
        {{768, 1024}, false, 1024.f / 1136, 0},
        // Turned, the banner lies along the portrait's left edge, which has no free strip.
        {{1136, 640}, true, (640 - 170.4f) / 640, 85.2f},
        {{1920, 1080}, true, (1080 - 288.f) / 640, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + (c.host ? " banner" : ""));
        engine::DesktopHost host;
        Game game({.screen = c.screen, .host = c.host ? &host : nullptr});
        const engine::RectTransform& canvas = At(game, "Canvas").rect();
        EXPECT_NEAR(canvas.scaleX, c.scale, 1e-4);
        EXPECT_NEAR(canvas.scaleY, c.scale, 1e-4);
        EXPECT_NEAR(canvas.y, c.lift, 1e-3);
        EXPECT_EQ(canvas.x, 0);
        EXPECT_EQ(game.errors(), std::vector<std::string>{});
    }
}

TEST(ScreenAdaptation, TheMusicPlayerIsHandedOverAndTheStartPictureOpened) {
    Game game;
    UIGameManager& m = game.manager();
    EXPECT_EQ(m.sound().audioSource.get(), At(game, "Canvas/MusicAudio").GetComponent<engine::AudioSource>());
    EXPECT_TRUE(m.panels().GetPanel<BasePanel>(PanelName::StartImage).IsShow());
}

TEST(ScreenAdaptation, TheTitleBarLiesOverTheScaledGameScreen) {
    Game game({.screen = {1080, 1920}});
    game.manager().panels().OpenPanel(PanelName::GamePanel);
    game.Frames(1);
    const engine::RectTransform& bar = At(game, "GameTitle").rect();
    const float s = 1080.f / 640.f;
    EXPECT_FLOAT_EQ(bar.scaleX, s);
    // Its top edge on the scaled interface's, inside the screen.
    EXPECT_FLOAT_EQ(bar.y, 528 * s);
    EXPECT_LE(bar.y + 40 * s, 1920 / 2.f);
}

// ---- settings: music and volume ----

TEST(Settings, TheMusicSwitchSilencesUnlessBothAreSilentAndKeepsTheStartMenuInStep) {
    Game game;
    UIGameManager& m = game.manager();
    auto& settings = On<QKSheZhiPanel>(game, kSettings);
    auto& menu = m.panels().GetPanel<QKStartGamePanel>(PanelName::StartGamePanel);
    engine::AudioSource& music = *m.sound().audioSource.get();
    m.panels().OpenPanel(PanelName::ConfigPanel);
    struct Step {
        float music, buttons;  // before the press
        float after;
        float slider;
        const char* icon;
        const char* menuIcon;
    };
    for (const Step& s : {Step{0, 0.5f, 0, 0, QKSheZhiPanel::kMusicOffPicture, QKStartGamePanel::kMusicOffPicture},
                          Step{0, 0, 1, 1, QKSheZhiPanel::kMusicOnPicture, QKStartGamePanel::kMusicOnPicture},
                          Step{0.6f, 0, 0, 0, QKSheZhiPanel::kMusicOffPicture, QKStartGamePanel::kMusicOffPicture}}) {
        SCOPED_TRACE(s.icon);
        music.volume = s.music;
        m.sound().btnAudio->volume = s.buttons;
        TapAt(game, kSettings + "/bg/IsConfigBG/MusicBtn");
        EXPECT_EQ(music.volume, s.after);
        EXPECT_EQ(m.sound().btnAudio->volume, s.after);
        EXPECT_EQ(settings.sd->value(), s.slider);
        EXPECT_EQ(settings.music->sprite(), std::optional<std::string>(s.icon));
        EXPECT_EQ(menu.music->sprite(), std::optional<std::string>(s.menuIcon));
    }
    EXPECT_EQ(game.errors(), std::vector<std::string>{});
}

TEST(Settings, SwitchingOnShowsTheSourcesVolumeWithoutChangingIt) {
    Game game;
    auto& settings = On<QKSheZhiPanel>(game, kSettings);
    settings.asound->volume = 0.3f;
    // MusicOff and MusicOn change what the screen shows, not the sound. The slider normally drives
    // the volume, so setting it to 0 here has to skip that path; otherwise the volume would drop
    // to 0 and MusicOn could not show 0.3 again.
    settings.MusicOff();
    EXPECT_EQ(settings.sd->value(), 0);
    EXPECT_EQ(settings.asound->volume, 0.3f) << "showing 0 does not echo into the volume";
    settings.MusicOn();
    EXPECT_EQ(settings.sd->value(), 0.3f);
    EXPECT_EQ(settings.asound->volume, 0.3f);
}

TEST(Settings, TheSliderDrivesTheMusicVolume) {
    Game game;
    game.manager().panels().OpenPanel(PanelName::ConfigPanel);
    engine::AudioSource& music = On<engine::AudioSource>(game, "Canvas/MusicAudio");
    // A quarter of the way from the right end of the 352-unit track.
    TapAt(game, kSlider, {88, 0});
    EXPECT_FLOAT_EQ(On<engine::Slider>(game, kSlider).value(), 0.75f);
    EXPECT_FLOAT_EQ(music.volume, 0.75f);
    // A drag to beyond the left end: silent.
    engine::Input& input = game.engine().input();
    auto screen = [&](float x) { return game.engine().camera().WorldToScreen(At(game, kSlider).LocalToWorld({x, 0})); };
    input.SetTouch(0, engine::TouchPhase::Began, screen(0));
    game.Frames(1);
    input.SetTouch(0, engine::TouchPhase::Moved, screen(-400));
    game.Frames(1);
    input.SetTouch(0, engine::TouchPhase::Ended, screen(-400));
    game.Frames(1);
    EXPECT_EQ(music.volume, 0);
    EXPECT_EQ(At(game, kSlider + "/Fill").GetComponent<engine::Image>()->fillAmount, 0);
}

TEST(Settings, TheClosingControlsAndTheAdvertAreaAndTheClickWay) {
    Game game({.prefs = json{{"First", 1}}});  // past the tutorial
    UIGameManager& m = game.manager();
    m.panels().OpenPanel(PanelName::GamePanel);
    auto& settings = On<QKSheZhiPanel>(game, kSettings);
    for (const char* control : {"bg/IsConfigBG/CloseBtn", "bg/IsConfigBG/ShareBtn", "bg/IsConfigBG/BackBtn"}) {
        TapAt(game, "Canvas/GamePanel/UI/ConfigBtn");
        ASSERT_TRUE(settings.IsShow()) << control;
        TapAt(game, kSettings + "/" + control);
        EXPECT_FALSE(settings.IsShow()) << control;
    }
    TapAt(game, "Canvas/GamePanel/UI/ConfigBtn");
    TapAt(game, kSettings + "/AdBG/CloseBtn");
    EXPECT_FALSE(At(game, kSettings + "/AdBG").activeSelf());
    TapAt(game, kSettings + "/bg/IsConfigBG/ClickWayBtn");
    EXPECT_TRUE(settings.IsShow());
    EXPECT_FALSE(At(game, "Canvas/GamePanel/UI/AnswerBtn").activeSelf());
}

// The marker switch's label names the state it is in, in every interface language.
TEST(Settings, TheMarkerSwitchNamesItsStateInEveryLanguage) {
    for (const char* language : {"zh-Hans", "en", "ja", "ru"}) {
        SCOPED_TRACE(language);
        Game game({.prefs = json{{"First", 1}}, .systemLanguage = language});
        game.manager().panels().OpenPanel(PanelName::GamePanel);
        TapAt(game, "Canvas/GamePanel/UI/ConfigBtn");
        const std::string label = kSettings + "/bg/IsConfigBG/ClickWayBtn/Label";
        const std::string shown = TextAt(game, label);
        TapAt(game, kSettings + "/bg/IsConfigBG/ClickWayBtn");
        const std::string hidden = TextAt(game, label);
        EXPECT_FALSE(shown.empty());
        EXPECT_FALSE(hidden.empty());
        EXPECT_NE(shown, hidden);
        TapAt(game, kSettings + "/bg/IsConfigBG/ClickWayBtn");
        EXPECT_EQ(TextAt(game, label), shown);
    }
}

// What the player set on the settings screen is there again at the next launch: the store
// the first session leaves is the one the second starts from.
TEST(Settings, TheSoundTheVolumeAndTheMarkerOutliveALaunch) {
    struct Case {
        const char* name;
        std::vector<std::string> taps;  // on the settings screen, over the game screen
        float music, buttons, slider;   // after the relaunch
        bool soundOn;
        bool markerHidden;
    };
    const Case cases[] = {
        {"untouched", {}, 0.6f, 0.8f, 0.6f, true, false},
        {"slider", {"slider"}, 0.75f, 0.8f, 0.75f, true, false},
        {"off", {"MusicBtn"}, 0, 0, 0, false, false},
        {"off and on", {"MusicBtn", "MusicBtn"}, 1, 1, 1, true, false},
        {"marker hidden", {"ClickWayBtn"}, 0.6f, 0.8f, 0.6f, true, true},
        {"marker back", {"ClickWayBtn", "ClickWayBtn"}, 0.6f, 0.8f, 0.6f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json store;
        {
            Game first({.prefs = json{{"First", 1}}});
            first.manager().panels().OpenPanel(PanelName::GamePanel);
            TapAt(first, "Canvas/GamePanel/UI/ConfigBtn");
            for (const std::string& tap : c.taps)
                tap == "slider" ? TapAt(first, kSlider, {88, 0}) : TapAt(first, kSettings + "/bg/IsConfigBG/" + tap);
            first.Frames(1);
            store = first.PrefsFile();
        }
        Game game({.prefs = store});
        UIGameManager& m = game.manager();
        auto& settings = On<QKSheZhiPanel>(game, kSettings);
        auto& menu = m.panels().GetPanel<QKStartGamePanel>(PanelName::StartGamePanel);
        EXPECT_FLOAT_EQ(m.sound().audioSource->volume, c.music);
        EXPECT_FLOAT_EQ(m.sound().btnAudio->volume, c.buttons);
        m.panels().OpenPanel(PanelName::GamePanel);
        TapAt(game, "Canvas/GamePanel/UI/ConfigBtn");
        EXPECT_FLOAT_EQ(settings.sd->value(), c.slider);
        EXPECT_FLOAT_EQ(m.sound().audioSource->volume, c.music) << "showing the slider does not move the volume";
        // Until the switch is pressed the icons are the layout's sound-on pictures.
        EXPECT_EQ(settings.music->sprite() == QKSheZhiPanel::kMusicOffPicture, !c.soundOn);
        EXPECT_EQ(menu.music->sprite() == QKStartGamePanel::kMusicOffPicture, !c.soundOn);
        EXPECT_EQ(At(game, "Canvas/GamePanel/UI/AnswerBtn").activeSelf(), !c.markerHidden);
        EXPECT_EQ(settings._GameIamge->MarkerHidden(), c.markerHidden);
        // The restored switch behaves as the one left: a press turns it the other way.
        TapAt(game, kSettings + "/bg/IsConfigBG/MusicBtn");
        EXPECT_EQ(m.sound().btnAudio->volume, c.soundOn ? 0 : 1);
        EXPECT_EQ(game.errors(), std::vector<std::string>{});
    }
}

// ---- settings: the language switch ----

struct LanguageCase {
    const char* button;
    const char* stored;  // "language" before the switch
    // The value expected under "Language", while code is the one under "language". The two keys
    // differ only in the case of their first letter and must not be mixed up.
    const char* interface;
    const char* code;
    const char* prefix;
};

TEST(Settings, ALanguageSwitchWritesThePairAndReloadsTheWholeGame) {
    const LanguageCase cases[] = {
        {"EnglishBtn", "En", "English", "En", "Diary."},  // already in force: reloads all the same
        {"ChineseBtn", "En", "Chinese", "Cn", "日记."},
        {"EnglishBtn", "Cn", "English", "En", "Diary."},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + c.stored);
        Game game({.packs = {ThreeFilePack()}, .prefs = json{{"language", c.stored}}});
        engine::NodeRef before = At(game, "Canvas").ref();
        game.manager().panels().OpenPanel(PanelName::ConfigPanel);
        TapAt(game, kSettings + "/bg/IsConfigBG/" + c.button);
        EXPECT_EQ(game.prefs().GetString("Language"), c.interface);
        EXPECT_EQ(game.prefs().GetString("language"), c.code);
        UIGameManager& after = game.manager();
        EXPECT_FALSE(before.get()) << "the scene was reloaded";
        EXPECT_EQ(after.language(), c.code);
        EXPECT_EQ(after.levels().jsonDataList->size(), 3u) << "each file loaded once";
        EXPECT_EQ(after.levels().jsonDataList, game.services().data.jsonDataList);
        int titles = 0;
        for (const auto& top : game.engine().scene().root().children()) titles += top->name() == "GameTitle";
        EXPECT_EQ(titles, 1);
        EXPECT_EQ(TextAt(game, "Canvas/StageStrart/ShowText/Title").rfind(c.prefix, 0), 0u)
            << TextAt(game, "Canvas/StageStrart/ShowText/Title");
        // The reloaded labels look their keys up in the new language.
        EXPECT_EQ(TextAt(game, "Canvas/ConfigPanel/bg/IsConfigBG/Title"),
                  std::string(c.interface) == "English" ? "Settings" : "设置");
        EXPECT_EQ(game.errors(), std::vector<std::string>{});
    }
}

// Each of the four languages can be chosen whatever the system's, so a player who tried
// English finds their own again; the choice is what the next launch starts in.
TEST(Settings, EveryLanguageCanBeChosenAndTheChoiceOutlivesALaunch) {
    struct Case {
        const char* system;
        std::vector<std::string> buttons;
        const char* interface;
        const char* code;
        const char* title;  // of the settings screen afterwards
    };
    const Case cases[] = {
        {"ja", {"EnglishBtn", "JapaneseBtn"}, "Japanese.txt", "En", "設定"},
        {"ru", {"EnglishBtn", "RussianBtn"}, "Russian.txt", "En", "Настройки"},
        {"en", {"RussianBtn"}, "Russian.txt", "En", "Настройки"},
        {"zh-Hans", {"JapaneseBtn"}, "Japanese.txt", "En", "設定"},
        {"ru", {"ChineseBtn"}, "Chinese", "Cn", "设置"},
    };
    const std::string title = kSettings + "/bg/IsConfigBG/Title";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " to " + c.interface);
        json store;
        {
            Game first({.packs = {ThreeFilePack()}, .systemLanguage = c.system});
            for (const std::string& button : c.buttons) {
                first.manager().panels().OpenPanel(PanelName::ConfigPanel);
                TapAt(first, kSettings + "/bg/IsConfigBG/" + button);
            }
            EXPECT_EQ(first.prefs().GetString(PersonData::interfaceLanguage), c.interface);
            EXPECT_EQ(first.prefs().GetString(PersonData::contentLanguage), c.code);
            EXPECT_EQ(TextAt(first, title), c.title);
            EXPECT_EQ(first.errors(), std::vector<std::string>{});
            first.Frames(1);
            store = first.PrefsFile();
        }
        Game again({.packs = {ThreeFilePack()}, .prefs = store, .systemLanguage = c.system});
        EXPECT_EQ(again.services().texts.language, c.interface);
        EXPECT_EQ(TextAt(again, title), c.title);
    }
}

// Records held from the old list outlive the switch's clear and reload; the new scene has
// a list of its own. Run under the sanitizer build, a record freed under its holder fails.
TEST(Settings, ALanguageSwitchInTheMiddleOfPlayLeavesHeldRecordsValid) {
    Game game({.packs = {ThreeFilePack()}});
    UIGameManager& m = game.manager();
    m.panels().OpenPanel(PanelName::GamePanel);
    std::shared_ptr<SectionData> section = m.progress().currentSection();
    std::shared_ptr<StageData> stage = m.levels().GetStage(2, 1);
    std::shared_ptr<JsonData> file = m.levels().GetJsonInfo(3);
    const std::string name = section->sectionName;
    // An answer is being judged (its second runs on) when the language changes.
    TapAt(game, "Canvas/GamePanel/UI/GameImageMask/GameImage", {10, 10});
    TapAt(game, "Canvas/GamePanel/UI/AnswerBtn");
    On<QKSheZhiPanel>(game, kSettings).ChangeEn();
    // The rest of this frame still runs on the old scene's records.
    EXPECT_EQ(m.progress().currentSection()->sectionName, name);
    game.Frames(120);
    EXPECT_EQ(section->sectionName, name);
    EXPECT_EQ(stage->stageId, 2);
    EXPECT_EQ(stage->section.size(), 4u);
    EXPECT_EQ(file->stage.size(), 4u);
    section->isPrefect = true;  // writes into the old list only
    UIGameManager& fresh = game.manager();
    EXPECT_NE(fresh.progress().currentSection().get(), section.get());
    EXPECT_FALSE(fresh.progress().currentSection()->isPrefect);
    EXPECT_EQ(fresh.levels().jsonDataList->size(), 3u);
    EXPECT_EQ(game.errors(), std::vector<std::string>{});
}

// ---- reward offers ----

struct OfferTest : ::testing::Test {
    // Declared before the game, which is given its address, so the host is destroyed after the
    // game.
    engine::RecordingHost host;
    std::unique_ptr<Game> game;

    void Launch(json prefs) {
        game = std::make_unique<Game>(GameSetup{.packs = {ThreeFilePack()}, .prefs = std::move(prefs), .host = &host});
        game->manager().panels().OpenPanel(PanelName::GamePanel);
        game->Frames(200);  // past the start picture and the stamina label's first fill
    }
    int Videos() const {
        int n = 0;
        for (const auto& c : host.calls()) n += c.method == "VRewardVideo";
        return n;
    }
    void Reward() {
        game->engine().host().SendMessage("TtadManager", "TestBackCall");
        game->Frames(1);
    }
    ADRet& offers() { return On<ADRet>(*game, "Canvas/Offers"); }
};

TEST_F(OfferTest, StaminaAt990IsRefusedWithTheMessageAndNoVideo) {
    Launch({{"pd", 1}, {"tili", 990}, {"naozi", 100}, {"First", 1}});
    TapAt(*game, "Canvas/GamePanel/UI/TiliAddBtn");
    EXPECT_TRUE(At(*game, "Canvas/Offers/TiWindow").activeSelf());
    TapAt(*game, "Canvas/Offers/TiWindow/Card/WatchBtn");
    EXPECT_EQ(Videos(), 0);
    EXPECT_TRUE(At(*game, "Canvas/Offers/TiWindow").activeSelf());
    EXPECT_EQ(TextAt(*game, "Canvas/Offers/TiWindow/Card/Text"), game->services().texts.Text(ADRet::kStaminaFullKey));
    TapAt(*game, "Canvas/Offers/TiWindow/Card/CloseBtn");
    EXPECT_FALSE(At(*game, "Canvas/Offers/TiWindow").activeSelf());
}

TEST_F(OfferTest, StaminaIsCreditedOnlyAtTheEndOfTheRise) {
    Launch({{"pd", 1}, {"tili", 989}, {"naozi", 100}, {"First", 1}});
    TapAt(*game, "Canvas/GamePanel/UI/TiliAddBtn");
    TapAt(*game, "Canvas/Offers/TiWindow/Card/WatchBtn");
    EXPECT_FALSE(At(*game, "Canvas/Offers/TiWindow").activeSelf());
    EXPECT_EQ(Videos(), 1);
    Reward();
    engine::Node& jia = At(*game, "Canvas/Offers/JiaAnchor/Jia");
    EXPECT_TRUE(jia.activeSelf());
    game->Frames(50);  // most of the second
    EXPECT_EQ(game->manager().counters().tili(), 989);
    EXPECT_EQ(game->prefs().GetInt("tili"), 989);
    EXPECT_GT(jia.rect().y, ADRet::kRestAt);
    EXPECT_LT(jia.GetComponent<engine::Text>()->color.a, 1);
    game->Frames(10);
    EXPECT_EQ(game->manager().counters().tili(), 1019);
    EXPECT_EQ(game->prefs().GetInt("tili"), 1019);
    EXPECT_EQ(TextAt(*game, "Canvas/GamePanel/UI/TiliText"), "1019");
    EXPECT_FALSE(jia.activeSelf());
    // Back at rest, opaque again, a second later.
    game->Frames(61);
    EXPECT_FLOAT_EQ(jia.rect().y, ADRet::kRestAt);
    EXPECT_FLOAT_EQ(jia.GetComponent<engine::Text>()->color.a, 1);
    EXPECT_EQ(jia.GetComponent<engine::Text>()->color.r, ADRet::kLabelColour.r);
}

// Stamina never comes back by itself, so the out-of-stamina card offers the top-up: its
// button asks for the same video as the stamina offer and credits it the same way.
TEST_F(OfferTest, TheOutOfStaminaCardTopsUpThroughTheStaminaOffer) {
    const std::string card = "Canvas/GamePanel/TiliTip";
    Launch({{"pd", 1}, {"tili", 0}, {"naozi", 100}, {"First", 1}});
    TapAt(*game, "Canvas/GamePanel/UI/GameImageMask/GameImage", {10, 10});
    TapAt(*game, "Canvas/GamePanel/UI/AnswerBtn");
    ASSERT_TRUE(At(*game, card).activeSelf());
    EXPECT_EQ(TextAt(*game, card + "/Card/TopUpBtn/Label"), "Watch video");
    TapAt(*game, card + "/Card/TopUpBtn");
    EXPECT_FALSE(At(*game, card).activeSelf());
    EXPECT_FALSE(At(*game, "Canvas/Offers/TiWindow").activeSelf());
    EXPECT_EQ(Videos(), 1);
    Reward();
    EXPECT_TRUE(At(*game, "Canvas/Offers/JiaAnchor/Jia").activeSelf());
    game->Frames(50);
    EXPECT_EQ(game->manager().counters().tili(), 0) << "credited only at the end of the rise";
    game->Frames(10);
    EXPECT_EQ(game->manager().counters().tili(), 30);
    EXPECT_EQ(game->prefs().GetInt("tili"), 30);
    EXPECT_EQ(TextAt(*game, "Canvas/GamePanel/UI/TiliText"), "30");
    Reward();  // one video, one top-up
    game->Frames(70);
    EXPECT_EQ(game->manager().counters().tili(), 30);
    EXPECT_EQ(game->errors(), std::vector<std::string>{});
}

// The card says how to get stamina back, in every language: by the video, 30 at a time.
TEST(OutOfStaminaCard, SaysThatAVideoGivesThirtyStamina) {
    struct Case {
        const char* language;
        const char* video;
    };
    const Case cases[] = {{"zh-Hans", "视频"}, {"en", "video"}, {"ja", "動画"}, {"ru", "видео"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Game game({.prefs = {{"pd", 1}, {"tili", 0}, {"naozi", 100}, {"First", 1}}, .systemLanguage = c.language});
        game.manager().panels().OpenPanel(PanelName::GamePanel);
        TapAt(game, "Canvas/GamePanel/UI/GameImageMask/GameImage", {10, 10});
        TapAt(game, "Canvas/GamePanel/UI/AnswerBtn");
        ASSERT_TRUE(At(game, "Canvas/GamePanel/TiliTip").activeInHierarchy());
        game.Frames(1);
        const std::string text = TextAt(game, "Canvas/GamePanel/TiliTip/Card/Text");
        EXPECT_NE(text.find(c.video), std::string::npos) << text;
        EXPECT_NE(text.find("30"), std::string::npos) << text;
    }
}

TEST_F(OfferTest, BrainPointsHaveNoLimitAndAnUnwatchedVideoGivesNothing) {
    Launch({{"pd", 1}, {"tili", 100}, {"naozi", 1000}, {"First", 1}});
    EXPECT_EQ(TextAt(*game, "Canvas/GamePanel/UI/NaoText"), "1000");
    TapAt(*game, "Canvas/GamePanel/UI/NaoAddBtn");
    TapAt(*game, "Canvas/Offers/NaoWindow/Card/WatchBtn");
    EXPECT_FALSE(At(*game, "Canvas/Offers/NaoWindow").activeSelf());
    game->Frames(600);  // no reward arrives
    EXPECT_EQ(game->manager().counters().naozi(), 1000);
    Reward();
    EXPECT_EQ(game->manager().counters().naozi(), 1030);
    EXPECT_EQ(game->prefs().GetInt("naozi"), 1030);
    EXPECT_EQ(TextAt(*game, "Canvas/GamePanel/UI/NaoText"), "1030");
}

TEST_F(OfferTest, ATopUpStopsAtTheLargestCount) {
    Launch({{"pd", 1}, {"tili", 100}, {"naozi", 2147483640}, {"First", 1}});
    offers().naoziOnClick();
    Reward();
    EXPECT_EQ(game->manager().counters().naozi(), 2147483647);
}

// Every change of a counter reaches memory, store and label at once, and stops at the
// ends of an int whichever way it goes.
TEST_F(OfferTest, ACounterChangeReachesMemoryStoreAndLabelAndStopsAtTheEnds) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        bool stamina;
        int from, by, to;
    };
    const Case cases[] = {
        {"stamina spent below zero", true, 3, -5, -2},
        {"stamina spent at the bottom", true, kMin + 2, -5, kMin},
        {"stamina credited at the top", true, kMax - 2, 30, kMax},
        {"brain points credited", false, 100, 30, 130},
        {"brain points credited at the top", false, kMax - 29, 30, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch({{"pd", 1}, {"tili", c.stamina ? c.from : 100}, {"naozi", c.stamina ? 100 : c.from}, {"First", 1}});
        UIGameManager& m = game->manager();
        c.stamina ? m.counters().ChangeStamina(c.by) : m.counters().ChangeBrainPoints(c.by);
        EXPECT_EQ(c.stamina ? m.counters().tili() : m.counters().naozi(), c.to);
        EXPECT_EQ(game->prefs().GetInt(c.stamina ? "tili" : "naozi"), c.to);
        EXPECT_EQ(TextAt(*game, c.stamina ? "Canvas/GamePanel/UI/TiliText" : "Canvas/GamePanel/UI/NaoText"),
                  std::to_string(c.to));
        game.reset();
    }
}

// A language switch reloads the scene while a video plays; the reward still arrives, once,
// and shows on the reloaded screen.
TEST_F(OfferTest, ARewardAskedForBeforeALanguageSwitchArrivesAfterIt) {
    struct Case {
        const char* name;
        const char* addBtn;
        const char* watchBtn;
        const char* label;
        int (Counters::*count)() const;
        const char* key;
    };
    const Case cases[] = {
        {"stamina", "TiliAddBtn", "Canvas/Offers/TiWindow/Card/WatchBtn", "TiliText", &Counters::tili, "tili"},
        {"brain points", "NaoAddBtn", "Canvas/Offers/NaoWindow/Card/WatchBtn", "NaoText", &Counters::naozi, "naozi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch({{"pd", 1}, {"tili", 100}, {"naozi", 100}, {"First", 1}});
        const int videos = Videos();
        TapAt(*game, std::string("Canvas/GamePanel/UI/") + c.addBtn);
        TapAt(*game, c.watchBtn);
        ASSERT_EQ(Videos(), videos + 1);
        engine::NodeRef oldScene = At(*game, "Canvas").ref();
        On<QKSheZhiPanel>(*game, kSettings).ChangeEn();
        game->Frames(200);  // the reloaded start picture and labels settle
        ASSERT_FALSE(oldScene.get()) << "the scene was reloaded";
        Reward();
        game->Frames(70);  // a stamina top-up rises for a second first
        EXPECT_EQ((game->manager().counters().*c.count)(), 130);
        EXPECT_EQ(game->prefs().GetInt(c.key), 130);
        EXPECT_EQ(TextAt(*game, std::string("Canvas/GamePanel/UI/") + c.label), "130");
        Reward();  // nothing pending any more
        game->Frames(70);
        EXPECT_EQ((game->manager().counters().*c.count)(), 130);
        EXPECT_EQ(game->errors(), std::vector<std::string>{});
        game.reset();
    }
}

// The answer bought on the wrong-answer screen survives a language switch as well: it is
// shown once the player is back on the puzzle it was bought for, and only there.
TEST_F(OfferTest, AnAnswerBoughtBeforeALanguageSwitchIsShownOnItsPuzzleAfterIt) {
    Launch({{"pd", 1}, {"tili", 100}, {"naozi", 100}, {"First", 1}});
    auto shown = [&](PanelName name) { return game->manager().panels().GetPanel<BasePanel>(name).IsShow(); };
    const int section = game->manager().progress().CurrentSectionId();
    game->manager().panels().OpenPanel(PanelName::WrongPanel);
    TapAt(*game, "Canvas/WrongPanel/AnswerBtn");
    ASSERT_EQ(Videos(), 1);
    On<QKSheZhiPanel>(*game, kSettings).ChangeEn();
    game->Frames(200);
    Reward();
    game->Frames(2);
    EXPECT_FALSE(shown(PanelName::SolvePanel)) << "not over the start menu";
    // Another puzzle first: the answer is not its answer.
    game->manager().progress().SetCurrentSectionId(section + 1);
    game->manager().panels().OpenPanel(PanelName::GamePanel);
    game->Frames(2);
    EXPECT_FALSE(shown(PanelName::SolvePanel));
    game->manager().panels().ClosePanel(PanelName::GamePanel);
    game->manager().progress().SetCurrentSectionId(section);
    game->manager().panels().ClosePanel(PanelName::ConfigPanel);  // up again after the switch
    TapAt(*game, "Canvas/StartGame/bg/StartBtn");
    game->Frames(2);
    EXPECT_TRUE(shown(PanelName::SolvePanel));
    EXPECT_FALSE(shown(PanelName::QuestionPanel));
    EXPECT_EQ(game->manager().progress().CurrentSectionId(), section);
    // Once only.
    game->manager().panels().ClosePanel(PanelName::SolvePanel);
    game->manager().panels().ClosePanel(PanelName::GamePanel);
    game->manager().panels().OpenPanel(PanelName::GamePanel);
    game->Frames(2);
    EXPECT_FALSE(shown(PanelName::SolvePanel));
    EXPECT_EQ(game->errors(), std::vector<std::string>{});
}

// ---- network watch, review, recommendation ----

TEST(NetworkWatch, TheNoticeRestsUnderItsAnchorAndGoesAtTheNextTenSecondCheck) {
    Game game;
    // Find returns the node although it is inactive, so the pointer stays usable while the notice
    // is hidden.
    engine::Node* notice = game.engine().scene().Find("Canvas/NetAnchor/NetNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(notice->rect().x, 0);
    EXPECT_EQ(notice->rect().y, 0);
    game.Frames(300);  // 5 s
    // The check comes every ten seconds of play and not ten seconds after Show. Shown at 5 s, the
    // notice is still up after 590 frames (9.83 s) and gone after 602 (10.03 s).
    On<NetConnect>(game, "Canvas/NetAnchor/NetNotice").Show();
    game.Frames(290);  // 9.83 s
    EXPECT_TRUE(notice->activeSelf());
    game.Frames(12);  // past 10 s
    EXPECT_FALSE(notice->activeSelf());
    // Shown again just after a check, the notice lasts for nearly the whole period: frame 1192 is
    // at 19.87 s and frame 1204 at 20.07 s.
    On<NetConnect>(game, "Canvas/NetAnchor/NetNotice").Show();
    game.Frames(590);
    EXPECT_TRUE(notice->activeSelf());
    game.Frames(12);
    EXPECT_FALSE(notice->activeSelf());
}

TEST(Review, TheStorePageOpensOnceEverAndDecliningChangesNothing) {
    Game game;
    const std::string prompt = "Canvas/ReviewPanel";
    EXPECT_FALSE(At(game, prompt).activeSelf());
    auto& review = On<ReviewPanel>(game, prompt);
    review.Open();
    TapAt(game, prompt + "/bg/NoThanksBtn");
    EXPECT_FALSE(At(game, prompt).activeSelf());
    EXPECT_EQ(game.manager().isShow(), 0);
    for (int press = 0; press < 2; ++press) {
        review.Open();
        TapAt(game, prompt + "/bg/ReviewBtn");
        EXPECT_FALSE(At(game, prompt).activeSelf());
    }
    EXPECT_EQ(game.platform().opened(), std::vector<std::string>{game.manager().links().storePage});
    EXPECT_EQ(game.manager().isShow(), 1);
    EXPECT_EQ(game.PrefsFile()[PersonData::isShow], 1);

    ASSERT_TRUE(game.Restart());
    EXPECT_EQ(game.manager().isShow(), 1);
    On<ReviewPanel>(game, prompt).Open();
    TapAt(game, prompt + "/bg/ReviewBtn");
    EXPECT_FALSE(At(game, prompt).activeSelf());
    EXPECT_EQ(game.platform().opened().size(), 1u);
}

TEST(Review, TheSettingsScreenBringsThePromptUp) {
    Game game;
    game.manager().panels().OpenPanel(PanelName::ConfigPanel);
    TapAt(game, kSettings + "/bg/IsConfigBG/ReviewBtn");
    EXPECT_TRUE(At(game, "Canvas/ReviewPanel").activeInHierarchy());
}

TEST(Recommend, RegisteredHiddenWithItsPictureAndClosedByItsControl) {
    Game game;
    UIGameManager& m = game.manager();
    auto& panel = m.panels().GetPanel<RcommendPanel>(PanelName::RcommendPanel);
    EXPECT_FALSE(panel.IsShow());
    EXPECT_EQ(At(game, "Canvas/RcommendPanel").GetComponent<engine::Image>()->sprite(),
              std::optional<std::string>(RcommendPanel::kPicture));
    m.panels().OpenPanel(PanelName::ConfigPanel);
    TapAt(game, kSettings + "/bg/IsConfigBG/MoreBtn");
    EXPECT_TRUE(panel.IsShow());
    TapAt(game, "Canvas/RcommendPanel/BottomBand/CloseBtn");
    EXPECT_FALSE(panel.IsShow());
}

// The back key closes the page on top first, and closing is no press toward quitting.
TEST(Settings, TheBackKeyClosesTheRecommendationTheReviewAndThenTheSettings) {
    Game game({.prefs = json{{"First", 1}}});
    UIGameManager& m = game.manager();
    m.panels().OpenPanel(PanelName::GamePanel);
    auto& settings = On<QKSheZhiPanel>(game, kSettings);
    auto& recommend = m.panels().GetPanel<RcommendPanel>(PanelName::RcommendPanel);
    auto back = [&] {
        game.engine().input().PressKey(engine::Key::Escape);
        game.Frames(1);
    };
    TapAt(game, "Canvas/GamePanel/UI/ConfigBtn");
    TapAt(game, kSettings + "/bg/IsConfigBG/MoreBtn");
    ASSERT_TRUE(recommend.IsShow());
    back();
    EXPECT_FALSE(recommend.IsShow());
    EXPECT_TRUE(settings.IsShow());
    TapAt(game, kSettings + "/bg/IsConfigBG/ReviewBtn");
    ASSERT_TRUE(At(game, "Canvas/ReviewPanel").activeInHierarchy());
    back();
    EXPECT_FALSE(At(game, "Canvas/ReviewPanel").activeInHierarchy());
    EXPECT_TRUE(settings.IsShow());
    back();
    EXPECT_FALSE(settings.IsShow());
    EXPECT_TRUE(m.panels().GetPanel<BasePanel>(PanelName::GamePanel).IsShow());
    EXPECT_FALSE(game.platform().quitRequested());
}

}  // namespace
}  // namespace velmora::testing
