#pragma once
#include <string_view>

namespace velmora {

// The writing systems a text uses, as far as telling the game's four languages apart needs.
struct TextScripts {
    bool han = false;       // CJK ideographs: Chinese, and Japanese kanji
    bool kana = false;      // hiragana and katakana (not the middle dot or the long-vowel mark)
    bool cyrillic = false;  // Russian
};

// Reads UTF-8; bytes that do not decode are passed over.
TextScripts ScriptsOf(std::string_view utf8);

}  // namespace velmora
