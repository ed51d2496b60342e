#include "play/QKQuestionPanel.h"

namespace velmora {

void QKQuestionPanel::Start() {
    StartAs(PanelName::QuestionPanel);
    Hide();
}

void QKQuestionPanel::ChangeInfo() {}

}  // namespace velmora
