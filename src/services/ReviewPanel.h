#pragma once
#include "core/GameServices.h"
#include "core/ScreenRoles.h"
#include "engine/Component.h"
#include "engine/Widgets.h"

namespace velmora {

// Asks the player for a review. The store page opens at most once, ever: the game
// manager's isShow, kept under "VELMORA3isShow", remembers it. Either button closes it.
class ReviewPanel : public GameComponent, public KeyedScreen {
    ENGINE_COMPONENT(ReviewPanel)
public:
    engine::Ref<engine::Button> noThanksBtn;
    engine::Ref<engine::Button> reviewBtn;

    void OnNoThanksBtn();
    void OnReviewBtn();
    bool OpenToKeys() const override { return node().activeInHierarchy(); }
    bool StepBack() override;
    // Puts the prompt up; the layout's controls call it, the game itself never does.
    void Open();

    void Start() override;
    static void Describe(engine::Bindings& b);
};

}  // namespace velmora
