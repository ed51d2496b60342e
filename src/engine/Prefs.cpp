#include "engine/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/Files.h"
#include "engine/JsonInt.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string Describe(const char* step, const fs::path& path, int err) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(err);
}

// Writes all of data to fd, retrying short writes and interruptions. Returns 0 or errno.
int WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

int FsyncRetry(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace

Prefs::Prefs(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) { Load(); }

Prefs::Prefs(Log& log) : log_(log) {}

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
        else
            out[key] = std::get<std::string>(value);
    }
    return out;
}

void Prefs::Load() {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file_, ec))) return;

    std::optional<std::string> text = ReadWholeFile(file_);
    nlohmann::json doc;
    if (text) doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!text || !doc.is_object()) {
        // Keep the unreadable file for a human to look at, and start fresh.
        const auto now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        const std::string base = file_.string() + ".bad-" + std::to_string(now);
        fs::path aside = base;
        for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
        fs::rename(file_, aside, ec);
        if (ec)
            log_.Warning("prefs: " + file_.string() + " is unreadable and could not be moved aside (" + ec.message() +
                         "); starting with an empty store");
        else
            log_.Warning("prefs: " + file_.string() + " is unreadable; moved to " + aside.string() +
                         ", starting with an empty store");
        return;
    }

    for (const auto& [key, value] : doc.items()) {
        if (auto i = JsonInt32(value)) {
            values_.emplace(key, Value(*i));
            continue;
        }
        if (value.is_string()) {
            values_.emplace(key, Value(value.get<std::string>()));
            continue;
        }
        log_.Warning("prefs: skipping key \"" + key + "\" in " + file_.string() + ": " + value.dump() +
                     " is neither a 32-bit integer nor a string");
    }
}

bool Prefs::Flush() {
    if (!dirty_) return true;
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }

    const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    const fs::path tmp = file_.string() + ".tmp";
    const std::string data = ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::string failure;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) failure = "create folder " + folder.string() + ": " + ec.message();

    if (failure.empty()) {
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            failure = Describe("open", tmp, errno);
        } else {
            int err = WriteAll(fd, data);
            if (err) failure = Describe("write", tmp, err);
            if (failure.empty() && (err = FsyncRetry(fd))) failure = Describe("fsync", tmp, err);
            if (::close(fd) != 0 && failure.empty()) failure = Describe("close", tmp, errno);
            if (failure.empty() && ::rename(tmp.c_str(), file_.c_str()) != 0) failure = Describe("rename", tmp, errno);
            if (!failure.empty()) ::unlink(tmp.c_str());
        }
    }

    if (failure.empty()) {
        // Makes the rename itself durable.
        int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd < 0) {
            failure = Describe("open folder", folder, errno);
        } else {
            int err = FsyncRetry(dfd);
            // Some file systems cannot sync a folder at all; retrying would never help there.
            if (err && err != EINVAL) failure = Describe("fsync folder", folder, err);
            ::close(dfd);
        }
    }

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
