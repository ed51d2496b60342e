/*
 * Shows the current section's hint in a panel that hides itself at the end of Start. Each
 * sectionChanged event rewrites the text through ChanegeHintInfo; Start itself writes no hint.
 */
#include "play/QKTipPanel.h"

#include "core/UIGameManager.h"
#include "core/PanelKit.h"

namespace velmora {

void QKTipPanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Method("ChanegeHintInfo", &QKTipPanel::ChanegeHintInfo);
    b.Method("OnCloseBtn", &QKTipPanel::OnCloseBtn);
}

void QKTipPanel::Start() {
    StartAs(PanelName::HintPanel);
    manager().events().sectionChanged.Subscribe(*this, [this] { ChanegeHintInfo(); });
    hintText = ControlAt<engine::Text>(*this, "bg/HintBg/ShowTextBG/HintText");
    closeBtn = ControlAt<engine::Button>(*this, "bg/HintBg/ShowTextBG/CloseBtn");
    OnClick(closeBtn.get(), *this, &QKTipPanel::OnCloseBtn);
    Hide();
}

void QKTipPanel::ChanegeHintInfo() { SetText(hintText, manager().progress().currentSection()->hint); }

void QKTipPanel::OnCloseBtn() { Hide(); }

// Both key actions press the close button, so they share the click's path into OnCloseBtn.
bool QKTipPanel::StepBack() { return Press(closeBtn.get()); }
bool QKTipPanel::PressDefault() { return Press(closeBtn.get()); }

}  // namespace velmora
