#pragma once
#include "core/BasePanel.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace velmora {

class QKYouXiImage;

// The game screen: the puzzle picture of the current chapter and its controls.
class QKGamePanel : public BasePanel {
    ENGINE_COMPONENT(QKGamePanel)
public:
    engine::Ref<engine::Button> backBtn;
    engine::Ref<engine::Button> hintBtn;
    engine::Ref<engine::Button> questionBtn;
    engine::Ref<engine::Button> configBtn;
    engine::Ref<QKYouXiImage> gameImage;
    engine::NodeRef TutorialPanel;  // set by the layout; shown on the first show only

    void Show() override;
    // Leaving the screen voids a judgement still waiting.
    void Hide() override;
    void OnBackBtn();
    void OnHintBtn();
    void OnQuestionBtn();
    void OnConfigBtn();
    void ChangeImage();
    // The game manager, whenever the current section changes.
    void ChangeSection();
    // The tutorial's own close control.
    void CloseTutorial();
    // The tutorial and the out-of-stamina card first, as they lie over the screen; then the
    // back button, and Enter the answer button.
    bool StepBack() override;
    bool PressDefault() override;

    static void Describe(engine::Bindings& b);

protected:
    void Start() override;

private:
    // The card up over the screen, if any: the tutorial lies over the stamina card.
    engine::Node* OpenCard() const;
};

}  // namespace velmora
