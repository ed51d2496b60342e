#pragma once
#include <string>
#include <vector>

#include "core/BasePanel.h"

namespace velmora {

// Every chapter of one level-data file, where the chapter list shows only the first four.
// Rebuilt from the template on every opening.
class QKSectionPanel : public BasePanel {
    ENGINE_COMPONENT(QKSectionPanel)
public:
    std::vector<engine::NodeRef> sectionObjList;
    std::string sectionObj;
    engine::NodeRef contentTrans;
    engine::Ref<engine::Button> closeBtn;
    int stageId = 0;

    static constexpr const char* kSectionTemplate = "Prefab/Section";

    void UpdateInfo(int sectionNum);
    void Clear();
    void OnCloseBtn();

    bool StepBack() override;
    static void Describe(engine::Bindings& b);

protected:
    void Start() override;
};

}  // namespace velmora
