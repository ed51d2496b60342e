#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::check {

// One thing wrong with the content: the file (as the user named its folder) or the resource
// path that was looked for, where in it, and what is wrong.
struct Problem {
    std::string file;
    std::string place;  // "stage[1].section[2].answer_x", "line 4", or empty
    std::string message;
};

struct Report {
    std::vector<Problem> problems;
    std::vector<Problem> warnings;  // told, but the content still passes
    int files = 0, chapters = 0, sections = 0, pictures = 0;
};

// Checks the content the game would see with these assets and level packs (packs first, as
// the game searches them): the level-data index and files, every picture they name, the
// title and case pictures, the language files and the layouts' keys and resource paths.
Report CheckContent(const std::filesystem::path& assets, const std::vector<std::filesystem::path>& packs);

// A name, key or path as a message quotes it.
inline std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// "FILE: PLACE: MESSAGE", or "FILE: MESSAGE" without a place.
std::string Format(const Problem& p);

// Limits the solved screen sets on an answer picture, in layout units: the 640-unit page less
// its 32-unit margins, and room left below for the explanation and the buttons.
inline constexpr int kAnswerMaxWidth = 576;
inline constexpr int kAnswerMaxHeight = 600;

}  // namespace velmora::check
