/*
 * Turns JSON layouts into live nodes and components. A loader call obtains the parsed JSON, either
 * from the engine's layouts parsed ahead or from its resources, and hands it to a Build that lives
 * for that one call. Build works in two passes: BuildNode creates the node tree and its components
 * while queueing each component with its JSON, then SetFields walks the queue and resolves paths
 * between nodes that now exist. Awakening is deferred through both passes, and the loader wakes
 * the new subtrees afterwards. Build keeps pointers into the JSON, so the JSON has to outlive it;
 * template JSON is therefore cached in the loader, and scene JSON is held for the length of the
 * load.
 */
#include "engine/Layout.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/FieldValue.h"
#include "engine/LayoutGroup.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/Widgets.h"

namespace engine {

using nlohmann::json;

ComponentRegistry::ComponentRegistry() {
    Register<Image>();
    Register<Text>();
    Register<Button>();
    Register<CanvasGroup>();
    Register<Mask>();
    Register<AudioSource>();
    Register<ScrollView>();
    Register<Slider>();
    Register<VerticalLayoutGroup>();
}

// Registering a name a second time replaces the earlier factory, so a built-in widget can be
// swapped for another class.
void ComponentRegistry::Register(std::string className, Factory factory) {
    factories_[std::move(className)] = std::move(factory);
}

// Returns null for an unknown name; BuildComponent turns that into a log line and goes on with the
// layout.
std::unique_ptr<Component> ComponentRegistry::Create(std::string_view className) const {
    auto it = factories_.find(className);
    return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view className) const { return factories_.count(className) > 0; }

namespace {

// The limit counts bytes of the dumped JSON: 60 bytes stay whole, while 61 become the first 60
// plus "...".
std::string Shorten(const json& v) {
    constexpr size_t kMax = 60;
    std::string s = v.dump();
    return s.size() <= kMax ? s : s.substr(0, kMax) + "...";
}

// Where a log line about a node points: its path, built only when a line is written.
struct At {
    const Node* node;
};
std::string operator+(const std::string& text, At at) { return text + " at " + at.node->Path(); }
struct Below {
    const Node* parent;
};
// A node that could not be created has no path of its own, so the message names its parent; a null
// parent means the scene's top level.
std::string operator+(const std::string& text, Below b) {
    return text + (b.parent ? " below " + b.parent->Path() : " at the top level");
}

// One layout being built. Nodes and components come first, fields once everything they
// may point at exists; the caller wakes the new nodes after that.
class Build final : public FieldContext {
public:
    // A template's paths start below its root (set once built); a scene's at its
    // top-level nodes.
    Build(Engine& engine, std::string_view source) : engine_(engine), scene_(engine.scene()), source_(source) {}

    // An empty path means the template's root, or null in a scene. Other paths start below the
    // root and leave out its name: with a root "Item" holding a child "Icon", the path is "Icon",
    // not "Item/Icon".
    Node* ResolveNode(std::string_view path) const override {
        if (path.empty()) return templateRoot_;
        return templateRoot_ ? templateRoot_->Find(path) : scene_.Find(path);
    }
    void Error(std::string_view what) const override { engine_.log().Error(source_ + ": " + std::string(what)); }

    // Returns null only when desc is not an object. Any other mistake costs just the key
    // concerned: the node is still created, and keeps its defaults for what could not be read.
    // With children false, the "children" key is accepted but neither read nor checked.
    Node* BuildNode(const json& desc, Node* parent, bool children = true) {
        const Below where{parent};
        if (!desc.is_object()) {
            Error("a node that is not an object" + where);
            return nullptr;
        }
        std::string name;
        if (auto it = desc.find("name"); it == desc.end() || !it->is_string())
            Error("a node without a name" + where);
        else
            name = it->get<std::string>();
        // Created before the remaining keys are read, so that their error messages can give the
        // node's path. A node without a usable name gets an empty one.
        Node& node = scene_.CreateNode(name, parent);
        const At at{&node};

        for (const auto& [key, value] : desc.items())
            if (key != "name" && key != "active" && key != "rect" && key != "components" && key != "children")
                Error("unknown node key \"" + key + "\"" + at);
        if (auto it = desc.find("active"); it != desc.end()) {
            if (it->is_boolean())
                node.SetActive(it->get<bool>());
            else
                Error("\"active\" is not true or false" + at);
        }
        if (auto it = desc.find("rect"); it != desc.end()) ReadRect(*it, node.rect(), at);
        // Components are queued before the children are visited, so SetFields reaches a parent's
        // fields before those of its descendants.
        if (auto it = desc.find("components"); it != desc.end()) {
            if (!it->is_array())
                Error("\"components\" is not a list" + at);
            else
                for (const auto& c : *it) BuildComponent(c, node, at);
        }
        if (auto it = desc.find("children"); children && it != desc.end()) {
            if (!it->is_array())
                Error("\"children\" is not a list" + at);
            else
                for (const auto& c : *it) BuildNode(c, &node);
        }
        return &node;
    }

