#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RunnerHost.h"
#include "engine/Engine.h"
#include "frontend/sdl/SdlAudio.h"
#include "frontend/sdl/SdlPlatform.h"
#include "frontend/sdl/SdlRenderer.h"
#include "frontend/sdl/SdlWindow.h"

namespace velmora::app {

// The runner's host for scripts played in the window: every frame is drawn into a frame
// texture and shown, unpaced, and its sounds played from the second frame on (the sound
// device opens once the first is on screen, as in the player's loop); a screenshot is that texture as a PNG. Closing the window
// (or SIGINT, SIGTERM) quits the game as its own quit would.
class SdlRunnerHost : public RunnerHost {
public:
    // finalFrame: the script's last frame is wanted (--screenshot): when the script ends it
    // is drawn again with every picture complete, even when the script ran no frame.
    SdlRunnerHost(sdl::SdlPlatform& platform, sdl::SdlWindow& window, sdl::DrawOptions draw = {},
                  bool finalFrame = false);
    ~SdlRunnerHost() override;

    std::vector<std::string> opened() const override { return platform_.opened(); }
    void ResetQuit() override;
    std::optional<std::string> Screenshot(engine::Engine& engine, const std::filesystem::path& file) override;
    void FrameDone(engine::Engine& engine) override;
    void Finished(engine::Engine& engine) override;

    // The last frame shown, after the game is gone (the command line's --screenshot).
    std::optional<std::string> SaveLastFrame(const std::filesystem::path& file);
    // What draws the engine's frames (a benchmark records its calls).
    sdl::SdlRenderer& renderer(engine::Engine& engine) { return RendererFor(engine); }
    // Once the script has finished: the sound device is silenced and left open for the
    // process's exit instead of being closed (see SdlAudio::KeepUntilExit).
    void KeepSoundUntilExit(engine::Log& log);

private:
    void Draw(engine::Engine& engine);
    sdl::SdlRenderer& RendererFor(engine::Engine& engine);

    sdl::SdlPlatform& platform_;
    sdl::SdlWindow& window_;
    sdl::DrawOptions draw_;
    bool finalFrame_;
    // Drawing for one engine: a restart brings a new one with resources of its own.
    std::unique_ptr<sdl::SdlRenderer> renderer_;
    std::unique_ptr<sdl::SdlAudio> audio_;
    const engine::Engine* rendererEngine_ = nullptr;
    bool drawn_ = false;
    bool presented_ = false;  // a frame has been on screen: the sound device may open
};

}  // namespace velmora::app
