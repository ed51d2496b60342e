/*
 * Decodes UTF-8 one code point at a time and notes which script ranges occur.
 */
#include "core/TextScripts.h"

namespace velmora {

TextScripts ScriptsOf(std::string_view utf8) {
    TextScripts found;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // A stray continuation byte or a sequence cut off by the end costs one byte, and decoding
        // resumes at the next.
        if (extra < 0 || (extra > 0 && i + extra >= utf8.size())) {
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: E4 B8 AD gives 4, then 0x138, then 0x4E2D, which
        // sets han.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += extra + 1;
        if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF)) found.han = true;
        if (c >= 0x3041 && c <= 0x30FA) found.kana = true;
        if (c >= 0x0400 && c <= 0x04FF) found.cyrillic = true;
    }
    return found;
}

}  // namespace velmora
