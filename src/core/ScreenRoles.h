#pragma once
#include "engine/Component.h"

namespace velmora {

// Roles a screen plays for screens of other folders, which reach it through these alone.

// A screen the back key closes while it is shown.
class ClosesOnBack {
public:
    virtual void CloseOnBack() = 0;

protected:
    ~ClosesOnBack() = default;
};

// A prompt that is up while its node is active; the back key declines it.
class DeclinedOnBack {
public:
    virtual void DeclineOnBack() = 0;

protected:
    ~DeclinedOnBack() = default;
};

// The game picture, as the settings screen's marker switch sees it.
class MarkedPicture : public engine::Component {
public:
    // Hides or shows the red point and the answer button.
    virtual void ChangeClickWay() = 0;
    virtual bool MarkerHidden() const = 0;
};

}  // namespace velmora
