/*
 * Runs a chapter slot, used both in the file items and in the full chapter panel. Here stageId is
 * the file's number and sectionId the chapter's, so they go to progress as its json id and stage
 * id. The owner names the node and sets stageId, then calls Init and ChangeSectionInfo in that
 * order. Choosing an open chapter stores the position, refreshes the intro and the question list,
 * and then shows that list.
 */
#include "navigation/QKZhangJie.h"

#include <charconv>

#include "core/Adverts.h"
#include "core/LocalizationManager.h"
#include "core/PanelKit.h"
#include "core/UIGameManager.h"
#include "engine/Engine.h"
#include "navigation/QKShowQuestionPanel.h"
#include "navigation/QKXuanGuanPanel.h"
#include "navigation/QKZhangJieStrart.h"

namespace velmora {

// The whole rest of the name must be a number: "Section12" gives 12, while "Section", "Section12a"
// and a number too big for an int give 0. A minus sign is accepted, so "Section-3" gives -3.
int NumberAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return 0;
    name.remove_prefix(prefix.size());
    int value = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    return ec == std::errc() && end == name.data() + name.size() ? value : 0;
}

void QKZhangJie::Describe(engine::Bindings& b) { b.Method("OnSectionBtn", &QKZhangJie::OnSectionBtn); }

void QKZhangJie::Init() {
    content = ControlAt<engine::Text>(*this, "Conent");
    titleText = ControlAt<engine::Text>(*this, "TitleText");
    lockImage = ControlAt<engine::Image>(*this, "LockImage");
    sectionBtn = ControlAt<engine::Button>(*this, "");
    // Init runs again on each refresh of a file item; the flag keeps the click from being bound a
    // second time.
    if (!bound_ && sectionBtn.get()) {
        OnClick(sectionBtn.get(), *this, &QKZhangJie::OnSectionBtn);
        bound_ = true;
    }
    sectionId = NumberAfter(node().name(), "Section");
}

void QKZhangJie::ChangeSectionInfo() {
    SetText(titleText, texts().Text(kTitleKey, std::to_string(sectionId)));
    SetText(content, manager().levels().GetStage(sectionId, stageId)->stageName);
    ChangeSectionImage();
}

// In a file with two chapters, the slots named Section3 and Section4 get false.
bool QKZhangJie::HoldsAChapter() const {
    // Held: a missing file is a fresh empty record that would die before the loop ran.
    const std::shared_ptr<JsonData> file = manager().levels().GetJsonInfo(stageId);
    for (const StageData& chapter : file->stage)
        if (chapter.stageId == sectionId) return true;
    return false;
}

void QKZhangJie::ChangeSectionImage() {
    // A slot past the file's chapters has nothing to unlock: no lock mark, a faded face.
    const bool empty = !HoldsAChapter();
    // Set in both cases, so a slot that was faded before gets its full colour back once it holds a
    // chapter.
    const float alpha = empty ? kEmptyAlpha : 1.f;
    if (auto* face = node().GetComponent<engine::Image>()) face->color.a = alpha;
    if (auto* title = titleText.get()) title->color.a = alpha;
    if (empty) {
        if (auto* lock = lockImage.get()) lock->node().SetActive(false);
        SetInteractable(sectionBtn, false);
        return;
    }
    if (manager().levels().GetStage(sectionId, stageId)->isStageOpen) {
        if (auto* lock = lockImage.get()) lock->node().SetActive(false);
        SetInteractable(sectionBtn, true);
    } else {
        SetInteractable(sectionBtn, false);
    }
}

void QKZhangJie::OnPointerClick(const engine::PointerEvent&) {
    const engine::Button* button = sectionBtn.get();
    // Taps on an open chapter are left to the button's own click.
    if (!button || button->IsInteractable() || !isActiveAndEnabled()) return;
    // A slot past the file's chapters has nothing to open.
    if (!HoldsAChapter()) return;
    // Chapters open in order; the first of a file opens with the last of the file before.
    adverts().MakeToast(sectionId > 1 ? texts().Text("toast_locked_chapter", std::to_string(sectionId - 1))
                                      : texts().Text("toast_locked_file", std::to_string(stageId - 1)));
}

void QKZhangJie::OnSectionBtn() {
    UIGameManager& m = manager();
    // The order matters. The intro's picture is changed once the new file is stored but before the
    // new chapter is, and its text after both. The question list is refreshed after both as well,
    // since its entries look up their section by the stored file and chapter.
    m.progress().SetCurrentJsonId(stageId);
    auto* intro = m.panels().GetObj(PanelName::StageStrart).GetComponent<QKZhangJieStrart>();
    if (intro) intro->ChangeStageStartImage();
    m.progress().SetCurrentStageId(sectionId);
    if (intro) intro->ChangeAllText();
    if (auto* list = m.panels().GetObj(PanelName::ShowSectionQuestionPanel).GetComponent<QKShowQuestionPanel>())
        list->UpdateQuestion();
    if (auto* chapters = m.panels().GetObj(PanelName::ChoiceLevelPanel).GetComponent<QKXuanGuanPanel>())
        chapters->ShowSections();
    else
        m.panels().OpenPanel(PanelName::ShowSectionQuestionPanel);
    // With this panel closed, the chapter list's back button returns from the questions to the
    // list; were it still showing, back would go to the start menu.
    m.panels().ClosePanel(PanelName::SectionPanel);
}

}  // namespace velmora
