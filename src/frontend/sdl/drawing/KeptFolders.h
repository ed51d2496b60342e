#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>


namespace velmora::sdl {

// The folders the window keeps below the cache folder, and the most each may hold.
struct KeptFolder {
    const char* name;
    uint64_t limit;
};
// Large rasters of the pictures, made once and read by every later start (TextureCache's).
inline constexpr KeptFolder kKeptPictures{"pictures", 256ull << 20};
// A few labels per screen shape and language.
inline constexpr KeptFolder kKeptLabels{"labels", 4ull << 20};
// A few full-screen first frames: one a window size and language.
inline constexpr KeptFolder kKeptFrames{"frames", 64ull << 20};
inline constexpr KeptFolder kKeptFolders[] = {kKeptFrames, kKeptLabels, kKeptPictures};

// Prunes every kept folder of a cache folder once, from the start, on a thread of its own
// that only runs while the process has nothing else to run: a warm start writes nothing,
// so it would otherwise never prune. Bounded: it stops at `budget` or when destroyed, and
// the destruction waits at most for the file being removed. In the browser the cache folder
// lives in memory with the page and starts empty: nothing to prune there.
class KeptFoldersPruner {
public:
    static constexpr std::chrono::milliseconds kBudget{2000};

    explicit KeptFoldersPruner(std::filesystem::path cache, std::chrono::milliseconds budget = kBudget);
    ~KeptFoldersPruner();
    KeptFoldersPruner(const KeptFoldersPruner&) = delete;
    KeptFoldersPruner& operator=(const KeptFoldersPruner&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace velmora::sdl
