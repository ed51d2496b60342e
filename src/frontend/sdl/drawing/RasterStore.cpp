#include "frontend/sdl/drawing/RasterStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "engine/Files.h"

namespace velmora::sdl {

namespace {

// The format: an entry of another (an older checksum) is a miss, and is made again.
constexpr char kMagic[8] = {'V', 'L', 'M', 'R', 'A', 'S', 'T', '5'};
constexpr const char* kExtension = ".raster";
constexpr const char* kTemporary = ".tmp.";

uint64_t Fnv(uint64_t h, const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// XXH3 of an entry's parts in turn: a full-screen raster is checked in a fraction of its read.
class Checksum {
public:
    Checksum() { XXH3_64bits_reset(&state_); }
    Checksum& Add(const void* data, size_t size) {
        XXH3_64bits_update(&state_, data, size);
        return *this;
    }
    uint64_t Sum() const { return XXH3_64bits_digest(&state_); }

private:
    XXH3_state_t state_;
};

// The fixed part of an entry after the magic: the key, then the raster's size, then the
// checksum of this header (with the checksum 0), the path, the note and the pixels, row by row.
struct Header {
    uint64_t fileSize;
    int64_t modified;
    int32_t width;
    int32_t w, h;
    uint32_t format;  // SDL's pixel format, one of kFormats
    uint32_t pathLength;
    uint32_t zero;  // no padding: every byte of the header is written and checked
    uint64_t noteLength;
    uint64_t checksum;
};

static_assert(sizeof(Header) == 56);

// RGBA as rasterised, or the frame's own format as drawn (no conversion on the way in).
constexpr uint32_t kFormats[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888};
bool Kept(uint32_t format) { return std::find(std::begin(kFormats), std::end(kFormats), format) != std::end(kFormats); }

bool ReadAll(int fd, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n, size -= static_cast<size_t>(n);
    }
    return true;
}

// The names this store makes: "<16 hex digits>.raster", and its temporaries beside them.
bool IsHashed(const std::string& name) {
    return name.size() > 16 && std::all_of(name.begin(), name.begin() + 16, [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c));
           });
}
bool IsEntry(const std::string& name) { return IsHashed(name) && name.compare(16, std::string::npos, kExtension) == 0; }
bool IsTemporary(const std::string& name) {
    const std::string tail = std::string(kExtension) + kTemporary;
    return IsHashed(name) && name.compare(16, tail.size(), tail) == 0;
}

// A temporary whose writer died: none holds its lock (engine::ReplaceFile holds it while it
// fills the file), so it is removed, under the lock, so that no writer can be at it then.
void RemoveIfDead(const engine::FileHandle& folder, const std::string& name) {
    engine::FileHandle file = engine::OpenFileIn(folder, name, engine::FileUse::Read);
    if (file && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0) ::unlinkat(folder.get(), name.c_str(), 0);
}

}  // namespace

RasterStore::RasterStore(std::filesystem::path folder, uint64_t limitBytes, bool readOnly)
    : folder_(std::move(folder)), limit_(limitBytes), readOnly_(readOnly) {}

uint64_t RasterStore::Hash(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

std::string RasterStore::Key::Name() const {
    uint64_t h = 0xcbf29ce484222325ull;
    h = Fnv(h, file.data(), file.size());
    h = Fnv(h, &fileSize, sizeof fileSize);
    h = Fnv(h, &modified, sizeof modified);
    h = Fnv(h, &width, sizeof width);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
    return name + std::string(kExtension);
}

std::optional<RasterStore::Key> RasterStore::KeyFor(const std::filesystem::path& file, int width) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    Key key;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    key.file = (ec ? file : absolute).lexically_normal().string();
    key.fileSize = static_cast<uint64_t>(st.st_size);
    key.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    key.width = width;
    return key;
}

SurfacePtr RasterStore::Read(const Key& key, std::string* note) const {
    SurfacePtr surface;
    auto place = [&](int w, int h, uint32_t format, int& pitch) -> void* {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
        if (!surface) return nullptr;
        pitch = surface->pitch;
        return surface->pixels;
    };
    if (!ReadInto(key, place, note)) return nullptr;
    return surface;
}

bool RasterStore::ReadInto(const Key& key, const Place& place, std::string* note) const {
    if (folder_.empty()) return false;
    engine::FileHandle folder = engine::OpenOwnFolder(folder_, false);
    if (!folder) return false;
    engine::FileHandle in = engine::OpenFileIn(folder, key.Name(), engine::FileUse::Read);
    if (!in) return false;
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) return false;
    char magic[sizeof kMagic];
    Header h{};
    if (!ReadAll(in.get(), magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
        !ReadAll(in.get(), &h, sizeof h))
        return false;
    if (h.fileSize != key.fileSize || h.modified != key.modified || h.width != key.width ||
        h.pathLength != key.file.size() || h.noteLength > kMaxNote || h.w <= 0 || h.h <= 0 || h.w > kMaxSide ||
        h.h > kMaxSide || !Kept(h.format) || h.zero != 0)
        return false;
    const uint64_t pixelBytes = static_cast<uint64_t>(h.w) * static_cast<uint64_t>(h.h) * 4;
    if (static_cast<uint64_t>(st.st_size) != sizeof magic + sizeof h + h.pathLength + h.noteLength + pixelBytes)
        return false;
    std::string path(h.pathLength, '\0'), stored(h.noteLength, '\0');
    if (!ReadAll(in.get(), path.data(), path.size()) || path != key.file) return false;
    if (!ReadAll(in.get(), stored.data(), stored.size())) return false;
    int pitch = 0;
    auto* const pixels = static_cast<char*>(place(h.w, h.h, h.format, pitch));
    const size_t rowBytes = static_cast<size_t>(h.w) * 4;
    if (!pixels || pitch < static_cast<int>(rowBytes)) return false;
    auto* row = pixels;
    if (static_cast<size_t>(pitch) == rowBytes) {
        if (!ReadAll(in.get(), row, rowBytes * static_cast<size_t>(h.h))) return false;
    } else {
        for (int y = 0; y < h.h; ++y, row += pitch)
            if (!ReadAll(in.get(), row, rowBytes)) return false;
    }
    const uint64_t checksum = h.checksum;
    h.checksum = 0;
    Checksum sum;
    sum.Add(&h, sizeof h).Add(path.data(), path.size()).Add(stored.data(), stored.size());
    row = pixels;
    for (int y = 0; y < h.h; ++y, row += pitch) sum.Add(row, rowBytes);
    // Damaged on disk: a miss, so the picture is rasterised again and written over it.
    if (sum.Sum() != checksum) return false;
    if (note) *note = std::move(stored);
    // Used now: the folder is pruned oldest first.
    if (!readOnly_) ::futimens(in.get(), nullptr);
    return true;
}

