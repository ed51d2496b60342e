#pragma once
#include "core/BasePanel.h"
#include "engine/Widgets.h"

namespace velmora {

// The solved screen: the answer picture and explanation of the current section; its next
// button moves the game on to the next section.
class QKReSultPanel : public BasePanel {
    ENGINE_COMPONENT(QKReSultPanel)
public:
    static constexpr int kSectionsPerStage = 4;

    engine::Ref<engine::Button> listBtn;
    engine::Ref<engine::Button> shareBtn;
    engine::Ref<engine::Button> nextBtn;
    engine::Ref<engine::Text> rightTxt;
    engine::Ref<engine::Image> rightImage;

    void ChangeRightImageAndText();
    void OnListBtn();
    void OnShareBtn();
    void OnNextBtn();
    // Next is the way out that keeps the solve (the list button leaves it unrecorded), so
    // Escape takes it too.
    void Show() override;
    bool StepBack() override;
    bool PressDefault() override;

    static void Describe(engine::Bindings& b);

protected:
    void Start() override;
};

}  // namespace velmora
