/*
 * Keeps one title bar alive across scene loads and lays it over the current game screen. Awake
 * claims the single place or destroys the node, the text is rebuilt when titleChanged fires, and
 * Update sets visibility and position from the panels of whichever manager is present.
 */
#include "navigation/GameTitleText.h"

#include <cmath>

#include "core/UIGameManager.h"
#include "engine/Engine.h"
#include "engine/FieldValue.h"
#include "core/PanelKit.h"

namespace velmora {

void GameTitleText::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Field("TitleText", &GameTitleText::TitleText);
    b.Method("UpdateTitleText", &GameTitleText::UpdateTitleText);
    b.Method("OpenLog", &GameTitleText::OpenLog);
}

void GameTitleText::Awake() {
    if (game().TakeOnly(*this)) {
        game().events.titleChanged.Subscribe(*this, [this] { UpdateTitleText(); });
        // Taken before any Update, because FollowGameScreen overwrites this rect; a later copy
        // would apply the game screen's transform twice.
        authored_ = node().rect();
        node().scene().KeepAcrossLoads(node());
    } else {
        node().Destroy();
    }
}

void GameTitleText::UpdateTitleText() {
    const UIGameManager& m = manager();
    SetText(TitleText, TitleFor(m.progress().CurrentStageId(), m.progress().CurrentSectionId(),
                                m.progress().currentSection()->sectionName));
}

std::string GameTitleText::TitleFor(int chapter, int section, const std::string& sectionName) {
    return std::to_string(chapter) + "." + std::to_string(section) + "[" + sectionName + "]";
}

void GameTitleText::OpenLog() { manager().panels().OpenPanel(PanelName::LogPanel); }

void GameTitleText::Update() {
    // It belongs to the game screen of whichever scene is loaded, and gives way to the
    // chapter intro, which has a title of its own.
    bool shown = false;
    // Without a manager `shown` stays false and the bar is hidden.
    if (const UIGameManager* m = game().FindManager()) {
        const PanelRegistry& panels = m->panels();
        shown = panels.IsShown(PanelName::GamePanel) && !panels.IsShown(PanelName::StageStrart);
        if (const BasePanel* gameScreen = panels.FindPanel(PanelName::GamePanel)) FollowGameScreen(gameScreen->node());
    }
    if (engine::CanvasGroup* group = canvasGroup()) {
        group->alpha = shown ? 1.f : 0.f;
        group->blocksRaycasts = shown;
    }
}

void GameTitleText::FollowGameScreen(const engine::Node& gameScreen) {
    // A top-level node: its local frame is the world's.
    const engine::Affine m = gameScreen.LocalToWorldMatrix() * authored_.Local();
    engine::RectTransform& r = node().rect();
    r.x = m.tx;
    r.y = m.ty;
    // The matrix is split into turn and scales: a = 0, b = 2 gives 90 degrees and a scaleX of 2.
    r.rotation = std::atan2(m.b, m.a) * 180.f / 3.14159265358979323846f;
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    r.scaleX = sx;
    // The determinant over scaleX keeps a mirror's sign: a = -2, d = 3 with b = c = 0 gives 180
    // degrees, scaleX 2 and scaleY -3. A zero scaleX would divide by zero, hence the 0.
    r.scaleY = sx != 0 ? (m.a * m.d - m.b * m.c) / sx : 0;
}

}  // namespace velmora
