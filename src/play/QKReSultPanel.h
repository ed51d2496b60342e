#pragma once
#include "core/BasePanel.h"

namespace velmora {

// The solved screen: the answer picture and explanation of the current section.
class QKReSultPanel : public BasePanel {
    ENGINE_COMPONENT(QKReSultPanel)
public:
    void ChangeRightImageAndText();

protected:
    void Start() override;
};

}  // namespace velmora
