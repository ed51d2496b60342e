/*
 * Fills the chapter intro from the player's progress and works out where Escape leads from it. The
 * picture is set on fileEntered and the title and chapter name on chapterEntered, not on opening.
 * Show notes in cameFrom_ which screen was up behind the intro, and StepBack later reads that note
 * to choose the screens to close and open. A tap or Enter hides the intro and touches no other
 * panel.
 */
#include "navigation/QKZhangJieStrart.h"

#include "core/LocalizationManager.h"
#include "core/UIGameManager.h"
#include "core/PanelKit.h"
#include "navigation/QKXuanGuanPanel.h"

namespace velmora {

void QKZhangJieStrart::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Method("ChangeStageStartImage", &QKZhangJieStrart::ChangeStageStartImage);
    b.Method("ChangeAllText", &QKZhangJieStrart::ChangeAllText);
}

void QKZhangJieStrart::Start() {
    StartAs(PanelName::StageStrart);
    UIGameManager& manager = this->manager();
    manager.events().fileEntered.Subscribe(*this, [this] { ChangeStageStartImage(); });
    manager.events().chapterEntered.Subscribe(*this, [this] { ChangeAllText(); });
    titleText = ControlAt<engine::Text>(*this, "ShowText/Title");
    contentText = ControlAt<engine::Text>(*this, "ShowText/Content");
    startStageImage = ControlAt<engine::Image>(*this, "bg");
    Hide();
}

void QKZhangJieStrart::ChangeStageStartImage() {
    // Picture numbers run one below the file ids: file 1 shows "Texture/case/0".
    if (auto* image = startStageImage.get())
        ShowPicture(*image, "Texture/case/" + std::to_string(manager().progress().CurrentJsonId() - 1));
}

void QKZhangJieStrart::ChangeAllText() {
    const UIGameManager& m = manager();
    const int n = m.progress().CurrentStageId();
    // Chapters below ten get a leading zero, so 7 becomes "07" while 12 stays "12".
    const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
    // The Chinese code keeps its own title; every other takes the interface language's.
    str = m.language() == "Cn" ? "日记." + number : texts().Text(kTitleKey, number);
    SetText(titleText, str);
    ChangeContext();
}

void QKZhangJieStrart::ChangeContext() { SetText(contentText, manager().progress().currentStage()->stageName); }

// The screens that open the intro open it before they close themselves.
void QKZhangJieStrart::Show() {
    BasePanel::Show();
    const PanelRegistry& panels = manager().panels();
    // The section list is tested first and wins if both screens are shown; with neither up, the
    // game counts as the origin. An opener that closed itself before calling Show would therefore
    // be recorded as Game.
    cameFrom_ = panels.IsShown(PanelName::ShowSectionQuestionPanel) ? CameFrom::SectionList
                : panels.IsShown(PanelName::StartGamePanel)          ? CameFrom::StartMenu
                                                                     : CameFrom::Game;
}

void QKZhangJieStrart::OnPointerClick(const engine::PointerEvent&) { Hide(); }

bool QKZhangJieStrart::PressDefault() {
    Hide();
    return true;
}

bool QKZhangJieStrart::StepBack() {
    Hide();
    // The question card came up with the intro.
    PanelRegistry& panels = manager().panels();
    panels.ClosePanel(PanelName::QuestionPanel);
    if (cameFrom_ == CameFrom::Game) {
        // The game screen's own step back.
        if (BasePanel* game = panels.FindPanel(PanelName::GamePanel)) game->StepBack();
        return true;
    }
    // Both remaining origins lie outside play, so the game screen is closed before their own
    // screen returns.
    panels.ClosePanel(PanelName::GamePanel);
    if (cameFrom_ == CameFrom::StartMenu) {
        panels.OpenPanel(PanelName::StartGamePanel);
    } else {
        panels.OpenPanel(PanelName::ChoiceLevelPanel);
        panels.GetPanel<QKXuanGuanPanel>(PanelName::ChoiceLevelPanel).ShowSections();
    }
    return true;
}

}  // namespace velmora
