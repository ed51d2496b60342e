#pragma once
#include <array>
#include <string>
#include <vector>

namespace velmora {

// One shape of a section's answer area, in the picture's frame (origin at the centre, y up):
// a polygon when it has corners, else a circle of radius r around (x, y).
struct AnswerShape {
    double x = 0, y = 0, r = 0;
    std::vector<std::array<double, 2>> corners;
    friend bool operator==(const AnswerShape&, const AnswerShape&) = default;
};

// One puzzle of a chapter. Texts are empty when the level data leaves them out.
struct SectionData {
    int sectionId = 0;
    std::string sectionName;
    std::string question;
    std::string answer;
    std::string hint;
    int answer_x = 0;
    int answer_y = 0;
    int answer_w = 0;
    int answer_h = 0;
    std::string answer_image;
    // The section's own picture (a variant of its chapter's, under the same name rules); empty:
    // the chapter's illust.
    std::string illust;
    // When not empty, a tap inside any of these shapes is right instead of one near the answer point.
    std::vector<AnswerShape> answer_area;
    bool isHint = false;
    bool isSectionOpen = false;
    bool isPrefect = false;
};

}  // namespace velmora
