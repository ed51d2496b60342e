#include "play/QKDengPanel.h"

#include "core/UIGameManager.h"

namespace velmora {

void QKDengPanel::OnCloseBtn() {
    UIGameManager::Current().OpenPanel(PanelName::ChoiceLevelPanel);
    Hide();
}

}  // namespace velmora
