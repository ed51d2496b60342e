#pragma once
#include "core/BasePanel.h"
#include "engine/Widgets.h"

namespace velmora {

// The question screen: the current section's number, name and question.
class QKQuestionPanel : public BasePanel {
    ENGINE_COMPONENT(QKQuestionPanel)
public:
    engine::Ref<engine::Text> questionText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Button> closeBtn;

    void ChangeInfo();
    void OnCloseBtn();
    bool StepBack() override;
    bool PressDefault() override;

    static void Describe(engine::Bindings& b);

protected:
    void Start() override;
};

}  // namespace velmora
