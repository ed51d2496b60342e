/*
 * Keeps decoded pictures on disk as raw RGBA pixels, so that a picture asked for again at the same
 * width need not be decoded. KeyFor describes the source file, Write stores the pixels under a
 * name hashed from that key, and Read returns them only if the whole key stored inside the entry
 * still matches. Read also refreshes the entry's time, which Prune uses to delete the longest
 * unused entries first. An empty folder path turns reading, writing and pruning off.
 */
#include "frontend/sdl/RasterStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace velmora::sdl {

namespace {

constexpr char kMagic[8] = {'V', 'L', 'M', 'R', 'A', 'S', 'T', '1'};
constexpr const char* kExtension = ".raster";

// Takes the hash so far and returns it extended, so the fields of a key can be chained through
// several calls. The order of those calls is part of the result.
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// The fixed part of an entry after the magic: the key, then the raster's size.
struct Header {
    // Written and read as raw memory in the machine's own byte order: 32 bytes, with no padding
    // between the fields. A changed layout needs a new magic, or old entries would be read through
    // the new fields.
    uint64_t fileSize;
    int64_t modified;
    int32_t width;
    int32_t w, h;
    uint32_t pathLength;
};

// A read may deliver less than asked, so it goes on until all bytes are there. The end of the file
// before that is a failure.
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

bool WriteAll(int fd, const void* data, size_t size) {
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n, size -= static_cast<size_t>(n);
    }
    return true;
}

// Closes the descriptor on every way out of a function; -1 means there is nothing to close.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

RasterStore::RasterStore(std::filesystem::path folder, uint64_t limitBytes)
    : folder_(std::move(folder)), limit_(limitBytes) {}

// A source file that changes gets a new name, and its old entry stays until Prune removes it. Two
// keys could share a hash, so the name alone proves nothing and Read compares the full key.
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
    // Made absolute and normalised as text, so "a/../b.png" and "b.png" share an entry when asked
    // for from the same working directory.
    key.file = (ec ? file : absolute).lexically_normal().string();
    key.fileSize = static_cast<uint64_t>(st.st_size);
    // Nanoseconds in one number: 2 s and 5 ns become 2000000005.
    key.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    key.width = width;
    return key;
}

