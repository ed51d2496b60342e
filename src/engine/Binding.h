#pragma once
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Component;
class Node;
template <class T>
class Ref;
class NodeRef;

// What a field setter needs from the layout being loaded: node paths resolve relative to
// the layout's root ("" is the root itself; a scene's paths start at a top-level node).
class FieldContext {
public:
    virtual ~FieldContext() = default;
    virtual Node* ResolveNode(std::string_view path) const = 0;
    // A mistake in the layout that a field setter skips over (the loader names the layout).
    virtual void Error(std::string_view) const {}
};

// Converts a layout value into a field of type T; returns false (and leaves the field)
// when the value has the wrong kind or names no node or component. Specialised in
// FieldValue.h, which a file that declares fields includes, for int, float, bool,
// std::string, Color, NodeRef, Ref<T> and std::vector of any of them. Nodes and components
// are bound through weak handles only, since either may be destroyed before the holder.
template <class T, class Enable = void>
struct FieldValue;

class Bindings {
public:
    using MethodFn = std::function<void(Component&)>;
    using TextMethodFn = std::function<void(Component&, const std::string&)>;
    using FieldFn = std::function<bool(Component&, const nlohmann::json&, const FieldContext&)>;

    template <class T>
    void Method(std::string name, void (T::*method)()) {
        methods_[std::move(name)] = [method](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) (t->*method)();
        };
    }
    // A method of one text argument, for messages sent by name with a text (the host's).
    template <class T>
    void MethodWithText(std::string name, void (T::*method)(const std::string&)) {
        textMethods_[std::move(name)] = [method](Component& c, const std::string& arg) {
            if (auto* t = dynamic_cast<T*>(&c)) (t->*method)(arg);
        };
    }
    template <class T, class F>
    void Field(std::string name, F T::*member) {
        fields_[std::move(name)] = [member](Component& c, const nlohmann::json& v, const FieldContext& ctx) {
            auto* t = dynamic_cast<T*>(&c);
            return t && FieldValue<F>::Set(t->*member, v, ctx);
        };
    }

    // A field written through a setter (a text whose change rebuilds the label, say).
    template <class T, class Arg>
    void Property(std::string name, void (T::*setter)(Arg)) {
        fields_[std::move(name)] = [setter](Component& c, const nlohmann::json& v, const FieldContext& ctx) {
            auto* t = dynamic_cast<T*>(&c);
            std::remove_cvref_t<Arg> value{};
            if (!t || !FieldValue<std::remove_cvref_t<Arg>>::Set(value, v, ctx)) return false;
            (t->*setter)(std::move(value));
            return true;
        };
    }
    // A field with its own conversion (a button's click bindings, say).
    void CustomField(std::string name, FieldFn fn) { fields_[std::move(name)] = std::move(fn); }

    const MethodFn* FindMethod(std::string_view name) const;
    const TextMethodFn* FindTextMethod(std::string_view name) const;
    const FieldFn* FindField(std::string_view name) const;
    const std::map<std::string, MethodFn, std::less<>>& methods() const { return methods_; }
    const std::map<std::string, FieldFn, std::less<>>& fields() const { return fields_; }

private:
    std::map<std::string, MethodFn, std::less<>> methods_;
    std::map<std::string, TextMethodFn, std::less<>> textMethods_;
    std::map<std::string, FieldFn, std::less<>> fields_;
};

template <class T>
concept Describable = requires(Bindings& b) {
    T::Describe(b);
};

template <class T>
const Bindings& BindingsOf() {
    static const Bindings table = [] {
        Bindings b;
        if constexpr (Describable<T>) T::Describe(b);
        return b;
    }();
    return table;
}

}  // namespace engine
