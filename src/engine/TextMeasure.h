#pragma once
#include <string_view>

namespace engine {

// How tall a text is once wrapped at a width, in layout units, as the front end draws it:
// a list whose items grow with their text asks it. `scale` is the label's own scale on the
// screen (its canvas's fit): the front end draws at whole pixel sizes, so a text measured at
// another scale can wrap differently from the one drawn.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual float TextHeight(std::string_view text, int fontSize, float width, float scale) = 0;
};

// For a front end that draws nothing: a CJK character as wide as the font size, any other
// about half of it, lines 1.25 sizes apart.
float EstimateTextHeight(std::string_view text, int fontSize, float width);

}  // namespace engine
