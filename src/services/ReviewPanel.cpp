/*
 * Shows a prompt with two buttons, both of which hide it; the review button first opens the store
 * page if the game manager's counter is still zero. Start hides the prompt until Open.
 */
#include "services/ReviewPanel.h"

#include "core/PersonData.h"
#include "core/UIGameManager.h"
#include "engine/Engine.h"
#include "core/PanelKit.h"

namespace velmora {

void ReviewPanel::Describe(engine::Bindings& b) {
    b.Method("OnNoThanksBtn", &ReviewPanel::OnNoThanksBtn);
    b.Method("OnReviewBtn", &ReviewPanel::OnReviewBtn);
    b.Method("Open", &ReviewPanel::Open);
}

void ReviewPanel::Start() {
    noThanksBtn = ControlAt<engine::Button>(*this, "bg/NoThanksBtn");
    reviewBtn = ControlAt<engine::Button>(*this, "bg/ReviewBtn");
    OnClick(noThanksBtn.get(), *this, &ReviewPanel::OnNoThanksBtn);
    OnClick(reviewBtn.get(), *this, &ReviewPanel::OnReviewBtn);
    node().SetActive(false);
}

void ReviewPanel::OnNoThanksBtn() { node().SetActive(false); }

void ReviewPanel::OnReviewBtn() {
    UIGameManager& m = manager();
    // Once marked, a later tap on this button just closes the prompt.
    if (m.isShow() == 0) {
        m.Comment();
        m.MarkReviewAsked();
    }
    node().SetActive(false);
}

void ReviewPanel::Open() { node().SetActive(true); }

// The back step presses the refusing button, so it never leads to the store.
bool ReviewPanel::StepBack() { return Press(noThanksBtn.get()); }

}  // namespace velmora
