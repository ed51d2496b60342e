#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Platform.h"
#include "engine/Routine.h"

namespace engine {
class Engine;
class Resources;
}  // namespace engine

namespace velmora {

// The interface dictionary: texts by key from the language file of the interface language.
// The game's shared set (GameServices) holds the one in use, surviving scene reloads.
class LocalizationManager {
public:
    static constexpr const char* chinese = "Chinese";
    static constexpr const char* english = "English";
    static constexpr const char* japanese = "Japanese.txt";
    static constexpr const char* russian = "Russian.txt";

    // The language value for the device's system language.
    static std::string GetLanguage(engine::SystemLanguage system);

    // Picks the language ("Language" in the store, else the system default) and loads its
    // file through the resources, replacing the dictionary.
    void Init(engine::Engine& e);
    // The text of a key; nothing when the dictionary has no such key.
    std::optional<std::string> GetValue(const std::string& key) const;
    // The text of a key as a label shows it: empty when the key is missing.
    std::string Text(const std::string& key) const;
    // The same with "{0}" in it replaced by arg ("Stage.{0}", "第{0}章").
    std::string Text(const std::string& key, const std::string& arg) const;
    // Reads the language file of the raw-file folder and adds the keys still missing.
    engine::Routine Read(engine::Resources& resources);

    // Adds the entries of a language file: one per line feed, key before the first "=",
    // text up to the second; a key already present keeps its text. Entries without "="
    // are skipped.
    void AddEntries(std::string_view fileText);

    std::string language;
    std::unordered_map<std::string, std::string> dic;
};

}  // namespace velmora
