#pragma once
#include "core/GameServices.h"
#include "engine/Component.h"
#include "engine/Widgets.h"
#include "navigation/QKZhangJie.h"

namespace velmora {

// One file item of the chapter list: the file's title picture, a continue button and
// slots for its first four chapters. Its node is named "Stage" and the file number. The
// node alone is cheap; its children come from the template when it nears the list's window
// or when something looks inside it, and go when it leaves.
class QKStage : public GameComponent, public engine::ChildrenOnDemand {
    ENGINE_COMPONENT(QKStage)
public:
    engine::Ref<engine::Button> stageTitle;
    engine::Ref<QKZhangJie> section1;
    engine::Ref<QKZhangJie> section2;
    engine::Ref<QKZhangJie> section3;
    engine::Ref<QKZhangJie> section4;
    engine::Ref<engine::Button> continueBtn;
    engine::NodeRef bg;
    int stageId = 0;

    void Init();
    void UpdateAllInfo();
    void OpenTitle();
    void OnContinueBtn();

    static constexpr const char* kTemplate = "Prefab/Stage";
    bool childrenBuilt() const override { return built_; }
    void BuildChildren() override;
    void ReleaseChildren() override;

    static void Describe(engine::Bindings& b);

private:
    std::vector<QKZhangJie*> Slots() const;

    bool built_ = false;
};

}  // namespace velmora
