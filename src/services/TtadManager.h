#pragma once
#include <functional>
#include <string>

#include "core/GameServices.h"
#include "engine/Component.h"
#include "engine/HostActivity.h"

namespace velmora {

// The bridge to the host activity's advertising plugin. Its node is the receiving object:
// the plugin sends TestBackCall (a rewarded video earned its reward) and skip (the splash
// advert ended) to it by name. Its per-frame step also quits on two presses of the back key.
class TtadManager : public GameComponent {
    ENGINE_COMPONENT(TtadManager)
public:
    static constexpr float kBackKeyWindow = 1.5f;
    static constexpr const char* kQuitToastKey = "toast_quit";

    // The host activity; null when the platform has none (every call is then skipped).
    engine::HostActivity* jo = nullptr;
    std::function<void()> backCall;
    std::string appid = "5203117";
    std::string splash = "0";
    std::string bannerId_600_500 = "945760211";
    std::string bannerId_600_90 = "945760215";
    std::string interaction_Id = "945760219";
    std::string information_Id = "0";
    std::string reward_video_Id_H = "0";
    std::string reward_video_Id_V = "945760224";
    std::string fullScreen_video_Id_H = "0";
    std::string fullScreen_video_Id_V = "0";
    int escapeTimes = 0;
    float scale = 0;

    void Start() override;
    void Update() override;

    void MakeToast(const std::string& toast);
    void BannerBtnClick();
    void BannerHidden();
    void ShowRewardADClick(std::function<void()> action);
    void LoadBanner();
    void LoadInteraction();
    void LoadReward();
    void LoadBannerFK();
    void ShowSplash();
    void BannerBtnClickFK();
    void BannerHiddenFK();
    void InteractionBtnClick();
    void LoadInformation();
    void ShowInformation2();
    void HideInformation2();
    void inInformation();
    void InfoHidden();

    // Messages of the plugin.
    void TestBackCall();
    void skip();

    static void Describe(engine::Bindings& b);
    void DumpFields(nlohmann::json& out) const override;

private:
    // A call of the host activity followed by its log line (none when empty).
    void CallHost(std::string_view method, std::vector<engine::HostArg> args, std::string_view logLine);
    engine::Routine Wait();
};

}  // namespace velmora
