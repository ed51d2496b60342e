#pragma once
#include "core/GameServices.h"
#include "core/ScreenRoles.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"

namespace velmora {

// The two rewarded top-ups: 30 brain points or 30 stamina for a watched video, each from
// a small window of its own. Stamina is refused from 990 on; a stamina top-up rises as a
// fading label and is credited when the rise ends.
class ADRet : public GameComponent, public KeyedScreen {
    ENGINE_COMPONENT(ADRet)
public:
    // Set by the layout.
    engine::NodeRef nao;
    engine::NodeRef ti;
    engine::Ref<engine::Text> naotxt;
    engine::Ref<engine::Text> titxt;
    engine::Ref<engine::Text> titxtcon;
    engine::NodeRef Jia;

    static constexpr int kReward = 30;
    static constexpr int kStaminaLimit = 990;
    static constexpr engine::Color kLabelColour{0.2196078f, 0.04705882f, 0.05098039f, 1};
    static constexpr float kRiseTo = 523;
    static constexpr float kRestAt = 475.5f;
    static constexpr float kSeconds = 1;
    static constexpr const char* kStaminaFullKey = "tili_full";

    void naoOpen();
    void naoOver();
    void tiOpen();
    void tiOver();
    void naoziOnClick();
    void tiliOnClick();
    // The offer window up takes the keys: Escape its close control, Enter its watch button.
    bool OpenToKeys() const override { return OpenWindow() != nullptr; }
    bool StepBack() override;
    bool PressDefault() override;

    // Shows the brain points as the game manager restored them (the stamina label is the
    // puzzle picture's, which fills it itself).
    void Start() override;
    static void Describe(engine::Bindings& b);

private:
    void RiseThenCredit();
    void Credit();
    engine::Text* JiaText() const;
    engine::Node* OpenWindow() const;
};

}  // namespace velmora
