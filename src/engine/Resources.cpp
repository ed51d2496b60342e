/*
 * Turns the resource names that content uses into real files below a fixed set of root folders,
 * and reads them as text, JSON or raw requests. A lookup runs from Resolve through Find to
 * ConfineTo, which keeps each result inside its root; the loaders read only paths that came back
 * from there. Finished lookups, folder listings and resolved roots are cached behind two mutexes.
 * Raw requests queue up instead and are answered in one batch by CompletePending; that queue has
 * no lock, so calls that touch it must not overlap.
 */
#include "engine/Resources.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <system_error>

#include "engine/Files.h"
#include "engine/JsonRead.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// A resource path we are willing to join to a root: relative, '/'-separated, no way up.
bool IsSafeRelative(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The bound includes size() itself: for "a/" the last round starts at 2 and sees an empty
    // component, which substr allows at the very end. "a/../b" yields "a", then "..", and is
    // refused, while "..a" passes because whole components are compared.
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// The order is the order of trial, so a layout "Layout/Main" is tried as "Main.layout.json" before
// "Main.json". The arrays are static because the returned span only points at them.
std::span<const std::string_view> Extensions(ResourceKind kind) {
    static constexpr std::string_view text[] = {".json", ".txt"};
    static constexpr std::string_view picture[] = {".png", ".svg", ".jpg"};
    static constexpr std::string_view layout[] = {".layout.json", ".json"};
    static constexpr std::string_view audio[] = {".ogg", ".wav", ".opus", ".flac", ".mp3"};
    switch (kind) {
        case ResourceKind::Picture:
            return picture;
        case ResourceKind::Layout:
            return layout;
        case ResourceKind::Audio:
            return audio;
        case ResourceKind::LevelData:
        case ResourceKind::Language:
        case ResourceKind::Config:
            break;
    }
    return text;
}

// Far beyond any real file of the kind; a larger one is refused before it is read.
std::uintmax_t MaxBytes(ResourceKind kind) {
    return kind == ResourceKind::Language ? std::uintmax_t{4} << 20 : std::uintmax_t{256} << 20;
}

const char* KindName(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::LevelData:
            return "level-data file";
        case ResourceKind::Language:
            return "language file";
        case ResourceKind::Layout:
            return "layout";
        case ResourceKind::Config:
            return "configuration file";
        case ResourceKind::Picture:
            return "picture";
        case ResourceKind::Audio:
            return "sound";
    }
    return "file";
}

// Whether text is UTF-8 without NUL bytes: a language file is read line by line as text.
bool IsText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: 0xE2 >> 4 is 0xE, so three bytes. A
        // continuation byte such as 0x80 in lead position matches no pattern and gives 0, which
        // the next line refuses along with a sequence cut off by the end of the text.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (c == 0 || n == 0 || i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Kinds not named here skip the packs in Find, so a pack cannot replace a layout, a configuration
// file or a sound.
bool PackMayServe(ResourceKind kind) {
    return kind == ResourceKind::LevelData || kind == ResourceKind::Picture || kind == ResourceKind::Language;
}

}  // namespace

Resources::Resources(std::filesystem::path assets, std::vector<std::filesystem::path> packs, Log& log)
    : assets_(std::move(assets)), packs_(std::move(packs)), log_(log) {}

std::optional<std::filesystem::path> Resources::Confine(const std::filesystem::path& root, std::string_view relative) {
    return ConfineTo(root, nullptr, relative);
}

// Gives the file's path with links resolved, or nullopt. realRootKnown, when not null, must
// already be canonical: the short way below appends to it and never checks its links again.
std::optional<std::filesystem::path> Resources::ConfineTo(const std::filesystem::path& root,
                                                          const std::filesystem::path* realRootKnown,
                                                          std::string_view relative) {
    if (!IsSafeRelative(relative)) return std::nullopt;
    std::error_code ec;
    if (realRootKnown) {
        // Below a root whose links are resolved, a path without links is its own real path:
        // one lstat a component here, where canonical reads every component of the whole path.
        std::string file = realRootKnown->native();
        // Keeps the status of the last component looked at, which decides after the loop whether
        // the path ends in a regular file.
        struct stat status {};
        bool linked = false, any = false;
        for (size_t start = 0; start < relative.size();) {
            size_t end = std::min(relative.find('/', start), relative.size());
            const std::string_view name = relative.substr(start, end - start);
            start = end + 1;
            // Empty and "." components add nothing to the path, so "a/./b" becomes root/a/b. If
            // nothing else is left, any stays false and the lookup fails.
            if (name.empty() || name == ".") continue;
            if (file.empty() || file.back() != '/') file += '/';
            file += name;
            // lstat reports a link itself rather than its target; with stat, a link leading out of
            // the root would go unnoticed here.
            if (::lstat(file.c_str(), &status) != 0) return std::nullopt;
            any = true;
            if (S_ISLNK(status.st_mode)) {
                // One link is enough to give up the short way; the canonical comparison below then
                // decides where the path really leads.
                linked = true;
                break;
            }
        }
        if (!linked) return any && S_ISREG(status.st_mode) ? std::optional<fs::path>(std::move(file)) : std::nullopt;
    }
    const fs::path joined = root / fs::path(std::string(relative));
    if (!fs::is_regular_file(joined, ec)) return std::nullopt;
    const fs::path realRoot = realRootKnown ? *realRootKnown : fs::canonical(root, ec);
    if (ec) return std::nullopt;
    const fs::path realFile = fs::canonical(joined, ec);
    if (ec) return std::nullopt;
    // Compared by component, so "/a/bc" is not taken for a file below "/a/b".
    auto [rootEnd, fileAt] = std::mismatch(realRoot.begin(), realRoot.end(), realFile.begin(), realFile.end());
    // The root must be used up and something of the file must remain. For root /a/b, the file
    // /a/b/c.png stops with c.png left over and passes; /a/bc differs at the second name and
    // fails.
    if (rootEnd != realRoot.end() || fileAt == realFile.end()) return std::nullopt;
    return realFile;
}

