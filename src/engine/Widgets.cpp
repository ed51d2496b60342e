/*
 * Implements how labels, buttons, images and the other widgets act and what they write into a JSON
 * dump. A changed text only marks its label; the scene's later Rebuild call runs the callbacks.
 * Clicks and key presses both go through Press, which checks the button and its canvas groups
 * first. Callbacks and listeners run under the engine's guard from a copy of their list, so one
 * that adds or clears entries does not disturb the loop.
 */
#include "engine/Widgets.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Dump.h"
#include "engine/Engine.h"

namespace engine {

namespace {
nlohmann::json ColorJson(const Color& c) {
    return nlohmann::json::array({JsonFloat(c.r), JsonFloat(c.g), JsonFloat(c.b), JsonFloat(c.a)});
}
}  // namespace

void Graphic::DumpFields(nlohmann::json& out) const { out["color"] = ColorJson(color); }

void Image::SetSprite(const std::string& resourcePath) {
    if (!resourcePath.empty() && engine().resources().HasPicture(resourcePath))
        sprite_ = resourcePath;
    else
        sprite_.reset();
}

void Image::DumpFields(nlohmann::json& out) const {
    out["sprite"] = sprite_ ? nlohmann::json(*sprite_) : nlohmann::json(nullptr);
    out["fill"] = JsonFloat(fillAmount);
    Graphic::DumpFields(out);
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
    // An inactive label is picked up when its node wakes or is activated again.
    if (attached() && node().activeInHierarchy()) node().scene().MarkTextsPending();
}

void Text::Rebuild() {
    // Cleared before the callbacks run, so a SetText made by one of them marks the label again
    // instead of being lost.
    dirty_ = false;
    auto callbacks = rebuild_;
    for (auto& fn : callbacks) engine().guard().Run(fn);
}

int Text::SmallestFontSize() const {
    // A minimum above fontSize gives fontSize. With none set, 28 * 0.6 + 0.5 = 17.3 is cut to 17,
    // and no result falls below 1.
    if (minFontSize > 0) return std::min(minFontSize, fontSize);
    return std::max(1, static_cast<int>(static_cast<float>(fontSize) * kShrinkFloor + 0.5f));
}

void Text::DumpFields(nlohmann::json& out) const {
    out["text"] = text_;
    Graphic::DumpFields(out);
}

bool Button::IsInteractable() const { return interactable && SceneView::Of(node()).interactable; }

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Press() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    auto listeners = listeners_;
    for (auto& fn : listeners) engine().guard().Run(fn);
    // After the listeners, so the sound switch pressed on is heard and pressed off is not.
    if (auto heard = engine().events().buttonClicked) engine().guard().Run(heard);
}

Color Button::StateColor() const {
    if (!IsInteractable()) return disabledColor;
    const EventSystem& events = engine().events();
    // Held is asked before hovered, since a button pressed by the mouse is usually under it too.
    if (events.IsHeld(node())) return pressedColor;
    return events.IsHovered(node()) ? highlightedColor : normalColor;
}

void Button::DumpFields(nlohmann::json& out) const { out["interactable"] = interactable; }

void CanvasGroup::DumpFields(nlohmann::json& out) const {
    out["alpha"] = JsonFloat(alpha);
    out["blocksRaycasts"] = blocksRaycasts;
}

void AudioSource::DumpFields(nlohmann::json& out) const { out["volume"] = JsonFloat(volume); }

}  // namespace engine
