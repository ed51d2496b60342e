/*
 * Gives the panel's own image a fixed illustration at start and then hides it; a missing image is
 * logged and the panel still hides.
 */
#include "services/RcommendPanel.h"

#include "core/PanelKit.h"
#include "engine/Engine.h"

namespace velmora {

void RcommendPanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Method("Close", &RcommendPanel::Close);
}

void RcommendPanel::Start() {
    StartAs(PanelName::RcommendPanel);
    if (auto* image = node().GetComponent<engine::Image>())
        image->SetSprite(kPicture);
    else
        engine().log().Error(node().Path() + ": RcommendPanel has no Image for its picture");
    Hide();
}

void RcommendPanel::Close() { Hide(); }

// Presses the button at this path, so renaming it in the layout cuts off the back key.
bool RcommendPanel::StepBack() { return Press(&node(), "BottomBand/CloseBtn"); }

}  // namespace velmora
