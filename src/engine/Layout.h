#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Engine;
class Node;

// Component factories by class name, for layouts.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    ComponentRegistry();  // knows the engine's own widgets
    void Register(std::string className, Factory factory);
    template <class T>
    void Register() {
        Register(std::string(T::kClassName), [] { return std::make_unique<T>(); });
    }
    std::unique_ptr<Component> Create(std::string_view className) const;
    bool Has(std::string_view className) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// Layouts parsed ahead, by resource path: engines started one after another on assets that
// cannot change between them (a fuzzer starts a game per input) read them once.
using ParsedLayouts = std::map<std::string, nlohmann::json, std::less<>>;

// Builds scenes and templates from JSON layouts (format: docs/layout.md). Mistakes in a
// layout (an unknown class, a field of the wrong kind, a binding to nothing) are logged
// with the layout's path and skipped; the rest of the layout still loads.
class LayoutLoader {
public:
    explicit LayoutLoader(Engine& engine);
    ~LayoutLoader();

    // Loads the scene layout at resourcePath below the scene root, then runs the creation
    // steps of the new nodes. Returns false when the layout is missing or not a layout.
    bool LoadScene(std::string_view resourcePath);
    // Instantiates a template below parent, runs its creation steps and returns its root
    // (null when the template is missing or broken).
    Node* Instantiate(std::string_view resourcePath, Node& parent);
    // The same from an already parsed layout; `source` names it in log lines.
    Node* InstantiateJson(const nlohmann::json& layout, Node& parent, std::string_view source);
    // Only the template's root (its rect and components), for an item whose children come
    // later through InstantiateChildren; null when the template is missing or broken.
    Node* InstantiateRoot(std::string_view resourcePath, Node& parent);
    // The template's root's children below root, a node made by InstantiateRoot; their
    // paths start at root. False when the template is missing or broken.
    bool InstantiateChildren(std::string_view resourcePath, Node& root);

private:
    const nlohmann::json* Template(std::string_view resourcePath);
    // The layout from the engine's parsed layouts, or null when they do not hold it.
    const nlohmann::json* Parsed(std::string_view resourcePath) const;

    Engine& engine_;
    // Templates parsed once: a list instantiates the same one for every item.
    std::map<std::string, std::optional<nlohmann::json>, std::less<>> templates_;
};

}  // namespace engine
