/*
 * Shared set-up for the outcome screens: a derived Start passes its panel name and advert path to
 * StartAdvertPanel, and both key handlers press the same button a click does.
 */
#include "play/AdvertPanel.h"

#include "engine/FieldValue.h"
#include "core/PanelKit.h"

namespace velmora {

void AdvertPanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Method("OnCloseBtn", &AdvertPanel::OnCloseBtn);
    b.Method("CloseADS", &AdvertPanel::CloseADS);
}

void AdvertPanel::StartAdvertPanel(PanelName name, std::string_view adPath) {
    StartAs(name);
    closeBtn = ControlAt<engine::Button>(*this, "CloseBtn");
    ad = engine::NodeRef(node().Find(adPath));
    // OnCloseBtn is virtual, so the click runs the derived screen's version.
    OnClick<AdvertPanel>(closeBtn.get(), *this, &AdvertPanel::OnCloseBtn);
    Hide();
}

void AdvertPanel::CloseADS() {
    SetActive(ad, false);
}

bool AdvertPanel::StepBack() { return Press(closeBtn.get()); }
bool AdvertPanel::PressDefault() { return Press(closeBtn.get()); }

}  // namespace velmora
