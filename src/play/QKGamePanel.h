#pragma once
#include "core/BasePanel.h"

namespace velmora {

// The game screen: the puzzle picture of the current chapter and its controls.
class QKGamePanel : public BasePanel {
    ENGINE_COMPONENT(QKGamePanel)
public:
    void ChangeImage();

protected:
    void Start() override;
};

}  // namespace velmora
