/*
 * Both lookups forward to the engine class, which keeps track of the running instance.
 */
#include "core/GameEngine.h"

#include "engine/Engine.h"

namespace velmora {

engine::Engine& GameEngine() { return engine::Engine::Current(); }

engine::Engine* TryGameEngine() { return engine::Engine::TryCurrent(); }

}  // namespace velmora
