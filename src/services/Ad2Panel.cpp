/*
 * Finds the close button, wires it to Close and then hides the node; stepping back presses that
 * same button.
 */
#include "services/Ad2Panel.h"

#include "core/PanelKit.h"
#include "engine/Engine.h"

namespace velmora {

void Ad2Panel::Describe(engine::Bindings& b) { b.Method("Close", &Ad2Panel::Close); }

void Ad2Panel::Start() {
    closeBtn = ControlAt<engine::Button>(*this, "bg/CloseBtn");
    OnClick(closeBtn.get(), *this, &Ad2Panel::Close);
    node().SetActive(false);
}

void Ad2Panel::Close() { node().SetActive(false); }

bool Ad2Panel::StepBack() { return Press(closeBtn.get()); }

}  // namespace velmora
