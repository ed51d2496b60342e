#pragma once
#include <string>

#include "core/GameEngine.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"

namespace velmora {

// A scene component that exists once: Instance() creates a node named after T carrying a
// new T when there is none. T derives from MonoSingleton<T> and declares ENGINE_COMPONENT(T).
template <class T>
class MonoSingleton : public engine::Component {
public:
    static T& Instance() {
        if (T* existing = instance_.get()) return *existing;
        engine::Node& node = GameEngine().scene().CreateNode(std::string(T::kClassName));
        T& created = node.AddComponent<T>();
        instance_ = &created;  // also stored by its creation step, unless creation steps wait
        return created;
    }
    static bool HasInstance() { return instance_.get() != nullptr; }

    void Awake() override {
        instance_ = static_cast<T*>(this);
        OnSingletonInit();
    }

protected:
    virtual void OnSingletonInit() {}

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace velmora
