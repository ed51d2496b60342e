#pragma once
#include <string>

namespace velmora {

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
    bool isHint = false;
    bool isSectionOpen = false;
    bool isPrefect = false;
};

}  // namespace velmora
