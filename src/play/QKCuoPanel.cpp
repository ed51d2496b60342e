/*
 * Offers the ways on from a wrong answer and carries a paid-for answer across a scene reload.
 * OnShowAdsBtn hands the video a callback that opens the answer at once if this screen still
 * exists. Otherwise the callback looks for the wrong-answer screen of the new scene and leaves the
 * puzzle's position with it through KeepAnswerFor. That screen's Update then holds bought_ until
 * the player stands on the same puzzle with the game screen clear, and opens the answer there.
 */
#include "play/QKCuoPanel.h"

#include <random>

#include "core/Adverts.h"
#include "core/UIGameManager.h"
#include "core/PanelKit.h"

namespace velmora {

namespace {
// The wrong-answer screen of the scene loaded now, if it has one.
QKCuoPanel* ReloadedScreen(const GameServices& shared) {
    UIGameManager* m = shared.FindManager();
    return m ? m->panels().FindPanel<QKCuoPanel>(PanelName::WrongPanel) : nullptr;
}
}  // namespace

void QKCuoPanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Method("OnAgainst", &QKCuoPanel::OnAgainst);
    b.Method("OnListBtn", &QKCuoPanel::OnListBtn);
    b.Method("OnAnswerBtn", &QKCuoPanel::OnAnswerBtn);
    b.Method("OnShowAdsBtn", &QKCuoPanel::OnShowAdsBtn);
    b.Method("OpenAnswer", &QKCuoPanel::OpenAnswer);
    b.Method("CloseADS", &QKCuoPanel::CloseADS);
}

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
    // Until Start has filled the list there is nothing to pick, and size() - 1 on an empty list
    // would wrap to a huge index.
    if (contentList.empty()) return;
    for (auto& text : contentList)
        if (engine::Text* t = text.get()) t->node().SetActive(false);
    // Both bounds are inclusive: four messages give an index from 0 to 3.
    std::uniform_int_distribution<size_t> pick(0, contentList.size() - 1);
    if (engine::Text* chosen = contentList[pick(engine().random())].get()) chosen->node().SetActive(true);
}

void QKCuoPanel::OnAgainst() {
    manager().panels().OpenPanel(PanelName::QuestionPanel);
    Hide();
}

void QKCuoPanel::OnListBtn() {
    UIGameManager& manager = this->manager();
    manager.panels().OpenPanel(PanelName::ChoiceLevelPanel);
    manager.panels().ClosePanel(PanelName::GamePanel);
    Hide();
}

void QKCuoPanel::OnAnswerBtn() {
    manager().RequestAnswer();
    Hide();
}

void QKCuoPanel::OnShowAdsBtn() {
    // The callback may outlive this screen, so it holds a Ref that reads null once the screen is
    // gone.
    engine::Ref<QKCuoPanel> self(this);
    GameServices* shared = &game();
    // Taken now, as progress may stand elsewhere by the time the reward arrives.
    const UIGameManager::Position puzzle = manager().progress().CurrentPosition();
    adverts().ShowRewardVideo([self, shared, puzzle] {
        if (QKCuoPanel* panel = self.get())
            panel->OpenAnswer();
        else if (auto* reloaded = ReloadedScreen(*shared))
            reloaded->KeepAnswerFor(puzzle);
    });
    engine().analytics().Event("OpenAnswer", {{"OpenAnswer", "OpenAnswer"}});
}

void QKCuoPanel::OpenAnswer() {
    UIGameManager& manager = this->manager();
    manager.RequestAnswer();
    manager.OpenAnswer();
}

void QKCuoPanel::KeepAnswerFor(UIGameManager::Position puzzle) { bought_ = puzzle; }

// The bought answer waits for the game screen of its own puzzle, with no list or menu over
// it; the question card the start button opens there gives way to it.
void QKCuoPanel::Update() {
    if (!bought_) return;
    UIGameManager& manager = this->manager();
    // On any other position the purchase stays in bought_ and is tested again at the next update.
    if (manager.progress().CurrentPosition() != *bought_) return;
    if (!manager.panels().GetPanel<BasePanel>(PanelName::GamePanel).IsShow() ||
        manager.panels().GetPanel<BasePanel>(PanelName::ChoiceLevelPanel).IsShow() ||
        manager.panels().GetPanel<BasePanel>(PanelName::StartGamePanel).IsShow())
        return;
    // Cleared before opening, so the next Update returns at its first line instead of opening the
    // answer again.
    bought_.reset();
    manager.panels().ClosePanel(PanelName::QuestionPanel);
    manager.panels().ClosePanel(PanelName::StageStrart);
    OpenAnswer();
}

void QKCuoPanel::CloseADS() {
    SetActive(ad, false);
}

bool QKCuoPanel::StepBack() { return Press(againBtn.get()); }
bool QKCuoPanel::PressDefault() { return Press(againBtn.get()); }

}  // namespace velmora
