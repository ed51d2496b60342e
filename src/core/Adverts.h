#pragma once
#include <functional>
#include <string>

namespace velmora {

// What every screen asks of advertising. The scene's advert service implements it and
// puts itself in the game's shared set (GameServices), so screens need not know its class.
class Adverts {
public:
    // done runs once, when the video earned its reward.
    virtual void ShowRewardVideo(std::function<void()> done) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void MakeToast(const std::string& toast) = 0;

protected:
    ~Adverts() = default;
};

}  // namespace velmora
