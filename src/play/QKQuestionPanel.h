#pragma once
#include "core/BasePanel.h"

namespace velmora {

// The question screen: the current section's title and question.
class QKQuestionPanel : public BasePanel {
    ENGINE_COMPONENT(QKQuestionPanel)
public:
    void ChangeInfo();

protected:
    void Start() override;
};

}  // namespace velmora
