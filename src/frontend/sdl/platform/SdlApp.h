#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "frontend/sdl/platform/KeptFrame.h"
#include "frontend/sdl/drawing/DrawOptions.h"
#include "frontend/sdl/platform/SdlPlatform.h"
#include "frontend/sdl/platform/SdlWindow.h"

namespace velmora::sdl {

class SdlAudio;

// The player's loop in the window: events to input, a frame when something is due, drawing,
// sound. It sleeps while nothing happens (until the next event or the game's next deadline)
// and runs paced by vsync or a 60 Hz timer while something moves. The store is flushed
// whenever the player may be leaving: the window closing, losing focus or minimised, the
// application going to the background, SIGTERM and SIGINT.
class SdlApp {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;
    // Longer gaps (a stall, a suspended machine) count as this much game time.
    static constexpr double kMaxFrameSeconds = 0.1;

    SdlApp(engine::Engine& engine, SdlWindow& window, SdlPlatform& platform,
           DrawOptions draw = {});
    ~SdlApp();

    // Until the game or the player quits. `started`: the process's start, for the log's
    // line on the first frame.
    void Run(std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());

    // Once the player has left and the store is saved: the sound device is silenced and left
    // open for the process's exit instead of being closed (see SdlAudio::KeepUntilExit).
    void KeepSoundUntilExit(engine::Log& log);

    // Called once the first frame is on screen (for measuring launches).
    void OnFirstFrame(std::function<void()> f) { firstFrame_ = std::move(f); }
    // The frame shown before the game started, compared with the game's first frame.
    void CheckKeptFrame(KeptFrame* kept) { kept_ = kept; }

    // The window's state remembered between sessions, read from the store's file before the
    // game has started (and locked it), so that the window can open first.
    static std::optional<WindowState> Remembered(const std::filesystem::path& prefsFile);

    // Frames drawn so far, and how many of them whole (the rest drew only what changed).
    struct FrameCounts {
        int drawn = 0, whole = 0;
    };
    const FrameCounts& frames() const { return counts_; }

private:
    engine::Engine& engine_;
    SdlWindow& window_;
    SdlPlatform& platform_;
    DrawOptions draw_;
    std::function<void()> firstFrame_;
    KeptFrame* kept_ = nullptr;
    FrameCounts counts_;
    std::unique_ptr<SdlAudio> audio_;  // the loop's, kept after it for the exit
};

}  // namespace velmora::sdl
