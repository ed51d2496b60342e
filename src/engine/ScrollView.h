#pragma once
#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Node.h"

#include <vector>

namespace engine {

// A list taller (or wider) than its window: the viewport clips what lies outside it, and
// the content, a child of the viewport, follows drags and the wheel, never further than
// its own edges allow. At rest the content's top (left) edge lies on the viewport's. Items
// of the content that build their children on demand hold them while within a window's
// length of the window, and let them go further out.
class ScrollView : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
    ENGINE_COMPONENT(ScrollView)
public:
    NodeRef viewport;
    NodeRef content;
    bool vertical = true;
    bool horizontal = false;
    // Units the content moves for one notch of the wheel.
    float wheelStep = 96;

    // How far the content has moved from its resting place, and how far it can.
    float offset() const;
    float maxOffset() const;
    // Moves to an offset (kept inside 0 .. maxOffset).
    void SetOffset(float offset);

    // Gives the viewport its mask when it has none.
    void Start() override;
    // Keeps the content inside its bounds as it grows or shrinks.
    void Update() override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent&) override {}
    void OnScroll(const WheelScroll& e) override;

    static void Describe(Bindings& b);

private:
    // The axis the view scrolls along; vertical wins when both are set.
    bool Vertical() const { return vertical || !horizontal; }
    void MoveBy(Vec2 screenDelta);
    void KeepNearItemsBuilt();

    // The items this view built, to let go when they leave.
    std::vector<NodeRef> built_;
};

}  // namespace engine
