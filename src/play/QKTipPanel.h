#pragma once
#include "core/BasePanel.h"

namespace velmora {

// The hint screen: the current section's hint.
class QKTipPanel : public BasePanel {
    ENGINE_COMPONENT(QKTipPanel)
public:
    void ChanegeHintInfo();

protected:
    void Start() override;
};

}  // namespace velmora
