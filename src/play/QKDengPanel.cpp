#include "play/QKDengPanel.h"

#include "core/UIGameManager.h"

namespace velmora {

void QKDengPanel::OnCloseBtn() {
    // The game is over: the list takes the place of the solved last puzzle, as the other
    // outcome screens' list buttons do, so its back button and Escape lead to the menu.
    UIGameManager& manager = this->manager();
    manager.panels().OpenPanel(PanelName::ChoiceLevelPanel);
    manager.panels().ClosePanel(PanelName::GamePanel);
    Hide();
}

}  // namespace velmora
