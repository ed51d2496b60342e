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

// The picture a section is played on: its own when it names one, else its chapter's.
inline const std::string& IllustOf(const StageData& stage, const SectionData& section) {
    return section.illust.empty() ? stage.illust : section.illust;
}

// The same for the chapter's section of that id; the chapter's own picture when it has none.
inline const std::string& IllustOf(const StageData& stage, int sectionId) {
    for (const SectionData& s : stage.section)
        if (s.sectionId == sectionId) return IllustOf(stage, s);
    return stage.illust;
}

}  // namespace velmora
