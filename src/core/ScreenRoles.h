#pragma once
#include <optional>

#include "core/GameServices.h"
#include "engine/Math.h"

namespace velmora {

// Roles a screen plays for screens of other folders, which reach it through these alone.

// A screen the keyboard speaks to while it is the topmost one open (the last in draw
// order): Escape (and the back key) takes the step back that its own close or back control
// takes, Enter presses its default button. Each answers false when the screen has no such
// control; an Escape that no screen took is a press toward quitting.
class KeyedScreen {
public:
    virtual bool OpenToKeys() const = 0;
    virtual bool StepBack() { return false; }
    virtual bool PressDefault() { return false; }

protected:
    ~KeyedScreen() = default;
};

// The game picture, as the settings screen's marker switch sees it.
class MarkedPicture : public GameComponent {
public:
    // Hides or shows the red point and the answer button.
    virtual void ChangeClickWay() = 0;
    virtual bool MarkerHidden() const = 0;
    // The mark the player has set and not yet answered with, in the picture's own frame.
    virtual std::optional<engine::Vec2> Mark() const = 0;
};

}  // namespace velmora
