/*
 * Asks fontconfig for the sans-serif font that best suits a language and returns its file, its
 * face index and whether it really covers that language. The configuration is loaded for the one
 * call and released at its end, so each call pays for the load.
 */
#include "frontend/sdl/FontFinder.h"

#include <fontconfig/fontconfig.h>

namespace velmora::sdl {

std::optional<FontFace> FindFont(const std::string& language) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    std::optional<FontFace> found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(("sans-serif:lang=" + language).c_str()));
    if (pattern) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                FontFace face;
                // The string belongs to the match, so it is copied before the match is destroyed.
                face.file = reinterpret_cast<const char*>(file);
                int index = 0;
                if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
                FcLangSet* langs = nullptr;
                // A match is the nearest font, not a promise of coverage. Only an exact language
                // hit counts; one that differs in territory does not.
                face.coversLanguage =
                    FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs &&
                    FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(language.c_str())) == FcLangEqual;
                found = std::move(face);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}

}  // namespace velmora::sdl
