#include "frontend/sdl/drawing/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/ContentLimits.h"
#include "engine/Files.h"

namespace velmora::sdl {

TextureCache::TextureCache(SDL_Renderer* renderer, engine::Log& log, TextureCacheOptions options)
    : renderer_(renderer), log_(log), store_(options.store, options.shipped, log) {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        // A reported maximum of 0 means the renderer states no limit, so only positive values
        // lower maxSize_.
        if (info.max_texture_width > 0) maxSize_ = std::min(maxSize_, info.max_texture_width);
        if (info.max_texture_height > 0) maxSize_ = std::min(maxSize_, info.max_texture_height);
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    if (options.background) worker_ = std::make_unique<RasterWorker>(store_.kept(), options.thread, log_);
}

// Members go in reverse order of declaration, so worker_ is destroyed before the store_ whose kept
// rasters it was given.
TextureCache::~TextureCache() = default;

// The step is an eighth of the largest power of two not above the size, but at least 16. For
// 1000.2, px is 1001, the power 512 and the step 64, which gives 1024; a size of 20 gives 32.
int TextureCache::RoundUpSize(float pixels) {
    int px = std::max(1, static_cast<int>(std::ceil(pixels)));
    int power = 1;
    while (power * 2 <= px) power *= 2;
    int step = std::max(16, power / 8);
    return (px + step - 1) / step * step;
}

// Only successes are remembered here; failures go to failed_, which Get checks first, so a bad
// file is not read again. The returned pointer stays good because map nodes do not move and files_
// is never pruned.
const TextureCache::FileInfo* TextureCache::Info(const std::filesystem::path& file) {
    std::string name = file.string();
    if (auto it = files_.find(name); it != files_.end()) return &it->second;
    FileInfo info;
    info.svg = IsSvgFile(file);
    if (info.svg) {
        int error = 0;
        std::optional<std::string> text = engine::ReadWholeFile(file, &error);
        if (!text) {
            Fail(file, std::string("cannot read the file: ") + std::strerror(error));
            return nullptr;
        }
        info.declared = SvgSize(*text);
        if (store_.ships()) {
            info.bytes = text->size();
            info.hash = RasterStore::Hash(*text);
        }
    }
    if (info.svg && !info.declared) {
        // Refused here: SDL_image 2.6 leaks on a document of no size.
        Fail(file, "not an SVG with a width and height or a viewBox");
        return nullptr;
    }
    // An infinite or huge size would reach the float-to-int conversions of the raster's size.
    if (info.svg) {
        if (std::string problem = engine::PictureSizeProblem(info.declared->x, info.declared->y); !problem.empty()) {
            Fail(file, problem);
            return nullptr;
        }
    }
    return &files_.emplace(name, info).first->second;
}

// Once a file is in failed_, Get returns null for it at every size, even while entries_ still
// holds a raster of it.
void TextureCache::Fail(const std::filesystem::path& file, std::string_view why) {
    if (failed_.insert(file.string()).second)
        log_.Error("cannot load picture " + file.string() + ": " + std::string(why));
}

const CachedPicture* TextureCache::Get(const std::filesystem::path& file, engine::Vec2 size, bool fit) {
    if (failed_.count(file.string())) return nullptr;
    const FileInfo* info = Info(file);
    if (!info) return nullptr;
    Key key{file.string(), 0};
    if (!info->svg) {
        if (auto it = entries_.find(key); it != entries_.end()) {
            it->second.lastUsed = frame_;
            return &it->second.picture;
        }
        return Load(key, file, false);
    }
    // The width at which the picture covers (or fits) the drawn size; the height follows
    // from the picture's own aspect.
    float w = std::max(size.x, 1.f), h = std::max(size.y, 1.f);
    engine::Vec2 d = *info->declared;
    // Fitting takes the smaller ratio, covering the larger. A 200 x 100 picture in a 100 x 100
    // rect has ratios 0.5 and 1: fitted it is 100 wide, covering it is 200 wide.
    float scale = fit ? std::min(w / d.x, h / d.y) : std::max(w / d.x, h / d.y);
    float limit = std::min(maxSize_ / d.x, maxSize_ / d.y);
    int largest = static_cast<int>(std::floor(d.x * limit));
    // The scale is limited before the conversion to int, and the width is clamped again because
    // rounding up to a step can pass the largest allowed.
    key.second = std::min(WholeHeightWidth(std::min(RoundUpSize(d.x * std::min(scale, limit)), largest), d), largest);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.picture;
    }
    int64_t pixels = static_cast<int64_t>(key.second) * static_cast<int64_t>(std::ceil(key.second * d.y / d.x));
    bool large = pixels >= kLargePixels;
    if (large && store_.kept()) {
        if (auto stored = RasterStore::KeyFor(file, key.second))
            if (const CachedPicture* kept = ReadKept(key, *stored)) return kept;
    }
    if (large && worker_) {
        if (const CachedPicture* standIn = StandIn(key.first)) {
            auto now = std::chrono::steady_clock::now();
            Wanted& w = wanted_[key.first];
            // The clock restarts when the width changes or the picture missed a frame. Drawn in
            // frames 7 and 8 at one width it keeps running; drawn in 7 and then 9 it starts over.
            if (w.width != key.second || frame_ > w.seen + 1) w = {key.second, now, frame_, false};
            w.seen = frame_;
            if (!w.asked && now - w.since >= kSettle) {
                w.asked = true;
                worker_->Request(key, file);
            }
            return standIn;
        }
        if (const CachedPicture* shipped = Shipped(file, *info)) {
            // Asked for from the next frame on, as a stand-in whose size has held: the first
            // frame shares no core with SDL_image loading on the worker.
            wanted_[key.first] = {key.second, std::chrono::steady_clock::now() - kSettle, frame_, false};
            // Setting the start back by kSettle makes the size count as held already, so the next
            // frame's draw at this width finds the shipped entry through StandIn and asks the
            // worker at once.
            return shipped;
        }
        worker_->Request(key, file);
        // A quarter of the size rasterises in about a sixteenth of the time.
        Key quick{key.first, std::max(16, key.second / 4)};
        if (auto it = entries_.find(quick); it != entries_.end()) return &it->second.picture;
        return Load(quick, file, true);
    }
    const CachedPicture* picture = Load(key, file, true);
    return picture;
}

