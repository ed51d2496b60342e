#pragma once
#include "engine/Component.h"

namespace velmora {

// The back key (Escape on a keyboard) takes the step back that the shown screen's own
// back or close button takes: the diary's close, the file chapter panel's close, then the
// chapter list's back button.
class BackKeyNavigation : public engine::Component {
    ENGINE_COMPONENT(BackKeyNavigation)
public:
    void Update() override;
};

}  // namespace velmora
