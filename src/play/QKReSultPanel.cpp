#include "play/QKReSultPanel.h"

#include "core/UIGameManager.h"

namespace velmora {

void QKReSultPanel::Start() {
    BasePanel::Start();
    UIGameManager::Current().AddPanel(PanelName::SolvePanel, this);
    Hide();
}

void QKReSultPanel::ChangeRightImageAndText() {}

}  // namespace velmora
