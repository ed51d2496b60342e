/*
 * Holds four question entries that are built once at start and reused for each chapter. The
 * chapter slot stores the chosen file and chapter in progress, then calls UpdateQuestion, and the
 * entries read their section from there. Back is handed to the chapter list, whose back handler
 * closes this panel.
 */
#include "navigation/QKShowQuestionPanel.h"

#include "core/UIGameManager.h"
#include "engine/Engine.h"
#include "core/PanelKit.h"
#include "navigation/QKXuanGuanPanel.h"

namespace velmora {

void QKShowQuestionPanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Method("UpdateQuestion", &QKShowQuestionPanel::UpdateQuestion);
}

void QKShowQuestionPanel::Start() {
    StartAs(PanelName::ShowSectionQuestionPanel);
    questionList.clear();
    if (engine::Node* n = ChildAt(*this, "Question Scroll View/Viewport/Content")) contentTrans = n->ref();
    questionObj = kQuestionTemplate;
    // Init needs both the content node and the template name, so it comes after they are set.
    Init();
    Hide();
}

void QKShowQuestionPanel::Init() {
    ClearQuestionList();
    engine::Node* parent = contentTrans.get();
    for (int i = 1; parent && i <= kQuestions; ++i) {
        engine::Node* entry = engine().layouts().Instantiate(questionObj, *parent);
        if (!entry) {
            engine().log().Error("QKShowQuestionPanel: the template " + questionObj + " did not load");
            return;
        }
        entry->SetName("Question" + std::to_string(i));
        auto* question = entry->GetComponent<QKQuestion>();
        if (!question) {
            engine().log().Error("QKShowQuestionPanel: " + questionObj + " has no QKQuestion");
            return;
        }
        questionList.emplace_back(question);
        // The number goes in before Init, which puts it in the title.
        question->questionId = i;
        question->Init();
    }
}

void QKShowQuestionPanel::ClearQuestionList() {
    for (auto& q : questionList)
        if (QKQuestion* question = q.get()) question->node().Destroy();
    questionList.clear();
}

// Progress must already point at the chosen chapter, or the entries would show the previous one.
// They are gathered as references first and checked again in the second loop, so one that goes
// away during the refresh is skipped.
void QKShowQuestionPanel::UpdateQuestion() {
    engine::Node* parent = contentTrans.get();
    if (!parent) return;
    std::vector<engine::Ref<QKQuestion>> entries;
    for (const auto& child : parent->children())
        if (auto* q = child->GetComponent<QKQuestion>()) entries.emplace_back(q);
    for (auto& e : entries)
        if (QKQuestion* q = e.get()) {
            q->ChangeQuestionImage();
            q->ChangeContentText();
        }
}

bool QKShowQuestionPanel::StepBack() {
    return manager().panels().GetPanel<QKXuanGuanPanel>(PanelName::ChoiceLevelPanel).StepBack();
}

}  // namespace velmora
