#include "navigation/QKZhangJieStrart.h"

namespace velmora {

void QKZhangJieStrart::Start() {
    StartAs(PanelName::StageStrart);
    Hide();
}

void QKZhangJieStrart::ChangeAllText() {}

void QKZhangJieStrart::ChangeStageStartImage() {}

}  // namespace velmora
