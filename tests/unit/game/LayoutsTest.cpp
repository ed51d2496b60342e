#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Game.h"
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
    EXPECT_EQ(game.manager().btnAudio.get(), audio->GetComponent<engine::AudioSource>());
}

// The host's 600 by 90 banner lies over the bottom of the screen while the game screen, its
// outcome screens and the menus are up: no control may sit under it. Items of a scroll view
// scroll clear of it.
TEST(Layouts, NoControlLiesUnderTheBanner) {
    Game game;
    const engine::Vec2 screen = GameSetup{}.screen;
    const float bannerTop = screen.x * 90 / 600;  // screen points count up from the bottom
    std::vector<std::string> under;
    std::function<void(const engine::Node&)> walk = [&](const engine::Node& node) {
        if (node.Path().find("Scroll View/Viewport/Content") != std::string::npos) return;
        if (node.GetComponent<engine::Button>()) {
            const engine::RectTransform& r = node.rect();
            float lowest = screen.y;
            for (float x : {-r.w / 2, r.w / 2})
                for (float y : {-r.h / 2, r.h / 2})
                    lowest = std::min(lowest, game.engine().camera().WorldToScreen(node.LocalToWorld({x, y})).y);
            if (lowest < bannerTop) under.push_back(node.Path() + " reaches " + std::to_string(lowest));
        }
        for (const auto& child : node.children()) walk(*child);
    };
    walk(At(game, "Canvas"));
    EXPECT_EQ(under, std::vector<std::string>{});
}

}  // namespace
}  // namespace velmora::testing
