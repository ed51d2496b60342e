#pragma once
#include "core/BasePanel.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace velmora {

// The right-answer screen: leads on to the solved screen.
class QKZhengQuePanel : public BasePanel {
    ENGINE_COMPONENT(QKZhengQuePanel)
public:
    engine::Ref<engine::Button> closeBtn;
    engine::NodeRef ad;  // the advert area
    void Show() override;

    void OnCloseBtn();
    void CloseADS();

    static void Describe(engine::Bindings& b);

protected:
    void Start() override;
};

}  // namespace velmora
