#pragma once
// The game's four languages as the tests meet them, and what of another language a text holds.
#include <string>

#include "core/TextScripts.h"

namespace testing_support {

struct Language {
    const char* system;   // the device's language at a fresh launch
    const char* suffix;   // of a level file's name in that language
    const char* button;   // on the settings screen
    const char* pathKey;  // of the index entry naming that language's file
};
inline constexpr Language kLanguages[] = {
    {"zh-Hans", "", "ChineseBtn", "CnStagePath"},
    {"en", "_en", "EnglishBtn", "EnStagePath"},
    {"ja", "_ja", "JapaneseBtn", "JaStagePath"},
    {"ru", "_ru", "RussianBtn", "RuStagePath"},
};

// What of another language a shown text of this one holds; empty when none.
inline std::string Foreign(const Language& l, const std::string& text) {
    const velmora::TextScripts s = velmora::ScriptsOf(text);
    const std::string tag = l.system;
    if (s.han && (tag == "en" || tag == "ru")) return "Han characters";
    if (s.kana && tag != "ja") return "kana";
    if (s.cyrillic && tag != "ru") return "Cyrillic";
    return {};
}

}  // namespace testing_support
