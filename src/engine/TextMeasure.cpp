/*
 * Estimates the height of wrapped text without a font, by adding up rough character widths and
 * counting how many lines they fill.
 */
#include "engine/TextMeasure.h"

#include <algorithm>
#include <cmath>

namespace engine {

float EstimateTextHeight(std::string_view text, int fontSize, float width) {
    if (fontSize <= 0 || width <= 0) return 0;
    const float size = static_cast<float>(fontSize);
    int lines = 0;
    float run = 0;
    auto endLine = [&] {
        // A run of 250 at width 100 takes 3 lines; an empty one still takes 1.
        lines += std::max(1, static_cast<int>(std::ceil(run / width)));
        run = 0;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\n') {
            endLine();
        } else if ((b & 0xC0) != 0x80) {
            run += b >= 0xE3 ? size : size * 0.55f;  // three-byte sequences from U+3000 up: CJK
        }
    }
    endLine();
    return static_cast<float>(lines) * size * 1.25f;
}

}  // namespace engine
