#pragma once
#include <string>
#include <vector>

#include "core/BasePanel.h"
#include "navigation/QKStage.h"

namespace velmora {

// The chapter list: one item per level-data file with its first four chapters, and the
// count of sections solved over all sections. The question list opens above it. Every
// item has its node from the start; only those near the window hold their insides.
class QKXuanGuanPanel : public BasePanel {
    ENGINE_COMPONENT(QKXuanGuanPanel)
public:
    engine::NodeRef contentTrans;
    std::string stageObj;
    engine::Ref<engine::Button> backBtn;
    int rightNum = 0;
    int allRightNum = 0;
    engine::Ref<engine::Text> showRightNumText;
    // The list's scroll view; the layout may set it, else the first show finds it.
    engine::NodeRef stageScrollView;
    std::vector<engine::Ref<QKStage>> stageList;

    static constexpr const char* kStageTemplate = QKStage::kTemplate;

    void Show() override;
    void AllRightNumber();
    void Init();
    void ChangeRightNum();
    void AddRigthNum();
    void OnBackBtn();

    // The scroll view, looked up if the layout did not set it.
    const engine::NodeRef& StageScrollView();
    // The chosen chapter's sections over the list, which hides its own scroll view meanwhile.
    void ShowSections();

    bool StepBack() override;
    static void Describe(engine::Bindings& b);
    void DumpFields(nlohmann::json& out) const override;

protected:
    void Start() override;
};

}  // namespace velmora
