#pragma once
#include <compare>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameDataManager.h"
#include "core/JsonData.h"
#include "core/SectionData.h"
#include "core/StageConfigData.h"
#include "core/StageData.h"

namespace engine {
class Log;
class Resources;
}  // namespace engine

namespace velmora {

// A place in the content: file, chapter and section numbers, in play order.
struct Position {
    int json = 0, stage = 0, section = 0;
    auto operator<=>(const Position&) const = default;
};

// The loaded level data: the index and every file it lists, and the lookups into them.
//
// Records handed out by the lookups are shared with the loaded level data, so raising a
// flag on them raises it in the data. A lookup that finds nothing gives a new empty record
// of its own, which is never added to the data.
//
// Each record handed out keeps the whole list it came from alive. The list is never
// cleared or appended to while anyone holds it (GameDataManager::ClearJsonData lets it go,
// Load copies a held list before loading), so a record stays valid across a language
// switch's reload for as long as it is held; it is then the old scene's, not the new one's.
class LevelData {
public:
    static constexpr int kSectionsPerStage = 4;

    // Null while no index has been loaded; else the same list as GameDataManager's.
    std::shared_ptr<std::vector<JsonData>> jsonDataList;
    // Null while no index has been loaded.
    std::shared_ptr<StageConfigData> stageconfig;

    // Which of an index entry's paths a language reads: its key and the path.
    struct LanguagePath {
        const char* key;
        const std::string& path;
    };
    // For an interface language value of LocalizationManager; CnStagePath for any other.
    static LanguagePath PathFor(const UseStageData& entry, std::string_view interfaceLanguage);

    // Loads the level-data index and every file it lists, each in the interface language.
    // A file whose translation the index names not, or that does not load, is read from
    // CnStagePath; one warning names every such file.
    void Load(GameDataManager& data, engine::Resources& resources, engine::Log& log,
              std::string_view interfaceLanguage = "Chinese");

    std::shared_ptr<JsonData> GetJsonInfo(int jsonId) const;
    std::shared_ptr<StageData> GetStage(int stageId, int jsonId) const;
    std::shared_ptr<SectionData> GetSection(int sectionId, int stageId, int jsonId) const;
    // The chapter count of a file (the name is the level data's own); std::out_of_range for
    // a number the index has no entry for.
    int GetSectionNum(int stageId) const;
    // The files the index has an entry for.
    int IndexEntries() const { return stageconfig ? static_cast<int>(stageconfig->stage.size()) : 0; }
    // Every section of the loaded data that a position can name.
    std::vector<Position> Puzzles() const;
};

}  // namespace velmora
