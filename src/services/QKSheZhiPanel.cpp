/*
 * Runs the settings screen. Start looks up the controls by their paths in the layout, wires the
 * taps, draws the state in force and hides the screen until Show. The music button only asks for
 * the switch; icon and slider follow through MusicOn and MusicOff, which the soundSwitched
 * subscription calls. The slider works the other way, from Con_sound into the audio source. A
 * language button stores two preferences and has the scene reloaded, so little on this screen has
 * to be redrawn for a new language.
 */
#include "services/QKSheZhiPanel.h"

#include <string>
#include <utility>

#include "core/Adverts.h"
#include "core/GameDataManager.h"
#include "core/PersonData.h"
#include "core/UIGameManager.h"
#include "engine/Engine.h"
#include "engine/FieldValue.h"
#include "core/PanelKit.h"
#include "core/LocalizationManager.h"

namespace velmora {

void QKSheZhiPanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    // The strings are the names the layout refers to, so they must stay as they are even when the
    // C++ member is renamed.
    b.Field("music", &QKSheZhiPanel::music);
    b.Field("_GameIamge", &QKSheZhiPanel::_GameIamge);
    b.Field("asound", &QKSheZhiPanel::asound);
    b.Field("sd", &QKSheZhiPanel::sd);
    b.Method("OnShareBtn", &QKSheZhiPanel::OnShareBtn);
    b.Method("OnCloseBtn", &QKSheZhiPanel::OnCloseBtn);
    b.Method("ClosePanel", &QKSheZhiPanel::ClosePanel);
    b.Method("OnMusicBtn", &QKSheZhiPanel::OnMusicBtn);
    b.Method("MusicOn", &QKSheZhiPanel::MusicOn);
    b.Method("MusicOff", &QKSheZhiPanel::MusicOff);
    b.Method("Con_sound", &QKSheZhiPanel::Con_sound);
    b.Method("CloseAds", &QKSheZhiPanel::CloseAds);
    b.Method("ChangeCn", &QKSheZhiPanel::ChangeCn);
    b.Method("ChangeEn", &QKSheZhiPanel::ChangeEn);
    b.Method("ChangeJa", &QKSheZhiPanel::ChangeJa);
    b.Method("ChangeRu", &QKSheZhiPanel::ChangeRu);
    b.Method("OnChangeClickWay", &QKSheZhiPanel::OnChangeClickWay);
}

void QKSheZhiPanel::Start() {
    StartAs(PanelName::ConfigPanel);
    manager().events().soundSwitched.Subscribe(*this, [this](bool on) { on ? MusicOn() : MusicOff(); });
    shareBtn = ControlAt<engine::Button>(*this, "bg/IsConfigBG/ShareBtn");
    musicBtn = ControlAt<engine::Button>(*this, "bg/IsConfigBG/MusicBtn");
    closeBtn = ControlAt<engine::Button>(*this, "bg/IsConfigBG/CloseBtn");
    clickWayLabel = ControlAt<engine::Text>(*this, "bg/IsConfigBG/ClickWayBtn/Label");
    if (engine::Node* area = ChildAt(*this, "AdBG")) ads = area->ref();
    OnClick(shareBtn.get(), *this, &QKSheZhiPanel::OnShareBtn);
    OnClick(musicBtn.get(), *this, &QKSheZhiPanel::OnMusicBtn);
    OnClick(closeBtn.get(), *this, &QKSheZhiPanel::OnCloseBtn);
    // A sound already off at start is drawn here, without waiting for a switch to be thrown.
    if (!manager().sound().SoundOn()) MusicOff();
    ShowClickWay();
    ShowLanguageInUse();
    Hide();
}

// The slider shows the music's volume as it is now, which a launch may have restored.
void QKSheZhiPanel::Show() {
    BasePanel::Show();
    if (engine::Slider* slider = sd.get())
        if (engine::AudioSource* source = asound.get()) slider->SetValueWithoutNotify(source->volume);
    // The marker's state belongs to the picture, not to this screen, so the label is read afresh
    // at each opening.
    ShowClickWay();
}

void QKSheZhiPanel::OnShareBtn() { Hide(); }

void QKSheZhiPanel::OnCloseBtn() { Hide(); }

void QKSheZhiPanel::ClosePanel() { Hide(); }

void QKSheZhiPanel::OnMusicBtn() { SwitchSound(manager()); }

