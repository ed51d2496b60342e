#pragma once
#include <string>
#include <vector>

#include "core/SectionData.h"

namespace velmora {

// One chapter: four sections about one illustration.
struct StageData {
    int stageId = 0;
    std::string stageName;
    std::string illust;
    std::vector<SectionData> section;
    bool isStageOpen = false;
};

}  // namespace velmora
