#pragma once
#include "engine/Component.h"

namespace engine {

// Stacks the node's active children from its top down, each at its own height, and makes
// the node as tall as the stack: a list that grows as items are added to it.
class VerticalLayoutGroup : public Component {
    ENGINE_COMPONENT(VerticalLayoutGroup)
public:
    float spacing = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    // Resize the node to the stack (keeping its top edge where it is).
    bool fitHeight = true;

    // Places the children now; also runs every frame.
    void Arrange();
    void Update() override { Arrange(); }

    static void Describe(Bindings& b);
};

}  // namespace engine
