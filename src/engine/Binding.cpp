/*
 * Looks up bound methods and fields by name and converts layout JSON into typed values. The
 * setters that Bindings::Field and Bindings::Property register call the FieldValue Set of their
 * type. Each Set checks the value before it writes, so a refused value changes nothing.
 */
#include "engine/Binding.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/FieldValue.h"
#include "engine/JsonInt.h"
#include "engine/Node.h"

namespace engine {

using nlohmann::json;

// The pointer leads into the map itself, whose entries never move, so it holds as long as these
// Bindings do.
const Bindings::MethodFn* Bindings::FindMethod(std::string_view name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
}

const Bindings::TextMethodFn* Bindings::FindTextMethod(std::string_view name) const {
    auto it = textMethods_.find(name);
    return it == textMethods_.end() ? nullptr : &it->second;
}

const Bindings::FieldFn* Bindings::FindField(std::string_view name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
}

namespace detail {
// Null stands both for a value that is no string and for a path that resolves to nothing.
Node* LayoutNode(const json& value, const FieldContext& ctx) {
    return value.is_string() ? ctx.ResolveNode(value.get_ref<const std::string&>()) : nullptr;
}
}  // namespace detail

bool FieldValue<int>::Set(int& out, const json& v, const FieldContext&) {
    if (auto i = JsonInt32(v)) {
        out = *i;
        return true;
    }
    // A whole number written with a fraction ("2.0") is still a whole number.
    if (v.is_number_float()) {
        constexpr auto lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
        double d = v.get<double>();
        // 2.0 passes, 2.5 fails the trunc test and 3e9 the range test. NaN differs even from
        // itself, so it is refused too, and the cast below never overflows.
        if (d != std::trunc(d) || d < lo || d > hi) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool FieldValue<float>::Set(float& out, const json& v, const FieldContext&) {
    if (!v.is_number()) return false;
    // Past the float range the value would become infinity (and print as null).
    const double d = v.get<double>();
    // 1e39 is finite as a double but above the float limit of about 3.4e38, so it is refused.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool FieldValue<bool>::Set(bool& out, const json& v, const FieldContext&) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool FieldValue<std::string>::Set(std::string& out, const json& v, const FieldContext&) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

bool FieldValue<Color>::Set(Color& out, const json& v, const FieldContext&) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
    // Checked before any conversion, since get<float> throws on a string.
    for (const auto& c : v)
        if (!c.is_number()) return false;
    // [1, 0.5, 0] has no fourth number, so that component becomes 1.
    out = Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.f};
    return true;
}

bool FieldValue<NodeRef>::Set(NodeRef& out, const json& v, const FieldContext& ctx) {
    Node* n = detail::LayoutNode(v, ctx);
    if (!n) return false;
    out = NodeRef(n);
    return true;
}

}  // namespace engine
