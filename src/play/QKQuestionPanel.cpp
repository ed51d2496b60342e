/*
 * Keeps the question card in step with the current section. A sectionChanged event rewrites title
 * and question through ChangeInfo, and Show fits the text already set. Escape and Enter both press
 * the close button, so they go through OnCloseBtn and bring the banner back.
 */
#include "play/QKQuestionPanel.h"

#include "core/Adverts.h"
#include "core/UIGameManager.h"
#include "core/PanelKit.h"

namespace velmora {

void QKQuestionPanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Method("ChangeInfo", &QKQuestionPanel::ChangeInfo);
    b.Method("OnCloseBtn", &QKQuestionPanel::OnCloseBtn);
}

void QKQuestionPanel::Start() {
    StartAs(PanelName::QuestionPanel);
    manager().events().sectionChanged.Subscribe(*this, [this] { ChangeInfo(); });
    questionText = ControlAt<engine::Text>(*this, "bg/ShowTextBG/ShowText/Viewport/Content/QuestionText");
    titleText = ControlAt<engine::Text>(*this, "bg/ShowTextBG/TitleText");
    closeBtn = ControlAt<engine::Button>(*this, "bg/ShowTextBG/CloseBtn");
    OnClick(closeBtn.get(), *this, &QKQuestionPanel::OnCloseBtn);
    Hide();
}

void QKQuestionPanel::ChangeInfo() {
    UIGameManager& manager = this->manager();
    // Progress must have a current section before sectionChanged is raised, as the pointer is
    // dereferenced here.
    const SectionData& section = *manager.progress().currentSection();
    if (engine::Text* title = titleText.get())
        title->SetText(TitleFor(manager.progress().CurrentSectionId(), section.sectionName));
    // Emitted after the label is set, and also when the layout has no title label.
    game().events.titleChanged.Emit();
    SetScrollingText(engine(), questionText, section.question);
}

std::string QKQuestionPanel::TitleFor(int section, const std::string& sectionName) {
    return std::to_string(section) + "." + sectionName;
}

void QKQuestionPanel::OnCloseBtn() {
    Hide();
    adverts().ShowBanner();
}

void QKQuestionPanel::Show() {
    BasePanel::Show();
    FitScrollingText(engine(), questionText);
}

bool QKQuestionPanel::StepBack() { return Press(closeBtn.get()); }
bool QKQuestionPanel::PressDefault() { return Press(closeBtn.get()); }

}  // namespace velmora
