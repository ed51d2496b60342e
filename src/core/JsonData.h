#pragma once
#include <vector>

#include "core/StageData.h"

namespace velmora {

// One level-data file.
struct JsonData {
    std::vector<StageData> stage;
};

}  // namespace velmora
