#pragma once
#include <string>
#include <vector>

#include "core/BasePanel.h"
#include "navigation/QKQuestion.h"

namespace velmora {

// The four sections of the chosen chapter, over the chapter list.
class QKShowQuestionPanel : public BasePanel {
    ENGINE_COMPONENT(QKShowQuestionPanel)
public:
    engine::NodeRef contentTrans;
    std::string questionObj;
    std::vector<engine::Ref<QKQuestion>> questionList;

    static constexpr const char* kQuestionTemplate = "Prefab/Question";
    static constexpr int kQuestions = 4;

    void Init();
    void ClearQuestionList();
    void UpdateQuestion();
    // It has no back button of its own: the chapter list's closes it.
    bool StepBack() override;

    static void Describe(engine::Bindings& b);

protected:
    void Start() override;
};

}  // namespace velmora
