#pragma once
#include <functional>
#include <string>

#include "core/Adverts.h"
#include "engine/Component.h"
#include "services/TtadManager.h"

namespace velmora {

// What every screen calls for advertising; forwards each request to its bridge.
class AdmobInterface : public engine::Component, public Adverts {
    ENGINE_COMPONENT(AdmobInterface)
public:
    // The live instance; a second one removes its whole node.
    static engine::Ref<AdmobInterface> instance;
    // instance, or a std::logic_error when there is none.
    static AdmobInterface& Current();

    engine::Ref<TtadManager> ttadManager;  // set by the layout

    // mback runs once, when the plugin reports that the video earned its reward.
    void ShowRewardVideo(std::function<void()> mback) override;
    void ShowBanner() override;
    void HideBanner() override;
    void MakeToast(const std::string& toast) override;
    void onInterstitialEvent(const std::string& message);

    void Awake() override;
    void OnDestroy() override;
    static void Describe(engine::Bindings& b);

private:
    TtadManager* Bridge();
};

}  // namespace velmora
