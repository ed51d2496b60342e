#pragma once
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace velmora {

// The network watch: every 10 seconds it takes the no-network notice off the screen if it
// is showing. It never shows the notice and does not look at the network.
class Inter : public engine::Component {
    ENGINE_COMPONENT(Inter)
public:
    engine::NodeRef notNet;  // set by the layout

    static constexpr float kPeriod = 10;

    void Start() override;
    static void Describe(engine::Bindings& b);

private:
    engine::Routine Refresh();
};

}  // namespace velmora
