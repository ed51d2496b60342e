#pragma once
#include <string>

namespace velmora {

// One entry of the level-data index. Only CnStagePath is ever loaded, whatever the language.
struct UseStageData {
    int stageId = 0;
    std::string CnStagePath;
    std::string EnStagePath;
    std::string RuStagePath;
    int sectionNum = 0;  // chapters in the file
};

}  // namespace velmora
