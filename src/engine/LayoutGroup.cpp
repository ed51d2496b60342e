/*
 * Stacks a node's active children from top to bottom, first resizing the node to their total
 * height when fitHeight is set.
 */
#include "engine/LayoutGroup.h"

#include "engine/FieldValue.h"
#include "engine/Node.h"

namespace engine {

void VerticalLayoutGroup::Arrange() {
    Node& n = node();
    float total = paddingTop + paddingBottom;
    int placed = 0;
    for (const auto& child : n.children()) {
        if (!child->activeSelf() || child->destroyPending()) continue;
        total += child->rect().h + (placed++ > 0 ? spacing : 0);
    }
    RectTransform& r = n.rect();
    // Positions are centres, so y moves to keep the top edge still: at y 0, growing from 100 to
    // 125 gives a top of 50 and y -12.5.
    if (fitHeight && total != r.h) {
        const float top = r.y + r.h / 2;
        r.h = total;
        r.y = top - total / 2;
    }
    float y = r.h / 2 - paddingTop;
    for (const auto& child : n.children()) {
        if (!child->activeSelf() || child->destroyPending()) continue;
        RectTransform& c = child->rect();
        c.y = y - c.h / 2;
        // A child of height 50 with spacing 5 lowers the next top edge by 55.
        y -= c.h + spacing;
    }
}

void VerticalLayoutGroup::Describe(Bindings& b) {
    b.Field("spacing", &VerticalLayoutGroup::spacing);
    b.Field("paddingTop", &VerticalLayoutGroup::paddingTop);
    b.Field("paddingBottom", &VerticalLayoutGroup::paddingBottom);
    b.Field("fitHeight", &VerticalLayoutGroup::fitHeight);
}

}  // namespace engine
