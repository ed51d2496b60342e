#include "play/QKReSultPanel.h"

namespace velmora {

void QKReSultPanel::Start() {
    StartAs(PanelName::SolvePanel);
    Hide();
}

void QKReSultPanel::ChangeRightImageAndText() {}

}  // namespace velmora
