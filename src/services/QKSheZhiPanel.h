#pragma once
#include "core/BasePanel.h"
#include "core/ScreenRoles.h"
#include "engine/Slider.h"
#include "engine/Widgets.h"

namespace velmora {

// The settings screen: music on and off (in step with the start menu's icon), the volume
// slider, the interface language, any of the four (a reload of the whole scene), the marker switch of the puzzle
// picture (its label names the state it is in), and the screen's advertising area.
class QKSheZhiPanel : public BasePanel {
    ENGINE_COMPONENT(QKSheZhiPanel)
public:
    engine::Ref<engine::Button> shareBtn;
    engine::Ref<engine::Button> musicBtn;
    engine::Ref<engine::Button> closeBtn;
    engine::NodeRef ads;
    // Set by the layout.
    engine::Ref<engine::Image> music;
    engine::Ref<MarkedPicture> _GameIamge;
    engine::Ref<engine::AudioSource> asound;
    engine::Ref<engine::Slider> sd;
    engine::Ref<engine::Text> clickWayLabel;

    static constexpr const char* kMusicOnPicture = "Texture/play/btn_music_on";
    static constexpr const char* kMusicOffPicture = "Texture/play/btn_music_off";
    static constexpr const char* kMarkerShownKey = "settings_marker_shown";
    static constexpr const char* kMarkerHiddenKey = "settings_marker_hidden";
    static constexpr const char* kMarkerHiddenToastKey = "toast_tap_answers";
    // The language in use has the brass face of a chosen button, the others the plain one.
    static constexpr const char* kLanguageInUsePicture = "Texture/UI/button_primary";
    static constexpr const char* kOtherLanguagePicture = "Texture/UI/button_secondary";

    void Show() override;
    void OnShareBtn();
    void OnCloseBtn();
    void ClosePanel();
    void OnMusicBtn();
    void MusicOn();
    void MusicOff();
    void Con_sound();
    void CloseAds();
    void ChangeCn();
    void ChangeEn();
    void ChangeJa();
    void ChangeRu();
    void OnChangeClickWay();
    bool StepBack() override;

    static void Describe(engine::Bindings& b);

protected:
    void Start() override;

private:
    void ChangeLanguage(const char* interfaceLanguage, const char* code);
    void ShowClickWay();
    void ShowLanguageInUse();
};

}  // namespace velmora