// Misses are cached like hits, so a file that appears later stays unseen until the map is cleared.
// The lock is not held during Find, so two threads may search for the same key at once; emplace
// then keeps the first result and both return it.
std::optional<std::filesystem::path> Resources::Resolve(std::string_view resourcePath, ResourceKind kind) const {
    std::pair<ResourceKind, std::string> key{kind, std::string(resourcePath)};
    {
        std::lock_guard lock(resolvedMutex_);
        if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    }
    std::optional<std::filesystem::path> found = Find(resourcePath, kind);
    std::lock_guard lock(resolvedMutex_);
    if (resolved_.size() >= kMaxResolved) resolved_.clear();
    return resolved_.emplace(std::move(key), std::move(found)).first->second;
}

const fs::path* Resources::RealRoot(const fs::path& root) const {
    // The same non-recursive mutex guards the listings, so this must not be called from inside
    // MayExist's locked part.
    std::lock_guard lock(listingsMutex_);
    auto it = realRoots_.find(root);
    if (it == realRoots_.end()) {
        std::error_code ec;
        fs::path real = fs::canonical(root, ec);
        // A root not there yet is asked again next time.
        if (ec) return nullptr;
        it = realRoots_.emplace(root, std::move(real)).first;
    }
    // Entries are never removed: the pointer stays good for the run.
    return &it->second;
}

// False means the name is surely absent according to the listing; true only means that the disk
// has to be asked.
bool Resources::MayExist(const fs::path& root, std::string_view relative) const {
    const size_t slash = relative.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? relative : relative.substr(slash + 1);
    // The listing leaves out "." and "..", so looking them up there would wrongly report them
    // absent.
    if (name.empty() || name == "." || name == "..") return true;
    std::string folder = root.native();
    if (slash != std::string_view::npos) folder.append("/").append(relative.substr(0, slash));
    std::lock_guard lock(listingsMutex_);
    auto it = listings_.find(folder);
    if (it == listings_.end()) {
        if (listings_.size() >= kMaxListings) listings_.clear();
        // Two states must stay apart: no set means the folder's content is unknown and every name
        // goes to the disk, while an empty set means that nothing is there.
        std::optional<std::set<std::string, std::less<>>> names;
        // readdir itself: a directory_iterator makes a path of every name.
        if (DIR* dir = ::opendir(folder.c_str())) {
            names.emplace();
            for (;;) {
                // readdir returns null both at the end and on failure; only errno tells them
                // apart, so it is cleared before each call.
                errno = 0;
                const dirent* entry = ::readdir(dir);
                if (!entry || names->size() >= kMaxListed) {
                    // A listing cut short by an error or by the size limit is dropped whole, since
                    // a partial one would report existing files as absent.
                    if (errno != 0 || entry) names.reset();
                    break;
                }
                const std::string_view listed = entry->d_name;
                if (listed != "." && listed != "..") names->emplace(listed);
            }
            ::closedir(dir);
        } else if (errno == ENOENT || errno == ENOTDIR) {
            names.emplace();  // nothing below a folder that is not there
        }
        it = listings_.emplace(std::move(folder), std::move(names)).first;
    }
    return !it->second || it->second->contains(name);
}

