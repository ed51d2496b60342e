#include "engine/Dump.h"

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Visibility.h"

namespace engine {

using nlohmann::json;

json JsonFloat(float value) {
    if (!std::isfinite(value)) return nullptr;
    constexpr float kExactInteger = 9007199254740992.f;  // 2^53
    if (value == std::trunc(value) && std::fabs(value) <= kExactInteger) return static_cast<int64_t>(value);
    // The shortest text that reads back to this float, carried over as the double it
    // spells, which the JSON writer prints just as short. The classic locale keeps the
    // point a point; nine digits always read back.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    double d = value;
    for (int digits = 1; digits <= 9; ++digits) {
        text.str({});
        text << std::setprecision(digits) << value;
        std::istringstream back(text.str());
        back.imbue(std::locale::classic());
        float f = 0;
        if (back >> f && f == value) {
            std::istringstream spelled(text.str());
            spelled.imbue(std::locale::classic());
            spelled >> d;
            break;
        }
    }
    return d;
}

namespace {
json DumpNode(const Node& node, const SceneView& view) {
    json out = json::object();
    out["name"] = node.name();
    json components = json::array();
    for (const auto& c : node.components())
        if (!c->destroyPending()) components.push_back(std::string(c->className()));
    out["components"] = std::move(components);
    out["active"] = node.activeSelf();
    const NodeView* seen = view.Find(node);
    out["visible"] = seen && seen->inherited.visible;
    const RectTransform& r = node.rect();
    out["x"] = JsonFloat(r.x);
    out["y"] = JsonFloat(r.y);
    out["w"] = JsonFloat(r.w);
    out["h"] = JsonFloat(r.h);
    out["scale"] = JsonFloat(r.scaleX);
    out["rotation"] = JsonFloat(r.rotation);
    for (const auto& c : node.components())
        if (!c->destroyPending()) c->DumpFields(out);
    json children = json::array();
    for (const auto& child : node.children())
        if (!child->destroyPending()) children.push_back(DumpNode(*child, view));
    out["children"] = std::move(children);
    return out;
}
}  // namespace

json DumpNode(const Node& node) {
    // Asked for by its path, an item far from view shows whole, as it would in view.
    node.BuildChildrenOnDemand();
    return DumpNode(node, SceneView(node.scene()));
}

json DumpScene(const Scene& scene) {
    SceneView view(scene);
    json children = json::array();
    for (const auto& top : scene.root().children())
        if (!top->destroyPending()) children.push_back(DumpNode(*top, view));
    return {{"name", ""}, {"children", std::move(children)}};
}

}  // namespace engine
