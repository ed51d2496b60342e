#pragma once
#include "play/AdvertPanel.h"

namespace velmora {

// The wait screen, after the very last section: more cases are on their way.
class QKDengPanel : public AdvertPanel {
    ENGINE_COMPONENT(QKDengPanel)
public:
    void OnCloseBtn() override;

    static void Describe(engine::Bindings& b) { AdvertPanel::Describe(b); }

protected:
    void Start() override { StartAdvertPanel(PanelName::WaitPanel, "Ad"); }
};

}  // namespace velmora
