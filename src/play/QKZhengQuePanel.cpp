#include "play/QKZhengQuePanel.h"

#include "core/UIGameManager.h"
#include "play/PanelParts.h"
#include "services/AdmobInterface.h"

namespace velmora {

void QKZhengQuePanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Method("OnCloseBtn", &QKZhengQuePanel::OnCloseBtn);
    b.Method("CloseADS", &QKZhengQuePanel::CloseADS);
}

void QKZhengQuePanel::Start() {
    StartAs(PanelName::RigthtPanel);
    closeBtn = ChildComponent<engine::Button>(*this, "CloseBtn");
    ad = engine::NodeRef(node().Find("AdBG"));
    OnClick(closeBtn.get(), *this, &QKZhengQuePanel::OnCloseBtn);
    Hide();
}

void QKZhengQuePanel::Show() {
    BasePanel::Show();
    AdmobInterface::Current().HideBanner();
}

void QKZhengQuePanel::OnCloseBtn() {
    AdmobInterface::Current().ShowBanner();
    UIGameManager::Current().OpenPanel(PanelName::SolvePanel);
    Hide();
}

void QKZhengQuePanel::CloseADS() {
    if (engine::Node* area = ad.get()) area->SetActive(false);
}

}  // namespace velmora
