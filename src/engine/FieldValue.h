#pragma once
// Layout values to component fields; included at the end of Binding.h so that every
// Bindings::Field instantiated in game code sees these.
#include <concepts>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Binding.h"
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
ENGINE_FIELD_VALUE(Node*)
ENGINE_FIELD_VALUE(NodeRef)
#undef ENGINE_FIELD_VALUE

template <class T>
concept ComponentClass = std::derived_from<T, Component>;

// The first component of type T on the node named by the path.
template <ComponentClass T>
struct FieldValue<T*> {
    static bool Set(T*& out, const nlohmann::json& v, const FieldContext& ctx) {
        Node* node = detail::LayoutNode(v, ctx);
        T* c = node ? node->template GetComponent<T>() : nullptr;
        if (!c) return false;
        out = c;
        return true;
    }
};

template <ComponentClass T>
struct FieldValue<Ref<T>> {
    static bool Set(Ref<T>& out, const nlohmann::json& v, const FieldContext& ctx) {
        T* c = nullptr;
        if (!FieldValue<T*>::Set(c, v, ctx)) return false;
        out = Ref<T>(c);
        return true;
    }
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
