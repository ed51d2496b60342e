#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace velmora::sdl {

struct FontFace {
    std::filesystem::path file;
    int index = 0;  // the face inside a collection (.ttc)
    bool coversLanguage = false;
    bool remembered = false;  // recalled from a former run, not asked for
};

// The system's sans-serif font for a language (fontconfig language tag such as "zh-cn"),
// and whether it really has that language's glyphs: fontconfig falls back to any font when
// none does. nullopt when fontconfig finds no font at all, or does not load; `why` then
// says which (when given).
//
// remember: a folder where a font that covers the language is remembered, so later runs
// skip fontconfig (whose start costs milliseconds) while that file still exists. A font
// that does not cover the language is not remembered: installing a better one takes effect.
// recall false: fontconfig is asked even so (a remembered file that does not open as a
// font), and its answer remembered over the old one.
std::optional<FontFace> FindFont(const std::string& language, const std::filesystem::path& remember = {},
                                 bool recall = true, std::string* why = nullptr);
// Only the face remembered in `remember`, fontconfig not asked; nullopt when none is.
std::optional<FontFace> RecallFont(const std::string& language, const std::filesystem::path& remember);

}  // namespace velmora::sdl
