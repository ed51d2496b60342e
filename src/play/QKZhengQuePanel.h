#pragma once
#include "play/AdvertPanel.h"

namespace velmora {

// The right-answer screen: leads on to the solved screen.
class QKZhengQuePanel : public AdvertPanel {
    ENGINE_COMPONENT(QKZhengQuePanel)
public:
    void Show() override;
    void OnCloseBtn() override;

    static void Describe(engine::Bindings& b) { AdvertPanel::Describe(b); }

protected:
    void Start() override { StartAdvertPanel(PanelName::RigthtPanel, "AdBG"); }
};

}  // namespace velmora
