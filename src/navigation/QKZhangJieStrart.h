#pragma once
#include <string>

#include "core/BasePanel.h"
#include "engine/EventSystem.h"

namespace velmora {

// The chapter intro: the current file's picture, the diary title and the chapter's name.
// A tap anywhere on it dismisses it.
class QKZhangJieStrart : public BasePanel, public engine::PointerClickHandler {
    ENGINE_COMPONENT(QKZhangJieStrart)
public:
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> startStageImage;
    std::string str;  // the title last shown

    static constexpr const char* kTitleKey = "diary_label";

    void ChangeStageStartImage();
    void ChangeAllText();
    void ChangeContext();
    void OnPointerClick(const engine::PointerEvent& e) override;
    // Either key does what a tap anywhere does.
    bool StepBack() override;
    bool PressDefault() override { return StepBack(); }

    static void Describe(engine::Bindings& b);

protected:
    void Start() override;
};

}  // namespace velmora
