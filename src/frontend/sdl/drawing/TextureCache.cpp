#include "frontend/sdl/drawing/TextureCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/ContentLimits.h"
#include "engine/Files.h"
#include "frontend/sdl/Libraries.h"

namespace velmora::sdl {

struct TextureCache::Worker {
    struct Job {
        Key key;
        std::filesystem::path file;
    };
    struct Done {
        Key key;
        SurfacePtr surface;
        bool opaque = false;
        std::string error;  // when surface is null
    };

    // SDL shares one pixel-format record among all surfaces of a format, counted and freed
    // under a spin lock of its own. The formats a raster passes through are made here, before
    // the thread starts, and held until it ends: no record is then made or freed while both
    // threads use it, and ThreadSanitizer, which cannot see SDL's lock, sees none either.
    struct FormatFree {
        void operator()(SDL_PixelFormat* f) const { SDL_FreeFormat(f); }
    };
    std::unique_ptr<SDL_PixelFormat, FormatFree> rasterFormat{SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32)};
    std::unique_ptr<SDL_PixelFormat, FormatFree> drawingFormat{SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)};

    std::shared_ptr<RasterStore> store;
    Uint32 readyEvent = 0;
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Job> jobs;
    std::vector<Done> done;
    std::set<Key> requested;  // queued or being made
    std::vector<std::string> storeErrors;
    bool busy = false, stopping = false, pruned = false;
    std::thread thread;

    void Run();
    // A raster made: kept in the store, then made ready for drawing, so the frame that
    // takes it only uploads it.
    Done Finish(const Job& job, SurfacePtr surface, std::string& storeError);
    void PushReady() const;
};

namespace {

// What a kept raster's note says of a picture no pixel of which lets anything behind show.
constexpr std::string_view kOpaqueNote = "opaque";

bool HasSvgExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

// The value of attribute `name` inside one tag; nullopt when absent.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        size_t close = tag.find(tag[i], i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

// A length in pixels, converted from absolute units at 96 per inch as SDL_image's parser
// does; relative ones ("100%", "em") are left to the viewBox.
std::optional<float> Pixels(std::string_view value) {
    std::string s(value);
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (end == s.c_str() || !(v > 0)) return std::nullopt;
    std::string_view unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.remove_suffix(1);
    static constexpr std::pair<std::string_view, float> kUnits[] = {
        {"", 1}, {"px", 1}, {"pt", 96.f / 72}, {"pc", 16}, {"mm", 96 / 25.4f}, {"cm", 96 / 2.54f}, {"in", 96}};
    for (auto [name, scale] : kUnits)
        if (unit == name) return v * scale;
    return std::nullopt;
}

// A PNG or JPEG decoded from the bytes whose header was read, so nothing larger than the
// limit reaches the decoder; null with the reason in `why`.
SurfacePtr Decode(const std::filesystem::path& file, std::string& why) {
    auto data = engine::ReadWholeFile(file);
    if (!data) {
        why = "cannot read the file";
        return nullptr;
    }
    auto header = engine::ReadPictureHeader(*data);
    if (!header) {
        why = "not a PNG or JPEG picture";
        return nullptr;
    }
    why = data->size() > static_cast<size_t>(INT32_MAX) ? "a file of over 2 GB"
                                                        : engine::PictureSizeProblem(header->width, header->height);
    if (!why.empty()) return nullptr;
    const Image* image = Image::Get(&why);
    if (!image) return nullptr;
    SurfacePtr surface(image->LoadTyped_RW(SDL_RWFromConstMem(data->data(), static_cast<int>(data->size())), 1,
                                           header->format == engine::PictureHeader::Format::Png ? "PNG" : "JPG"));
    if (!surface) why = SDL_GetError();
    return surface;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, engine::Log& log, TextureCacheOptions options)
    : renderer_(renderer), log_(log) {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0) maxSize_ = std::min(maxSize_, info.max_texture_width);
        if (info.max_texture_height > 0) maxSize_ = std::min(maxSize_, info.max_texture_height);
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    if (!options.store.empty()) store_ = std::make_shared<RasterStore>(options.store);
    if (!options.shipped.empty())
        shipped_ = std::make_unique<RasterStore>(options.shipped, RasterStore::kDefaultLimit, true);
    if (options.background) {
        readyEvent_ = SDL_RegisterEvents(1);
        if (readyEvent_ == static_cast<Uint32>(-1)) readyEvent_ = 0;
        worker_ = std::make_shared<Worker>();
        worker_->store = store_;
        worker_->readyEvent = readyEvent_;
        if (options.thread) worker_->thread = std::thread([w = worker_] { w->Run(); });
    }
}

