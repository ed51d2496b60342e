#pragma once
#include "engine/Component.h"

namespace velmora {

// The keys of the screen on top: Escape (the back key) takes the step back that its own
// back or close button takes, Enter presses its default button (KeyedScreen).
class BackKeyNavigation : public engine::Component {
    ENGINE_COMPONENT(BackKeyNavigation)
public:
    void Update() override;
};

}  // namespace velmora
