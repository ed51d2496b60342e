#pragma once
#include "core/BasePanel.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace velmora {

// The wait screen, after the very last section: more cases are on their way.
class QKDengPanel : public BasePanel {
    ENGINE_COMPONENT(QKDengPanel)
public:
    engine::Ref<engine::Button> closeBtn;
    engine::NodeRef ad;  // the advert area

    void OnCloseBtn();
    void CloseADS();

    static void Describe(engine::Bindings& b);

protected:
    void Start() override;
};

}  // namespace velmora
