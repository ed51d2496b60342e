#include "play/QKGamePanel.h"

namespace velmora {

void QKGamePanel::Start() {
    StartAs(PanelName::GamePanel);
    Hide();
}

void QKGamePanel::ChangeImage() {}

}  // namespace velmora
