#include "navigation/GameTitleText.h"

#include "core/UIGameManager.h"
#include "engine/Engine.h"
#include "engine/FieldValue.h"
#include "navigation/Controls.h"

namespace velmora {

engine::Ref<GameTitleText> GameTitleText::instance;

void GameTitleText::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Field("TitleText", &GameTitleText::TitleText);
    b.Method("UpdateTitleText", &GameTitleText::UpdateTitleText);
    b.Method("OpenLog", &GameTitleText::OpenLog);
}

void GameTitleText::Awake() {
    if (!instance.get()) {
        instance = this;
        node().scene().KeepAcrossLoads(node());
    } else if (instance.get() != this) {
        node().Destroy();
    }
}

void GameTitleText::UpdateTitleText() {
    const UIGameManager& m = UIGameManager::Current();
    SetText(TitleText, std::to_string(m.CurrentStageId()) + "." + std::to_string(m.CurrentSectionId()) + "[" +
                           m.currentSection->sectionName + "]");
}

void GameTitleText::OpenLog() { UIGameManager::Current().OpenPanel(PanelName::LogPanel); }

void GameTitleText::Update() {
    // It belongs to the game screen of whichever scene is loaded, and gives way to the
    // chapter intro, which has a title of its own.
    bool shown = false;
    if (const UIGameManager* m = UIGameManager::_instance.get(); m && m->panelList) {
        auto isShown = [m](PanelName name) {
            auto it = m->panelList->find(name);
            return it != m->panelList->end() && it->second && it->second->IsShow();
        };
        shown = isShown(PanelName::GamePanel) && !isShown(PanelName::StageStrart);
    }
    if (engine::CanvasGroup* group = canvasGroup()) {
        group->alpha = shown ? 1.f : 0.f;
        group->blocksRaycasts = shown;
    }
}

}  // namespace velmora