std::optional<std::filesystem::path> Resources::Find(std::string_view resourcePath, ResourceKind kind) const {
    // "//" is where content glued an absolute name to a folder ("illust/" + "/etc/x").
    if (!IsSafeRelative(resourcePath) || resourcePath.find("//") != std::string_view::npos) {
        if (!resourcePath.empty()) log_.Warning("resource path refused: " + std::string(resourcePath));
        return std::nullopt;
    }
    std::vector<std::string> candidates{std::string(resourcePath)};
    for (std::string_view ext : Extensions(kind)) candidates.push_back(std::string(resourcePath) + std::string(ext));

    // An index names files by the thousand, and most names a picture is tried by are not
    // there: a folder's names, read once, say so without a look on disk.
    const bool listed = kind == ResourceKind::LevelData || kind == ResourceKind::Picture;
    // All candidate names are tried in one root before the next root, so a pack's "x.jpg" wins
    // over an "x.png" in the assets.
    auto search = [&](const fs::path& root) -> std::optional<fs::path> {
        for (const std::string& name : candidates) {
            if (listed && !MayExist(root, name)) continue;
            if (auto found = ConfineTo(root, RealRoot(root), name)) return found;
            std::error_code ec;
            // There, but a link out of its root: as missing, and said once per lookup.
            if (fs::is_regular_file(root / name, ec)) {
                log_.Warning("resource path refused: " + name + " leads outside " + root.string());
                // Ends the search of this root only: the remaining extensions are not tried here,
                // but the following packs and the assets still are.
                return std::nullopt;
            }
        }
        return std::nullopt;
    };
    if (PackMayServe(kind))
        for (const fs::path& pack : packs_)
            if (auto found = search(pack)) return found;
    return search(assets_);
}

// A name that is merely not found gives nullopt without a log entry here, unlike LoadLayout; a
// file that is found but too large, unreadable or not valid text is logged as an error.
std::optional<std::string> Resources::LoadText(std::string_view resourcePath, ResourceKind kind) const {
    auto file = Resolve(resourcePath, kind);
    if (!file) return std::nullopt;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(*file, ec);
    if (!ec && size > MaxBytes(kind)) {
        log_.Error(std::string(KindName(kind)) + " " + file->string() + " is " + std::to_string(size >> 20) +
                   " MB, more than the " + std::to_string(MaxBytes(kind) >> 20) + " MB it may have; not loaded");
        return std::nullopt;
    }
    auto text = ReadWholeFile(*file);
    if (!text) {
        log_.Error("cannot read " + file->string());
        return text;
    }
    if (kind == ResourceKind::Language && !IsText(*text)) {
        log_.Error(std::string(KindName(kind)) + " " + file->string() + " is not UTF-8 text; not loaded");
        return std::nullopt;
    }
    return text;
}

std::optional<nlohmann::json> Resources::LoadLayout(std::string_view resourcePath) const {
    auto file = Resolve(resourcePath, ResourceKind::Layout);
    if (!file) {
        log_.Error("layout " + std::string(resourcePath) + " not found");
        return std::nullopt;
    }
    auto text = ReadWholeFile(*file);
    if (!text) {
        log_.Error("layout " + std::string(resourcePath) + ": cannot read " + file->string());
        return std::nullopt;
    }
    JsonReadResult read = ReadJson(*text);
    if (!read.ok()) {
        log_.Error("layout " + std::string(resourcePath) + ": " + read.error);
        return std::nullopt;
    }
    // The move is needed because value is a member of a local, which a plain return would copy.
    return std::move(read.value);
}

// Normalised by text only, without following links. Callers append "/" and a name, and
// CompletePending compares against the same string, so a trailing slash must not remain.
std::string Resources::rawFolderPath() const {
    std::error_code ec;
    fs::path abs = fs::absolute(assets_ / "raw", ec);
    if (ec) abs = assets_ / "raw";
    std::string out = abs.lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// Reads and checks nothing yet. The queue shares ownership, so the request lives until it is
// completed even if the caller lets go of it.
std::shared_ptr<RawRequest> Resources::RequestRaw(std::string path) {
    auto request = std::make_shared<RawRequest>();
    request->path_ = std::move(path);
    pending_.push_back(request);
    return request;
}

void Resources::CompletePending() {
    // Requests made by code woken below belong to the next call.
    std::deque<std::shared_ptr<RawRequest>> batch;
    batch.swap(pending_);
    // Stays true until the next call finds nothing queued, which keeps hasPending true for the
    // frame in which the results are picked up.
    justCompleted_ = !batch.empty();
    const std::string prefix = rawFolderPath() + "/";
    const fs::path rawRoot = assets_ / "raw";
    for (const auto& request : batch) {
        // Set before any early exit, so a failed request also counts as done, with ok_ still false
        // and error_ filled in.
        request->done_ = true;
        const std::string& path = request->path_;
        std::optional<fs::path> file;
        // With prefix "/g/raw/", the path "/g/raw/a.txt" leaves "a.txt" for Confine. The strict
        // size comparison rules out the bare folder, and a path with another prefix never reaches
        // the disk.
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0)
            file = Confine(rawRoot, std::string_view(path).substr(prefix.size()));
        if (!file) {
            request->error_ = "raw file " + path + " not found";
            continue;
        }
        auto text = ReadWholeFile(*file);
        if (!text) {
            request->error_ = "cannot read raw file " + path;
            continue;
        }
        request->ok_ = true;
        request->text_ = std::move(*text);
    }
}

}  // namespace engine
