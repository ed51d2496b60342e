#include "frontend/sdl/drawing/PictureStore.h"

#include <optional>

#include "engine/Files.h"
#include "frontend/sdl/drawing/PictureRaster.h"

namespace velmora::sdl {

PictureStore::PictureStore(const std::filesystem::path& kept, const std::filesystem::path& shipped, engine::Log& log)
    : log_(log) {
    if (!kept.empty()) kept_ = std::make_shared<RasterStore>(kept);
    // The limit is spelled out only to reach the read-only flag, which makes Write refuse and
    // leaves file times alone on a read.
    if (!shipped.empty()) shipped_ = std::make_unique<RasterStore>(shipped, RasterStore::kDefaultLimit, true);
}

std::string PictureStore::Keep(RasterStore& store, const std::filesystem::path& file, int width, SDL_Surface* surface,
                               bool opaque) {
    // A source that can no longer be examined has no key: nothing is stored and no error is
    // returned.
    if (auto stored = RasterStore::KeyFor(file, width);
        stored && !store.Write(*stored, surface, opaque ? kOpaqueNote : ""))
        return store.lastError();
    return {};
}

void PictureStore::Keep(const std::filesystem::path& file, int width, SDL_Surface* surface, bool opaque) {
    if (!kept_) return;
    if (std::string error = Keep(*kept_, file, width, surface, opaque); !error.empty()) Failed(error);
}

SurfacePtr PictureStore::ReadKept(const RasterStore::Key& key, bool& opaque) const {
    std::string note;
    SurfacePtr surface = kept_ ? kept_->Read(key, &note) : nullptr;
    opaque = note == kOpaqueNote;
    return surface;
}

bool PictureStore::ReadKeptInto(const RasterStore::Key& key, const RasterStore::Place& place, bool& opaque) const {
    std::string note;
    // False can also come after rows were written, since the checksum is compared last; the caller
    // must then discard those pixels.
    const bool read = kept_ && kept_->ReadInto(key, place, &note);
    opaque = note == kOpaqueNote;
    return read;
}

// The hash sits in the field that holds the modification time in kept keys, so an edit that leaves
// the length unchanged still misses.
RasterStore::Key PictureStore::ShippedKey(const std::filesystem::path& file, uint64_t bytes, uint64_t hash) {
    // By name and content, not by place or time: the game's folder moves, and a checkout
    // stamps files with its own time.
    return {"stand-in\n" + file.filename().string(), bytes, static_cast<int64_t>(hash), kShippedWidth};
}

SurfacePtr PictureStore::ReadShipped(const std::filesystem::path& file, uint64_t bytes, uint64_t hash,
                                     bool& opaque) const {
    if (!shipped_) return nullptr;
    std::string note;
    SurfacePtr surface = shipped_->Read(ShippedKey(file, bytes, hash), &note);
    opaque = note == kOpaqueNote;
    return surface;
}

bool PictureStore::Ship(const std::filesystem::path& svg, RasterStore& into, std::string& error) {
    std::optional<std::string> text = engine::ReadWholeFile(svg);
    if (!text) {
        error = "cannot read " + svg.string();
        return false;
    }
    SurfacePtr surface = RasteriseSvg(*text, kShippedWidth);
    if (!surface) {
        error = "cannot rasterise " + svg.string() + ": " + SDL_GetError();
        return false;
    }
    surface = ForDrawing(std::move(surface));
    // Size and hash are of the whole file's bytes; ReadShipped must be given the same two values
    // to hit.
    if (!into.Write(ShippedKey(svg, text->size(), RasterStore::Hash(*text)), surface.get(),
                    IsOpaque(surface.get()) ? kOpaqueNote : "")) {
        error = into.lastError();
        return false;
    }
    return true;
}

void PictureStore::Failed(const std::string& why) {
    // The game draws without the store; once is enough to say so.
    if (reported_) return;
    reported_ = true;
    log_.Warning("pictures are not kept between runs: " + why);
}

}  // namespace velmora::sdl
