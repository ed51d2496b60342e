#pragma once
#include "play/AdvertPanel.h"

namespace velmora {

// The not-right screen: leads on to the wrong-answer screen.
class QKBuZhegnQuePanel : public AdvertPanel {
    ENGINE_COMPONENT(QKBuZhegnQuePanel)
public:
    void Show() override;
    void OnCloseBtn() override;

    static void Describe(engine::Bindings& b) { AdvertPanel::Describe(b); }

protected:
    void Start() override { StartAdvertPanel(PanelName::NotPanel, "Ad"); }
};

}  // namespace velmora
