#pragma once
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Log.h"

namespace engine {

// The key-value preference store: 32-bit integers and strings by key, kept in one flat
// JSON object (integers as numbers, strings as strings). Changes are collected and written
// by Flush (the engine flushes at the end of a frame that changed something and at exit):
// temporary file, fsync, rename, fsync of the folder, so the old file survives a crash or
// a failed write.
class Prefs {
public:
    // Loads the file if it exists. A file that cannot be read as a flat JSON object is
    // renamed to "<name>.bad-<time>" with a warning and the store starts empty.
    Prefs(std::filesystem::path file, Log& log);
    // A store that is never written (tests, tools).
    explicit Prefs(Log& log);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string defaultValue = {}) const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, std::string value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    bool dirty() const { return dirty_; }
    // Writes the store if it changed since the last successful write. A failure is logged
    // once (until a write succeeds again) and the store stays dirty, so the next change
    // tries again. Returns false on failure.
    bool Flush();

    nlohmann::json ToJson() const;
    const std::filesystem::path& file() const { return file_; }

private:
    void Load();
    void Changed() { dirty_ = true; }

    using Value = std::variant<int, std::string>;
    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool failureLogged_ = false;
};

}  // namespace engine
