/*
 * Binds the audio object to the caller's resources and log, which must outlive it.
 */
#include "frontend/sdl/SdlAudio.h"

namespace velmora::sdl {

SdlAudio::SdlAudio(const engine::Resources& resources, engine::Log& log) : resources_(resources), log_(log) {}

SdlAudio::~SdlAudio() = default;

void SdlAudio::Sync(const engine::Scene&) {}

}  // namespace velmora::sdl
