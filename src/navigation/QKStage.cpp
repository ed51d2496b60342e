/*
 * Runs one file's item in the chapter list, whose children come and go while its node stays. Init
 * is called twice over: on the bare node it just reads the file number from the name, and after
 * BuildChildren it also finds and binds the controls. UpdateAllInfo then fills the title and the
 * slots from level data and progress, so nothing shown has to be saved when the children are
 * released.
 */
#include "navigation/QKStage.h"

#include "core/UIGameManager.h"
#include "engine/Engine.h"
#include "core/PanelKit.h"
#include "navigation/QKSectionPanel.h"

namespace velmora {

void QKStage::Describe(engine::Bindings& b) { b.Method("OnContinueBtn", &QKStage::OnContinueBtn); }

void QKStage::Init() {
    stageId = NumberAfter(node().name(), "Stage");
    // Looking inside would build the item.
    if (!built_) return;
    stageTitle = ControlAt<engine::Button>(*this, "StageTitle");
    continueBtn = ControlAt<engine::Button>(*this, "ContinueBtn");
    section1 = ControlAt<QKZhangJie>(*this, "Section1");
    section2 = ControlAt<QKZhangJie>(*this, "Section2");
    section3 = ControlAt<QKZhangJie>(*this, "Section3");
    section4 = ControlAt<QKZhangJie>(*this, "Section4");
    if (engine::Node* cover = ChildAt(*this, "StageTitle/bg")) bg = cover->ref();
    OnClick(continueBtn.get(), *this, &QKStage::OnContinueBtn);
    OnClick(stageTitle.get(), *this, &QKStage::OnContinueBtn);
}

void QKStage::BuildChildren() {
    if (built_) return;
    // The flag is set before Init, which would otherwise stop after reading the name. If the
    // template fails to load it stays false, and a later call tries again.
    built_ = engine().layouts().InstantiateChildren(kTemplate, node());
    if (!built_) return;
    Init();
    UpdateAllInfo();
}

void QKStage::ReleaseChildren() {
    if (!built_) return;
    for (const auto& child : node().children()) child->Destroy();
    built_ = false;
}

// Slots missing from the template are left out, so the callers need no null checks.
std::vector<QKZhangJie*> QKStage::Slots() const {
    std::vector<QKZhangJie*> out;
    for (const auto* slot : {&section1, &section2, &section3, &section4})
        if (QKZhangJie* s = slot->get()) out.push_back(s);
    return out;
}

// Runs in passes because ChangeSectionInfo needs both the file number set here and the chapter
// number that Init reads. Pictures count from 0, so file 1 shows title_0.
void QKStage::UpdateAllInfo() {
    for (QKZhangJie* s : Slots()) s->stageId = stageId;
    if (auto* title = stageTitle.get())
        if (auto* image = title->node().GetComponent<engine::Image>())
            ShowPicture(*image, "Texture/stage/title_" + std::to_string(stageId - 1));
    for (QKZhangJie* s : Slots()) s->Init();
    for (QKZhangJie* s : Slots()) s->ChangeSectionInfo();
    OpenTitle();
}

void QKStage::OpenTitle() {
    const bool open = (manager().progress().maxJsonId() >= stageId && stageId == 1) || stageId == 2 || stageId == 3;
    SetActive(bg, !open);
    SetInteractable(stageTitle, open);
    SetInteractable(continueBtn, open);
}

void QKStage::OnContinueBtn() {
    UIGameManager& m = manager();
    auto* panel = m.panels().GetObj(PanelName::SectionPanel).GetComponent<QKSectionPanel>();
    if (!panel) throw std::logic_error("the SectionPanel panel's node has no QKSectionPanel");
    // UpdateInfo hands this number on to the new slots, so it has to be set first.
    panel->stageId = stageId;
    m.panels().OpenPanel(PanelName::SectionPanel);
    panel->UpdateInfo(m.levels().GetSectionNum(stageId));
}

}  // namespace velmora
