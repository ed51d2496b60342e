/*
 * Drives one entry of the question list, which is reused for whichever chapter is current. The
 * owner sets questionId and calls Init once; after that, ChangeQuestionImage and ChangeContentText
 * reread the section from the level data whenever the chapter changes. A tap on an open entry
 * stores the new position and opens the play panels, while a tap on a locked one brings up a hint.
 */
#include "navigation/QKQuestion.h"

#include "core/Adverts.h"
#include "core/LocalizationManager.h"
#include "core/PanelKit.h"
#include "core/UIGameManager.h"
#include "navigation/QKZhangJieStrart.h"

namespace velmora {

namespace {
std::shared_ptr<SectionData> SectionOf(const UIGameManager& m, int questionId) {
    return m.levels().GetSection(questionId, m.progress().CurrentStageId(), m.progress().CurrentJsonId());
}

void ShowImage(const engine::Ref<engine::Image>& image, bool shown) {
    if (auto* i = image.get()) i->node().SetActive(shown);
}
}  // namespace

void QKQuestion::Describe(engine::Bindings& b) { b.Method("OnQuestionBtn", &QKQuestion::OnQuestionBtn); }

// questionId must be set before this, as the title is built from it. The button stays off until
// ChangeQuestionImage finds the section open.
void QKQuestion::Init() {
    titleText = ControlAt<engine::Text>(*this, "TitleText");
    SetText(titleText, texts().Text(kTitleKey, std::to_string(questionId)));
    content = ControlAt<engine::Text>(*this, "Conent");
    lockImage = ControlAt<engine::Image>(*this, "LockImage");
    prefectImage = ControlAt<engine::Image>(*this, "PrefectImage");
    questionBtn = ControlAt<engine::Button>(*this, "");
    OnClick(questionBtn.get(), *this, &QKQuestion::OnQuestionBtn);
    SetInteractable(questionBtn, false);
}

void QKQuestion::OpenLock() {
    SetInteractable(questionBtn, true);
    ShowImage(lockImage, false);
}

void QKQuestion::OpenPrefectImage() { ShowImage(prefectImage, true); }

void QKQuestion::ChangeQuestionImage() {
    std::shared_ptr<SectionData> s = SectionOf(manager(), questionId);
    if (s->isSectionOpen) {
        OpenLock();
    } else {
        ShowImage(lockImage, true);
        ShowImage(prefectImage, false);
        SetInteractable(questionBtn, false);
    }
    // The solved mark is settled last and by isPrefect alone. OpenLock does not touch it, so
    // without the else an open, unsolved section would keep the mark of the chapter shown before.
    if (s->isPrefect)
        OpenPrefectImage();
    else
        ShowImage(prefectImage, false);
}

void QKQuestion::ChangeContentText() { SetText(content, SectionOf(manager(), questionId)->sectionName); }

void QKQuestion::OnPointerClick(const engine::PointerEvent&) {
    const engine::Button* button = questionBtn.get();
    if (!button || button->IsInteractable() || !isActiveAndEnabled()) return;
    // An entry past the chapter's sections has nothing to open.
    if (SectionOf(manager(), questionId)->sectionId == 0) return;
    // The hint names the section before this one: a tap on locked entry 3 names 2.
    adverts().MakeToast(texts().Text("toast_locked_question", std::to_string(questionId - 1)));
}

void QKQuestion::OnQuestionBtn() {
    UIGameManager& m = manager();
    // Stored before the panels open, so whatever reads progress while opening finds the chosen
    // section.
    m.progress().SetCurrentSectionId(questionId);
    m.panels().OpenPanel(PanelName::GamePanel);
    m.panels().OpenPanel(PanelName::QuestionPanel);
    // The first section also brings up the chapter's intro, with its text refreshed before it is
    // shown.
    if (questionId == 1) {
        if (auto* intro = m.panels().GetObj(PanelName::StageStrart).GetComponent<QKZhangJieStrart>())
            intro->ChangeAllText();
        m.panels().OpenPanel(PanelName::StageStrart);
    }
    m.panels().ClosePanel(PanelName::ShowSectionQuestionPanel);
    m.panels().ClosePanel(PanelName::ChoiceLevelPanel);
}

}  // namespace velmora