    // Has to be called before SetFields, because ResolveNode searches the whole scene for as long
    // as this root is null.
    void SetTemplateRoot(Node* root) { templateRoot_ = root; }

    // Fields in layout order.
    void SetFields() {
        for (const auto& [component, desc] : pending_) {
            Component& c = *component;
            std::string owner(c.className());
            const At at{&c.node()};
            for (const auto& item : desc->items()) {
                const std::string& key = item.key();
                const json& value = item.value();
                // BuildComponent has already used these two keys, so they are not looked up as
                // fields.
                if (key == "class" || key == "enabled") continue;
                const auto* field = c.bindings().FindField(key);
                if (!field) {
                    Error("unknown field " + owner + "." + key + at);
                    continue;
                }
                // Starts false so that a setter which returns false can be told from one that
                // threw: only a run that completed with set still false is reported here.
                bool set = false;
                // A setter may run code of its own (a text's rebuild callbacks); its
                // exception is logged by the guard and needs no second line.
                if (engine_.guard().Run([&] { set = (*field)(c, value, *this); }) && !set)
                    Error("cannot set " + owner + "." + key + at + " from " + Shorten(value));
            }
        }
    }

private:
    void ReadRect(const json& desc, RectTransform& rect, At at) {
        if (!desc.is_object()) {
            Error("\"rect\" is not an object" + at);
            return;
        }
        // This one table drives both the reading of the values and the check for unknown keys
        // below, so a new rect key needs only an entry here.
        static const std::pair<const char*, float RectTransform::*> keys[] = {
            {"x", &RectTransform::x},           {"y", &RectTransform::y},
            {"z", &RectTransform::z},           {"w", &RectTransform::w},
            {"h", &RectTransform::h},           {"scaleX", &RectTransform::scaleX},
            {"scaleY", &RectTransform::scaleY}, {"rotation", &RectTransform::rotation}};
        // Null covers two cases: an absent key, which is silent, and a value of the wrong kind,
        // which has been logged by then.
        auto number = [&](const char* key) -> const json* {
            auto it = desc.find(key);
            if (it == desc.end()) return nullptr;
            if (it->is_number()) return &*it;
            Error("rect." + std::string(key) + " is not a number" + at);
            return nullptr;
        };
        // An absent key leaves out untouched, so a rect without "w" keeps the default width of
        // 100. A number such as 1e300 does not fit a float and is logged.
        auto value = [&](const char* key, float& out) {
            const json* v = number(key);
            if (!v) return false;
            if (FieldValue<float>::Set(out, *v, *this)) return true;
            Error("rect." + std::string(key) + " " + Shorten(*v) + " is outside the 32-bit float range" + at);
            return false;
        };
        // "scale" sets both axes; scaleX and scaleY then override it.
        if (float s; value("scale", s)) rect.scaleX = rect.scaleY = s;
        // Runs after "scale" for the override to work: {"scale": 2, "scaleY": 3} ends with scaleX
        // 2 and scaleY 3. The result can be ignored, since value has logged any failure.
        for (const auto& [key, member] : keys) value(key, rect.*member);
        for (const auto& [key, value] : desc.items()) {
            bool known = key == "scale";
            for (const auto& k : keys) known = known || key == k.first;
            if (!known) Error("unknown rect key \"" + key + "\"" + at);
        }
    }

    // Creates and attaches the component and applies "enabled", but leaves its fields to
    // SetFields, as they may refer to nodes that are not built yet.
    void BuildComponent(const json& desc, Node& node, At at) {
        auto cls = desc.is_object() ? desc.find("class") : desc.end();
        if (!desc.is_object() || cls == desc.end() || !cls->is_string()) {
            Error("a component without a class" + at);
            return;
        }
        const auto& className = cls->get_ref<const std::string&>();
        auto made = engine_.components().Create(className);
        if (!made) {
            Error("unknown component class " + className + at);
            return;
        }
        Component& c = node.AttachComponent(std::move(made));
        if (auto it = desc.find("enabled"); it != desc.end()) {
            if (it->is_boolean())
                c.SetEnabled(it->get<bool>());
            else
                Error("\"enabled\" of " + className + " is not true or false" + at);
        }
        // Both pointers are borrowed: the node owns the component, and the layout owns the JSON.
        pending_.emplace_back(&c, &desc);
    }