// The slider shows the loudness without echoing it back through Con_sound.
void QKSheZhiPanel::MusicOn() {
    if (engine::Slider* slider = sd.get())
        if (engine::AudioSource* source = asound.get()) slider->SetValueWithoutNotify(source->volume);
    if (engine::Image* icon = music.get()) icon->SetSprite(kMusicOnPicture);
}

void QKSheZhiPanel::MusicOff() {
    // Set without notice: a zero passed on to Con_sound would become the source's volume and be
    // remembered, and MusicOn, which reads that volume back, would have no loudness to show.
    if (engine::Slider* slider = sd.get()) slider->SetValueWithoutNotify(0);
    if (engine::Image* icon = music.get()) icon->SetSprite(kMusicOffPicture);
}

// Takes the player's drag: a slider at 0.4 sets the source to 0.4 and has the same value
// remembered. With either reference missing, nothing is changed or stored.
void QKSheZhiPanel::Con_sound() {
    engine::Slider* slider = sd.get();
    engine::AudioSource* source = asound.get();
    if (!slider || !source) return;
    source->volume = slider->value();
    manager().sound().RememberMusicVolume(source->volume);
}

void QKSheZhiPanel::CloseAds() { SetActive(ads, false); }

void QKSheZhiPanel::ChangeCn() { ChangeLanguage(LocalizationManager::chinese, "Cn"); }

void QKSheZhiPanel::ChangeEn() { ChangeLanguage(LocalizationManager::english, "En"); }

// A Japanese or Russian interface pairs with the code its system's first launch gives.
void QKSheZhiPanel::ChangeJa() { ChangeLanguage(LocalizationManager::japanese, "En"); }

void QKSheZhiPanel::ChangeRu() { ChangeLanguage(LocalizationManager::russian, "En"); }

void QKSheZhiPanel::ChangeLanguage(const char* interfaceLanguage, const char* code) {
    // The player comes back on this screen, also when the switch came without a tap on it.
    if (!IsShow()) Show();
    engine::Prefs& prefs = engine().prefs();
    // Both preferences are written before the reload, so that whatever it reads finds the new
    // pair. They are separate keys: Japanese, for example, stores its own interface language with
    // the content code "En".
    prefs.SetString(PersonData::interfaceLanguage, interfaceLanguage);
    prefs.SetString(PersonData::contentLanguage, code);
    // The picture's mark is taken before the reload as the place to come back to; without a
    // picture there is none to pass on.
    const MarkedPicture* picture = _GameIamge.get();
    manager().ReloadKeepingPlace(picture ? picture->Mark() : std::nullopt);
}

// The screen stays up, so the player sees the switch turn and can turn it back.
void QKSheZhiPanel::OnChangeClickWay() {
    MarkedPicture* picture = _GameIamge.get();
    if (!picture) return;
    picture->ChangeClickWay();
    ShowClickWay();
    // Read after the change, so the toast appears when the marker has just been hidden and not
    // when it comes back.
    if (picture->MarkerHidden()) adverts().MakeToast(texts().Text(kMarkerHiddenToastKey));
}

// Gives each language button its face: with Japanese in use, JapaneseBtn gets the primary picture
// and the other three the secondary. A button the layout lacks is skipped.
void QKSheZhiPanel::ShowLanguageInUse() {
    static constexpr std::pair<const char*, const char*> kButtons[] = {
        {"ChineseBtn", LocalizationManager::chinese},
        {"EnglishBtn", LocalizationManager::english},
        {"JapaneseBtn", LocalizationManager::japanese},
        {"RussianBtn", LocalizationManager::russian},
    };
    for (const auto& [button, language] : kButtons)
        if (auto* face = ControlAt<engine::Image>(*this, std::string("bg/IsConfigBG/") + button))
            face->SetSprite(texts().language == language ? kLanguageInUsePicture : kOtherLanguagePicture);
}

void QKSheZhiPanel::ShowClickWay() {
    const MarkedPicture* picture = _GameIamge.get();
    // Without a picture the label names the marker as shown.
    const char* key = picture && picture->MarkerHidden() ? kMarkerHiddenKey : kMarkerShownKey;
    SetText(clickWayLabel, texts().Text(key));
}

bool QKSheZhiPanel::StepBack() { return Press(closeBtn.get()); }

}  // namespace velmora
