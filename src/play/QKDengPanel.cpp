#include "play/QKDengPanel.h"

#include "core/UIGameManager.h"
#include "play/PanelParts.h"

namespace velmora {

void QKDengPanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Method("OnCloseBtn", &QKDengPanel::OnCloseBtn);
    b.Method("CloseADS", &QKDengPanel::CloseADS);
}

void QKDengPanel::Start() {
    StartAs(PanelName::WaitPanel);
    closeBtn = ChildComponent<engine::Button>(*this, "CloseBtn");
    ad = engine::NodeRef(node().Find("Ad"));
    OnClick(closeBtn.get(), *this, &QKDengPanel::OnCloseBtn);
    Hide();
}

void QKDengPanel::OnCloseBtn() {
    UIGameManager::Current().OpenPanel(PanelName::ChoiceLevelPanel);
    Hide();
}

void QKDengPanel::CloseADS() {
    if (engine::Node* area = ad.get()) area->SetActive(false);
}

}  // namespace velmora
