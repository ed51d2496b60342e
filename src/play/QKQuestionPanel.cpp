#include "play/QKQuestionPanel.h"

#include "core/UIGameManager.h"

namespace velmora {

void QKQuestionPanel::Start() {
    BasePanel::Start();
    UIGameManager::Current().AddPanel(PanelName::QuestionPanel, this);
    Hide();
}

void QKQuestionPanel::ChangeInfo() {}

}  // namespace velmora
