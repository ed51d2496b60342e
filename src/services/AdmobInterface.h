#pragma once
#include <functional>
#include <string>

#include "core/Adverts.h"
#include "core/GameServices.h"
#include "services/TtadManager.h"

namespace velmora {

// What every screen calls for advertising; forwards each request to its bridge.
class AdmobInterface : public GameComponent, public Adverts {
    ENGINE_COMPONENT(AdmobInterface)
public:
    engine::Ref<TtadManager> ttadManager;  // set by the layout

    // mback runs once, when the plugin reports that the video earned its reward.
    void ShowRewardVideo(std::function<void()> mback) override;
    void ShowBanner() override;
    void HideBanner() override;
    void MakeToast(const std::string& toast) override;
    void onInterstitialEvent(const std::string& message);

    // One lives per engine; a second one removes its whole node.
    void Awake() override;
    static void Describe(engine::Bindings& b);

private:
    TtadManager* Bridge();
};

}  // namespace velmora
