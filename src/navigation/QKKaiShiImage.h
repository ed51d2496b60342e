#pragma once
#include "core/BasePanel.h"
#include "engine/Scheduler.h"
#include "engine/Tween.h"

namespace velmora {

// The start picture: shown from launch; after a second it opens the start menu and fades
// out over it, letting taps through to the menu, and once fully transparent its node goes
// inactive for the rest of the run.
class QKKaiShiImage : public BasePanel {
    ENGINE_COMPONENT(QKKaiShiImage)
public:
    float timer = 0;
    // The fade's length, seconds.
    float fadeDuration = 0.6f;
    static constexpr float kTimeSlack = 1e-5f;

    // Starts the fade of the picture, once.
    void PlayAni();
    bool aniEnabled() const { return aniEnabled_; }

    void Update() override;
    static void Describe(engine::Bindings& b);
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Start() override;

private:
    bool aniEnabled_ = false;
    engine::Tween fade_;
    engine::Scheduler::Id waitFrames_{};
};

}  // namespace velmora