TextureCache::~TextureCache() {
    if (!worker_) return;
    bool busy;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
        worker_->jobs.clear();
        busy = worker_->busy;
    }
    worker_->wake.notify_all();
    if (!worker_->thread.joinable()) return;
    // A raster under way finishes on its own and is dropped; nobody waits for it.
    if (busy) {
        log_.Debug("a raster under way is left to finish on its own");
        worker_->thread.detach();
    } else
        worker_->thread.join();
}

int TextureCache::RoundUpSize(float pixels) {
    int px = std::max(1, static_cast<int>(std::ceil(pixels)));
    int power = 1;
    while (power * 2 <= px) power *= 2;
    int step = std::max(16, power / 8);
    return (px + step - 1) / step * step;
}

int TextureCache::WholeHeightWidth(int width, engine::Vec2 declared) {
    // A picture that fills its box then has no half-covered last row, so it stays opaque
    // (and cheap to draw). A few pixels wider at most; otherwise the width as it was.
    // The rasteriser sizes its surface as ceil(declared * (width / declared.x)) in floats.
    for (int w = width; w < width + 16; ++w) {
        float scale = static_cast<float>(w) / declared.x;
        double h = static_cast<double>(w) * declared.y / declared.x;
        if (std::ceil(declared.x * scale) == static_cast<float>(w) && h == std::floor(h) &&
            std::ceil(declared.y * scale) == static_cast<float>(h))
            return w;
    }
    return width;
}

std::optional<engine::Vec2> TextureCache::SvgSize(std::string_view svg) {
    size_t open = 0;
    for (open = svg.find("<svg"); open != std::string_view::npos; open = svg.find("<svg", open + 1)) {
        char next = open + 4 < svg.size() ? svg[open + 4] : '\0';
        if (next == '>' || std::isspace(static_cast<unsigned char>(next))) break;
    }
    if (open == std::string_view::npos) return std::nullopt;
    size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view tag = svg.substr(open, close - open);
    auto w = Attribute(tag, "width"), h = Attribute(tag, "height");
    std::optional<float> pw = w ? Pixels(*w) : std::nullopt, ph = h ? Pixels(*h) : std::nullopt;
    if (pw && ph) return engine::Vec2{*pw, *ph};
    if (auto box = Attribute(tag, "viewBox")) {
        std::string s(*box);
        for (char& c : s)
            if (c == ',') c = ' ';
        float v[4];
        const char* p = s.c_str();
        for (float& x : v) {
            char* end = nullptr;
            x = std::strtof(p, &end);
            if (end == p) return std::nullopt;
            p = end;
        }
        if (v[2] > 0 && v[3] > 0) return engine::Vec2{v[2], v[3]};
    }
    return std::nullopt;
}

