/*
 * Shows the answer to the solved section and moves progress on. The picture and text are filled on
 * sectionChanged, so Show has just the text to fit. OnNextBtn marks the section solved, then
 * either ends the game at the wait screen or steps to the next section, and saves. Escape and
 * Enter press that same button, while the list button returns to the chapters without marking the
 * solve.
 */
#include "play/QKReSultPanel.h"

#include "core/PersonData.h"
#include "core/UIGameManager.h"
#include "core/PanelKit.h"

namespace velmora {

void QKReSultPanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Method("ChangeRightImageAndText", &QKReSultPanel::ChangeRightImageAndText);
    b.Method("OnListBtn", &QKReSultPanel::OnListBtn);
    b.Method("OnShareBtn", &QKReSultPanel::OnShareBtn);
    b.Method("OnNextBtn", &QKReSultPanel::OnNextBtn);
}

void QKReSultPanel::Start() {
    StartAs(PanelName::SolvePanel);
    manager().events().sectionChanged.Subscribe(*this, [this] { ChangeRightImageAndText(); });
    listBtn = ControlAt<engine::Button>(*this, "ListBtn");
    shareBtn = ControlAt<engine::Button>(*this, "ShareBtn");
    nextBtn = ControlAt<engine::Button>(*this, "NextBtn");
    rightTxt = ControlAt<engine::Text>(*this, "ShowText/Viewport/Content/Text");
    rightImage = ControlAt<engine::Image>(*this, "RightImage");
    OnClick(listBtn.get(), *this, &QKReSultPanel::OnListBtn);
    OnClick(shareBtn.get(), *this, &QKReSultPanel::OnShareBtn);
    OnClick(nextBtn.get(), *this, &QKReSultPanel::OnNextBtn);
    Hide();
}

void QKReSultPanel::ChangeRightImageAndText() {
    const SectionData& section = *manager().progress().currentSection();
    if (engine::Image* picture = rightImage.get()) {
        picture->SetSprite(PicturePath("Texture/Image/answer/", section.answer_image));
        // A pack's sizes are anyone's: nothing below zero, nothing far beyond the screen.
        constexpr int kMaxSide = 2048;
        // A size within the limits passes unchanged, so 600 stays 600; -5 becomes 0 and 3000
        // becomes 2048, each with a warning naming the section and field.
        auto side = [&](int v, const char* name) {
            if (v >= 0 && v <= kMaxSide) return static_cast<float>(v);
            engine().log().Warning("section " + std::to_string(section.sectionId) + ": " + name + " " +
                                   std::to_string(v) + " is outside 0.." + std::to_string(kMaxSide) + "; using " +
                                   (v < 0 ? "0" : std::to_string(kMaxSide)));
            return static_cast<float>(v < 0 ? 0 : kMaxSide);
        };
        picture->node().rect().w = side(section.answer_w, "answer_w");
        picture->node().rect().h = side(section.answer_h, "answer_h");
    }
    SetScrollingText(engine(), rightTxt, section.answer);
}

void QKReSultPanel::OnListBtn() {
    UIGameManager& manager = this->manager();
    manager.panels().ClosePanel(PanelName::GamePanel);
    manager.panels().OpenPanel(PanelName::ChoiceLevelPanel);
    Hide();
}

void QKReSultPanel::OnShareBtn() {}

void QKReSultPanel::OnNextBtn() {
    UIGameManager& manager = this->manager();
    Progress& progress = manager.progress();
    const LevelData& levels = manager.levels();
    // Must run before MoveToNextSection, which changes what the current section is.
    progress.SolveCurrentSection();
    // The section must be the fourth or later (4 + 1 > 4), the file the final one and the chapter
    // the last of that file. With stageNum 3, that means file 3 and a chapter id equal to
    // GetSectionNum(3). A null stageconfig gives false before it is dereferenced, and play moves
    // on.
    const bool last = levels.stageconfig && progress.CurrentSectionId() + 1 > kSectionsPerStage &&
                      progress.CurrentJsonId() == levels.stageconfig->stageNum &&
                      progress.CurrentStageId() == levels.GetSectionNum(levels.stageconfig->stageNum);
    if (last) {
        manager.panels().OpenPanel(PanelName::WaitPanel);
        engine().prefs().SetInt(PersonData::Over, 1);
    } else {
        progress.MoveToNextSection();
        manager.panels().OpenPanel(PanelName::QuestionPanel);
    }
    // Saved after the branch, so the solve and any move to a new section are both in place; after
    // the last puzzle the position has not moved.
    manager.Save();
    Hide();
    engine().analytics().MissionBegin(std::to_string(progress.CurrentStageId()));
}

void QKReSultPanel::Show() {
    BasePanel::Show();
    FitScrollingText(engine(), rightTxt);
}

bool QKReSultPanel::StepBack() { return Press(nextBtn.get()); }
bool QKReSultPanel::PressDefault() { return Press(nextBtn.get()); }

}  // namespace velmora
