#pragma once
#include <string>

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
    // The card's title: "3.name", the section's number and name.
    static std::string TitleFor(int section, const std::string& sectionName);
    void OnCloseBtn();
    void Show() override;
    bool StepBack() override;
    bool PressDefault() override;

    static void Describe(engine::Bindings& b);

protected:
    void Start() override;
};

}  // namespace velmora
