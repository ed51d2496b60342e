#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "frontend/sdl/platform/SdlWindow.h"

namespace velmora::sdl {

class RasterStore;

// The window's first frame as drawn, kept in the cache folder, so that a later start of the
// same shape shows it as soon as the window is open, before the game has started. What it
// was drawn from is named by `identity` (the caller's: language, assets, build) and the
// window's pixel size; anything else misses. The game's own first frame is compared with
// what was shown and kept in its place when they differ, so a wrong picture never stays up
// longer than the game's start.
class KeptFrame {
public:
    // In the cache folder's kKeptFrames; an empty cache: nothing kept.
    KeptFrame(const std::filesystem::path& cache, std::string identity);
    ~KeptFrame();

    // Shows the frame kept for this window's output, in its frame texture; false on a miss.
    bool Present(SdlWindow& window, engine::Log& log);
    // After the game's first frame is drawn into the window's frame texture (once).
    void Check(SdlWindow& window, engine::Log& log);

    bool presented() const { return presented_; }

private:
    std::unique_ptr<RasterStore> store_;
    std::string identity_;
    std::vector<uint32_t> shown_;  // what Present showed, ARGB rows without padding
    int w_ = 0, h_ = 0;
    bool presented_ = false, checked_ = false;
};

}  // namespace velmora::sdl
