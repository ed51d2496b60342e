#include "play/QKTipPanel.h"

#include "core/UIGameManager.h"
#include "play/PanelParts.h"

namespace velmora {

void QKTipPanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Method("ChanegeHintInfo", &QKTipPanel::ChanegeHintInfo);
    b.Method("OnCloseBtn", &QKTipPanel::OnCloseBtn);
}

void QKTipPanel::Start() {
    StartAs(PanelName::HintPanel);
    hintText = ChildComponent<engine::Text>(*this, "bg/HintBg/ShowTextBG/HintText");
    closeBtn = ChildComponent<engine::Button>(*this, "bg/HintBg/ShowTextBG/CloseBtn");
    OnClick(closeBtn.get(), *this, &QKTipPanel::OnCloseBtn);
    Hide();
}

void QKTipPanel::ChanegeHintInfo() {
    if (engine::Text* hint = hintText.get()) hint->SetText(UIGameManager::Current().currentSection->hint);
}

void QKTipPanel::OnCloseBtn() { Hide(); }

}  // namespace velmora
