#pragma once
#include <memory>

namespace velmora {

// A plain object that exists once, created with its parameterless constructor on first use.
template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T& Instance() {
        if (!instance_) instance_.reset(new T());
        return *instance_;
    }
    // Forgets the instance, as the end of the process would.
    static void ResetInstance() { instance_.reset(); }

    virtual void Dispose() {}

private:
    static inline std::unique_ptr<T> instance_;
};

}  // namespace velmora
