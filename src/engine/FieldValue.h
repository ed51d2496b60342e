#pragma once
// Layout values to component fields, for the files that declare bindable fields.
#include <concepts>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Binding.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

namespace detail {
// The node a layout value names: a path string resolved by the context; null otherwise.
Node* LayoutNode(const nlohmann::json& value, const FieldContext& ctx);
}  // namespace detail

// Scalars and nodes, defined in Binding.cpp.
#define ENGINE_FIELD_VALUE(Type)                                                      \
    template <>                                                                       \
    struct FieldValue<Type> {                                                         \
        static bool Set(Type& out, const nlohmann::json& v, const FieldContext& ctx); \
    };
ENGINE_FIELD_VALUE(int)
ENGINE_FIELD_VALUE(float)
ENGINE_FIELD_VALUE(bool)
ENGINE_FIELD_VALUE(std::string)
ENGINE_FIELD_VALUE(Color)
ENGINE_FIELD_VALUE(NodeRef)
#undef ENGINE_FIELD_VALUE

template <class T>
concept ComponentClass = std::derived_from<T, Component>;

// The first component of type T on the node named by the path.
template <ComponentClass T>
struct FieldValue<Ref<T>> {
    static bool Set(Ref<T>& out, const nlohmann::json& v, const FieldContext& ctx) {
        Node* node = detail::LayoutNode(v, ctx);
        T* c = node ? node->template GetComponent<T>() : nullptr;
        if (!c) return false;
        out = Ref<T>(c);
        return true;
    }
};

// A raw pointer would dangle once its target is destroyed: bind a NodeRef or a Ref<T>.
template <class>
inline constexpr bool kRawPointerField = false;
template <class T>
struct FieldValue<T*> {
    static_assert(kRawPointerField<T>, "bind nodes and components through NodeRef and Ref<T>");
};

// All elements or nothing: one bad element leaves the field as it was.
template <class E>
struct FieldValue<std::vector<E>> {
    static bool Set(std::vector<E>& out, const nlohmann::json& v, const FieldContext& ctx) {
        if (!v.is_array()) return false;
        std::vector<E> items;
        items.reserve(v.size());
        for (const auto& item : v) {
            E e{};
            if (!FieldValue<E>::Set(e, item, ctx)) return false;
            items.push_back(std::move(e));
        }
        out = std::move(items);
        return true;
    }
};

}  // namespace engine
