// The level-data readers: the same text as the level index and as a level file. A text
// that is not a valid record must come back as 0 (LevelDataError inside); any other
// exception escaping is a fault. Every answer area read is judged a tap against.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Expand.h"
#include "core/AnswerArea.h"
#include "core/GameDataManager.h"
#include "engine/ContentLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<std::string> text = fuzz::Expand(data, size);
    velmora::GameDataManager manager;

    if (manager.UpdateStageNum(text, "fuzz") == 1 && !manager.stageConfig) __builtin_trap();

    const size_t before = manager.jsonDataList->size();
    const int added = manager.UpdateData(text, "fuzz");
    if (manager.jsonDataList->size() != before + static_cast<size_t>(added)) __builtin_trap();

    // An answer area read is within the limits, and one the game can judge a tap against.
    if (added)
        for (const velmora::StageData& stage : manager.jsonData.stage)
            for (const velmora::SectionData& section : stage.section) {
                if (section.answer_area.size() > engine::kMaxAnswerShapes) __builtin_trap();
                for (const velmora::AnswerShape& shape : section.answer_area)
                    if (shape.corners.size() > engine::kMaxPolygonCorners) __builtin_trap();
                (void)velmora::IsRightTap(section, section.answer_x, section.answer_y);
            }

    return 0;
}
