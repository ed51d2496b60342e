/*
 * Passes advertising requests to the host activity and takes its messages back. Start fetches the
 * host, hands it the advert ids and schedules the loading calls; without a host, jo stays null and
 * requests are dropped. Most operations are one named call through CallHost. A rewarded video
 * takes two steps: ShowRewardADClick keeps the callback, and TestBackCall runs it when the plugin
 * reports the reward. Apart from this, Update counts presses of the back key in escapeTimes, which
 * Wait sets back to zero.
 */
#include "services/TtadManager.h"

#include <nlohmann/json.hpp>

#include "core/LocalizationManager.h"
#include "engine/Engine.h"

namespace velmora {

void TtadManager::Describe(engine::Bindings& b) {
    // Delayed calls by name, the plugin's messages, and the operations no code of the game
    // calls, for the layout.
    b.Method("LoadBanner", &TtadManager::LoadBanner);
    b.Method("LoadInteraction", &TtadManager::LoadInteraction);
    b.Method("LoadReward", &TtadManager::LoadReward);
    b.Method("LoadBannerFK", &TtadManager::LoadBannerFK);
    b.Method("BannerBtnClick", &TtadManager::BannerBtnClick);
    b.Method("BannerHidden", &TtadManager::BannerHidden);
    b.Method("ShowSplash", &TtadManager::ShowSplash);
    b.Method("BannerBtnClickFK", &TtadManager::BannerBtnClickFK);
    b.Method("BannerHiddenFK", &TtadManager::BannerHiddenFK);
    b.Method("InteractionBtnClick", &TtadManager::InteractionBtnClick);
    b.Method("LoadInformation", &TtadManager::LoadInformation);
    b.Method("ShowInformation2", &TtadManager::ShowInformation2);
    b.Method("HideInformation2", &TtadManager::HideInformation2);
    b.Method("inInformation", &TtadManager::inInformation);
    b.Method("InfoHidden", &TtadManager::InfoHidden);
    b.Method("TestBackCall", &TtadManager::TestBackCall);
    b.Method("skip", &TtadManager::skip);
}

void TtadManager::DumpFields(nlohmann::json& out) const {
    out["escapeTimes"] = escapeTimes;
    out["rewardPending"] = static_cast<bool>(backCall);
}

void TtadManager::Start() {
    // The screen's height against a reference of 1920: a screen 2400 high gives 1.25. LoadBannerFK
    // sizes its offset by it.
    scale = engine().platform().screenSize().y / 1920.f;
    engine().log().Debug("scale " + std::to_string(scale));
    engine::HostActivity& host = engine().host();
    jo = host.present() ? &host : nullptr;
    if (!jo) return;
    // The ids go by position, so their order here has to match what the host's Init expects.
    jo->Call("Init", {appid, splash, bannerId_600_500, bannerId_600_90, interaction_Id, information_Id,
                      reward_video_Id_H, reward_video_Id_V, fullScreen_video_Id_H, fullScreen_video_Id_V});
    // The loads are spread over the first second after Init, the delays and not the order of these
    // lines deciding which comes first. Invoke finds the methods by the names bound in Describe.
    Invoke("LoadBanner", 0.2f);
    Invoke("LoadInteraction", 0.5f);
    Invoke("LoadBannerFK", 1.0f);
    Invoke("LoadReward", 0.8f);
}

// The first press shows the toast and makes the count 1; a second within 1.5 seconds makes it 2
// and quits. After a pause longer than that, Wait has cleared the count and the next press is a
// first one again.
void TtadManager::Update() {
    if (!engine().input().GetKeyDown(engine::Key::Escape)) return;
    if (jo && escapeTimes == 0) jo->Call("makeToast", {texts().Text(kQuitToastKey)});
    ++escapeTimes;
    StartCoroutine(Wait(), "Wait");
    if (escapeTimes >= 2) {
        StopCoroutine("Wait");
        engine().platform().Quit();
    }
}

engine::Routine TtadManager::Wait() {
    co_await engine::WaitSeconds{kBackKeyWindow};
    escapeTimes = 0;
}

void TtadManager::CallHost(std::string_view method, std::vector<engine::HostArg> args, std::string_view logLine) {
    if (!jo) return;
    jo->Call(method, std::move(args));
    if (!logLine.empty()) engine().log().Debug(logLine);
}

void TtadManager::MakeToast(const std::string& toast) { CallHost("makeToast", {toast}, ""); }
void TtadManager::BannerBtnClick() { CallHost("BannerloadExpressAd_600_90", {}, "ad banner"); }
void TtadManager::BannerHidden() { CallHost("CloseBanner600_90", {}, "ad banner"); }

// Without a host the action is neither kept nor run, so no reward is granted.
void TtadManager::ShowRewardADClick(std::function<void()> action) {
    if (!jo) return;
    jo->Call("VRewardVideo");
    // A later request replaces a pending one: only the newest reward is granted.
    backCall = std::move(action);
    engine().log().Debug("ad video");
}

void TtadManager::LoadBanner() { CallHost("Init_Banner600_90", {}, "ad banner"); }
void TtadManager::LoadInteraction() { CallHost("Init_Interaction", {}, "ad video"); }
// The node's name tells the plugin which object to send its messages to.
void TtadManager::LoadReward() { CallHost("Init_VRewardVideo", {node().name()}, "ad video"); }

// The last argument is 200 reference units scaled to the screen and cut to a whole number: 250 at
// a scale of 1.25, and 133 on a screen 1280 high.
void TtadManager::LoadBannerFK() {
    CallHost("Init_Banner600_500",
             {int64_t{280}, int64_t{280}, int64_t{0}, int64_t{0}, int64_t{0}, static_cast<int64_t>(scale * 200)},
             "ad banner");
}

void TtadManager::ShowSplash() { CallHost("Splash", {node().name()}, "Splash"); }
void TtadManager::BannerBtnClickFK() { CallHost("BannerloadExpressAd_600_500_custom", {}, "ad banner"); }
void TtadManager::BannerHiddenFK() { CallHost("CloseBanner600_500_custom", {}, "ad banner"); }
void TtadManager::InteractionBtnClick() { CallHost("InteractionloadAd", {}, "ad inter"); }
void TtadManager::LoadInformation() { CallHost("Init_FkInformation", {}, "ad inter"); }
void TtadManager::ShowInformation2() { CallHost("OkFKInformation_custom", {}, "ad inter"); }
void TtadManager::HideInformation2() { CallHost("CloseFkInformation_custom", {}, "ad inter"); }
void TtadManager::inInformation() { CallHost("OkFKInformation", {}, "ad inter"); }
void TtadManager::InfoHidden() { CallHost("CloseFkInformation", {}, "ad inter"); }

void TtadManager::TestBackCall() {
    // A message with no request pending is ignored.
    if (!backCall) return;
    // Taken out first: the reward may ask for the next video, whose callback must stay.
    std::function<void()> reward = std::move(backCall);
    // A moved-from std::function may still hold something; clearing it makes sure that a repeated
    // message grants nothing twice.
    backCall = nullptr;
    reward();
}

void TtadManager::skip() {
    // The splash advert hands over to the first scene, which is the game's only one; this
    // bridge is kept across the load.
    engine().ReloadScene();
}

}  // namespace velmora
