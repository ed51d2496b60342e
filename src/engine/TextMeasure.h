#pragma once
#include <string_view>

namespace engine {

// How tall a text is once wrapped at a width, in layout units, as the front end draws it:
// a list whose items grow with their text asks it.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual float TextHeight(std::string_view text, int fontSize, float width) = 0;
};

// For a front end that draws nothing: a CJK character as wide as the font size, any other
// about half of it, lines 1.25 sizes apart.
float EstimateTextHeight(std::string_view text, int fontSize, float width);

}  // namespace engine
