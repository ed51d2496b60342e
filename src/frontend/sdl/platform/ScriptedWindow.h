#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "frontend/sdl/drawing/DrawOptions.h"
#include "frontend/sdl/platform/SdlPlatform.h"
#include "frontend/sdl/platform/SdlWindow.h"

namespace velmora::sdl {

class SdlAudio;

// A script's frames in the window: each drawn into the frame texture and shown, unpaced, its
// sounds played from the second frame on (the sound device opens once the first is on screen,
// as in the player's loop). Closing the window quits the game as its own quit would.
class ScriptedWindow {
public:
    // finalFrame: the script's last frame is wanted: when the script ends it is drawn again
    // with every picture complete, even when the script ran no frame.
    ScriptedWindow(SdlPlatform& platform, SdlWindow& window, DrawOptions draw = {}, bool finalFrame = false);
    ~ScriptedWindow();

    // The engine drawn for is gone (a restart): its renderer and sound go with it.
    void Reset();
    void FrameDone(engine::Engine& engine);
    // The frame as it is now, every picture complete, written as a PNG.
    std::optional<std::string> Screenshot(engine::Engine& engine, const std::filesystem::path& file);
    void Finished(engine::Engine& engine);
    // The last frame shown, after the game is gone.
    std::optional<std::string> SaveLastFrame(const std::filesystem::path& file);
    SdlRenderer& renderer(engine::Engine& engine) { return RendererFor(engine); }
    // Once the script has finished: the sound device is silenced and left open for the
    // process's exit instead of being closed (see SdlAudio::KeepUntilExit).
    void KeepSoundUntilExit(engine::Log& log);

private:
    void Draw(engine::Engine& engine);
    SdlRenderer& RendererFor(engine::Engine& engine);

    SdlPlatform& platform_;
    SdlWindow& window_;
    DrawOptions draw_;
    bool finalFrame_;
    // Drawing for one engine: a restart brings a new one with resources of its own.
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    const engine::Engine* rendererEngine_ = nullptr;
    bool drawn_ = false;
    bool presented_ = false;  // a frame has been on screen: the sound device may open
};

}  // namespace velmora::sdl
