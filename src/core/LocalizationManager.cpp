/*
 * Chooses the interface language, fills the dictionary from its file and looks texts up by key.
 * The language value doubles as the name of the file to load. Init empties the dictionary first,
 * whereas Read only fills gaps, so texts already loaded win over those of the raw-file folder.
 */
#include "core/LocalizationManager.h"

#include "core/PersonData.h"
#include "engine/Engine.h"

namespace velmora {

std::string LocalizationManager::GetLanguage(engine::SystemLanguage system) {
    switch (system) {
        case engine::SystemLanguage::Chinese:
        case engine::SystemLanguage::ChineseSimplified:
            return chinese;
        case engine::SystemLanguage::Japanese:
            return japanese;
        case engine::SystemLanguage::Russian:
            return russian;
        default:
            return english;
    }
}

void LocalizationManager::Init(engine::Engine& e) {
    dic.clear();
    std::string stored = e.prefs().GetString(PersonData::interfaceLanguage);
    // A stored value is used as it is, without comparing it to the known languages. If no file
    // loads for it, the dictionary stays empty and Text gives empty strings.
    language = stored.empty() ? GetLanguage(e.platform().systemLanguage()) : stored;
    if (auto text = e.resources().LoadText(language, engine::ResourceKind::Language)) AddEntries(*text);
}

std::optional<std::string> LocalizationManager::GetValue(const std::string& key) const {
    auto it = dic.find(key);
    if (it == dic.end()) return std::nullopt;
    return it->second;
}

std::string LocalizationManager::Text(const std::string& key) const { return GetValue(key).value_or(std::string()); }

std::string LocalizationManager::Text(const std::string& key, const std::string& arg) const {
    std::string text = Text(key);
    // Only the first "{0}" is replaced: "第{0}章" with "3" gives "第3章". A text without the mark
    // comes back unchanged.
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, arg);
    return text;
}

engine::Routine LocalizationManager::Read(engine::Resources& resources) {
    auto request = resources.RequestRaw(resources.rawFolderPath() + "/" + language);
    co_await engine::WaitFor{*request};
    // The dictionary outlives every scene, and with it the routine, which ends with its node.
    AddEntries(request->text());
}

void LocalizationManager::AddEntries(std::string_view fileText) {
    size_t start = 0;
    // For "a=1\nb=2", of length 7, start goes 0, 4, 8 and the loop ends. After a final line feed
    // one empty entry is still read, and skipped for having no "=".
    while (start <= fileText.size()) {
        size_t end = fileText.find('\n', start);
        if (end == std::string_view::npos) end = fileText.size();
        std::string_view entry = fileText.substr(start, end - start);
        start = end + 1;

        size_t first = entry.find('=');
        if (first == std::string_view::npos) continue;
        size_t second = entry.find('=', first + 1);
        std::string_view key = entry.substr(0, first);
        // "k=a=b" gives the key "k" and the text "a"; the rest of the line is dropped.
        std::string_view text =
            entry.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
        dic.try_emplace(std::string(key), std::string(text));
    }
}

}  // namespace velmora
