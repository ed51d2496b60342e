/*
 * Runs the game screen around the puzzle picture held in gameImage. Manager events for a new
 * section or stage are passed straight on to that picture. The hint, question and config buttons
 * open their panels and leave this screen open, while back hides it. Escape and Enter go first to
 * whichever card OpenCard reports, and reach the screen's own buttons when no card is up.
 */
#include "play/QKGamePanel.h"

#include "core/PersonData.h"
#include "core/UIGameManager.h"
#include "engine/FieldValue.h"
#include "core/PanelKit.h"
#include "play/QKYouXiImage.h"

namespace velmora {

void QKGamePanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Field("TutorialPanel", &QKGamePanel::TutorialPanel);
    b.Method("OnBackBtn", &QKGamePanel::OnBackBtn);
    b.Method("OnHintBtn", &QKGamePanel::OnHintBtn);
    b.Method("OnQuestionBtn", &QKGamePanel::OnQuestionBtn);
    b.Method("OnConfigBtn", &QKGamePanel::OnConfigBtn);
    b.Method("ChangeImage", &QKGamePanel::ChangeImage);
    b.Method("CloseTutorial", &QKGamePanel::CloseTutorial);
}

void QKGamePanel::Start() {
    StartAs(PanelName::GamePanel);
    UIGameManager& manager = this->manager();
    manager.events().sectionChanged.Subscribe(*this, [this] { ChangeSection(); });
    manager.events().stageChanged.Subscribe(*this, [this] { ChangeImage(); });
    backBtn = ControlAt<engine::Button>(*this, "UI/BackBtn");
    hintBtn = ControlAt<engine::Button>(*this, "UI/HintBtn");
    questionBtn = ControlAt<engine::Button>(*this, "UI/QuestionBtn");
    configBtn = ControlAt<engine::Button>(*this, "UI/ConfigBtn");
    gameImage = ControlAt<QKYouXiImage>(*this, "UI/GameImageMask/GameImage");
    OnClick(backBtn.get(), *this, &QKGamePanel::OnBackBtn);
    OnClick(hintBtn.get(), *this, &QKGamePanel::OnHintBtn);
    OnClick(questionBtn.get(), *this, &QKGamePanel::OnQuestionBtn);
    OnClick(configBtn.get(), *this, &QKGamePanel::OnConfigBtn);
    Hide();
}

void QKGamePanel::Show() {
    BasePanel::Show();
    engine::Prefs& prefs = engine().prefs();
    // The key's presence is what counts, not its value: once it is written, later shows return
    // here and leave the tutorial down.
    if (prefs.HasKey(PersonData::First)) return;
    SetActive(TutorialPanel, true);
    prefs.SetInt(PersonData::First, 1);
}

void QKGamePanel::Hide() {
    BasePanel::Hide();
    // A layout without the picture leaves gameImage null, so each use tests it first. Start's
    // closing Hide comes through here too.
    if (QKYouXiImage* picture = gameImage.get()) picture->DropJudgement();
}

void QKGamePanel::OnBackBtn() {
    manager().panels().OpenPanel(PanelName::ChoiceLevelPanel);
    if (QKYouXiImage* picture = gameImage.get()) picture->CloseRedPoint();
    Hide();
}

void QKGamePanel::OnHintBtn() { manager().panels().OpenPanel(PanelName::HintPanel); }

void QKGamePanel::OnQuestionBtn() { manager().panels().OpenPanel(PanelName::QuestionPanel); }

void QKGamePanel::OnConfigBtn() { manager().panels().OpenPanel(PanelName::ConfigPanel); }

void QKGamePanel::ChangeImage() {
    if (QKYouXiImage* picture = gameImage.get()) picture->ChangeImage();
}

void QKGamePanel::ChangeSection() {
    if (QKYouXiImage* picture = gameImage.get()) picture->ChangeSection();
}

engine::Node* QKGamePanel::OpenCard() const {
    // The order settles which card answers when both are active: the tutorial is returned, and the
    // stamina card has its turn once that is closed.
    if (engine::Node* tutorial = TutorialPanel.get(); tutorial && tutorial->activeSelf()) return tutorial;
    QKYouXiImage* picture = gameImage.get();
    engine::Node* stamina = picture ? picture->tiliTIP.get() : nullptr;
    // A missing picture, a missing card and an inactive card all come out as null, which the
    // callers read as no card up.
    return stamina && stamina->activeSelf() ? stamina : nullptr;
}

bool QKGamePanel::StepBack() {
    // The close button sits at the same path in both cards, so one call serves either.
    if (engine::Node* card = OpenCard()) return Press(card, "Card/CloseBtn");
    return Press(backBtn.get());
}

// Each card's highlighted button: the tutorial's OK, the stamina card's Watch.
bool QKGamePanel::PressDefault() {
    if (engine::Node* card = OpenCard()) return Press(card, card == TutorialPanel.get() ? "Card/OkBtn" : "Card/TopUpBtn");
    QKYouXiImage* picture = gameImage.get();
    return Press(picture ? picture->answerBtn.get() : nullptr);
}

void QKGamePanel::CloseTutorial() {
    SetActive(TutorialPanel, false);
}

}  // namespace velmora
