#include "frontend/sdl/drawing/FontFinder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <sstream>
#include <system_error>

#include "engine/Files.h"
#include "frontend/sdl/Libraries.h"

namespace velmora::sdl {

namespace {

std::filesystem::path Memo(const std::filesystem::path& folder, const std::string& language) {
    std::string name = "font-";
    for (char c : language) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return folder / name;
}

// "<index> <file>": the remembered face, when its file is still a regular file.
std::optional<FontFace> Recall(const std::filesystem::path& memo) {
    std::optional<std::string> text = engine::ReadWholeFile(memo, nullptr, engine::Links::Refuse);
    if (!text || text->size() > 4096) return std::nullopt;
    std::istringstream in(*text);
    int index = -1;
    std::string file;
    if (!(in >> index) || index < 0 || in.get() != ' ' || !std::getline(in, file) || file.empty()) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::path(file).is_absolute() || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return FontFace{file, index, true, true};
}

void Remember(const std::filesystem::path& memo, const FontFace& face) {
    std::error_code ec;
    std::filesystem::create_directories(memo.parent_path(), ec);
    engine::FileHandle folder(::open(memo.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return;
    const std::string temp = memo.filename().string() + ".tmp." + std::to_string(::getpid());
    // One left by a run of the same process id that died: ours to replace.
    ::unlinkat(folder.get(), temp.c_str(), 0);
    const std::string line = std::to_string(face.index) + ' ' + face.file.string() + '\n';
    // A rename replaces whatever lies at the memo's name, a link included, never its target.
    // A memo a crash loses is only asked for again.
    engine::ReplaceFile(
        folder, memo.filename().string(), [&] { return temp; }, [&](engine::FileWriter& out) { out.Write(line); },
        engine::Sync::None);
}

#ifdef __EMSCRIPTEN__
// A browser has no fontconfig and no fonts of its own: the page ships one (--font).
std::optional<FontFace> AskFontconfig(const std::string&, std::string& why) {
    why = "a browser has no fontconfig";
    return std::nullopt;
}
#else
// The face fontconfig matches for the language; nullopt with the reason.
std::optional<FontFace> AskFontconfig(const std::string& language, std::string& why) {
    const Fontconfig* fc = Fontconfig::Get(&why);
    if (!fc) return std::nullopt;
    FcConfig* config = fc->InitLoadConfigAndFonts();
    if (!config) {
        why = "fontconfig loads no configuration";
        return std::nullopt;
    }
    std::optional<FontFace> found;
    const std::string asked = "sans-serif:lang=" + language;
    why = "fontconfig matches no font file for " + asked;
    FcPattern* pattern = fc->NameParse(reinterpret_cast<const FcChar8*>(asked.c_str()));
    if (pattern) {
        fc->ConfigSubstitute(config, pattern, FcMatchPattern);
        fc->DefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = fc->FontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            if (fc->PatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                FontFace face;
                face.file = reinterpret_cast<const char*>(file);
                int index = 0;
                if (fc->PatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
                FcLangSet* langs = nullptr;
                face.coversLanguage =
                    fc->PatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs &&
                    fc->LangSetHasLang(langs, reinterpret_cast<const FcChar8*>(language.c_str())) == FcLangEqual;
                found = std::move(face);
            }
            fc->PatternDestroy(match);
        }
        fc->PatternDestroy(pattern);
    }
    fc->ConfigDestroy(config);
    return found;
}

#endif

}  // namespace

std::optional<FontFace> RecallFont(const std::string& language, const std::filesystem::path& remember) {
    if (remember.empty()) return std::nullopt;
    return Recall(Memo(remember, language));
}

std::optional<FontFace> FindFont(const std::string& language, const std::filesystem::path& remember, bool recall,
                                 std::string* why) {
    if (!remember.empty() && recall)
        if (auto known = Recall(Memo(remember, language))) return known;
    std::string problem;
    auto found = AskFontconfig(language, problem);
    if (!found && why) *why = problem;
    // A file name with a line break would not read back; such a font is simply asked for again.
    if (found && found->coversLanguage && !remember.empty() && found->file.string().find('\n') == std::string::npos)
        Remember(Memo(remember, language), *found);
    return found;
}

}  // namespace velmora::sdl
