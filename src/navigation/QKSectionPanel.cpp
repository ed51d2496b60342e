/*
 * Lists all chapters of one level-data file as slots built from a template. The opener sets
 * stageId, then passes the chapter count to UpdateInfo, which throws away the old slots and builds
 * new ones. Closing just hides the panel, so the slots stay in place until the next UpdateInfo or
 * Clear.
 */
#include "navigation/QKSectionPanel.h"

#include "core/UIGameManager.h"
#include "engine/Engine.h"
#include "core/PanelKit.h"
#include "navigation/QKZhangJie.h"

namespace velmora {

void QKSectionPanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Method("OnCloseBtn", &QKSectionPanel::OnCloseBtn);
    b.Method("Clear", &QKSectionPanel::Clear);
}

void QKSectionPanel::Start() {
    BasePanel::Start();
    sectionObjList.clear();
    sectionObj = kSectionTemplate;
    if (engine::Node* n = ChildAt(*this, "bg/Section Scroll View/Viewport/Content")) contentTrans = n->ref();
    closeBtn = ControlAt<engine::Button>(*this, "bg/Section Scroll View/CloseBtn");
    OnClick(closeBtn.get(), *this, &QKSectionPanel::OnCloseBtn);
    UIGameManager& m = manager();
    m.panels().AddPanel(PanelName::SectionPanel, this);
    m.panels().ClosePanel(PanelName::ChoiceLevelPanel);
    Hide();
}

// stageId must already name the file, since the slots look up their chapters with it. Clearing
// comes before the checks, so a count of 0 leaves an empty list and not the previous file's
// chapters.
void QKSectionPanel::UpdateInfo(int sectionNum) {
    Clear();
    engine::Node* parent = contentTrans.get();
    if (sectionNum <= 0 || !parent) return;
    for (int i = 1; i <= sectionNum; ++i) {
        engine::Node* entry = engine().layouts().Instantiate(sectionObj, *parent);
        if (!entry) {
            engine().log().Error("QKSectionPanel: the template " + sectionObj + " did not load");
            return;
        }
        // The slot reads its chapter number back from the name.
        entry->SetName("Section" + std::to_string(i));
        if (auto* slot = entry->GetComponent<QKZhangJie>()) {
            // The slot needs the file number from here and the chapter number from Init before
            // ChangeSectionInfo can find its record.
            slot->stageId = stageId;
            slot->Init();
            slot->ChangeSectionInfo();
        } else {
            engine().log().Error("QKSectionPanel: " + sectionObj + " has no QKZhangJie");
        }
        // An entry without a slot component is kept too, so that Clear can remove it.
        sectionObjList.push_back(entry->ref());
    }
}

void QKSectionPanel::Clear() {
    for (auto& entry : sectionObjList)
        if (engine::Node* n = entry.get()) n->Destroy();
    sectionObjList.clear();
}

void QKSectionPanel::OnCloseBtn() { Hide(); }

bool QKSectionPanel::StepBack() { return Press(closeBtn.get()); }

}  // namespace velmora
