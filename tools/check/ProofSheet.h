#pragma once
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/ContentCheck.h"

namespace velmora::check {

// A language of the level data: the index's key for its files and the interface texts the
// sheet's headings come from.
struct ProofLanguage {
    const char* key;        // "EnStagePath"
    const char* name;       // "English"
    const char* interface;  // the language file, as LocalizationManager names it
};

// The language of a tag as the command line gives it ("zh-Hans", "en", "ja", "ru"); nullopt
// for one the game has no level data for.
std::optional<ProofLanguage> ProofLanguageOf(std::string_view tag);

struct ProofReport {
    std::vector<Problem> problems;  // a picture that does not load, a sheet not written
    std::vector<Problem> warnings;  // a file of the index with no level file in the language
    std::vector<std::filesystem::path> sheets;
};

// Writes one PNG per chapter into `dir` (which must exist): each of its four sections'
// pictures as the game draws them, at the game's scale, with where a tap is right outlined,
// and its name, question, hint and explanation beside it, in the language's level files.
ProofReport WriteProofSheets(const std::filesystem::path& assets, const std::vector<std::filesystem::path>& packs,
                             const std::filesystem::path& dir, const ProofLanguage& language);

// Where a chapter's section at `position` (0 to 3) has its picture on the sheet, in pixels.
SDL_Rect ProofPictureRect(int position);

// The file a chapter's sheet is written to: "file1_chapter2.png".
std::string ProofSheetName(int file, int chapter);

}  // namespace velmora::check
