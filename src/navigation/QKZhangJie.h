#pragma once
#include "core/GameServices.h"
#include "engine/Component.h"
#include "engine/Widgets.h"

namespace velmora {

// A chapter slot: on a file item of the chapter list, and each entry of the file chapter
// panel. Its node is named "Section" and the chapter number; the owner sets the file.
class QKZhangJie : public GameComponent, public engine::PointerClickHandler {
    ENGINE_COMPONENT(QKZhangJie)
public:
    // The title's text, with "{0}" for the number.
    static constexpr const char* kTitleKey = "stage_label";
    engine::Ref<engine::Text> content;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Button> sectionBtn;
    int sectionId = 0;
    engine::Ref<engine::Image> lockImage;
    int stageId = 0;

    void Init();
    void ChangeSectionInfo();
    void ChangeSectionImage();
    void OnSectionBtn();
    // A tap on a locked slot says what opens it.
    void OnPointerClick(const engine::PointerEvent& e) override;

    // How an empty slot (no chapter of that number in the file) is drawn.
    static constexpr float kEmptyAlpha = 0.45f;

    static void Describe(engine::Bindings& b);

private:
    bool HoldsAChapter() const;

    bool bound_ = false;
};

// The number after a prefix in a node's name ("Stage3" -> 3); 0 when the rest is not a
// decimal number.
int NumberAfter(std::string_view name, std::string_view prefix);

}  // namespace velmora
