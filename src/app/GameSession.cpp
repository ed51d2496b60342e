#include "app/GameSession.h"

#include "app/Game.h"

namespace velmora::app {

GameSession::GameSession(engine::EngineOptions options, engine::Log& log, engine::Platform& platform,
                         ExtraComponents extra)
    : options_(std::move(options)), log_(log), platform_(platform), extra_(std::move(extra)) {}

GameSession::~GameSession() { Stop(); }

bool GameSession::Start() {
    Stop();
    engine_ = std::make_unique<engine::Engine>(options_, log_, platform_);
    velmora::RegisterComponents(engine_->components());
    if (extra_) extra_(engine_->components());
    return engine_->Launch(velmora::kSceneLayout);
}

void GameSession::Stop() {
    if (!engine_) return;
    engine_->Shutdown();
    // The game's plain singletons end with the engine, so the next launch in this process
    // finds the game as a new process would.
    engine_.reset();
}

bool GameSession::Restart() {
    Stop();
    return Start();
}

}  // namespace velmora::app
