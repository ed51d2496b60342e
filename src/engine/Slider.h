#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Node.h"

namespace engine {

// A horizontal slider: a value in [minValue, maxValue] that a press or a drag along the
// node's width sets. The `fill` node's image shows the value as its fill fraction and the
// `handle` node sits at the value along the width; both are optional.
//
// Listeners run on every change made by the player or by SetValue; SetValueWithoutNotify
// moves the slider without them, so that code restoring a value does not echo back.
class Slider : public Component, public PointerDownHandler, public BeginDragHandler, public DragHandler, public EndDragHandler {
    ENGINE_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    NodeRef fill;
    NodeRef handle;

    float value() const { return value_; }
    // Kept inside the range; a value equal to the current one changes nothing and fires nothing.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;

    void AddListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
    size_t listenerCount() const { return listeners_.size(); }
    bool IsInteractable() const;

    void Start() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent&) override {}

    static void Describe(Bindings& b);
    void DumpFields(nlohmann::json& out) const override;

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void FollowPointer(const PointerEvent& e);
    void ShowValue();

    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine
