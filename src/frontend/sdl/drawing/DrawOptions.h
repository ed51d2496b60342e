#pragma once
#include <filesystem>
#include <optional>

namespace velmora::sdl {

// How the window's renderer draws; without SDL, for the program that chooses it.
struct DrawOptions {
    std::optional<std::filesystem::path> font;  // instead of the one fontconfig finds for Chinese text
    // Kept between runs: large rasters and the font fontconfig chose. Empty: nothing kept.
    std::filesystem::path cache;
    // Large pictures made aside, a stand-in drawn meanwhile (see TextureCacheOptions).
    bool background = false;
    // The first frame's stand-ins shipped in the assets (kFirstFrameFolder), used when nothing is kept.
    bool shipped = false;
};

}  // namespace velmora::sdl
