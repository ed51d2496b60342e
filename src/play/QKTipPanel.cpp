#include "play/QKTipPanel.h"

#include "core/UIGameManager.h"

namespace velmora {

void QKTipPanel::Start() {
    BasePanel::Start();
    UIGameManager::Current().AddPanel(PanelName::HintPanel, this);
    Hide();
}

void QKTipPanel::ChanegeHintInfo() {}

}  // namespace velmora
