#include "engine/Prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/Files.h"
#include "engine/JsonInt.h"
#include "engine/JsonRead.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string Describe(const char* step, const fs::path& path, int err) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(err);
}

// A key as a log line shows it: quoted, escaped, and cut short, since the file may be
// anyone's.
std::string QuoteKey(const std::string& key) {
    constexpr std::size_t kMax = 40;
    std::string shown = key;
    if (shown.size() > kMax) {
        std::size_t cut = kMax;
        // Never split a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown = shown.substr(0, cut) + "...";
    }
    return nlohmann::json(shown).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string KindForStore(const nlohmann::json& v) {
    if (v.is_number_integer()) return "an integer beyond 32 bits";
    return JsonKind(v);
}

std::string TemporaryPrefix(const fs::path& file) { return file.filename().string() + ".tmp-"; }

// A name nobody else picks: the pid keeps processes apart, the counter and the random
// part keep one process's writes apart and make a planted name useless.
std::string UniqueSuffix() {
    static unsigned counter = 0;
    static std::random_device device;
    char random[9];
    std::snprintf(random, sizeof random, "%08x", static_cast<unsigned>(device()));
    return std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" + random;
}

}  // namespace

Prefs::Prefs(std::filesystem::path file, Log& log)
    : file_(std::move(file)), folder_(file_.has_parent_path() ? file_.parent_path() : fs::path(".")), log_(log) {
    Lock();
    Load();
    if (lockFd_ >= 0) Tidy();
}

Prefs::Prefs(Log& log) : log_(log) {}

Prefs::~Prefs() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
    values_.insert_or_assign(key, Value(value));
    Changed();
}

void Prefs::SetString(const std::string& key, std::string value) {
    values_.insert_or_assign(key, Value(std::move(value)));
    Changed();
}

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Changed();
}

void Prefs::DeleteAll() {
    values_.clear();
    Changed();
}

nlohmann::json Prefs::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const int* v = std::get_if<int>(&value))
            out[key] = *v;
        else if (const std::string* s = std::get_if<std::string>(&value))
            out[key] = *s;
        else
            out[key] = std::get<nlohmann::json>(value);
    }
    return out;
}

