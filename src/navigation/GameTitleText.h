#pragma once
#include <string>

#include "core/BasePanel.h"

namespace velmora {

// The title bar of play: chapter, section and the section's name, and the diary button.
// One instance for the whole run: it survives scene reloads, and the copy a reloaded
// scene brings removes itself. It shows while the game screen is
// shown, except under the chapter intro.
class GameTitleText : public BasePanel {
    ENGINE_COMPONENT(GameTitleText)
public:
    engine::Ref<engine::Text> TitleText;

    void UpdateTitleText();
    // "2.3[name]": the chapter, the section and its name.
    static std::string TitleFor(int chapter, int section, const std::string& sectionName);
    // The diary button's: opens the diary of the current scene.
    void OpenLog();
    // A bar over the game screen, not a screen of its own.
    bool OpenToKeys() const override { return false; }

    void Awake() override;
    void Update() override;
    static void Describe(engine::Bindings& b);

private:
    // Where the layout put it, in the game screen's units: it lies over the game screen as
    // if it were part of it, scaled and turned with it by the screen adaptation.
    engine::RectTransform authored_;
    void FollowGameScreen(const engine::Node& gameScreen);
};

}  // namespace velmora
