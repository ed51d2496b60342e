/*
 * Loads the level-data index and the files it lists, then answers lookups by number. Load has to
 * come first: it takes stageconfig over once the index has read and jsonDataList at its end,
 * sharing both with the GameDataManager that holds them. Numbers start at 1; a file number is a
 * place in the list, while chapter and section numbers are matched against the ids in the data.
 */
#include "core/LevelData.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/LevelDataError.h"
#include "core/LocalizationManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace velmora {

namespace {
constexpr const char* kIndexPath = "Json/StageNum/StageConfig";

// A file that read and is played, in whichever language, with nothing to play in it.
void WarnOfNothingToPlay(const JsonData& loaded, const std::string& path, engine::Log& log) {
    if (loaded.stage.empty()) log.Warning(path + ": no chapters; the file has nothing to play");
    for (const StageData& chapter : loaded.stage)
        if (chapter.section.empty())
            log.Warning(path + ": chapter " + std::to_string(chapter.stageId) + " has no sections; it has nothing to play");
}
}  // namespace

// The result refers to the path inside entry, so entry must outlive it. Load also relies on
// getting that very string back, not a copy, because it compares addresses.
LevelData::LanguagePath LevelData::PathFor(const UseStageData& entry, std::string_view interfaceLanguage) {
    if (interfaceLanguage == LocalizationManager::english) return {"EnStagePath", entry.EnStagePath};
    if (interfaceLanguage == LocalizationManager::japanese) return {"JaStagePath", entry.JaStagePath};
    if (interfaceLanguage == LocalizationManager::russian) return {"RuStagePath", entry.RuStagePath};
    return {"CnStagePath", entry.CnStagePath};
}

void LevelData::Load(GameDataManager& data, engine::Resources& resources, engine::Log& log,
                     std::string_view interfaceLanguage) {
    // Without a playable file the start menu still shows, with no chapters; say why once.
    auto nothingToPlay = [&log](const std::string& why) {
        log.Error("no level data to play (" + why + "); the start menu shows no chapters");
    };
    // Records handed out point into the list; appending could move them. A list someone
    // still holds (a previous scene's manager, a record kept from it) is copied first and
    // left to its holders.
    if (data.jsonDataList.use_count() > 1)
        data.jsonDataList = std::make_shared<std::vector<JsonData>>(*data.jsonDataList);
    if (data.UpdateStageNum(resources.LoadText(kIndexPath, engine::ResourceKind::LevelData), kIndexPath) == 0) {
        // This return leaves stageconfig and jsonDataList as they were. On a first Load they are
        // null, so IndexEntries gives 0 and the record lookups give empty records.
        log.Error("文件不存在");
        nothingToPlay(std::string(kIndexPath) + " is missing, empty or unreadable");
        return;
    }
    stageconfig = data.stageConfig;

    const int entries = static_cast<int>(stageconfig->stage.size());
    if (stageconfig->stageNum > entries)
        log.Error(std::string(kIndexPath) + ": stageNum is " + std::to_string(stageconfig->stageNum) +
                  " but the index lists " + std::to_string(entries) + " files; loading those");
    // With 3 entries, a stageNum of 5 loads 3 files and a stageNum of 2 loads the first 2. A
    // negative one loads none, as the loop never starts.
    const int count = std::min(stageconfig->stageNum, entries);
    std::string fellBack;  // the files read in Chinese for want of their translation, and why
    for (int i = 0; i < count; ++i) {
        const UseStageData& entry = stageconfig->stage[static_cast<size_t>(i)];
        const LanguagePath translated = PathFor(entry, interfaceLanguage);
        // Addresses are compared, not texts: they are the same only when PathFor chose
        // CnStagePath, and then the plain read below is all that is needed.
        if (&translated.path != &entry.CnStagePath) {
            std::string why;
            if (translated.path.empty()) {
                why = "names no file";
            } else if (auto text = resources.LoadText(translated.path, engine::ResourceKind::LevelData);
                       !text || text->empty()) {
                why = translated.path + " is missing or empty";
            } else {
                // Parsed apart from the shared list, so a translation that does not read leaves
                // nothing behind in it and the Chinese file can take the same place in the order.
                std::optional<JsonData> parsed;
                try {
                    parsed = GameDataManager::ParseJsonData(*text);
                } catch (const LevelDataError& e) {
                    why = translated.path + " does not read: " + e.what();
                }
                if (parsed) {
                    data.AddData(std::move(*parsed));
                    WarnOfNothingToPlay(data.jsonDataList->back(), translated.path, log);
                    continue;
                }
            }
            // The second file with an empty English path adds "file 2 (EnStagePath names no
            // file)"; further files follow after "; ".
            fellBack += (fellBack.empty() ? "" : "; ") + std::string("file ") + std::to_string(i + 1) + " (" +
                        translated.key + " " + why + ")";
        }
        const std::string& path = entry.CnStagePath;
        auto text = resources.LoadText(path, engine::ResourceKind::LevelData);
        if (!text)
            log.Warning(std::string(kIndexPath) + ": file " + std::to_string(i + 1) + " (" + path +
                        ") not found; skipped");
        // 0 is taken to mean that nothing was added, so the file is passed over before back(),
        // which needs the element just loaded.
        if (data.UpdateData(text, path) == 0) continue;
        WarnOfNothingToPlay(data.jsonDataList->back(), path, log);
    }
    if (!fellBack.empty())
        log.Warning(std::string(kIndexPath) + ": no level data in the interface language for " + fellBack +
                    "; CnStagePath is shown instead");
    // Taken from data only now, as the copy at the start may have replaced its list. This share
    // counts as a holder too, so another Load while it is kept copies the list first.
    jsonDataList = data.jsonDataList;
    if (jsonDataList->empty())
        nothingToPlay(std::string(kIndexPath) + " lists " + std::to_string(count < 0 ? 0 : count) +
                      " files to play and none of them loaded");
}

