#include "play/QKBuZhegnQuePanel.h"

#include "core/UIGameManager.h"
#include "play/PanelParts.h"
#include "services/AdmobInterface.h"

namespace velmora {

void QKBuZhegnQuePanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Method("OnCloseBtn", &QKBuZhegnQuePanel::OnCloseBtn);
    b.Method("CloseADS", &QKBuZhegnQuePanel::CloseADS);
}

void QKBuZhegnQuePanel::Start() {
    StartAs(PanelName::NotPanel);
    closeBtn = ChildComponent<engine::Button>(*this, "CloseBtn");
    ad = engine::NodeRef(node().Find("Ad"));
    OnClick(closeBtn.get(), *this, &QKBuZhegnQuePanel::OnCloseBtn);
    Hide();
}

void QKBuZhegnQuePanel::Show() {
    AdmobInterface::Current().HideBanner();
    BasePanel::Show();
}

void QKBuZhegnQuePanel::OnCloseBtn() {
    AdmobInterface::Current().ShowBanner();
    UIGameManager::Current().OpenPanel(PanelName::WrongPanel);
    Hide();
}

void QKBuZhegnQuePanel::CloseADS() {
    if (engine::Node* area = ad.get()) area->SetActive(false);
}

}  // namespace velmora
