#pragma once
#include <string>

#include "core/BasePanel.h"
#include "engine/EventSystem.h"

namespace velmora {

// The chapter intro: the current file's picture, the diary title and the chapter's name.
// A tap anywhere on it (and Enter) dismisses it onto the game; Escape steps back to the
// screen the player opened it from.
class QKZhangJieStrart : public BasePanel, public engine::PointerClickHandler {
    ENGINE_COMPONENT(QKZhangJieStrart)
public:
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> startStageImage;
    std::string str;  // the title last shown

    static constexpr const char* kTitleKey = "diary_label";

    void ChangeStageStartImage();
    void ChangeAllText();
    void ChangeContext();
    void Show() override;
    void OnPointerClick(const engine::PointerEvent& e) override;
    bool StepBack() override;
    // What a tap anywhere does.
    bool PressDefault() override;

    static void Describe(engine::Bindings& b);

protected:
    void Start() override;

private:
    // The start menu, a chapter's section list, or the game itself (the next chapter
    // reached from a solved puzzle, a place resumed after a language switch).
    enum class CameFrom { Game, StartMenu, SectionList };
    CameFrom cameFrom_ = CameFrom::Game;
};

}  // namespace velmora
