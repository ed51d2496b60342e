#pragma once
#include "core/GameServices.h"
#include "engine/Component.h"
#include "engine/Node.h"

namespace velmora {

// Fits the interface, authored for a 640 x 1136 portrait screen, to the device's screen
// once at start: the interface root "Canvas" is scaled uniformly so the whole reference
// area fits, and on a landscape screen every registered panel is turned a quarter turn.
// Where the host's banner would cover more than the strip the layouts keep free for it,
// the interface is made smaller and lifted above it.
// Small controls take touches over a thumb's width.
// Then it hands the audio source of its own node to the game manager as the music player
// and opens the start picture.
class UICamera : public GameComponent {
    ENGINE_COMPONENT(UICamera)
public:
    engine::NodeRef canvas;
    float screenHeight = 0;
    float screenWidht = 0;
    // Each control takes touches over at least this many reference units each way: 44 CSS
    // pixels, what a thumb needs, on a phone 390 wide is 72; a little over that.
    static constexpr float kThumbSize = 76;

    // The factor for a reference size: the smaller of the two ratios, the height's on a tie.
    static float ScaleFactor(float screenWidth, float screenHeight, int width, int height);

    void ChangeDirection();
    void ChangeScaleFactor(int width, int height);
    // After the fit: shrinks and lifts the canvas so that nothing but the bottom `band`
    // of the `height` reference units it shows upright lies under the host's banner.
    void KeepClearOfTheBanner(int height, float band);

    void Start() override;
    static void Describe(engine::Bindings& b);
    void DumpFields(nlohmann::json& out) const override;
};

}  // namespace velmora
