#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "frontend/sdl/SdlHandles.h"
#include "frontend/sdl/drawing/RasterStore.h"

namespace velmora::sdl {

// The pictures' rasters on disk: the large ones earlier runs made (by file, width and the
// file's time) and the stand-ins shipped with the game (by name and content, see Ship), each
// with whether it is opaque. A kept store that cannot be written is said once; the game draws
// without it.
class PictureStore {
public:
    // The width of a shipped stand-in: sharper than the quick raster of any window up to
    // the screen's own width, and small to read.
    static constexpr int kShippedWidth = 160;

    // An empty folder: none of that kind.
    PictureStore(const std::filesystem::path& kept, const std::filesystem::path& shipped, engine::Log& log);

    // The kept rasters' store (null: none), shared with the rasters made aside.
    const std::shared_ptr<RasterStore>& kept() const { return kept_; }
    bool ships() const { return shipped_ != nullptr; }

    // Keeps the raster of `file` made `width` wide, ready for drawing, for later runs.
    void Keep(const std::filesystem::path& file, int width, SDL_Surface* surface, bool opaque);
    // The same into `store`: the store's error, empty when kept.
    static std::string Keep(RasterStore& store, const std::filesystem::path& file, int width, SDL_Surface* surface,
                            bool opaque);
    // A raster an earlier run kept; null on a miss.
    SurfacePtr ReadKept(const RasterStore::Key& key, bool& opaque) const;
    // The same into pixels the caller places (RasterStore::ReadInto); false on a miss.
    bool ReadKeptInto(const RasterStore::Key& key, const RasterStore::Place& place, bool& opaque) const;
    // The shipped stand-in of an SVG of `bytes` whose content hashes to `hash`; a damaged or
    // missing one is a miss (null).
    SurfacePtr ReadShipped(const std::filesystem::path& file, uint64_t bytes, uint64_t hash, bool& opaque) const;
    // The kept store failed: said once.
    void Failed(const std::string& why);

    // Writes the stand-in of an SVG file into `into`, kShippedWidth wide, under a key of
    // its name and content (so an edited picture misses it); false with the reason.
    static bool Ship(const std::filesystem::path& svg, RasterStore& into, std::string& error);

private:
    static RasterStore::Key ShippedKey(const std::filesystem::path& file, uint64_t bytes, uint64_t hash);

    engine::Log& log_;
    std::shared_ptr<RasterStore> kept_;
    std::unique_ptr<RasterStore> shipped_;
    bool reported_ = false;
};

}  // namespace velmora::sdl
