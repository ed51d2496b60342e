/*
 * Runs the chapter list and its count of solved sections. Start works out the total, then Init
 * creates a bare item per file and counts what is already solved; later solves arrive as events
 * that add one. Show refreshes the items whose children exist. The question list opens over this
 * panel, which hides its scroll view meanwhile, and the back button undoes that step before it
 * leaves for the start menu.
 */
#include "navigation/QKXuanGuanPanel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/UIGameManager.h"
#include "engine/Engine.h"
#include "engine/FieldValue.h"
#include "core/PanelKit.h"
#include "navigation/QKSectionPanel.h"
#include "navigation/QKShowQuestionPanel.h"

namespace velmora {

void QKXuanGuanPanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Field("stageScrollView", &QKXuanGuanPanel::stageScrollView);
    b.Method("AllRightNumber", &QKXuanGuanPanel::AllRightNumber);
    b.Method("ChangeRightNum", &QKXuanGuanPanel::ChangeRightNum);
    b.Method("AddRigthNum", &QKXuanGuanPanel::AddRigthNum);
    b.Method("OnBackBtn", &QKXuanGuanPanel::OnBackBtn);
}

void QKXuanGuanPanel::DumpFields(nlohmann::json& out) const {
    BasePanel::DumpFields(out);
    out["rightNum"] = rightNum;
    out["allRightNum"] = allRightNum;
}

void QKXuanGuanPanel::Start() {
    StartAs(PanelName::ChoiceLevelPanel);
    manager().events().sectionSolved.Subscribe(*this, [this] { AddRigthNum(); });
    backBtn = ControlAt<engine::Button>(*this, "BackBtn");
    OnClick(backBtn.get(), *this, &QKXuanGuanPanel::OnBackBtn);
    if (engine::Node* n = ChildAt(*this, "Stage Scroll View/Viewport/Content")) contentTrans = n->ref();
    showRightNumText = ControlAt<engine::Text>(*this, "RigthtNum/RightNumText");
    stageObj = kStageTemplate;
    stageList.clear();
    // The total comes before Init, which ends by writing both numbers to the label.
    AllRightNumber();
    Init();
    Hide();
}

// Reckons four sections to a chapter: files of 10 and 5 chapters give 40 + 20 = 60. Index entries
// numbered past stageNum are left out. Counting goes on from the field's present value, so it
// gives the true total when that is 0, as it is in Start.
void QKXuanGuanPanel::AllRightNumber() {
    const LevelData& levels = manager().levels();
    if (!levels.stageconfig) return;
    // An index may claim as many chapters as an int holds; the count stops at the limit.
    int64_t total = allRightNum;
    for (const UseStageData& entry : levels.stageconfig->stage)
        if (entry.stageId <= levels.stageconfig->stageNum) total += 4 * static_cast<int64_t>(entry.sectionNum);
    allRightNum = static_cast<int>(std::clamp<int64_t>(total, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
}

void QKXuanGuanPanel::Init() {
    const LevelData& levels = manager().levels();
    engine::Node* parent = contentTrans.get();
    // One item per file the index lists, however many its stageNum claims.
    const int files = levels.stageconfig ? std::min(levels.stageconfig->stageNum, levels.IndexEntries()) : 0;
    for (int i = 1; parent && i <= files; ++i) {
        // Creates the item's own node without its children, which keeps a long list cheap.
        engine::Node* item = engine().layouts().InstantiateRoot(stageObj, *parent);
        if (!item) {
            engine().log().Error("QKXuanGuanPanel: the template " + stageObj + " did not load");
            // Leaves the loop and not the method, so the solved count below is still taken and
            // shown.
            break;
        }
        // Named before Init, which reads the file number back from the name.
        item->SetName("Stage" + std::to_string(i));
        auto* stage = item->GetComponent<QKStage>();
        if (!stage) {
            engine().log().Error("QKXuanGuanPanel: " + stageObj + " has no QKStage");
            break;
        }
        stage->Init();
        stageList.emplace_back(stage);
    }
    if (levels.jsonDataList) {
        const int entries = levels.IndexEntries();
        for (int f = 0; f < static_cast<int>(levels.jsonDataList->size()) && f < entries; ++f) {
            // Files count from 1 in the index and from 0 in the vector. Chapters numbered above
            // the index's count are skipped to match the total: if it says 10, solved sections in
            // chapter 11 add nothing.
            const int chapters = levels.GetSectionNum(f + 1);
            for (const StageData& stage : (*levels.jsonDataList)[static_cast<size_t>(f)].stage)
                for (const SectionData& s : stage.section)
                    if (stage.stageId <= chapters && s.isPrefect) ++rightNum;
        }
    }
    ChangeRightNum();
}

void QKXuanGuanPanel::ChangeRightNum() {
    SetText(showRightNumText, std::to_string(rightNum) + "/" + std::to_string(allRightNum));
}

void QKXuanGuanPanel::AddRigthNum() {
    ++rightNum;
    ChangeRightNum();
}

// Once found, the reference is kept. If the node is missing, the result is an empty reference and
// the next call looks again.
const engine::NodeRef& QKXuanGuanPanel::StageScrollView() {
    if (!stageScrollView)
        if (engine::Node* n = ChildAt(*this, "Stage Scroll View")) stageScrollView = n->ref();
    return stageScrollView;
}

void QKXuanGuanPanel::Show() {
    BasePanel::Show();
    // ShowSections may have switched the scroll view off, so each opening turns it back on.
    SetActive(StageScrollView(), true);
    // Items built later read their state then.
    for (auto& item : stageList)
        if (QKStage* s = item.get(); s && s->childrenBuilt()) s->UpdateAllInfo();
}

void QKXuanGuanPanel::ShowSections() {
    SetActive(StageScrollView(), false);
    manager().panels().OpenPanel(PanelName::ShowSectionQuestionPanel);
}

// Back goes one step at a time. With the question list open and the full chapter panel closed, it
// returns to the chapter list; otherwise it closes the chapter panel and goes to the start menu.
void QKXuanGuanPanel::OnBackBtn() {
    UIGameManager& m = manager();
    if (!m.panels().GetPanel<QKSectionPanel>(PanelName::SectionPanel).IsShow() &&
        m.panels().GetPanel<QKShowQuestionPanel>(PanelName::ShowSectionQuestionPanel).IsShow()) {
        SetActive(StageScrollView(), true);
        m.panels().ClosePanel(PanelName::ShowSectionQuestionPanel);
        return;
    }
    m.panels().ClosePanel(PanelName::SectionPanel);
    m.panels().OpenPanel(PanelName::StartGamePanel);
    Hide();
}

bool QKXuanGuanPanel::StepBack() { return Press(backBtn.get()); }

}  // namespace velmora
