/*
 * Tracks a current and a furthest position as file, chapter and section numbers, and turns the
 * furthest into open and solved flags in the level data. The setters must run in the order file,
 * chapter, section, because each finds its record or limit through the numbers above it. A chapter
 * or section number past the end carries into the setter above. Screens hear of changes through
 * events, and the numbers stay in memory until Save writes them.
 */
#include "core/Progress.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/GameServices.h"
#include "core/PanelRegistry.h"
#include "core/PersonData.h"
#include "engine/Engine.h"

namespace velmora {

namespace {
constexpr int kSectionsPerStage = LevelData::kSectionsPerStage;
constexpr int kMaxId = std::numeric_limits<int>::max();

GameEvents& EventsOf(const engine::Component& owner) { return GameServices::Of(owner.engine()).events; }
}  // namespace

Progress::Progress(const engine::Component& owner, const LevelData& levels, PanelRegistry& panels)
    : owner_(owner), levels_(levels), panels_(panels) {}

void Progress::Restore() {
    engine::Prefs& prefs = owner_.engine().prefs();
    // The default of 1 covers an absent key, this a stored 0. The furthest numbers load before the
    // setters run, which compare against them and would otherwise count the resumed position as a
    // new record.
    auto atLeastOne = [](int v) { return v == 0 ? 1 : v; };
    maxJsonId_ = atLeastOne(prefs.GetInt(PersonData::maxJsonId, 1));
    maxStageId_ = atLeastOne(prefs.GetInt(PersonData::maxStageId, 1));
    maxSectionId_ = atLeastOne(prefs.GetInt(PersonData::maxSectionId, 1));
    const int json = prefs.GetInt(PersonData::CurrentJsonId);
    const int stage = prefs.GetInt(PersonData::CurrentStageId);
    const int section = prefs.GetInt(PersonData::CurrentSectionId);
    // The chapter count of the file is needed to place the chapter; a file the index has no
    // entry for is placed by ResumeAtAPuzzle alone.
    const bool indexed = std::max(json, 1) <= levels_.IndexEntries();
    if (indexed) {
        SetCurrentJsonId(json);
        SetCurrentStageId(stage);
        SetCurrentSectionId(section);
    }
    // The setters clamp and carry, so the members can differ from the stored numbers; the raw ones
    // serve only when the setters were skipped.
    ResumeAtAPuzzle(indexed ? Position{currentJsonId_, currentStageId_, currentSectionId_}
                            : Position{json, stage, section});
}

void Progress::ResumeAtAPuzzle(Position stored) {
    const std::vector<Position> puzzles = levels_.Puzzles();
    auto text = [](const Position& p) {
        return std::to_string(p.json) + "." + std::to_string(p.stage) + "." + std::to_string(p.section);
    };
    if (std::find(puzzles.begin(), puzzles.end(), stored) != puzzles.end()) return;
    engine::Log& log = owner_.engine().log();
    if (puzzles.empty()) {
        // Left unplaced, Save keeps the stored progress.
        if (currentJsonId_ < 1)
            log.Warning("the saved position " + text(stored) + " is not resumed: there is nothing to play");
        return;
    }
    // The content changed under the store (a shorter file, a file gone): the last puzzle
    // before the stored position, else the first, rather than an empty one.
    Position target = *std::min_element(puzzles.begin(), puzzles.end());
    // Finds the greatest puzzle not after the stored position: with 1.2.1, 1.2.2 and 1.2.4
    // present, a stored 1.2.3 gives 1.2.2. Starting from the smallest covers a position that
    // precedes them all.
    for (const Position& p : puzzles)
        if (p <= stored && target < p) target = p;
    log.Warning("the saved position " + text(stored) + " is not in the level data; resuming at " + text(target));
    SetCurrentJsonId(target.json);
    SetCurrentStageId(target.stage);
    SetCurrentSectionId(target.section);
}

// Leaves the chapter and section numbers and their records as they were, so a caller follows with
// the other two setters.
void Progress::SetCurrentJsonId(int value) {
    if (value < 2) value = 1;
    currentJsonId_ = value;
    currentJson_ = levels_.GetJsonInfo(value);
    if (currentJsonId_ > maxJsonId_) {
        maxJsonId_ = currentJsonId_;
        maxStageId_ = 1;
    }
}

void Progress::SetCurrentStageId(int value) {
    const int stages = levels_.GetSectionNum(currentJsonId_);
    if (value < 2) value = 1;
    // The excess is dropped: in a first file of 3 chapters, both 4 and 7 lead to file 2, chapter
    // 1.
    if (value > stages) {
        // Leaving file 1 counts one more section; leaving any later file does not.
        if (currentJsonId_ == 1) {
            if (maxSectionId_ < kMaxId)
                ++maxSectionId_;
            else
                owner_.engine().log().Warning("the furthest section number is at its limit; it stays there");
        }
        // No overflow: GetSectionNum found an index entry for currentJsonId_.
        SetCurrentJsonId(currentJsonId_ + 1);
        // Listeners already see the new file here, but still the old chapter number and record.
        EventsOf(owner_).fileEntered.Emit();
        value = 1;
    }
    currentStageId_ = value;
    UpdateStage();
    // Chapters count toward the record only within the furthest file, so replaying an earlier file
    // leaves it alone. stageChanged has been emitted by now, so its listeners still read the
    // previous maximum.
    if (currentStageId_ > maxStageId_ && currentJsonId_ == maxJsonId_) {
        maxStageId_ = currentStageId_;
        maxSectionId_ = 1;
    }
}

void Progress::SetCurrentSectionId(int value) {
    if (value < 2) value = 1;
    if (value > kSectionsPerStage) {
        // A file of the index may claim as many chapters as an int holds.
        if (currentStageId_ == kMaxId)
            owner_.engine().log().Warning("chapter " + std::to_string(kMaxId) + " has no next chapter; staying in it");
        // Moving the chapter first reloads currentStage_, so the flags set below land on the new
        // chapter. With four sections each, asking for section 5 in chapter 2 of 3 gives chapter
        // 3, section 1. Adding 1 to kMaxId would overflow.
        SetCurrentStageId(currentStageId_ == kMaxId ? kMaxId : currentStageId_ + 1);
        currentStage_->isStageOpen = true;
        if (!currentStage_->section.empty()) currentStage_->section.front().isSectionOpen = true;
        EventsOf(owner_).chapterEntered.Emit();
        // Throws PanelNotFoundError if that screen never registered. The section number and record
        // are still the old ones while it opens.
        panels_.OpenPanel(PanelName::StageStrart);
        value = 1;
    }
    currentSectionId_ = value;
    UpdateSection();
    if (currentSectionId_ > maxSectionId_ && currentStageId_ == maxStageId_) maxSectionId_ = currentSectionId_;
}

void Progress::Save() {
    // The setters never leave a 0: a 0 is a position that the start did not establish, and
    // writing it would replace the player's stored progress.
    if (currentJsonId_ < 1 || currentStageId_ < 1 || currentSectionId_ < 1) {
        owner_.engine().log().Warning("no position to save (" + std::to_string(currentJsonId_) + "." +
                                      std::to_string(currentStageId_) + "." + std::to_string(currentSectionId_) +
                                      "); the stored progress is kept");
        return;
    }
    engine::Prefs& prefs = owner_.engine().prefs();
    prefs.SetInt(PersonData::CurrentJsonId, currentJsonId_);
    prefs.SetInt(PersonData::CurrentStageId, currentStageId_);
    prefs.SetInt(PersonData::CurrentSectionId, currentSectionId_);
    prefs.SetInt(PersonData::maxJsonId, maxJsonId_);
    prefs.SetInt(PersonData::maxStageId, maxStageId_);
    prefs.SetInt(PersonData::maxSectionId, maxSectionId_);
}

void Progress::SolveCurrentSection() {
    if (currentSection_->isPrefect) return;
    // Set before the event, so a listener that calls back in returns at the check above.
    currentSection_->isPrefect = true;
    EventsOf(owner_).sectionSolved.Emit();
}

void Progress::MoveToNextSection() {
    SetCurrentSectionId(currentSectionId_ + 1);
    // The setter has already replaced currentSection_, so this opens the new section.
    // sectionChanged was emitted earlier, before this flag was set.
    currentSection_->isSectionOpen = true;
}

void Progress::UpdateSection() {
    // The record is swapped before the event, so listeners read the new one.
    currentSection_ = levels_.GetSection(currentSectionId_, currentStageId_, currentJsonId_);
    EventsOf(owner_).sectionChanged.Emit();
}

void Progress::UpdateStage() {
    currentStage_ = levels_.GetStage(currentStageId_, currentJsonId_);
    EventsOf(owner_).stageChanged.Emit();
}

void Progress::UpdateJson() { currentJson_ = levels_.GetJsonInfo(currentJsonId_); }

// Only ever sets flags, never clears them. With a furthest position of 2.3.2, file 1 and chapters
// 1 and 2 of file 2 become solved; in chapter 3, section 1 is solved and section 2 just open.
void Progress::OpenLevel(int openLevel) {
    std::vector<JsonData>* files = levels_.jsonDataList.get();
    if (!files) return;
    // Only the key's presence counts, not its value; it marks the furthest section itself solved
    // too.
    const bool over = owner_.engine().prefs().HasKey(PersonData::Over);
    auto openSolved = [](StageData& stage) {
        stage.isStageOpen = true;
        for (SectionData& s : stage.section) s.isSectionOpen = s.isPrefect = true;
    };
    for (size_t i = 0; i < files->size(); ++i) {
        // Files are numbered by their place in the list, from 1.
        const int file = static_cast<int>(i) + 1;
        JsonData& json = (*files)[i];
        if (file < maxJsonId_) {
            for (StageData& stage : json.stage) openSolved(stage);
        } else if (file == maxJsonId_) {
            for (StageData& stage : json.stage) {
                if (stage.stageId < maxStageId_) {
                    openSolved(stage);
                } else if (stage.stageId == maxStageId_) {
                    stage.isStageOpen = true;
                    for (SectionData& s : stage.section) {
                        // Stopping here relies on sections being listed in ascending id order, as
                        // the loop over openLevel does for chapters.
                        if (s.sectionId > maxSectionId_) break;
                        s.isSectionOpen = true;
                        if (s.sectionId < maxSectionId_ || over) s.isPrefect = true;
                    }
                }
            }
        } else {
            break;
        }
    }
    // front() on an empty vector is undefined.
    if (files->empty()) return;
    for (StageData& stage : files->front().stage) {
        if (stage.stageId > openLevel) break;
        stage.isStageOpen = true;
        for (SectionData& s : stage.section) s.isSectionOpen = true;
    }
}

void Progress::Open() {
    if (!levels_.jsonDataList) return;
    for (JsonData& json : *levels_.jsonDataList)
        for (StageData& stage : json.stage) {
            stage.isStageOpen = true;
            for (SectionData& s : stage.section) s.isSectionOpen = true;
        }
}

// Solved flags are untouched. Save stores the raised file number but none of the open flags.
void Progress::OpenAll() {
    Open();
    maxJsonId_ = 2;
}

}  // namespace velmora
