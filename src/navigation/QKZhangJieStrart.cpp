#include "navigation/QKZhangJieStrart.h"

#include "core/UIGameManager.h"

namespace velmora {

void QKZhangJieStrart::Start() {
    BasePanel::Start();
    UIGameManager::Current().AddPanel(PanelName::StageStrart, this);
    Hide();
}

void QKZhangJieStrart::ChangeAllText() {}

void QKZhangJieStrart::ChangeStageStartImage() {}

}  // namespace velmora
