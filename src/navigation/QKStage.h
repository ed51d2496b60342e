#pragma once
#include "engine/Component.h"
#include "engine/Widgets.h"
#include "navigation/QKZhangJie.h"

namespace velmora {

// One file item of the chapter list: the file's title picture, a continue button and
// slots for its first four chapters. Its node is named "Stage" and the file number.
class QKStage : public engine::Component {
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

    static void Describe(engine::Bindings& b);

private:
    std::vector<QKZhangJie*> Slots() const;
};

}  // namespace velmora
