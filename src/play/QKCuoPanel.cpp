/*
 * Runs the wrong-answer screen and hands out the answer earned by a rewarded video. Show turns on
 * one random message, and the buttons open other panels or set the manager's openAnswer flag. A
 * video's reward goes straight to OpenAnswer if the screen that asked still exists; otherwise the
 * screen in the static instance keeps the puzzle's position, and its Update waits for the right
 * moment to open the answer.
 */
#include "play/QKCuoPanel.h"

#include <random>

#include "core/Adverts.h"
#include "core/UIGameManager.h"
#include "core/PanelKit.h"

namespace velmora {

void QKCuoPanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Method("OnAgainst", &QKCuoPanel::OnAgainst);
    b.Method("OnListBtn", &QKCuoPanel::OnListBtn);
    b.Method("OnAnswerBtn", &QKCuoPanel::OnAnswerBtn);
    b.Method("OnShowAdsBtn", &QKCuoPanel::OnShowAdsBtn);
    b.Method("OpenAnswer", &QKCuoPanel::OpenAnswer);
    b.Method("CloseADS", &QKCuoPanel::CloseADS);
}

engine::Ref<QKCuoPanel> QKCuoPanel::instance;

// After a scene reload the new screen takes over the static reference, which is how a late reward
// finds it.
void QKCuoPanel::Awake() { instance = this; }

void QKCuoPanel::Start() {
    StartAs(PanelName::WrongPanel);
    againBtn = ControlAt<engine::Button>(*this, "AgainBtn");
    listBtn = ControlAt<engine::Button>(*this, "ListBtn");
    answerBtn = ControlAt<engine::Button>(*this, "AnswerBtn");
    ad = engine::NodeRef(node().Find("AdBG"));
    text1 = ControlAt<engine::Text>(*this, "Text1");
    text2 = ControlAt<engine::Text>(*this, "Text2");
    text3 = ControlAt<engine::Text>(*this, "Text3");
    text4 = ControlAt<engine::Text>(*this, "Text4");
    contentList = {text1, text2, text3, text4};
    OnClick(againBtn.get(), *this, &QKCuoPanel::OnAgainst);
    OnClick(listBtn.get(), *this, &QKCuoPanel::OnListBtn);
    OnClick(answerBtn.get(), *this, &QKCuoPanel::OnAnswerBtn);
    Hide();
}

void QKCuoPanel::Show() {
    BasePanel::Show();
    // Besides having nothing to show, an empty list would make size() - 1 below wrap round to a
    // huge index.
    if (contentList.empty()) return;
    for (auto& text : contentList)
        if (engine::Text* t = text.get()) t->node().SetActive(false);
    // Both ends are included, so four messages give 0 to 3.
    std::uniform_int_distribution<size_t> pick(0, contentList.size() - 1);
    if (engine::Text* chosen = contentList[pick(engine().random())].get()) chosen->node().SetActive(true);
}

void QKCuoPanel::OnAgainst() {
    UIGameManager::Current().OpenPanel(PanelName::QuestionPanel);
    Hide();
}

void QKCuoPanel::OnListBtn() {
    UIGameManager& manager = UIGameManager::Current();
    manager.OpenPanel(PanelName::ChoiceLevelPanel);
    manager.ClosePanel(PanelName::GamePanel);
    Hide();
}

// Sets only the flag; it does not call the manager's OpenAnswer as the rewarded path does.
void QKCuoPanel::OnAnswerBtn() {
    UIGameManager::Current().openAnswer = true;
    Hide();
}

void QKCuoPanel::OnShowAdsBtn() {
    engine::Ref<QKCuoPanel> self(this);
    // Taken before the video starts, because the current position may have changed by the time the
    // reward arrives.
    const UIGameManager::Position puzzle = UIGameManager::Current().CurrentPosition();
    // The callback may outlive this screen, so it holds a reference it can test and not a bare
    // this.
    Adverts::Current().ShowRewardVideo([self, puzzle] {
        if (QKCuoPanel* panel = self.get())
            panel->OpenAnswer();
        else if (QKCuoPanel* reloaded = instance.get())
            reloaded->KeepAnswerFor(puzzle);
    });
    engine().analytics().Event("OpenAnswer", {{"OpenAnswer", "OpenAnswer"}});
}

void QKCuoPanel::OpenAnswer() {
    UIGameManager& manager = UIGameManager::Current();
    manager.openAnswer = true;
    manager.OpenAnswer();
}

// Only stores the position; Update opens the answer once its conditions hold.
void QKCuoPanel::KeepAnswerFor(UIGameManager::Position puzzle) { bought_ = puzzle; }

// The bought answer waits for the game screen of its own puzzle, with no list or menu over
// it; the question card the start button opens there gives way to it.
void QKCuoPanel::Update() {
    if (!bought_) return;
    UIGameManager& manager = UIGameManager::Current();
    // The purchase is kept, not dropped, while the player is on another puzzle; the test simply
    // runs again at the next update.
    if (manager.CurrentPosition() != *bought_) return;
    if (!manager.GetPanel<BasePanel>(PanelName::GamePanel).IsShow() ||
        manager.GetPanel<BasePanel>(PanelName::ChoiceLevelPanel).IsShow() ||
        manager.GetPanel<BasePanel>(PanelName::StartGamePanel).IsShow())
        return;
    // Cleared before opening, so the next update does not open the same answer again.
    bought_.reset();
    manager.ClosePanel(PanelName::QuestionPanel);
    manager.ClosePanel(PanelName::StageStrart);
    OpenAnswer();
}

void QKCuoPanel::CloseADS() {
    SetActive(ad, false);
}

// Both keys act through the button, so they follow the same path as a click on "try again".
bool QKCuoPanel::StepBack() { return Press(againBtn.get()); }
bool QKCuoPanel::PressDefault() { return Press(againBtn.get()); }

}  // namespace velmora
