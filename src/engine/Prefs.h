#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Log.h"

namespace engine {

// The key-value preference store: 32-bit integers and strings by key, kept in one flat
// JSON object (integers as numbers, strings as strings). Changes are collected and written
// by Flush (the engine flushes at the end of a frame that changed something and at exit):
// a temporary file of a name of its own, fsync, rename, fsync of the folder, so the old
// file survives a crash or a failed write.
//
// One process at a time writes a data folder: the store holds an flock on "<name>.lock"
// beside the file for its lifetime (the kernel lets go when the process dies). A second
// game on the same folder gets a read-only store: it loads the file, never writes it, and
// says so once ("another velmora is using DATA; progress in this session will not be
// saved"). The same holds when the file exists but cannot be read, or the folder cannot.
class Prefs {
public:
    // The most the file may hold: the game's keys take a few hundred bytes, and a larger
    // file would be read at every start and written whole at every save.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    // Files moved aside that are kept; older ones are removed as the store is opened.
    static constexpr int kKeptAside = 5;

    // What the file holds, read as the store reads it: a link is read through, a FIFO or a
    // device is refused without waiting, a file over kMaxFileBytes is not read. `value` is
    // the flat object when Read; `why` says what was wrong otherwise.
    struct FileRead {
        enum class Result { Missing, UnreadableFolder, Unreadable, Damaged, Read } result = Result::Missing;
        std::string why;
    };
    static FileRead ReadFile(const std::filesystem::path& file, nlohmann::json& value);

    // Loads the file if it exists. A file that was read but is not a flat JSON object (or
    // nests deeper than the JSON readers allow, or is over kMaxFileBytes) is renamed to
    // "<name>.bad-<time>" with a warning and the store starts empty; of those, the newest
    // kKeptAside stay. Values of other kinds than the store's (flags, fractions, lists,
    // ...) are kept and written back as they were: HasKey and ToJson see them, GetInt and
    // GetString give their default.
    Prefs(std::filesystem::path file, Log& log);
    // A store that is never written (tests, tools).
    explicit Prefs(Log& log);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string defaultValue = {}) const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, std::string value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    bool dirty() const { return dirty_; }
    // Changes of this session stay in memory only (see above).
    bool readOnly() const { return readOnly_; }
    // Writes the store if it changed since the last successful write. A failure is logged
    // once (until a write succeeds again) and the store stays dirty, so the next change
    // tries again. Returns false on failure. A read-only store forgets its changes here.
    bool Flush();

    nlohmann::json ToJson() const;
    const std::filesystem::path& file() const { return file_; }

private:
    void Lock();
    void Load();
    void MoveAside(const std::string& why);
    void Tidy();
    std::string WriteFile(const std::string& data);
    void Changed() { dirty_ = true; }

    // A value of a kind the store does not hold stays as it was read.
    using Value = std::variant<int, std::string, nlohmann::json>;
    std::filesystem::path file_;
    std::filesystem::path folder_;
    std::filesystem::path movedAside_;  // this session's, kept whatever its time says
    Log& log_;
    std::map<std::string, Value, std::less<>> values_;
    int lockFd_ = -1;
    bool readOnly_ = false;
    bool dirty_ = false;
    bool failureLogged_ = false;
};

}  // namespace engine
