#pragma once
#include "engine/Component.h"
#include "engine/Node.h"

namespace velmora {

// The no-network notice. When it is created it moves under its anchor, keeping its own
// placement relative to the anchor, and hides itself.
class NetConnect : public engine::Component {
    ENGINE_COMPONENT(NetConnect)
public:
    engine::NodeRef startPos;  // set by the layout

    void ShowRecommend();
    // Puts the notice up; for the layout or the host to call, the game itself never does.
    void Show();

    void Awake() override;
    static void Describe(engine::Bindings& b);
};

}  // namespace velmora
