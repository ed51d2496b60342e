#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::sdl {

// Width in pixels of a run of UTF-8 text as the font draws it.
using MeasureText = std::function<int(std::string_view)>;

// Breaks UTF-8 text into lines no wider than maxWidth: at line feeds, after spaces and
// between CJK characters (Chinese runs have no spaces), never before closing punctuation
// nor after an opening bracket. Spaces where a line breaks are dropped. A word wider than
// a whole line is broken between characters rather than left to overflow; cutWord, when
// given, is then set (a shrinking label tries a smaller size first).
std::vector<std::string> BreakLines(std::string_view text, int maxWidth, const MeasureText& measure,
                                    bool* cutWord = nullptr);

// Whether a code point belongs to a script written without spaces between words.
bool IsCjk(char32_t c);

}  // namespace velmora::sdl
