#pragma once
#include <memory>

#include "core/LevelData.h"

namespace engine {
class Component;
}

namespace velmora {

class PanelRegistry;

// The player's position (current and furthest) in the level data, and the flags of the
// data that follow from it. The setters clamp, carry over into the next chapter or file,
// keep the furthest position up to date and refresh the screens showing the section.
class Progress {
public:
    // owner is the game manager whose engine holds the store and the notifications.
    Progress(const engine::Component& owner, const LevelData& levels, PanelRegistry& panels);

    Position CurrentPosition() const { return {currentJsonId_, currentStageId_, currentSectionId_}; }
    int CurrentJsonId() const { return currentJsonId_; }
    void SetCurrentJsonId(int value);
    int CurrentStageId() const { return currentStageId_; }
    void SetCurrentStageId(int value);
    int CurrentSectionId() const { return currentSectionId_; }
    void SetCurrentSectionId(int value);

    int maxJsonId() const { return maxJsonId_; }
    int maxStageId() const { return maxStageId_; }
    int maxSectionId() const { return maxSectionId_; }

    // The records of the current position, shared with the level data.
    const std::shared_ptr<SectionData>& currentSection() const { return currentSection_; }
    const std::shared_ptr<StageData>& currentStage() const { return currentStage_; }
    const std::shared_ptr<JsonData>& currentJson() const { return currentJson_; }

    // Takes up the stored position and the furthest one, at a puzzle the data has.
    void Restore();
    void Save();
    // Opens and marks solved what the furthest position has passed, and the first file's
    // chapters up to openLevel.
    void OpenLevel(int openLevel);
    // Opens every chapter and section.
    void Open();
    // The start menu's unlock-all: everything open, and the second file counted as reached.
    void OpenAll();

    // Marks the current section solved; the first time, the screens hear of it.
    void SolveCurrentSection();
    // On to the next section, which opens.
    void MoveToNextSection();

    void UpdateSection();
    void UpdateStage();
    void UpdateJson();

private:
    void ResumeAtAPuzzle(Position stored);

    const engine::Component& owner_;
    const LevelData& levels_;
    PanelRegistry& panels_;
    int currentSectionId_ = 0;
    int currentStageId_ = 0;
    int currentJsonId_ = 0;
    int maxJsonId_ = 0;
    int maxStageId_ = 0;
    int maxSectionId_ = 0;
    std::shared_ptr<SectionData> currentSection_ = std::make_shared<SectionData>();
    std::shared_ptr<StageData> currentStage_ = std::make_shared<StageData>();
    std::shared_ptr<JsonData> currentJson_ = std::make_shared<JsonData>();
};

}  // namespace velmora
