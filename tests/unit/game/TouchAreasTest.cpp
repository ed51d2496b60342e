#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/BasePanel.h"
#include "core/UIGameManager.h"
#include "engine/Slider.h"
#include "engine/Visibility.h"
#include "engine/Widgets.h"
#include "unit/game/GameHarness.h"

namespace velmora::testing {
namespace {

// A phone 390 CSS pixels wide shows the 640 units of the screen's width.
constexpr float kCssPerUnit = 390.f / 640;
constexpr float kThumbCss = 44;

struct TouchBox {
    std::string path;
    engine::Vec2 min, max;  // screen, bottom-left origin
};

// A button, a slider, or anything else a tap acts on (the puzzle picture).
bool IsControlNode(const engine::Node& n) {
    for (const auto& c : n.components())
        if (dynamic_cast<const engine::PointerClickHandler*>(c.get()) || dynamic_cast<const engine::Slider*>(c.get()))
            return true;
    return false;
}

// The controls a player can reach on the screen as it is: shown, and what a tap at the
// control's centre finds is the control (not a card over it).
std::vector<TouchBox> ReachableControls(Game& game) {
    engine::Engine& e = game.engine();
    engine::SceneView view(e.scene());
    std::vector<TouchBox> out;
    for (const engine::NodeView& v : view.nodes()) {
        if (!IsControlNode(*v.node) || !v.inherited.visible || !v.inherited.raycasts || v.inherited.alpha <= 0) continue;
        const engine::Vec2 centre = e.camera().WorldToScreen(v.world.Apply({0, 0}));
        engine::Node* hit = e.events().RayCast(centre);
        while (hit && !IsControlNode(*hit)) hit = hit->parent();
        if (hit != v.node) continue;
        TouchBox box{v.node->Path(), {1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (engine::Vec2 corner : e.events().TouchArea(v).Corners()) {
            const engine::Vec2 s = e.camera().WorldToScreen(corner);
            box.min = {std::min(box.min.x, s.x), std::min(box.min.y, s.y)};
            box.max = {std::max(box.max.x, s.x), std::max(box.max.y, s.y)};
        }
        out.push_back(box);
    }
    return out;
}

struct Screen {
    const char* name;
    PanelName panel;
    std::vector<const char*> shown = {};  // nodes of that screen made active as well
    const char* tap = nullptr;            // then a control tapped, which opens the screen
};

// Every screen's controls take touches over at least a thumb's 44 CSS pixels each way on a
// phone 390 wide (drawn smaller or not), and no two of a screen's touch areas overlap (nor
// the puzzle picture's).
TEST(TouchAreas, EveryControlOfEveryScreenIsThumbSizedAndClearOfItsNeighbours) {
    const Screen screens[] = {
        {"start menu", PanelName::StartGamePanel},
        {"game screen", PanelName::GamePanel},
        {"game screen, how-to card", PanelName::GamePanel, {"Canvas/GamePanel/Tutorial"}},
        {"game screen, out of stamina", PanelName::GamePanel, {"Canvas/GamePanel/TiliTip"}},
        {"game screen, brain point offer", PanelName::GamePanel, {"Canvas/Offers/NaoWindow"}},
        {"game screen, stamina offer", PanelName::GamePanel, {"Canvas/Offers/TiWindow"}},
        {"question", PanelName::QuestionPanel},
        {"hint", PanelName::HintPanel},
        {"solved", PanelName::SolvePanel},
        {"right", PanelName::RigthtPanel},
        {"not right", PanelName::NotPanel},
        {"wrong", PanelName::WrongPanel},
        {"wait", PanelName::WaitPanel},
        {"chapter list", PanelName::ChoiceLevelPanel},
        {"file's chapters", PanelName::ChoiceLevelPanel, {},
         "Canvas/ChoiceLevel/Stage Scroll View/Viewport/Content/Stage1/StageTitle"},
        {"chapter's sections", PanelName::ShowSectionQuestionPanel},
        {"diary", PanelName::LogPanel},
        {"settings", PanelName::ConfigPanel},
        {"recommendation", PanelName::RcommendPanel},
        {"advert", PanelName::IsHintPanel, {"Canvas/Ad2Panel"}},
        {"review", PanelName::IsHintPanel, {"Canvas/ReviewPanel"}},
    };
    // The how-to card seen already: it would cover the game screen.
    Game game({.packs = {ThreeFilePack()}, .prefs = {{"First", 1}}});
    game.Frames(100);  // past the start picture
    UIGameManager& m = game.manager();
    size_t checked = 0;
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        for (const auto& [name, panel] : *m.panels().panelList)
            if (panel.get()) m.panels().ClosePanel(name);
        if (s.panel != PanelName::IsHintPanel) m.panels().OpenPanel(s.panel);
        for (const char* path : s.shown) At(game, path).SetActive(true);
        game.Frames(3);
        if (s.tap) {
            TapAt(game, s.tap);
            game.Frames(3);
        }
        const std::vector<TouchBox> controls = ReachableControls(game);
        EXPECT_FALSE(controls.empty());
        checked += controls.size();
        for (size_t i = 0; i < controls.size(); ++i) {
            const TouchBox& a = controls[i];
            const engine::Vec2 size = (a.max - a.min) * kCssPerUnit;
            EXPECT_GE(std::min(size.x, size.y), kThumbCss - 1e-3f) << a.path << ": " << size.x << " x " << size.y << " CSS px";
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const TouchBox& b = controls[j];
                const float across = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
                const float up = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
                EXPECT_FALSE(across > 0.01f && up > 0.01f) << a.path << " and " << b.path << " overlap by " << across
                                                           << " x " << up << " units";
            }
        }
        for (const char* path : s.shown) At(game, path).SetActive(false);
    }
    EXPECT_GT(checked, 40u);
}

}  // namespace
}  // namespace velmora::testing
