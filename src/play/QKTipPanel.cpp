#include "play/QKTipPanel.h"

namespace velmora {

void QKTipPanel::Start() {
    StartAs(PanelName::HintPanel);
    Hide();
}

void QKTipPanel::ChanegeHintInfo() {}

}  // namespace velmora