void Prefs::Lock() {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path lock = fs::path(file_).replace_extension(".lock");
    // Never through a planted link: O_CREAT would make its target.
    int err = 0;
    FileHandle lockFile = OpenFile(lock, FileUse::Append, Links::Refuse, &err);
    if (!lockFile) {
        // A folder that cannot be reached is reported by the load or the first write.
        if (fs::is_directory(folder_, ec))
            log_.Warning("prefs: cannot open " + lock.string() + " (" + std::strerror(err) +
                         "); a second velmora on this folder would go unnoticed");
        return;
    }
    int rc;
    while ((rc = ::flock(lockFile.get(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) {
        lockFd_ = lockFile.Release();
        return;
    }
    err = errno;
    if (err == EWOULDBLOCK) {
        readOnly_ = true;
        log_.Warning("another velmora is using " + folder_.string() + "; progress in this session will not be saved");
    } else {
        log_.Warning("prefs: cannot lock " + lock.string() + " (" + std::strerror(err) +
                     "); a second velmora on this folder would go unnoticed");
    }
}

Prefs::FileRead Prefs::ReadFile(const std::filesystem::path& file, nlohmann::json& value) {
    using Result = FileRead::Result;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return {Result::UnreadableFolder, ec.message()};
    if (!fs::exists(status)) return {};
    int err = 0;
    std::optional<std::string> text = ReadWholeFile(file, &err, Links::Follow, kMaxFileBytes);
    if (err == EFBIG) return {Result::Damaged, "it is over " + std::to_string(kMaxFileBytes >> 20) + " MB"};
    if (!text) return {Result::Unreadable, OpenErrorText(err)};
    JsonReadResult read = ReadJson(*text);
    text.reset();
    if (read.outOfMemory) return {Result::Unreadable, read.error};
    if (!read.ok()) return {Result::Damaged, read.error};
    if (!read.value.is_object()) return {Result::Damaged, "it holds " + JsonKind(read.value) + ", not an object"};
    value = std::move(read.value);
    return {Result::Read, {}};
}

void Prefs::Load() {
    nlohmann::json object;
    // A link is read through (the progress it leads to is the player's), but never written
    // through: the first save puts a file of our own in its place.
    const FileRead read = ReadFile(file_, object);
    switch (read.result) {
        case FileRead::Result::Missing: return;
        case FileRead::Result::UnreadableFolder:
            log_.Warning("prefs: cannot read the data folder " + folder_.string() + " (" + read.why +
                         "); progress in this session will not be saved");
            readOnly_ = true;
            return;
        case FileRead::Result::Unreadable:
            // We cannot tell whether there is progress to keep, so write nothing over it.
            log_.Error("prefs: cannot read " + file_.string() + " (" + read.why +
                       "); leaving it as it is, progress in this session will not be saved");
            readOnly_ = true;
            return;
        case FileRead::Result::Damaged: return MoveAside(read.why);
        case FileRead::Result::Read: break;
    }
    for (auto& [key, value] : object.items()) {
        if (auto i = JsonInt32(value)) {
            values_.emplace(key, Value(*i));
        } else if (value.is_string()) {
            values_.emplace(key, Value(std::move(value.get_ref<std::string&>())));
        } else {
            log_.Warning("prefs: key " + QuoteKey(key) + " in " + file_.string() + " holds " + KindForStore(value) +
                         ", which the store does not read; it is kept as it is");
            values_.emplace(key, Value(std::move(value)));
        }
    }
}

void Prefs::MoveAside(const std::string& why) {
    if (readOnly_) {
        // The game holding the lock looks after the file.
        log_.Warning("prefs: " + file_.string() + " is damaged (" + why + "); starting with an empty store");
        return;
    }
    // Keep the damaged file for a human to look at, and start fresh.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string base = file_.string() + ".bad-" + std::to_string(now);
    std::error_code ec;
    fs::path aside = base;
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file_, aside, ec);
    if (!ec) movedAside_ = aside;
    if (ec)
        log_.Warning("prefs: " + file_.string() + " is damaged (" + why + ") and could not be moved aside (" +
                     ec.message() + "); starting with an empty store");
    else
        log_.Warning("prefs: " + file_.string() + " is damaged (" + why + "); moved to " + aside.string() +
                     ", starting with an empty store");
}

// Whatever a killed game left half-written (only the lock holder writes, so none is live),
// and the files moved aside beyond the newest kKeptAside. Only names of our own making, and
// only regular files: a link is nobody's file to remove.
void Prefs::Tidy() {
    const std::string name = file_.filename().string();
    const std::string temporary = TemporaryPrefix(file_), aside = name + ".bad-";
    // A name moved aside: "<name>.bad-<time>" or "<name>.bad-<time>-<n>", ordered by both.
    auto asideOrder = [&](const std::string& n) -> std::optional<std::pair<unsigned long long, unsigned long long>> {
        if (n.size() <= aside.size() || n.compare(0, aside.size(), aside) != 0) return std::nullopt;
        unsigned long long time = 0, count = 0;
        const char* p = n.c_str() + aside.size();
        const char* end = n.c_str() + n.size();
        auto number = [&](unsigned long long& out) {
            auto [next, ec] = std::from_chars(p, end, out);
            if (ec != std::errc() || next == p) return false;
            p = next;
            return true;
        };
        if (!number(time)) return std::nullopt;
        if (p != end && (*p++ != '-' || !number(count))) return std::nullopt;
        if (p != end) return std::nullopt;
        return std::pair{time, count};
    };
    std::vector<std::pair<std::pair<unsigned long long, unsigned long long>, fs::path>> kept;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.size() > temporary.size() && n.compare(0, temporary.size(), temporary) == 0) {
            ::unlink(it->path().c_str());
            continue;
        }
        std::error_code typeError;
        if (it->path() == movedAside_ || !it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        if (auto order = asideOrder(n)) kept.emplace_back(*order, it->path());
    }
    // This session's own counts as the newest whatever the clock said.
    const std::size_t keep = movedAside_.empty() ? kKeptAside : kKeptAside - 1;
    if (kept.size() <= keep) return;
    std::sort(kept.begin(), kept.end());
    for (std::size_t i = 0; i + keep < kept.size(); ++i) ::unlink(kept[i].second.c_str());
}

// Returns what went wrong, empty on success.
std::string Prefs::WriteFile(const std::string& data) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return "create folder " + folder_.string() + ": " + ec.message();

    // Following a link: where the folder lies is the player's choice.
    FileHandle folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return Describe("open folder", folder_, errno);
    const std::string prefix = TemporaryPrefix(file_);
    WriteFailure failure = ReplaceFile(
        folder, file_.filename().string(), [&] { return prefix + UniqueSuffix(); },
        [&](FileWriter& out) { out.Write(data); }, Sync::Durable);
    if (!failure) return {};
    return Describe(failure.step.c_str(), failure.name.empty() ? folder_ : folder_ / failure.name, failure.error);
}

bool Prefs::Flush() {
    if (!dirty_) return true;
    if (file_.empty() || readOnly_) {
        dirty_ = false;
        return true;
    }

    const std::string data = ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::string failure = WriteFile(data);
    if (!failure.empty()) {
        if (!failureLogged_) log_.Error("prefs: cannot save " + file_.string() + " (" + failure + ")");
        failureLogged_ = true;
        return false;
    }
    failureLogged_ = false;
    dirty_ = false;
    return true;
}

}  // namespace engine
