/*
 * Pays out two video rewards by different routes. Brain points are credited straight from the
 * advert callback, with no upper limit tested. Stamina passes the limit test in tiliOnClick, then
 * RiseThenCredit, and is added in Credit. The total labels follow the counters' change events, so
 * the crediting code writes no totals itself.
 */
#include "services/ADRet.h"

#include <string>

#include "core/Adverts.h"
#include "core/LocalizationManager.h"
#include "core/UIGameManager.h"
#include "engine/Engine.h"
#include "engine/FieldValue.h"
#include "core/PanelKit.h"

namespace velmora {

void ADRet::Describe(engine::Bindings& b) {
    b.Field("nao", &ADRet::nao);
    b.Field("ti", &ADRet::ti);
    b.Field("naotxt", &ADRet::naotxt);
    b.Field("titxt", &ADRet::titxt);
    b.Field("titxtcon", &ADRet::titxtcon);
    b.Field("Jia", &ADRet::Jia);
    b.Method("naoOpen", &ADRet::naoOpen);
    b.Method("naoOver", &ADRet::naoOver);
    b.Method("tiOpen", &ADRet::tiOpen);
    b.Method("tiOver", &ADRet::tiOver);
    b.Method("naoziOnClick", &ADRet::naoziOnClick);
    b.Method("tiliOnClick", &ADRet::tiliOnClick);
}

void ADRet::Start() {
    UIGameManager* m = game().FindManager();
    if (!m) return;
    SetText(naotxt, std::to_string(m->counters().naozi()));
    m->events().brainPointsChanged.Subscribe(*this, [this](int now) { SetText(naotxt, std::to_string(now)); });
    m->events().staminaChanged.Subscribe(*this, [this](int now) { SetText(titxt, std::to_string(now)); });
}

void ADRet::naoOpen() { SetActive(nao, true); }
void ADRet::naoOver() { SetActive(nao, false); }
void ADRet::tiOpen() { SetActive(ti, true); }
void ADRet::tiOver() { SetActive(ti, false); }

void ADRet::naoziOnClick() {
    SetActive(nao, false);
    // A reward asked for before a reload arrives after it, when the offer that asked is
    // gone; it is credited all the same.
    GameServices* shared = &game();
    adverts().ShowRewardVideo([shared] { shared->manager().counters().ChangeBrainPoints(kReward); });
}

void ADRet::tiliOnClick() {
    // The test looks at the stamina before the reward: 989 still gets a video, while 990 gets the
    // full text and the window stays open.
    if (manager().counters().tili() >= kStaminaLimit) {
        SetText(titxtcon, texts().Text(kStaminaFullKey));
        return;
    }
    SetActive(ti, false);
    // The video may end after this component is gone, so the callback holds a Ref and checks it
    // then instead of capturing this.
    engine::Ref<ADRet> self(this);
    GameServices* shared = &game();
    adverts().ShowRewardVideo([self, shared] {
        if (ADRet* offer = self.get())
            offer->RiseThenCredit();
        else
            shared->manager().counters().ChangeStamina(kReward);  // no one saw it asked for: no rise
    });
}

engine::Text* ADRet::JiaText() const {
    engine::Node* label = Jia.get();
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

void ADRet::RiseThenCredit() {
    engine::Node* label = Jia.get();
    if (!label) {
        // Without the label there is nothing to watch; the reward is still the player's.
        engine().log().Error(node().Path() + ": ADRet has no rising label; the stamina is credited at once");
        Credit();
        return;
    }
    label->SetActive(true);
    // Red, green and blue stay as they are; only the alpha runs to 0.
    if (engine::Text* text = JiaText())
        engine::Tween::Colour(*text, {kLabelColour.r, kLabelColour.g, kLabelColour.b, 0}, kSeconds)
            .SetEase(engine::Ease::Linear);
    // The credit hangs on the rise, not on the fade, so a label without a Text component still
    // pays out.
    engine::Ref<ADRet> self(this);
    engine::Tween::LocalY(*label, kRiseTo, kSeconds).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (ADRet* offer = self.get()) offer->Credit();
    });
}

void ADRet::Credit() {
    manager().counters().ChangeStamina(kReward);
    engine::Node* label = Jia.get();
    if (!label) return;
    label->SetActive(false);
    // Back to rest while hidden, ready for the next top-up.
    engine::Tween::LocalY(*label, kRestAt, kSeconds);
    // Brings back the alpha that the rise took to 0; otherwise the next top-up's label would rise
    // unseen.
    if (engine::Text* text = JiaText()) engine::Tween::Colour(*text, kLabelColour, kSeconds);
}

engine::Node* ADRet::OpenWindow() const {
    // The stamina window is tried first, so it takes the keys if both are up.
    for (const engine::NodeRef* window : {&ti, &nao})
        if (engine::Node* n = window->get(); n && n->activeInHierarchy()) return n;
    return nullptr;
}

// Both windows need their buttons at the same paths under Card, since one lookup serves either.
bool ADRet::StepBack() { return Press(OpenWindow(), "Card/CloseBtn"); }
bool ADRet::PressDefault() { return Press(OpenWindow(), "Card/WatchBtn"); }

}  // namespace velmora
