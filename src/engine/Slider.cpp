#include "engine/Slider.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/Visibility.h"
#include "engine/Widgets.h"

namespace engine {

float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // A NaN from a broken layout or caller would stick; take the bottom of the range.
    if (v != v) return lo;
    return std::clamp(v, lo, hi);
}

float Slider::normalizedValue() const {
    float range = maxValue - minValue;
    if (range == 0) return 0;
    return std::clamp((value_ - minValue) / range, 0.f, 1.f);
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == value_) {
        ShowValue();
        return;
    }
    value_ = v;
    ShowValue();
    if (!notify) return;
    auto listeners = listeners_;
    for (auto& fn : listeners) engine().guard().Run([&] { fn(value_); });
}

void Slider::ShowValue() {
    float t = normalizedValue();
    if (Node* f = fill.get())
        if (auto* image = f->GetComponent<Image>()) image->fillAmount = t;
    if (Node* h = handle.get(); h && attached()) {
        // The handle's parent spans the slider's width, as the layout places it.
        const Node* track = h->parent() ? h->parent() : &node();
        h->rect().x = (t - 0.5f) * track->rect().w;
    }
}

// The layout's value comes in through the field before the range may be known; settle it.
void Slider::Start() { Set(value_, false); }

bool Slider::IsInteractable() const { return interactable && SceneView::Of(node()).interactable; }

void Slider::FollowPointer(const PointerEvent& e) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    const RectTransform& r = node().rect();
    if (r.w <= 0) return;
    Vec2 local = node().WorldToLocal(engine().camera().ScreenToWorld(e.position));
    float t = std::clamp(local.x / r.w + 0.5f, 0.f, 1.f);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEvent& e) { FollowPointer(e); }

void Slider::OnBeginDrag(const PointerEvent& e) { FollowPointer(e); }

void Slider::OnDrag(const PointerEvent& e) { FollowPointer(e); }

void Slider::DumpFields(nlohmann::json& out) const {
    out["value"] = JsonFloat(value_);
    out["interactable"] = interactable;
}

}  // namespace engine
