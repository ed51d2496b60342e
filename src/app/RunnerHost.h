#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace velmora::app {

// What the script runner needs from a front end beyond the engine's platform. The host
// outlives restarts: the engine it is handed is the one running now.
class RunnerHost {
public:
    virtual ~RunnerHost() = default;

    // The web addresses handed to the address opener so far, restarts included.
    virtual std::vector<std::string> opened() const = 0;
    // A relaunch starts without the previous run's quit request.
    virtual void ResetQuit() = 0;
    // Writes the current frame to `file` as a PNG; returns what went wrong, nullopt when written.
    virtual std::optional<std::string> Screenshot(engine::Engine& engine, const std::filesystem::path& file) = 0;
    // Called after every frame the runner runs, so that a drawing front end can present it.
    virtual void FrameDone(engine::Engine& engine) = 0;
    // Called once when the script has ended well, with the engine still running.
    virtual void Finished(engine::Engine&) {}
};

}  // namespace velmora::app
