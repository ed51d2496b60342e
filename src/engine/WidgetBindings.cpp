// The fields that layouts set on the engine's widgets.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Engine.h"
#include "engine/FieldValue.h"
#include "engine/Slider.h"
#include "engine/Widgets.h"

namespace engine {

using nlohmann::json;

namespace {

// An enum field written by name.
template <class Widget, class E, size_t N>
Bindings::FieldFn NamedField(E Widget::*member, const std::array<std::pair<std::string_view, E>, N>& names) {
    // The table is captured by value, so the returned setter does not need the caller's array to
    // stay alive. It returns false and leaves the member untouched for a component of another
    // type, a value that is not a string, or a name missing from the table. Names must match
    // exactly, case included: "filled" does not select Filled.
    return [member, names](Component& c, const json& v, const FieldContext&) {
        auto* w = dynamic_cast<Widget*>(&c);
        if (!w || !v.is_string()) return false;
        for (const auto& [name, value] : names)
            if (v.get_ref<const std::string&>() == name) {
                w->*member = value;
                return true;
            }
        return false;
    };
}

// Runs Method on the first component of the target node that has it; `source` is the
// control whose binding it is, for the log.
void Fire(Component& source, const NodeRef& target, const std::string& method, const std::string& path) {
    if (Node* n = target.get()) {
        // The method is looked up at each call, not when the binding is made, so the components
        // the node has at that moment decide. They are tried in the node's order and the search
        // ends after one call, so a second component with the same method is not run.
        for (const auto& c : n->components()) {
            if (c->destroyPending()) continue;
            if (const auto* fn = c->bindings().FindMethod(method)) {
                (*fn)(*c);
                // Leaving at once also keeps the loop from going on over a component list that the
                // method may have changed.
                return;
            }
        }
        source.engine().log().Error("no method " + method + " on " + n->Path());
        return;
    }
    source.engine().log().Error("no method " + method + " on " + path + " (the node is gone)");
}

// "Path/To/Node:Method" strings; a binding that names no node is reported and skipped.
// `add` gets the control and a call of the bound method, to keep as the control's listener.
template <class Control>
bool SetMethodBindings(Component& c, const json& v, const FieldContext& ctx,
                       const std::function<void(Control&, std::function<void()>)>& add) {
    auto* control = dynamic_cast<Control*>(&c);
    // Only a wrong component type or a value that is not an array fails the field as a whole; a
    // bad entry below is reported and the remaining ones are still bound.
    if (!control || !v.is_array()) return false;
    const std::string at = " at " + control->node().Path();
    for (const auto& item : v) {
        if (!item.is_string()) {
            ctx.Error("click binding " + item.dump() + " is not a \"Path:Method\" string" + at);
            continue;
        }
        const auto& text = item.get_ref<const std::string&>();
        // The last colon splits the text, so a path may itself contain colons: "Menu:Top/Box:Open"
        // gives the path "Menu:Top/Box" and the method "Open". A text without a colon, or ending
        // in one, names no method.
        size_t colon = text.rfind(':');
        if (colon == std::string::npos || colon + 1 == text.size()) {
            ctx.Error("click binding \"" + text + "\" names no method" + at);
            continue;
        }
        std::string path = text.substr(0, colon), method = text.substr(colon + 1);
        // Only the node is checked at this point; whether one of its components has the method is
        // found out when the control fires.
        Node* target = ctx.ResolveNode(path);
        if (!target) {
            ctx.Error("click binding \"" + text + "\" names no node" + at);
            continue;
        }
        // The listener lives in the control, so the control outlives it; the target may not.
        add(*control, [control, ref = target->ref(), method, path = target->Path()] {
            // The path travels along as text for the log, because a node that is gone can no
            // longer be asked for it.
            Fire(*control, ref, method, path);
        });
    }
    return true;
}

bool SetClickBindings(Component& c, const json& v, const FieldContext& ctx) {
    return SetMethodBindings<Button>(c, v, ctx, [](Button& b, std::function<void()> fn) { b.AddListener(fn); });
}

// The bound methods take no argument: they read the slider's value themselves.
bool SetValueChangedBindings(Component& c, const json& v, const FieldContext& ctx) {
    // Slider listeners take a float, so the call without arguments is wrapped in one that drops
    // it.
    return SetMethodBindings<Slider>(c, v, ctx, [](Slider& s, std::function<void()> fn) {
        s.AddListener([fn](float) { fn(); });
    });
}

}  // namespace

void Graphic::Describe(Bindings& b) {
    b.Field("color", &Graphic::color);
    b.Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::Describe(Bindings& b) {
    // Describe is static and this one hides the base version, so the shared graphic fields are
    // registered only through this explicit call.
    Graphic::Describe(b);
    // Bound through the setter, so a path from a layout gets the same picture check as one set
    // from code.
    b.Property("sprite", &Image::SetSprite);
    b.Field("fill", &Image::fillAmount);
    static constexpr std::array<std::pair<std::string_view, Type>, 2> types{
        {{"Simple", Type::Simple}, {"Filled", Type::Filled}}};
    b.CustomField("fillType", NamedField(&Image::type, types));
    static constexpr std::array<std::pair<std::string_view, FillMethod>, 3> methods{
        {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}}};
    b.CustomField("fillMethod", NamedField(&Image::fillMethod, methods));
    b.Field("preserveAspect", &Image::preserveAspect);
}

void Text::Describe(Bindings& b) {
    Graphic::Describe(b);
    // Goes through SetText, so that a changed text marks the label for rebuilding, which a plain
    // write to the string would not do.
    b.Property("text", &Text::SetText);
    b.Field("fontSize", &Text::fontSize);
    b.Field("minFontSize", &Text::minFontSize);
    using A = Align;
    static constexpr std::array<std::pair<std::string_view, Align>, 9> aligns{{
        {"UpperLeft", A::UpperLeft},
        {"UpperCenter", A::UpperCenter},
        {"UpperRight", A::UpperRight},
        {"MiddleLeft", A::MiddleLeft},
        {"MiddleCenter", A::MiddleCenter},
        {"MiddleRight", A::MiddleRight},
        {"LowerLeft", A::LowerLeft},
        {"LowerCenter", A::LowerCenter},
        {"LowerRight", A::LowerRight},
    }};
    b.CustomField("alignment", NamedField(&Text::alignment, aligns));
}

void Button::Describe(Bindings& b) {
    b.Field("interactable", &Button::interactable);
    b.CustomField("onClick", SetClickBindings);
}

void Slider::Describe(Bindings& b) {
    b.Field("minValue", &Slider::minValue);
    b.Field("maxValue", &Slider::maxValue);
    b.Field("interactable", &Slider::interactable);
    b.Field("fill", &Slider::fill);
    b.Field("handle", &Slider::handle);
    // The authored value, set before the game's listeners are there.
    b.Property("value", &Slider::SetValueWithoutNotify);
    b.CustomField("onValueChanged", SetValueChangedBindings);
}

void CanvasGroup::Describe(Bindings& b) {
    b.Field("alpha", &CanvasGroup::alpha);
    b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    b.Field("interactable", &CanvasGroup::interactable);
}

void AudioSource::Describe(Bindings& b) {
    b.Field("volume", &AudioSource::volume);
    b.Field("clip", &AudioSource::clip);
    b.Field("loop", &AudioSource::loop);
    b.Field("mute", &AudioSource::mute);
    b.Field("playOnAwake", &AudioSource::playOnAwake);
    // Registered by name so that a binding such as "Sounds/Tap:Play" can reach them through
    // FindMethod.
    b.Method("Play", &AudioSource::Play);
    b.Method("Stop", &AudioSource::Stop);
}

}  // namespace engine
