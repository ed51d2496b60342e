#pragma once
#include "core/BasePanel.h"

namespace velmora {

// The start menu: resume play, sound on and off, the store page, the user agreement and
// privacy policy, and unlocking every chapter.
class QKStartGamePanel : public BasePanel {
    ENGINE_COMPONENT(QKStartGamePanel)
public:
    engine::Ref<engine::Button> startBtn;
    engine::Ref<engine::Button> reviewBtn;
    engine::Ref<engine::Button> musicBtn;
    engine::Ref<engine::Button> openBtn;
    // The sound toggle's icon, set by the layout.
    engine::Ref<engine::Image> music;

    static constexpr const char* kMusicOnPicture = "Texture/top/btn_music_on";
    static constexpr const char* kMusicOffPicture = "Texture/top/btn_music_off";

    void OnStartBtn();
    bool PressDefault() override;
    void OnOpenBtn();
    void OnReviewBtn();
    void OnMusicBtn();
    void MusicOn();
    void MusicOff();
    void OnUtextBtn();
    void OnPtextBtn();

    static void Describe(engine::Bindings& b);

protected:
    void Start() override;
};

}  // namespace velmora
