#pragma once
#include "core/GameEngine.h"
#include "engine/Engine.h"

namespace velmora {

// A plain object that exists once per run of the game, created with its parameterless
// constructor on first use. It belongs to the running engine, so it outlives scene reloads
// and ends with the engine, as it would with the process.
template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T& Instance() { return GameEngine().template Keep<T>(); }
    // Forgets the instance before the engine ends.
    static void ResetInstance() { GameEngine().template Forget<T>(); }

    virtual void Dispose() {}
};

}  // namespace velmora
