#pragma once
#include "core/BasePanel.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace velmora {

// The not-right screen: leads on to the wrong-answer screen.
class QKBuZhegnQuePanel : public BasePanel {
    ENGINE_COMPONENT(QKBuZhegnQuePanel)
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
