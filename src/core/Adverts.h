#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"

namespace velmora {

// What every screen asks of advertising. The scene's advert service implements it and
// publishes itself, so screens need not know the service's class.
class Adverts {
public:
    // The published service, or a std::logic_error when the scene has none.
    static Adverts& Current();

    // done runs once, when the video earned its reward.
    virtual void ShowRewardVideo(std::function<void()> done) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void MakeToast(const std::string& toast) = 0;

protected:
    ~Adverts() = default;
    // owner is the component that implements this; once it is gone there is none.
    static void Publish(engine::Component& owner, Adverts& adverts);
};

}  // namespace velmora
