#pragma once
#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ContentLimits.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "frontend/sdl/SdlHandles.h"
#include "frontend/sdl/drawing/PictureRaster.h"
#include "frontend/sdl/drawing/PictureStore.h"
#include "frontend/sdl/drawing/RasterStore.h"
#include "frontend/sdl/drawing/RasterWorker.h"

namespace velmora::sdl {

struct CachedPicture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // the texture's pixels
    bool opaque = false;        // no pixel lets anything behind it show
};

struct TextureCacheOptions {
    // Large rasters are kept here between runs; empty: not kept.
    std::filesystem::path store;
    // Large rasters are made on a thread of their own: until one is ready, the picture is
    // drawn from a quick small raster (or another size already made), so a frame never
    // waits for a full-screen SVG.
    bool background = false;
    // Stand-ins shipped with the game (see PictureStore::Ship): a first start draws its first frame from
    // them before SDL_image loads. Empty: none.
    std::filesystem::path shipped;
    // Made aside on a thread of their own; without one (a browser has none), a job at a
    // time in the slices the loop gives (Slice).
#ifdef __EMSCRIPTEN__
    bool thread = false;
#else
    bool thread = true;
#endif
};

// Picture textures by file and pixel size, and the policy of which raster a draw gets: the
// one made at its size, one kept on disk by an earlier run, a shipped stand-in, another size
// already made, or a quick small one while the sharp one is made aside (RasterWorker). The
// rasters themselves are PictureRaster's, the disk's PictureStore's. An SVG is rasterised at the size it is drawn
// (sizes rounded up to a step, so a window being resized settles on a few rasterisations
// instead of one a frame), a PNG or JPEG decoded once. Entries not used for a while are
// dropped, so a window resized many times does not keep every size it went through.
class TextureCache {
public:
    static constexpr uint64_t kKeepFrames = 120;
    // Rasters of at least this many pixels are worth keeping on disk and making aside.
    static constexpr int64_t kLargePixels = 256 * 256;
    // A large picture whose drawn size keeps changing (a pinch, a window being resized) is
    // drawn from the raster at hand, and rasterised anew once its size has held this long.
    static constexpr std::chrono::milliseconds kSettle{150};

    TextureCache(SDL_Renderer* renderer, engine::Log& log, TextureCacheOptions options = {});
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for a picture file drawn at `size` output pixels: covering that size, or
    // fitting inside it (for a picture that keeps its aspect). Null when the file does not
    // load (logged once per file).
    const CachedPicture* Get(const std::filesystem::path& file, engine::Vec2 size, bool fit);
    // Marks a frame: entries unused for kKeepFrames frames go, and rasters made aside since
    // the last frame become textures. True when one arrived (the frame should be drawn again).
    bool NextFrame();
    // Waits for every raster being made aside and takes them in (before a screenshot).
    // True when one arrived.
    bool Settle();
    // Without a thread: makes the rasters asked for aside, at least one and more while
    // `budget` lasts, as the thread would (the ready event included). True when it made one.
    bool Slice(std::chrono::steady_clock::duration budget);
    // True while a raster is being made aside: a frame drawn now may show a stand-in.
    bool pending() const;
    // True when the last frame drew a stand-in whose size has not held for kSettle yet: a
    // frame drawn a little later (once the size has held) asks for the sharp raster.
    bool settling() const;

    // The SDL event type pushed when a raster made aside is ready (0 without background).
    Uint32 readyEvent() const { return worker_ ? worker_->readyEvent() : 0; }

    size_t size() const { return entries_.size(); }
    // How many times a file was decoded or rasterised so far, stand-ins included.
    size_t loads() const { return loads_; }
    // How many rasters came from the disk store, and how many stand-ins from the shipped ones.
    size_t storeHits() const { return storeHits_; }
    size_t shippedHits() const { return shippedHits_; }

    // A pixel size rounded up to the step the cache keeps (about an eighth of the size).
    static int RoundUpSize(float pixels);

private:
    struct Entry {
        TexturePtr texture;
        CachedPicture picture;
        uint64_t lastUsed = 0;
    };
    struct FileInfo {
        bool svg = false;
        std::optional<engine::Vec2> declared;  // an SVG's own size
        uint64_t bytes = 0, hash = 0;          // an SVG's content, when stand-ins are shipped
    };
    using Key = std::pair<std::string, int>;  // file, raster width (0: not an SVG)

    const FileInfo* Info(const std::filesystem::path& file);
    const CachedPicture* Load(const Key& key, const std::filesystem::path& file, bool svg);
    // `opaque` when already known (a raster made aside); otherwise it is read from the pixels.
    const CachedPicture* Insert(const Key& key, SurfacePtr surface, const std::filesystem::path& file,
                                std::optional<bool> opaque = std::nullopt);
    // A raster already made of the same file (the largest), to stand in for another size.
    const CachedPicture* StandIn(const std::string& file);
    // A large raster kept by an earlier run, taken in as a texture; null on a miss.
    const CachedPicture* ReadKept(const Key& key, const RasterStore::Key& stored);
    // The shipped stand-in of a large SVG, when there is one for its content.
    const CachedPicture* Shipped(const std::filesystem::path& file, const FileInfo& info);
    bool TakeFinished();
    void Fail(const std::filesystem::path& file, std::string_view why);

    SDL_Renderer* renderer_;
    engine::Log& log_;
    int maxSize_ = engine::kMaxPictureSide;
    bool software_ = false;  // textures are plain memory
    std::map<std::string, FileInfo> files_;
    std::map<Key, Entry> entries_;
    std::set<std::string> failed_;
    struct Wanted {
        int width = 0;
        std::chrono::steady_clock::time_point since;
        uint64_t seen = 0;  // the frame it was last drawn in
        bool asked = false;
    };
    std::map<std::string, Wanted> wanted_;  // large pictures drawn from a stand-in
    // Drawn from its stand-in in the last frame, the sharp raster not asked for yet.
    bool Waiting(const Wanted& w) const { return w.seen == frame_ && !w.asked; }
    uint64_t frame_ = 0;
    size_t loads_ = 0;
    size_t storeHits_ = 0;
    size_t shippedHits_ = 0;

    PictureStore store_;
    std::unique_ptr<RasterWorker> worker_;  // null: nothing made aside
};

}  // namespace velmora::sdl
