// The level-data readers: the same text as the level index and as a level file. A text
// that is not a valid record must come back as 0 (LevelDataError inside); any other
// exception escaping is a fault.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Expand.h"
#include "core/GameDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<std::string> text = fuzz::Expand(data, size);
    velmora::GameDataManager manager;

    if (manager.UpdateStageNum(text, "fuzz") == 1 && !manager.stageConfig) __builtin_trap();

    const size_t before = manager.jsonDataList->size();
    const int added = manager.UpdateData(text, "fuzz");
    if (manager.jsonDataList->size() != before + static_cast<size_t>(added)) __builtin_trap();

    return 0;
}
