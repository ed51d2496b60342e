/*
 * Maps language tags and POSIX locale names to a SystemLanguage or a short tag. Both entry points
 * drop the codeset and modifier, split the rest into lower-case subtags and decide by the first;
 * Chinese goes on to ChineseVariant, so both agree on the script.
 */
#include "engine/Platform.h"

#include <vector>

namespace engine {

namespace {

// ASCII only, and unaffected by the process's C locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// "zh_TW.UTF-8@euro" → "zh_TW": the codeset and modifier say nothing about the language.
std::string_view StripCodesetAndModifier(std::string_view s) { return s.substr(0, s.find_first_of(".@")); }

// Lower-case subtags, split at '-' or '_'.
std::vector<std::string> Subtags(std::string_view tag) {
    // Starts with one empty subtag, so front() is valid even for an empty tag.
    std::vector<std::string> out(1);
    for (char c : tag) {
        if (c == '-' || c == '_')
            out.emplace_back();
        else
            out.back().push_back(Lower(c));
    }
    return out;
}

// For a Chinese tag: which script its subtags name, directly or through the region.
SystemLanguage ChineseVariant(const std::vector<std::string>& subtags) {
    // All subtags are searched for a script before any region counts: "zh-Hans-TW" is Simplified
    // although "tw" alone would mean Traditional.
    for (std::size_t i = 1; i < subtags.size(); ++i) {
        if (subtags[i] == "hans") return SystemLanguage::ChineseSimplified;
        if (subtags[i] == "hant") return SystemLanguage::ChineseTraditional;
    }
    for (std::size_t i = 1; i < subtags.size(); ++i) {
        const std::string& s = subtags[i];
        if (s == "cn" || s == "sg") return SystemLanguage::ChineseSimplified;
        if (s == "tw" || s == "hk" || s == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage ClassifyLanguage(std::string_view tag) {
    const std::vector<std::string> subtags = Subtags(StripCodesetAndModifier(tag));
    // The whole subtag must match, in any letter case: "EN_gb" is English, but "eng" is Other.
    const std::string& language = subtags.front();
    if (language == "zh") return ChineseVariant(subtags);
    if (language == "ja") return SystemLanguage::Japanese;
    if (language == "ru") return SystemLanguage::Russian;
    if (language == "en") return SystemLanguage::English;
    return SystemLanguage::Other;
}

std::string LanguageTagFromLocale(std::string_view locale) {
    const std::string_view name = StripCodesetAndModifier(locale);
    // Tested after stripping, so "C.UTF-8" also gives "en".
    if (name.empty() || name == "C" || name == "POSIX") return "en";
    const std::vector<std::string> subtags = Subtags(name);
    if (subtags.front() == "zh") {
        switch (ChineseVariant(subtags)) {
            case SystemLanguage::ChineseSimplified:
                return "zh-Hans";
            case SystemLanguage::ChineseTraditional:
                return "zh-Hant";
            default:
                return "zh";
        }
    }
    std::string out = subtags.front();
    // Only the second subtag is kept, in upper case: "pt_br.UTF-8" becomes "pt-BR". An empty one,
    // as in "pt_", adds no hyphen.
    if (subtags.size() > 1 && !subtags[1].empty()) {
        out += '-';
        for (char c : subtags[1]) out.push_back(Upper(c));
    }
    return out;
}

}  // namespace engine
