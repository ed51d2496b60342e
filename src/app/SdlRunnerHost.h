#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/RunnerHost.h"
#include "engine/Engine.h"
#include "frontend/sdl/platform/ScriptedWindow.h"

namespace velmora::app {

// The runner's host for scripts played in the window (sdl::ScriptedWindow draws them); a
// screenshot is the frame texture as a PNG. Closing the window (or SIGINT, SIGTERM) quits
// the game as its own quit would.
class SdlRunnerHost : public RunnerHost {
public:
    // finalFrame: the script's last frame is wanted (--screenshot): when the script ends it
    // is drawn again with every picture complete, even when the script ran no frame.
    SdlRunnerHost(sdl::SdlPlatform& platform, sdl::SdlWindow& window, sdl::DrawOptions draw = {},
                  bool finalFrame = false)
        : platform_(platform), frames_(platform, window, std::move(draw), finalFrame) {}

    std::vector<std::string> opened() const override { return platform_.opened(); }
    void ResetQuit() override {
        platform_.ResetQuit();
        frames_.Reset();
    }
    std::optional<std::string> Screenshot(engine::Engine& engine, const std::filesystem::path& file) override {
        return frames_.Screenshot(engine, file);
    }
    void FrameDone(engine::Engine& engine) override { frames_.FrameDone(engine); }
    void Finished(engine::Engine& engine) override { frames_.Finished(engine); }

    // The last frame shown, after the game is gone (the command line's --screenshot).
    std::optional<std::string> SaveLastFrame(const std::filesystem::path& file) { return frames_.SaveLastFrame(file); }
    // What draws the engine's frames (a benchmark records its calls).
    sdl::SdlRenderer& renderer(engine::Engine& engine) { return frames_.renderer(engine); }
    // Once the script has finished: the sound device is silenced and left open for the
    // process's exit instead of being closed.
    void KeepSoundUntilExit(engine::Log& log) { frames_.KeepSoundUntilExit(log); }

private:
    sdl::SdlPlatform& platform_;
    sdl::ScriptedWindow frames_;
};

}  // namespace velmora::app
