#include "play/QKGamePanel.h"

#include "core/UIGameManager.h"

namespace velmora {

void QKGamePanel::Start() {
    BasePanel::Start();
    UIGameManager::Current().AddPanel(PanelName::GamePanel, this);
    Hide();
}

void QKGamePanel::ChangeImage() {}

}  // namespace velmora