std::vector<Position> LevelData::Puzzles() const {
    std::vector<Position> out;
    // Bounded by the index as well as by the list, because GetSectionNum throws for a file that
    // has no entry.
    const int files = jsonDataList ? std::min(static_cast<int>(jsonDataList->size()), IndexEntries()) : 0;
    for (int f = 1; f <= files; ++f) {
        const int chapters = GetSectionNum(f);
        for (const StageData& chapter : (*jsonDataList)[static_cast<size_t>(f - 1)].stage) {
            // If the index gives a file 10 chapters, one with id 11 is left out, as is a section
            // with id 5. What remains keeps the order of the data, unsorted, and a repeated id is
            // listed again.
            if (chapter.stageId < 1 || chapter.stageId > chapters) continue;
            for (const SectionData& s : chapter.section)
                if (s.sectionId >= 1 && s.sectionId <= kSectionsPerStage)
                    out.push_back({f, chapter.stageId, s.sectionId});
        }
    }
    return out;
}

std::shared_ptr<JsonData> LevelData::GetJsonInfo(int jsonId) const {
    if (!jsonDataList || jsonId < 1 || jsonId > static_cast<int>(jsonDataList->size()))
        return std::make_shared<JsonData>();
    // The pointer shares ownership of the whole list while pointing at one element: jsonId 2 gives
    // element 1 and keeps the others alive with it.
    return std::shared_ptr<JsonData>(jsonDataList, &(*jsonDataList)[static_cast<size_t>(jsonId - 1)]);
}

std::shared_ptr<StageData> LevelData::GetStage(int stageId, int jsonId) const {
    std::shared_ptr<JsonData> file = GetJsonInfo(jsonId);
    // The first chapter with the id wins. The result shares ownership through file, and so through
    // the list; an unknown file arrives here as an empty record, and the loop has nothing to
    // visit.
    for (StageData& stage : file->stage)
        if (stage.stageId == stageId) return std::shared_ptr<StageData>(file, &stage);
    return std::make_shared<StageData>();
}

std::shared_ptr<SectionData> LevelData::GetSection(int sectionId, int stageId, int jsonId) const {
    std::shared_ptr<StageData> stage = GetStage(stageId, jsonId);
    // Same chain one level down: the section keeps its chapter's owner alive, and the first match
    // wins.
    for (SectionData& section : stage->section)
        if (section.sectionId == sectionId) return std::shared_ptr<SectionData>(stage, &section);
    return std::make_shared<SectionData>();
}

// stageId is a file number here. The count is the one the index states, not the number of chapters
// that loaded.
int LevelData::GetSectionNum(int stageId) const {
    const int entries = IndexEntries();
    if (stageId < 1 || stageId > entries)
        throw std::out_of_range("GetSectionNum: file " + std::to_string(stageId) + " has no entry in the index (" +
                                std::to_string(entries) + " entries)");
    return stageconfig->stage[static_cast<size_t>(stageId - 1)].sectionNum;
}

}  // namespace velmora
