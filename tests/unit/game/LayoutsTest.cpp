#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/PanelName.h"
#include "core/UIGameManager.h"
#include "engine/HostActivity.h"
#include "engine/ScrollView.h"
#include "support/TestEngine.h"
#include "unit/game/GameHarness.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// Resource paths ("Layout/Main", "Prefab/Stage") of every layout file below a folder.
std::vector<std::string> LayoutsIn(const std::string& folder) {
    std::vector<std::string> out;
    const std::string suffix = ".layout.json";
    if (!fs::is_directory(GameAssets() / folder)) return out;
    for (const auto& e : fs::directory_iterator(GameAssets() / folder)) {
        std::string name = e.path().filename().string();
        if (name.size() > suffix.size() && name.ends_with(suffix))
            out.push_back(folder + "/" + name.substr(0, name.size() - suffix.size()));
    }
    return out;
}

// A layout mistake (a class nobody registered, a misspelt field, a path to nothing) shows
// up only as a log line at load; this catches it for every scene and template the game ships.
TEST(Layouts, EverySceneAndTemplateLoadsWithoutAnErrorLine) {
    const std::vector<std::string> scenes = LayoutsIn("Layout");
    ASSERT_FALSE(scenes.empty());
    for (const std::string& layout : scenes) {
        testing_support::TestEngine t({.assets = GameAssets()});
        RegisterComponents(t.engine.components());
        ASSERT_TRUE(t.engine.Launch(layout)) << layout;
        t.Frames(2);
        EXPECT_EQ(t.log.errors(), std::vector<std::string>{}) << layout;
        t.engine.Shutdown();
    }
    for (const std::string& layout : LayoutsIn("Prefab")) {
        testing_support::TestEngine t({.assets = GameAssets()});
        RegisterComponents(t.engine.components());
        engine::Node& holder = t.scene().CreateNode("Holder");
        EXPECT_NE(t.engine.layouts().Instantiate(layout, holder), nullptr) << layout;
        EXPECT_EQ(t.log.errors(), std::vector<std::string>{}) << layout;
    }
}

TEST(Layouts, TheMainSceneHasWhatTheManagerLooksUpByName) {
    Game game;
    engine::Node* audio = game.engine().scene().FindByName("PlayButtonAudio");
    ASSERT_NE(audio, nullptr);
    EXPECT_NE(audio->GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_EQ(game.manager().sound().btnAudio.get(), audio->GetComponent<engine::AudioSource>());
}

// What is under the banner at one screen shape, as "path reaches y".
std::vector<std::string> UnderTheBanner(engine::Vec2 screen) {
    engine::DesktopHost host;
    Game game({.packs = {ThreeFilePack()}, .screen = screen, .host = &host});
    UIGameManager& m = game.manager();
    const float bannerTop = screen.x * 90 / 600;  // screen points count up from the bottom
    const engine::Camera camera = game.engine().camera();

    std::vector<std::string> under;
    std::function<void(const engine::Node&)> walk = [&](const engine::Node& node) {
        if (node.Path().find("Scroll View/Viewport/Content") != std::string::npos) return;
        // A scroll view's items are pressed anywhere in its viewport.
        if (node.GetComponent<engine::Button>() || node.GetComponent<engine::ScrollView>() || node.name() == "TapHint") {
            const engine::RectTransform& r = node.rect();
            float lowest = screen.y;
            for (float x : {-r.w / 2, r.w / 2})
                for (float y : {-r.h / 2, r.h / 2})
                    lowest = std::min(lowest, camera.WorldToScreen(node.LocalToWorld({x, y})).y);
            if (lowest < bannerTop) under.push_back(node.Path() + " reaches " + std::to_string(lowest));
        }
        for (const auto& child : node.children()) walk(*child);
    };
    auto check = [&](PanelName panel, const std::string& path) {
        m.panels().OpenPanel(panel);
        game.Frames(60);  // slides and fades come to rest
        walk(At(game, path));
        if (panel == PanelName::GamePanel) walk(At(game, "GameTitle"));
        m.panels().ClosePanel(panel);
        game.Frames(60);
    };

    game.Frames(100);
    m.progress().SetCurrentJsonId(1);
    m.progress().SetCurrentStageId(1);
    m.progress().SetCurrentSectionId(1);
    // The game screen's own dialogs are walked with it: they are its children.
    const std::vector<std::pair<PanelName, std::string>> screens = {
        {PanelName::StartGamePanel, "Canvas/StartGame"},
        {PanelName::ChoiceLevelPanel, "Canvas/ChoiceLevel"},
        {PanelName::SectionPanel, "Canvas/SectionPanel"},
        {PanelName::ShowSectionQuestionPanel, "Canvas/ShowSectionQuestion"},
        {PanelName::StageStrart, "Canvas/StageStrart"},
        {PanelName::GamePanel, "Canvas/GamePanel"},
        {PanelName::QuestionPanel, "Canvas/QuestionPanel"},
        {PanelName::HintPanel, "Canvas/HintPanel"},
        {PanelName::SolvePanel, "Canvas/SolvePanel"},
        {PanelName::RigthtPanel, "Canvas/RigthtPanel"},
        {PanelName::NotPanel, "Canvas/NotPanel"},
        {PanelName::WrongPanel, "Canvas/WrongPanel"},
        {PanelName::WaitPanel, "Canvas/WaitPanel"},
        {PanelName::ConfigPanel, "Canvas/ConfigPanel"},
        {PanelName::RcommendPanel, "Canvas/RcommendPanel"},
        {PanelName::LogPanel, "Canvas/LogPanel"},
    };
    for (const auto& [panel, path] : screens) check(panel, path);
    // The offer card and the review request are no registered screens: they show by themselves.
    for (const std::string path : {"Canvas/Ad2Panel", "Canvas/ReviewPanel"}) {
        At(game, path).SetActive(true);
        game.Frames(2);
        walk(At(game, path));
        At(game, path).SetActive(false);
    }
    EXPECT_EQ(game.errors(), std::vector<std::string>{});
    return under;
}

// The host's 600 by 90 banner spans the bottom of the window at the window's width, in
// portrait and in landscape (where the interface is turned and the banner is not). While
// it shows, no control and no "tap to continue" may sit under it, on any screen at any
// shape the game runs at. Items of a scroll view scroll clear of it when its viewport is.
TEST(Layouts, NoControlLiesUnderTheBanner) {
    const std::vector<engine::Vec2> shapes = {{640, 1136}, {720, 1280}, {768, 1024},
                                              {1080, 1920}, {1136, 640}, {1920, 1080}};
    for (engine::Vec2 screen : shapes) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
        EXPECT_EQ(UnderTheBanner(screen), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace velmora::testing
