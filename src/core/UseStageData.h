#pragma once
#include <string>

namespace velmora {

// One entry of the level-data index: the same file's path in each language. CnStagePath is
// the file itself; the others are its translations, and may be empty.
struct UseStageData {
    int stageId = 0;
    std::string CnStagePath;
    std::string EnStagePath;
    std::string RuStagePath;
    std::string JaStagePath;
    int sectionNum = 0;  // chapters in the file
};

}  // namespace velmora
