#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/JsonData.h"
#include "core/StageConfigData.h"

namespace engine {
class Log;
}

namespace velmora {

// Parses the level-data texts and owns what they hold. The game's shared set (GameServices)
// holds the one in use: it outlives scene reloads, so a reloaded scene appends to the same
// list unless someone empties it first.
class GameDataManager {
public:
    // Where a text that is not a valid record is reported; null: nowhere.
    engine::Log* log = nullptr;

    // Both return 0 and change nothing for an absent or empty text. A text that is not a
    // valid record of its kind also returns 0 and changes nothing, after one error-log line
    // naming `source` and what the reader found wrong.
    int UpdateStageNum(const std::optional<std::string>& text, std::string_view source = {});
    int UpdateData(const std::optional<std::string>& text, std::string_view source = {});
    // A parsed file becomes the current record and joins the list.
    void AddData(JsonData data);

    // Never null. The game manager holds the same list object.
    std::shared_ptr<std::vector<JsonData>> jsonDataList = std::make_shared<std::vector<JsonData>>();
    // Starts an empty list for the next load. Whoever still holds the old list, or a record
    // of it, keeps it as it was: it is let go, never cleared under them.
    void ClearJsonData() { jsonDataList = std::make_shared<std::vector<JsonData>>(); }
    // Null until an index has been parsed; replaced by every later one.
    std::shared_ptr<StageConfigData> stageConfig;
    JsonData jsonData;

    // The parsers on their own: they throw LevelDataError for a text that is not a valid
    // record, with the reader's message.
    static StageConfigData ParseStageConfig(std::string_view text);
    static JsonData ParseJsonData(std::string_view text);
};

}  // namespace velmora
