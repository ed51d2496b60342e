#pragma once
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace velmora::sdl {

// Plays the scene's audio sources through SDL_mixer: looping music and one-shot sounds,
// volume per source, mute. Without a sound device the game runs silent (one log line).
class SdlAudio {
public:
    SdlAudio(const engine::Resources& resources, engine::Log& log);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Brings what plays in line with the scene's audio sources; once a frame.
    void Sync(const engine::Scene& scene);
    bool available() const { return available_; }

private:
    const engine::Resources& resources_;
    engine::Log& log_;
    bool available_ = false;
};

}  // namespace velmora::sdl