const TextureCache::FileInfo* TextureCache::Info(const std::filesystem::path& file) {
    std::string name = file.string();
    if (auto it = files_.find(name); it != files_.end()) return &it->second;
    FileInfo info;
    info.svg = HasSvgExtension(file);
    if (info.svg) {
        int error = 0;
        std::optional<std::string> text = engine::ReadWholeFile(file, &error);
        if (!text) {
            Fail(file, std::string("cannot read the file: ") + std::strerror(error));
            return nullptr;
        }
        info.declared = SvgSize(*text);
        if (shipped_) {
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
    float scale = fit ? std::min(w / d.x, h / d.y) : std::max(w / d.x, h / d.y);
    float limit = std::min(maxSize_ / d.x, maxSize_ / d.y);
    int largest = static_cast<int>(std::floor(d.x * limit));
    key.second = std::min(WholeHeightWidth(std::min(RoundUpSize(d.x * std::min(scale, limit)), largest), d), largest);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.picture;
    }
    int64_t pixels = static_cast<int64_t>(key.second) * static_cast<int64_t>(std::ceil(key.second * d.y / d.x));
    bool large = pixels >= kLargePixels;
    if (large && store_) {
        if (auto stored = RasterStore::KeyFor(file, key.second))
            if (const CachedPicture* kept = ReadKept(key, *stored)) return kept;
    }
    if (large && worker_) {
        if (const CachedPicture* standIn = StandIn(key.first)) {
            auto now = std::chrono::steady_clock::now();
            Wanted& w = wanted_[key.first];
            if (w.width != key.second || frame_ > w.seen + 1) w = {key.second, now, frame_, false};
            w.seen = frame_;
            if (!w.asked && now - w.since >= kSettle) {
                w.asked = true;
                Request(key, file);
            }
            return standIn;
        }
        if (const CachedPicture* shipped = Shipped(file, *info)) {
            // Asked for from the next frame on, as a stand-in whose size has held: the first
            // frame shares no core with SDL_image loading on the worker.
            wanted_[key.first] = {key.second, std::chrono::steady_clock::now() - kSettle, frame_, false};
            return shipped;
        }
        Request(key, file);
        // A quarter of the size rasterises in about a sixteenth of the time.
        Key quick{key.first, std::max(16, key.second / 4)};
        if (auto it = entries_.find(quick); it != entries_.end()) return &it->second.picture;
        return Load(quick, file, true);
    }
    const CachedPicture* picture = Load(key, file, true);
    return picture;
}

SurfacePtr TextureCache::Rasterise(const std::filesystem::path& file, int width) {
    SurfacePtr surface;
    // Read as every content file is: a pipe or a device put in a pack's place never blocks.
    std::optional<std::string> text = engine::ReadWholeFile(file);
    if (!text || text->size() > static_cast<size_t>(INT32_MAX)) {
        SDL_SetError("cannot read the file");
        return surface;
    }
    return RasteriseSvg(*text, width);
}

SurfacePtr TextureCache::RasteriseSvg(std::string_view svg, int width) {
    SurfacePtr surface;
    if (svg.size() > static_cast<size_t>(INT32_MAX)) {
        SDL_SetError("the picture is too large");
        return surface;
    }
    std::string why;
    const Image* image = Image::Get(&why);
    if (!image) {
        SDL_SetError("%s", why.c_str());
        return surface;
    }
    if (SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()))) {
        surface.reset(image->LoadSizedSVG_RW(rw, width, 0));
        SDL_RWclose(rw);
    }
    return surface;
}

const CachedPicture* TextureCache::Load(const Key& key, const std::filesystem::path& file, bool svg) {
    ++loads_;
    std::string why;
    SurfacePtr surface = svg ? Rasterise(file, key.second) : Decode(file, why);
    if (!surface) {
        Fail(file, svg ? SDL_GetError() : why);
        return nullptr;
    }
    if (!svg || !store_ || static_cast<int64_t>(surface->w) * surface->h < kLargePixels)
        return Insert(key, std::move(surface), file);
    // Kept as drawn, so the next run takes it in without converting or scanning it.
    surface = ForDrawing(std::move(surface));
    const bool opaque = Opaque(surface.get());
    if (auto stored = RasterStore::KeyFor(file, key.second);
        stored && !store_->Write(*stored, surface.get(), opaque ? kOpaqueNote : ""))
        StoreFailed(store_->lastError());
    return Insert(key, std::move(surface), file, opaque);
}

SurfacePtr TextureCache::ForDrawing(SurfacePtr surface) {
    // The frame's own format: a copy is then a plain move of pixels, not a conversion of each.
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    if (SurfacePtr converted{SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0)}) return converted;
    return surface;
}

bool TextureCache::Opaque(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    if (!SDL_ISPIXELFORMAT_ALPHA(f->format)) return !SDL_HasColorKey(surface);
    if (f->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
    // An edge the rasteriser's float arithmetic leaves a hair short of covered still counts:
    // what shows through 2 % of a pixel cannot be seen.
    constexpr Uint32 kSolid = 250;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if (((row[x] & f->Amask) >> f->Ashift) << f->Aloss < kSolid) return false;
    }
    return true;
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
    entry.picture = {texture.get(), surface->w, surface->h, opaque ? *opaque : Opaque(surface.get())};
    entry.texture = std::move(texture);
    entry.lastUsed = frame_;
    return &entries_.insert_or_assign(key, std::move(entry)).first->second.picture;
}