    Engine& engine_;
    Scene& scene_;
    std::string source_;
    Node* templateRoot_ = nullptr;
    std::vector<std::pair<Component*, const json*>> pending_;
};

}  // namespace

LayoutLoader::LayoutLoader(Engine& engine) : engine_(engine) {}
// Out of line, where the parsed templates' type is complete.
LayoutLoader::~LayoutLoader() = default;

// Null means either that the engine was given no parsed layouts or that this path is not among
// them; callers then load it through the resources.
const json* LayoutLoader::Parsed(std::string_view resourcePath) const {
    const auto& parsed = engine_.options().layouts;
    if (!parsed) return nullptr;
    auto it = parsed->find(resourcePath);
    return it == parsed->end() ? nullptr : &it->second;
}

// Returns true once a "nodes" list is found, even if some of its entries were logged and skipped.
bool LayoutLoader::LoadScene(std::string_view resourcePath) {
    // Declared ahead of build so that JSON read here stays alive while build points into it. It is
    // dropped on return; scenes are not cached as templates are.
    std::optional<json> read;
    const json* layout = Parsed(resourcePath);
    if (!layout) {
        read = engine_.resources().LoadLayout(resourcePath);
        if (!read) return false;
        layout = &*read;
    }
    Build build(engine_, resourcePath);
    auto nodes = layout->is_object() ? layout->find("nodes") : layout->end();
    if (!layout->is_object() || nodes == layout->end() || !nodes->is_array()) {
        build.Error("not a scene layout (no \"nodes\" list)");
        return false;
    }
    std::vector<NodeRef> tops;
    {
        // The inner block ends the deferral before the loop below wakes the nodes, by which time
        // all fields have been set.
        Scene::DeferAwake defer(engine_.scene());
        for (const auto& desc : *nodes)
            if (Node* n = build.BuildNode(desc, nullptr)) tops.push_back(n->ref());
        build.SetFields();
    }
    // A creation step may destroy a later top-level node; the handles notice.
    for (const auto& ref : tops)
        if (Node* n = ref.get()) engine_.scene().AwakeSubtree(*n);
    return true;
}

// A failed load is cached too, as an empty optional, so a missing template is not read again for
// every item. The returned pointer survives later insertions, since a std::map does not move its
// entries.
const json* LayoutLoader::Template(std::string_view resourcePath) {
    auto it = templates_.find(resourcePath);
    if (it == templates_.end()) {
        const json* parsed = Parsed(resourcePath);
        it = templates_
                 .emplace(std::string(resourcePath),
                          parsed ? std::optional<json>(*parsed) : engine_.resources().LoadLayout(resourcePath))
                 .first;
    }
    return it->second ? &*it->second : nullptr;
}

Node* LayoutLoader::Instantiate(std::string_view resourcePath, Node& parent) {
    const json* layout = Template(resourcePath);
    return layout ? InstantiateJson(*layout, parent, resourcePath) : nullptr;
}

// The template root is set even though its children are not built, so an empty path in the root's
// own fields still resolves to it.
Node* LayoutLoader::InstantiateRoot(std::string_view resourcePath, Node& parent) {
    const json* layout = Template(resourcePath);
    if (!layout) return nullptr;
    Build build(engine_, resourcePath);
    auto root = layout->is_object() ? layout->find("root") : layout->end();
    if (!layout->is_object() || root == layout->end() || !root->is_object()) {
        build.Error("not a template layout (no \"root\" node)");
        return nullptr;
    }
    Node* node = nullptr;
    {
        Scene::DeferAwake defer(engine_.scene());
        node = build.BuildNode(*root, &parent, false);
        build.SetTemplateRoot(node);
        build.SetFields();
    }
    if (node) engine_.scene().AwakeSubtree(*node);
    return node;
}

// Queues only the components of the new children, so the fields of root itself are not set again.
// A template without a "children" list adds nothing and still returns true.
bool LayoutLoader::InstantiateChildren(std::string_view resourcePath, Node& root) {
    const json* layout = Template(resourcePath);
    if (!layout) return false;
    Build build(engine_, resourcePath);
    auto top = layout->is_object() ? layout->find("root") : layout->end();
    if (!layout->is_object() || top == layout->end() || !top->is_object()) {
        build.Error("not a template layout (no \"root\" node)");
        return false;
    }
    // Handles rather than pointers, since waking one child may destroy a later one.
    std::vector<NodeRef> made;
    {
        Scene::DeferAwake defer(engine_.scene());
        // Can come before the building here, because root already exists; the other template calls
        // have to create it first.
        build.SetTemplateRoot(&root);
        if (auto it = top->find("children"); it != top->end() && it->is_array())
            for (const auto& c : *it)
                if (Node* n = build.BuildNode(c, &root)) made.push_back(n->ref());
        build.SetFields();
    }
    for (const auto& ref : made)
        if (Node* n = ref.get()) engine_.scene().AwakeSubtree(*n);
    return true;
}

// Nothing is cached: layout is borrowed and needs to live only until the call returns.
Node* LayoutLoader::InstantiateJson(const json& layout, Node& parent, std::string_view source) {
    Build build(engine_, source);
    auto root = layout.is_object() ? layout.find("root") : layout.end();
    if (!layout.is_object() || root == layout.end() || !root->is_object()) {
        build.Error("not a template layout (no \"root\" node)");
        return nullptr;
    }
    Node* node = nullptr;
    {
        Scene::DeferAwake defer(engine_.scene());
        node = build.BuildNode(*root, &parent);
        build.SetTemplateRoot(node);
        build.SetFields();
    }
    if (node) engine_.scene().AwakeSubtree(*node);
    return node;
}

}  // namespace engine
