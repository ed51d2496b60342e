#pragma once
#include "core/GameServices.h"
#include "engine/Component.h"
#include "engine/Widgets.h"

namespace velmora {

// One section of the question list: its label, name, lock and solved marks; choosing it
// starts play on that section.
class QKQuestion : public GameComponent, public engine::PointerClickHandler {
    ENGINE_COMPONENT(QKQuestion)
public:
    // The title's text, with "{0}" for the number.
    static constexpr const char* kTitleKey = "question_label";
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> content;
    engine::Ref<engine::Image> lockImage;
    engine::Ref<engine::Image> prefectImage;
    engine::Ref<engine::Button> questionBtn;
    int questionId = 0;

    void Init();
    void OpenLock();
    void OpenPrefectImage();
    void ChangeQuestionImage();
    void ChangeContentText();
    void OnQuestionBtn();
    // A tap on a locked entry says what opens it.
    void OnPointerClick(const engine::PointerEvent& e) override;

    static void Describe(engine::Bindings& b);
};

}  // namespace velmora