RasterStore::Key TextureCache::ShippedKey(const std::filesystem::path& file, uint64_t bytes, uint64_t hash) {
    // By name and content, not by place or time: the game's folder moves, and a checkout
    // stamps files with its own time.
    return {"stand-in\n" + file.filename().string(), bytes, static_cast<int64_t>(hash), kShippedWidth};
}

bool TextureCache::Ship(const std::filesystem::path& svg, RasterStore& into, std::string& error) {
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
    if (!into.Write(ShippedKey(svg, text->size(), RasterStore::Hash(*text)), surface.get(),
                    Opaque(surface.get()) ? kOpaqueNote : "")) {
        error = into.lastError();
        return false;
    }
    return true;
}

const CachedPicture* TextureCache::Shipped(const std::filesystem::path& file, const FileInfo& info) {
    if (!shipped_) return nullptr;
    Key key{file.string(), kShippedWidth};
    if (auto it = entries_.find(key); it != entries_.end()) return &it->second.picture;
    // A damaged or missing one is a miss: the quick raster stands in as without it.
    std::string note;
    SurfacePtr surface = shipped_->Read(ShippedKey(file, info.bytes, info.hash), &note);
    if (!surface) return nullptr;
    ++shippedHits_;
    return Insert(key, std::move(surface), file, note == kOpaqueNote);
}

const CachedPicture* TextureCache::ReadKept(const Key& key, const RasterStore::Key& stored) {
    std::string note;
    if (!software_) {
        SurfacePtr surface = store_->Read(stored, &note);
        if (!surface) return nullptr;
        ++storeHits_;
        return Insert(key, std::move(surface), key.first, note == kOpaqueNote);
    }
    // A software renderer's texture is plain memory: the raster is read straight into it,
    // with no copy made aside first (a streaming texture elsewhere keeps a second copy).
    TexturePtr texture;
    int w = 0, h = 0;
    auto place = [&](int width, int height, uint32_t format, int& pitch) -> void* {
        texture.reset(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height));
        void* pixels = nullptr;
        if (!texture || SDL_LockTexture(texture.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
        w = width, h = height;
        return pixels;
    };
    const bool read = store_->ReadInto(stored, place, &note);
    if (texture && w > 0) SDL_UnlockTexture(texture.get());
    if (!read || !texture) return nullptr;
    ++storeHits_;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    Entry entry;
    entry.picture = {texture.get(), w, h, note == kOpaqueNote};
    entry.texture = std::move(texture);
    entry.lastUsed = frame_;
    return &entries_.insert_or_assign(key, std::move(entry)).first->second.picture;
}

const CachedPicture* TextureCache::StandIn(const std::string& file) {
    Entry* best = nullptr;
    for (auto it = entries_.lower_bound(Key{file, 0}); it != entries_.end() && it->first.first == file; ++it)
        if (!best || it->second.picture.width > best->picture.width) best = &it->second;
    if (!best) return nullptr;
    best->lastUsed = frame_;
    return &best->picture;
}

void TextureCache::Request(const Key& key, const std::filesystem::path& file) {
    Worker& w = *worker_;
    {
        std::lock_guard lock(w.mutex);
        if (w.requested.count(key)) return;
        // A size asked for earlier and not started yet is no longer wanted (a resize).
        for (auto it = w.jobs.begin(); it != w.jobs.end();)
            if (it->key.first == key.first) {
                w.requested.erase(it->key);
                it = w.jobs.erase(it);
            } else {
                ++it;
            }
        w.requested.insert(key);
        w.jobs.push_back({key, file});
    }
    w.wake.notify_one();
}

void TextureCache::Worker::Run() {
    // The folder is pruned at the window's start, aside (KeptFoldersPruner): the first raster
    // waits for no walk of it.
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || !jobs.empty(); });
        if (stopping) return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
        lock.unlock();
        SurfacePtr surface = Rasterise(job.file, job.key.second);
        {
            // The cache went while this was made (the game is leaving and did not wait):
            // nothing more is wanted of it, and SDL may be gone.
            std::lock_guard stop(mutex);
            if (stopping) {
                busy = false;
                return;
            }
        }
        std::string storeError;
        Done made = Finish(job, std::move(surface), storeError);
        lock.lock();
        busy = false;
        if (stopping) return;
        if (!storeError.empty()) storeErrors.push_back(storeError);
        done.push_back(std::move(made));
        idle.notify_all();
        PushReady();
    }
}