bool RasterStore::Write(const Key& key, SDL_Surface* source, std::string_view note) {
    if (folder_.empty() || !source || readOnly_) return false;
    auto fail = [&](const std::string& why) {
        std::lock_guard lock(errorMutex_);
        lastError_ = why;
        return false;
    };
    SurfacePtr converted;
    SDL_Surface* s = source;
    if (!Kept(s->format->format)) {
        converted.reset(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) return fail(SDL_GetError());
        s = converted.get();
    }
    if (s->w <= 0 || s->h <= 0 || s->w > kMaxSide || s->h > kMaxSide) return fail("picture too large to keep");
    if (note.size() > kMaxNote) return fail("note too long to keep");
    int error = 0;
    engine::FileHandle folder = engine::OpenOwnFolder(folder_, true, &error);
    if (!folder) return fail("cannot use " + folder_.string() + " as the picture cache: " + engine::OpenErrorText(error));

    const std::string name = key.Name();
    const auto pathLength = static_cast<uint32_t>(key.file.size());
    Header h{key.fileSize, key.modified, key.width, s->w, s->h, s->format->format, pathLength, 0, note.size(), 0};
    Checksum sum;
    sum.Add(&h, sizeof h).Add(key.file.data(), key.file.size()).Add(note.data(), note.size());
    const size_t rowBytes = static_cast<size_t>(s->w) * 4;
    const auto* pixels = static_cast<const char*>(s->pixels);
    for (int y = 0; y < s->h; ++y) sum.Add(pixels + static_cast<ptrdiff_t>(y) * s->pitch, rowBytes);
    h.checksum = sum.Sum();
    // A damaged entry is only a miss, so nothing here waits for the disk.
    engine::WriteFailure failure = engine::ReplaceFile(
        folder, name,
        [&] { return name + kTemporary + std::to_string(::getpid()) + "." + std::to_string(counter_.fetch_add(1)); },
        [&](engine::FileWriter& out) {
            out.Reserve(sizeof kMagic + sizeof h + key.file.size() + note.size() + rowBytes * static_cast<size_t>(s->h));
            out.Write(kMagic, sizeof kMagic);
            out.Write(&h, sizeof h);
            out.Write(key.file);
            out.Write(note.data(), note.size());
            for (int y = 0; y < s->h && !out.error(); ++y)
                out.Write(pixels + static_cast<ptrdiff_t>(y) * s->pitch, rowBytes);
        },
        engine::Sync::None);
    if (failure) return fail("cannot write in " + folder_.string() + ": " + std::strerror(failure.error));
    return true;
}

void RasterStore::Prune(const PruneBound& bound) {
    if (folder_.empty() || readOnly_) return;
    // Through the folder's own handle: a link put in its place since is never walked into.
    engine::FileHandle folder = engine::OpenOwnFolder(folder_, false);
    if (!folder) return;
    int walk = ::dup(folder.get());
    DIR* dir = walk >= 0 ? ::fdopendir(walk) : nullptr;
    if (!dir) {
        if (walk >= 0) ::close(walk);
        return;
    }
    struct Item {
        std::string name;
        uint64_t size;
        struct timespec time;
    };
    std::vector<Item> items;
    uint64_t total = 0;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    while (const dirent* e = bound.over() ? nullptr : ::readdir(dir)) {
        std::string name = e->d_name;
        bool entry = IsEntry(name), temporary = !entry && IsTemporary(name);
        struct stat st {};
        if ((!entry && !temporary) || ::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        if (temporary) {
            // A live writer renames within moments, or holds it locked while it writes on.
            if (now.tv_sec - st.st_mtim.tv_sec > 10 * 60) RemoveIfDead(folder, name);
            continue;
        }
        items.push_back({name, static_cast<uint64_t>(st.st_size), st.st_mtim});
        total += static_cast<uint64_t>(st.st_size);
    }
    ::closedir(dir);
    if (total <= limit_) return;
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.time.tv_sec != b.time.tv_sec ? a.time.tv_sec < b.time.tv_sec : a.time.tv_nsec < b.time.tv_nsec;
    });
    for (const Item& item : items) {
        if (total <= limit_ || bound.over()) break;
        if (::unlinkat(folder.get(), item.name.c_str(), 0) == 0) total -= item.size;
    }
}

std::string RasterStore::lastError() const {
    std::lock_guard lock(errorMutex_);
    return lastError_;
}

}  // namespace velmora::sdl
