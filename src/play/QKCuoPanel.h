#pragma once
#include <optional>
#include <vector>

#include "core/BasePanel.h"
#include "core/UIGameManager.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace velmora {

// The wrong-answer screen: try again, back to the chapter list, or the answer after a
// rewarded video. It shows one of its four messages, chosen at random each time.
//
// An answer bought while a language switch reloads the scene reaches the reloaded screen,
// which shows it once the player is back on the puzzle it was bought for.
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
    // Trying again closes the screen over the puzzle; the other buttons leave or spend.
    bool StepBack() override;
    bool PressDefault() override;
    void OnListBtn();
    void OnAnswerBtn();
    void OnShowAdsBtn();
    void OpenAnswer();
    void CloseADS();
    // The reward of a video asked for on another scene's screen.
    void KeepAnswerFor(UIGameManager::Position puzzle);

    void Update() override;

    static void Describe(engine::Bindings& b);

protected:
    void Start() override;

private:
    std::optional<UIGameManager::Position> bought_;
};

}  // namespace velmora
