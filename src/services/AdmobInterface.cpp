#include "services/AdmobInterface.h"

#include "engine/Engine.h"
#include "engine/FieldValue.h"

namespace velmora {

void AdmobInterface::Describe(engine::Bindings& b) {
    b.Field("ttadManager", &AdmobInterface::ttadManager);
    b.Method("ShowBanner", &AdmobInterface::ShowBanner);
    b.Method("HideBanner", &AdmobInterface::HideBanner);
    b.MethodWithText("onInterstitialEvent", &AdmobInterface::onInterstitialEvent);
}

void AdmobInterface::Awake() {
    if (!game().TakeOnly(*this)) {
        node().Destroy();
        return;
    }
    game().SetAdverts(*this, *this);
    // The bridge lives as the host activity does: a reload (a language switch, the splash's
    // return) must neither pass the configuration again nor drop a pending reward.
    node().scene().KeepAcrossLoads(node());
}

TtadManager* AdmobInterface::Bridge() {
    TtadManager* bridge = ttadManager.get();
    // Adverts are not worth stopping a screen for: say so and go on without them.
    if (!bridge) engine().log().Error("AdmobInterface has no TtadManager; the advert request is dropped");
    return bridge;
}

void AdmobInterface::ShowRewardVideo(std::function<void()> mback) {
    if (TtadManager* bridge = Bridge()) bridge->ShowRewardADClick(std::move(mback));
}

void AdmobInterface::ShowBanner() {
    if (TtadManager* bridge = Bridge()) bridge->BannerBtnClick();
}

void AdmobInterface::HideBanner() {
    if (TtadManager* bridge = Bridge()) bridge->BannerHidden();
}

void AdmobInterface::MakeToast(const std::string& toast) {
    if (TtadManager* bridge = Bridge()) bridge->MakeToast(toast);
}

void AdmobInterface::onInterstitialEvent(const std::string&) { engine().log().Info("onInterstitialEvent"); }

}  // namespace velmora