TextureCache::Worker::Done TextureCache::Worker::Finish(const Job& job, SurfacePtr surface, std::string& storeError) {
    Done made{job.key, std::move(surface), false, {}};
    if (!made.surface) made.error = SDL_GetError();
    // Made ready for drawing here, so the frame that takes it (and the next run's) only
    // uploads it.
    if (made.surface) {
        made.surface = ForDrawing(std::move(made.surface));
        made.opaque = Opaque(made.surface.get());
    }
    if (made.surface && store)
        if (auto stored = RasterStore::KeyFor(job.file, job.key.second);
            stored && !store->Write(*stored, made.surface.get(), made.opaque ? kOpaqueNote : ""))
            storeError = store->lastError();
    return made;
}

void TextureCache::Worker::PushReady() const {
    if (!readyEvent) return;
    SDL_Event e{};
    e.type = readyEvent;
    SDL_PushEvent(&e);
}

bool TextureCache::Slice(std::chrono::steady_clock::duration budget) {
    if (!worker_ || worker_->thread.joinable()) return false;
    Worker& w = *worker_;
    // Only this thread touches the jobs: the lock is for the functions shared with the thread.
    std::unique_lock lock(w.mutex);
    if (w.jobs.empty()) return false;
    if (!w.pruned && w.store) {
        w.pruned = true;
        w.store->Prune();
    }
    // A raster of an SVG cannot be cut short: the budget only says whether another follows.
    const auto end = std::chrono::steady_clock::now() + budget;
    bool made = false;
    while (!w.jobs.empty() && (!made || std::chrono::steady_clock::now() < end)) {
        Worker::Job job = std::move(w.jobs.front());
        w.jobs.pop_front();
        lock.unlock();
        std::string storeError;
        Worker::Done done = w.Finish(job, Rasterise(job.file, job.key.second), storeError);
        lock.lock();
        if (!storeError.empty()) w.storeErrors.push_back(storeError);
        w.done.push_back(std::move(done));
        made = true;
    }
    lock.unlock();
    w.PushReady();
    return made;
}

bool TextureCache::TakeFinished() {
    if (!worker_) return false;
    std::vector<Worker::Done> done;
    std::vector<std::string> storeErrors;
    {
        std::lock_guard lock(worker_->mutex);
        if (worker_->done.empty() && worker_->storeErrors.empty()) return false;
        done.swap(worker_->done);
        storeErrors.swap(worker_->storeErrors);
        for (const auto& d : done) worker_->requested.erase(d.key);
    }
    for (const std::string& e : storeErrors) StoreFailed(e);
    bool arrived = false;
    for (auto& d : done) {
        ++loads_;
        if (!d.surface) {
            Fail(d.key.first, d.error);
            continue;
        }
        if (Insert(d.key, std::move(d.surface), d.key.first, d.opaque)) arrived = true;
    }
    return arrived;
}

bool TextureCache::Settle() {
    // A screenshot waits for every picture at its final size, held or not.
    if (worker_)
        for (auto& [file, w] : wanted_)
            if (Waiting(w)) {
                w.asked = true;
                Request({file, w.width}, file);
            }
    if (worker_ && !worker_->thread.joinable()) Slice(std::chrono::hours(1));
    if (worker_) {
        std::unique_lock lock(worker_->mutex);
        worker_->idle.wait(lock, [&] { return worker_->jobs.empty() && !worker_->busy; });
    }
    return TakeFinished();
}

bool TextureCache::settling() const {
    return std::any_of(wanted_.begin(), wanted_.end(), [&](const auto& w) { return Waiting(w.second); });
}

bool TextureCache::pending() const {
    if (!worker_) return false;
    std::lock_guard lock(worker_->mutex);
    return !worker_->requested.empty();
}

void TextureCache::StoreFailed(const std::string& why) {
    // The game draws without the store; once is enough to say so.
    if (storeReported_) return;
    storeReported_ = true;
    log_.Warning("pictures are not kept between runs: " + why);
}

bool TextureCache::NextFrame() {
    ++frame_;
    std::erase_if(entries_, [&](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
    std::erase_if(wanted_, [&](const auto& w) { return frame_ - w.second.seen > kKeepFrames; });
    return TakeFinished();
}

}  // namespace velmora::sdl
