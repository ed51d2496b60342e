#pragma once
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/sdl/SdlHandles.h"
#include "frontend/sdl/drawing/KeptFolders.h"

namespace velmora::sdl {

// How far a prune of a store may go: it stops at the deadline or once `stop` is set, and
// leaves the rest to the next one.
struct PruneBound {
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    const std::atomic<bool>* stop = nullptr;
    bool over() const { return (stop && *stop) || std::chrono::steady_clock::now() >= deadline; }
};

// Rasterised pictures kept on disk between runs, so a later start draws its large SVGs
// from memory-speed reads instead of rasterising them again. An entry is tied to the
// source file's path, size and modification time and to the raster's width: an edited
// picture misses and is rasterised anew. An entry carries a checksum of its pixels:
// damaged or foreign files read as misses, and are written over by the next raster. Writes
// go through a unique temporary file and a rename, so two copies of the game can share
// the folder. Only the store's own names in its own folder are read, written or pruned;
// a folder or an entry that is a link is not followed. Thread-safe.
class RasterStore {
public:
    // A folder of its own (created on the first write); empty: no store. A read-only one
    // (rasters shipped with the game) is only read, and reading leaves its files as they are.
    explicit RasterStore(std::filesystem::path folder, uint64_t limitBytes = kDefaultLimit, bool readOnly = false);

    static constexpr uint64_t kDefaultLimit = kKeptPictures.limit;
    static constexpr int kMaxSide = 16384;
    static constexpr size_t kMaxNote = 4096;

    // What identifies one raster of one file: nullopt when the file cannot be examined.
    struct Key {
        std::string file;
        uint64_t fileSize = 0;
        int64_t modified = 0;  // nanoseconds
        int width = 0;
        std::string Name() const;  // the entry's file name in the folder
    };
    static std::optional<Key> KeyFor(const std::filesystem::path& file, int width);
    // A checksum of bytes, for keys that name content rather than a file on this machine.
    static uint64_t Hash(std::string_view bytes);

    // The stored raster (RGBA or ARGB, as written), or null on a miss or a damaged entry;
    // `note` gets what was written with it.
    SurfacePtr Read(const Key& key, std::string* note = nullptr) const;
    // The same into pixels the caller places: given the raster's size and format, where its
    // rows go and their pitch (null: not read). False on a miss or a damaged entry, which
    // may leave the rows written.
    using Place = std::function<void*(int w, int h, uint32_t format, int& pitch)>;
    bool ReadInto(const Key& key, const Place& place, std::string* note = nullptr) const;
    // Stores a raster (in its own format when RGBA or ARGB, else as RGBA) and a short note of the caller's (at most kMaxNote bytes); false (and
    // an error in `lastError`) when the folder cannot take it.
    bool Write(const Key& key, SDL_Surface* surface, std::string_view note = {});
    // Removes the oldest entries until the folder holds at most the limit, and the
    // temporaries of writers that died (a live writer holds its own locked). Cut short by
    // its bound, it removes only the oldest of the entries it has seen, so never more
    // than a whole walk would.
    void Prune(const PruneBound& bound = {});

    const std::filesystem::path& folder() const { return folder_; }
    std::string lastError() const;

private:
    std::filesystem::path folder_;
    uint64_t limit_;
    bool readOnly_;
    std::atomic<uint64_t> counter_{0};
    mutable std::mutex errorMutex_;
    std::string lastError_;
};

}  // namespace velmora::sdl