SurfacePtr RasterStore::Read(const Key& key) const {
    if (folder_.empty()) return nullptr;
    Fd in{::open((folder_ / key.Name()).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (in.fd < 0) return nullptr;
    struct stat st {};
    // Asked of the open descriptor, so the size checked below is that of the very file being read,
    // even if the name is replaced meanwhile.
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    char magic[sizeof kMagic];
    Header h{};
    if (!ReadAll(in.fd, magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
        !ReadAll(in.fd, &h, sizeof h))
        return nullptr;
    // The sizes are bounded here, before they are used to compute lengths or to allocate a
    // surface.
    if (h.fileSize != key.fileSize || h.modified != key.modified || h.width != key.width ||
        h.pathLength != key.file.size() || h.w <= 0 || h.h <= 0 || h.w > kMaxSide || h.h > kMaxSide)
        return nullptr;
    // Computed in 64 bits. A 10 x 10 picture with a 20-byte path must be exactly 8 + 32 + 20 + 400
    // = 460 bytes long, so a cut or overlong entry is refused before anything is allocated.
    uint64_t pixels = static_cast<uint64_t>(h.w) * static_cast<uint64_t>(h.h) * 4;
    if (static_cast<uint64_t>(st.st_size) != sizeof magic + sizeof h + h.pathLength + pixels) return nullptr;
    std::string path(h.pathLength, '\0');
    if (!ReadAll(in.fd, path.data(), path.size()) || path != key.file) return nullptr;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, h.w, h.h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return nullptr;
    auto* row = static_cast<char*>(surface->pixels);
    size_t rowBytes = static_cast<size_t>(h.w) * 4;
    // The file holds rows without padding. A surface with the same pitch is filled in one read,
    // any other row by row.
    if (static_cast<size_t>(surface->pitch) == rowBytes) {
        if (!ReadAll(in.fd, row, rowBytes * static_cast<size_t>(h.h))) return nullptr;
    } else {
        for (int y = 0; y < h.h; ++y, row += surface->pitch)
            if (!ReadAll(in.fd, row, rowBytes)) return nullptr;
    }
    // Used now: the folder is pruned oldest first.
    ::futimens(in.fd, nullptr);
    return surface;
}

// Failures past the first check leave their reason in lastError_, and a later success does not
// clear it.
bool RasterStore::Write(const Key& key, SDL_Surface* source) {
    if (folder_.empty() || !source) return false;
    auto fail = [&](const std::string& why) {
        std::lock_guard lock(errorMutex_);
        lastError_ = why;
        return false;
    };
    SurfacePtr converted;
    SDL_Surface* s = source;
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) return fail(SDL_GetError());
        s = converted.get();
    }
    if (s->w <= 0 || s->h <= 0 || s->w > kMaxSide || s->h > kMaxSide) return fail("picture too large to keep");
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return fail("cannot create " + folder_.string() + ": " + ec.message());

    std::string name = key.Name();
    // The process id and the counter keep writers in different processes or threads from sharing a
    // temporary file. Prune knows these files by the ".tmp." in the name.
    std::filesystem::path temp = folder_ / (name + ".tmp." + std::to_string(::getpid()) + "." +
                                            std::to_string(counter_.fetch_add(1)));
    Fd out{::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
    if (out.fd < 0) return fail("cannot write in " + folder_.string() + ": " + std::strerror(errno));
    Header h{key.fileSize, key.modified, key.width, s->w, s->h, static_cast<uint32_t>(key.file.size())};
    bool ok = WriteAll(out.fd, kMagic, sizeof kMagic) && WriteAll(out.fd, &h, sizeof h) &&
              WriteAll(out.fd, key.file.data(), key.file.size());
    const auto* row = static_cast<const char*>(s->pixels);
    for (int y = 0; ok && y < s->h; ++y, row += s->pitch) ok = WriteAll(out.fd, row, static_cast<size_t>(s->w) * 4);
    // Saved here because close and unlink may overwrite the errno of a failed write.
    int error = errno;
    // close stands first so that it runs even after a failed write; an error it reports also fails
    // the entry.
    ok = ::close(out.fd) == 0 && ok;
    // Keeps the destructor from closing the number again, which another thread may have been given
    // by then.
    out.fd = -1;
    // The rename puts the finished file in place in one step, so a reader finds the old entry or
    // the complete new one, never half of one.
    if (!ok || ::rename(temp.c_str(), (folder_ / name).c_str()) != 0) {
        if (ok) error = errno;
        ::unlink(temp.c_str());
        return fail("cannot write in " + folder_.string() + ": " + std::strerror(error));
    }
    return true;
}

// Deletes entries only while the total is above the limit: with a limit of 100 and sizes 50, 40
// and 30 from oldest to newest, the 50 goes and the remaining 70 stay. A folder that cannot be
// opened yields no entries and ends the call quietly.
void RasterStore::Prune() {
    namespace fs = std::filesystem;
    if (folder_.empty()) return;
    struct Item {
        fs::path path;
        uint64_t size;
        fs::file_time_type time;
    };
    std::vector<Item> items;
    uint64_t total = 0;
    std::error_code ec;
    auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
        std::error_code e2;
        // is_regular_file follows links, so links need their own test to be left alone.
        if (!e.is_regular_file(e2) || e.is_symlink(e2)) continue;
        std::string name = e.path().filename().string();
        auto time = e.last_write_time(e2);
        if (e2) continue;
        if (name.find(".tmp.") != std::string::npos) {
            // A writer that died mid-write left it; a live one renames within moments.
            if (now - time > std::chrono::minutes(10)) fs::remove(e.path(), e2);
            continue;
        }
        if (e.path().extension() != kExtension) continue;
        uint64_t size = e.file_size(e2);
        if (e2) continue;
        items.push_back({e.path(), size, time});
        total += size;
    }
    if (total <= limit_) return;
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.time < b.time; });
    for (const Item& item : items) {
        if (total <= limit_) break;
        std::error_code e2;
        // Only a removal that happened lowers the total; otherwise the next oldest entry is tried.
        if (fs::remove(item.path, e2)) total -= item.size;
    }
}

std::string RasterStore::lastError() const {
    std::lock_guard lock(errorMutex_);
    return lastError_;
}

}  // namespace velmora::sdl