const CachedPicture* TextureCache::Load(const Key& key, const std::filesystem::path& file, bool svg) {
    ++loads_;
    std::string why;
    SurfacePtr surface = svg ? RasteriseSvgFile(file, key.second) : DecodePicture(file, why);
    if (!surface) {
        Fail(file, svg ? SDL_GetError() : why);
        return nullptr;
    }
    // Small rasters and decoded pictures skip the disk store; the test uses the surface's real
    // pixels, not the estimate made in Get.
    if (!svg || !store_.kept() || static_cast<int64_t>(surface->w) * surface->h < kLargePixels)
        return Insert(key, std::move(surface), file);
    // Kept as drawn, so the next run takes it in without converting or scanning it.
    surface = ForDrawing(std::move(surface));
    const bool opaque = IsOpaque(surface.get());
    store_.Keep(file, key.second, surface.get(), opaque);
    return Insert(key, std::move(surface), file, opaque);
}

const CachedPicture* TextureCache::Insert(const Key& key, SurfacePtr surface, const std::filesystem::path& file,
                                          std::optional<bool> opaque) {
    surface = ForDrawing(std::move(surface));
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) {
        Fail(file, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    Entry entry;
    // The opacity scan reads the pixels, so it runs only when the caller does not already know the
    // answer.
    entry.picture = {texture.get(), surface->w, surface->h, opaque ? *opaque : IsOpaque(surface.get())};
    entry.texture = std::move(texture);
    entry.lastUsed = frame_;
    // An entry under the same key is replaced and its old texture freed. The pointer handed out is
    // into the map node, so it lasts until NextFrame erases that entry.
    return &entries_.insert_or_assign(key, std::move(entry)).first->second.picture;
}

const CachedPicture* TextureCache::Shipped(const std::filesystem::path& file, const FileInfo& info) {
    if (!store_.ships()) return nullptr;
    Key key{file.string(), PictureStore::kShippedWidth};
    if (auto it = entries_.find(key); it != entries_.end()) return &it->second.picture;
    // A miss: the quick raster stands in as without it.
    bool opaque = false;
    SurfacePtr surface = store_.ReadShipped(file, info.bytes, info.hash, opaque);
    if (!surface) return nullptr;
    ++shippedHits_;
    return Insert(key, std::move(surface), file, opaque);
}

const CachedPicture* TextureCache::ReadKept(const Key& key, const RasterStore::Key& stored) {
    bool opaque = false;
    if (!software_) {
        SurfacePtr surface = store_.ReadKept(stored, opaque);
        if (!surface) return nullptr;
        ++storeHits_;
        return Insert(key, std::move(surface), key.first, opaque);
    }
    // A software renderer's texture is plain memory: the raster is read straight into it,
    // with no copy made aside first (a streaming texture elsewhere keeps a second copy).
    TexturePtr texture;
    int w = 0, h = 0;
    auto place = [&](int width, int height, uint32_t format, int& pitch) -> void* {
        texture.reset(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height));
        void* pixels = nullptr;
        if (!texture || SDL_LockTexture(texture.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
        // The size is set only after the lock succeeded, so a positive w later tells that the
        // texture is locked and must be unlocked, even if the read then failed.
        w = width, h = height;
        return pixels;
    };
    const bool read = store_.ReadKeptInto(stored, place, opaque);
    if (texture && w > 0) SDL_UnlockTexture(texture.get());
    if (!read || !texture) return nullptr;
    ++storeHits_;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    Entry entry;
    entry.picture = {texture.get(), w, h, opaque};
    entry.texture = std::move(texture);
    entry.lastUsed = frame_;
    return &entries_.insert_or_assign(key, std::move(entry)).first->second.picture;
}

const CachedPicture* TextureCache::StandIn(const std::string& file) {
    Entry* best = nullptr;
    // Keys sort by file and then width, so starting at width 0 walks exactly this file's entries.
    for (auto it = entries_.lower_bound(Key{file, 0}); it != entries_.end() && it->first.first == file; ++it)
        if (!best || it->second.picture.width > best->picture.width) best = &it->second;
    if (!best) return nullptr;
    best->lastUsed = frame_;
    return &best->picture;
}

bool TextureCache::Slice(std::chrono::steady_clock::duration budget) { return worker_ && worker_->Slice(budget); }

bool TextureCache::TakeFinished() {
    std::vector<RasterWorker::Done> done;
    std::vector<std::string> storeErrors;
    if (!worker_ || !worker_->Take(done, storeErrors)) return false;
    for (const std::string& e : storeErrors) store_.Failed(e);
    bool arrived = false;
    for (auto& d : done) {
        ++loads_;
        if (!d.surface) {
            // One failed raster does not stop the others that finished with it from being taken
            // in.
            Fail(d.key.first, d.error);
            continue;
        }
        if (Insert(d.key, std::move(d.surface), d.key.first, d.opaque)) arrived = true;
    }
    return arrived;
}

bool TextureCache::Settle() {
    // A screenshot waits for every picture at its final size, held or not.
    if (worker_) {
        // Waiting compares with the current frame, so this finds pictures only between their draw
        // and the next NextFrame. Their requests go out before Wait, which then covers them too.
        for (auto& [file, w] : wanted_)
            if (Waiting(w)) {
                w.asked = true;
                worker_->Request({file, w.width}, file);
            }
        worker_->Wait();
    }
    return TakeFinished();
}

bool TextureCache::settling() const {
    return std::any_of(wanted_.begin(), wanted_.end(), [&](const auto& w) { return Waiting(w.second); });
}

bool TextureCache::pending() const { return worker_ && worker_->pending(); }

bool TextureCache::NextFrame() {
    ++frame_;
    // With kKeepFrames at 120, an entry last used in frame 10 survives frame 130 and goes in frame
    // 131. Pointers from Get to it end here.
    std::erase_if(entries_, [&](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
    std::erase_if(wanted_, [&](const auto& w) { return frame_ - w.second.seen > kKeepFrames; });
    return TakeFinished();
}

}  // namespace velmora::sdl
