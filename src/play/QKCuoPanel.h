#pragma once
#include <vector>

#include "core/BasePanel.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace velmora {

// The wrong-answer screen: try again, back to the chapter list, or the answer after a
// rewarded video. It shows one of its four messages, chosen at random each time.
class QKCuoPanel : public BasePanel {
    ENGINE_COMPONENT(QKCuoPanel)
public:
    engine::Ref<engine::Button> againBtn;
    engine::Ref<engine::Button> listBtn;
    engine::Ref<engine::Button> answerBtn;
    engine::NodeRef ad;
    engine::Ref<engine::Text> text1, text2, text3, text4;
    std::vector<engine::Ref<engine::Text>> contentList;

    void Show() override;
    void OnAgainst();
    void OnListBtn();
    void OnAnswerBtn();
    void OnShowAdsBtn();
    void OpenAnswer();
    void CloseADS();

    static void Describe(engine::Bindings& b);

protected:
    void Start() override;
};

}  // namespace velmora
