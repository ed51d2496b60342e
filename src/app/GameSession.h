#pragma once
#include <functional>
#include <memory>

#include "engine/Engine.h"

namespace velmora::app {

// The game as a player's launch brings it up: a new engine, the game's components
// registered, the scene layout loaded with its creation and start steps run, no frame yet.
// The log and the platform belong to the caller and outlive restarts.
class GameSession {
public:
    // Registers component classes beyond the game's own (test probes).
    using ExtraComponents = std::function<void(engine::ComponentRegistry&)>;

    GameSession(engine::EngineOptions options, engine::Log& log, engine::Platform& platform,
                ExtraComponents extra = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Returns false when the scene layout did not load (the engine has logged why); the
    // engine then exists with whatever the layout left.
    bool Start();
    // Flushes the store and tears the engine and the game's process-wide state down.
    void Stop();
    // Stop, then Start on the same options, log and platform: a quit and relaunch.
    bool Restart();

    bool running() const { return engine_ != nullptr; }
    engine::Engine& engine() { return *engine_; }

private:
    engine::EngineOptions options_;
    engine::Log& log_;
    engine::Platform& platform_;
    ExtraComponents extra_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace velmora::app
