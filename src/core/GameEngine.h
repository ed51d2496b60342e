#pragma once

namespace engine {
class Engine;
}

namespace velmora {

// The engine the game runs in, for the game's plain objects and static helpers, which
// reach it only through here; components use their own engine(). Throws std::logic_error
// when no engine is running.
engine::Engine& GameEngine();
// Null when no engine is running.
engine::Engine* TryGameEngine();

}  // namespace velmora
