#include "engine/ScrollView.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/FieldValue.h"
#include "engine/LayoutGroup.h"
#include "engine/Widgets.h"

namespace engine {

namespace {
struct Frame {
    Node* content = nullptr;
    Vec2 window;  // the viewport's size, in the content's parent's units
};

Frame FrameOf(const ScrollView& view) {
    Frame f;
    f.content = view.content.get();
    if (!f.content || !f.content->parent()) return {};
    Node* vp = view.viewport.get();
    f.window = (vp ? vp : f.content->parent())->rect().size();
    return f;
}
}  // namespace

float ScrollView::maxOffset() const {
    Frame f = FrameOf(*this);
    if (!f.content) return 0;
    const RectTransform& c = f.content->rect();
    return std::max(0.f, Vertical() ? c.h - f.window.y : c.w - f.window.x);
}

float ScrollView::offset() const {
    Frame f = FrameOf(*this);
    if (!f.content) return 0;
    const RectTransform& c = f.content->rect();
    // Resting: content top on the viewport's top (content left on the viewport's left).
    return Vertical() ? c.y - (f.window.y / 2 - c.h / 2) : (c.w / 2 - f.window.x / 2) - c.x;
}

void ScrollView::SetOffset(float value) {
    Frame f = FrameOf(*this);
    if (!f.content) return;
    value = std::clamp(value, 0.f, maxOffset());
    RectTransform& c = f.content->rect();
    if (Vertical())
        c.y = f.window.y / 2 - c.h / 2 + value;
    else
        c.x = c.w / 2 - f.window.x / 2 - value;
}

void ScrollView::Start() {
    // What lies outside the window is neither drawn nor hit.
    if (Node* vp = viewport.get(); vp && !vp->GetComponent<Mask>()) vp->AddComponent<Mask>();
}

void ScrollView::Update() {
    Node* c = content.get();
    if (!c) return;
    if (auto* stack = c->GetComponent<VerticalLayoutGroup>()) stack->Arrange();
    SetOffset(offset());
    KeepNearItemsBuilt();
}

void ScrollView::KeepNearItemsBuilt() {
    Frame f = FrameOf(*this);
    if (!f.content) return;
    const bool vertical = Vertical();
    const RectTransform& c = f.content->rect();
    // In the content's parent's units, centred on the window; one window's length either side.
    const float reach = 1.5f * (vertical ? f.window.y : f.window.x);
    const float base = vertical ? c.y : c.x;
    std::vector<NodeRef> near;
    for (const auto& child : f.content->children()) {
        if (child->destroyPending()) continue;
        const RectTransform& r = child->rect();
        const float centre = base + (vertical ? r.y : r.x), half = (vertical ? r.h : r.w) / 2;
        if (centre + half < -reach || centre - half > reach) continue;
        auto* lazy = child->GetComponent<ChildrenOnDemand>();
        if (!lazy) continue;
        if (!lazy->childrenBuilt()) engine().guard().Run([lazy] { lazy->BuildChildren(); });
        near.push_back(child->ref());
    }
    for (const NodeRef& was : built_) {
        Node* n = was.get();
        if (!n || std::find(near.begin(), near.end(), was) != near.end()) continue;
        if (auto* lazy = n->GetComponent<ChildrenOnDemand>())
            engine().guard().Run([lazy] { lazy->ReleaseChildren(); });
    }
    built_ = std::move(near);
}

void ScrollView::MoveBy(Vec2 screenDelta) {
    Node* c = content.get();
    if (!c || !c->parent()) return;
    // Screen pixels are world units; the content moves in its parent's.
    Vec2 d = c->parent()->LocalToWorldMatrix().Inverse().ApplyVector(screenDelta);
    SetOffset(offset() + (Vertical() ? d.y : -d.x));
}

void ScrollView::OnBeginDrag(const PointerEvent&) {}

void ScrollView::OnDrag(const PointerEvent& e) { MoveBy(e.delta); }

void ScrollView::OnScroll(const WheelScroll& e) {
    // Turning the wheel up brings the top of the list into view, as dragging it down does.
    SetOffset(offset() - e.amount * wheelStep);
}

void ScrollView::Describe(Bindings& b) {
    b.Field("viewport", &ScrollView::viewport);
    b.Field("content", &ScrollView::content);
    b.Field("vertical", &ScrollView::vertical);
    b.Field("horizontal", &ScrollView::horizontal);
    b.Field("wheelStep", &ScrollView::wheelStep);
}

}  // namespace engine
