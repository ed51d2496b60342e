/*
 * Declares a panel whose text follows section changes and whose two key actions both press its
 * close button.
 */
#pragma once
#include "core/BasePanel.h"
#include "engine/Widgets.h"

namespace velmora {

// The hint screen: the current section's hint.
class QKTipPanel : public BasePanel {
    ENGINE_COMPONENT(QKTipPanel)
public:
    // Start fills both references by path.
    engine::Ref<engine::Text> hintText;
    engine::Ref<engine::Button> closeBtn;

    void ChanegeHintInfo();
    void OnCloseBtn();
    bool StepBack() override;
    bool PressDefault() override;

    static void Describe(engine::Bindings& b);

protected:
    void Start() override;
};

}  // namespace velmora
