#pragma once
#include <vector>

#include "core/UseStageData.h"

namespace velmora {

// The level-data index.
struct StageConfigData {
    int stageNum = 0;
    std::vector<UseStageData> stage;
};

}  // namespace velmora
