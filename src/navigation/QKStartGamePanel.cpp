/*
 * Runs the start menu, from which play resumes at the saved position or the chapter list opens.
 * Start looks up the buttons, binds three of them and follows the sound switch. The other handlers
 * are reached through the names given in Describe. Handlers that lead into the game open the next
 * panels first and then hide the menu.
 */
#include "navigation/QKStartGamePanel.h"

#include "core/PersonData.h"
#include "core/UIGameManager.h"
#include "engine/Engine.h"
#include "engine/FieldValue.h"
#include "core/PanelKit.h"

namespace velmora {

void QKStartGamePanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Field("music", &QKStartGamePanel::music);
    b.Method("OnStartBtn", &QKStartGamePanel::OnStartBtn);
    b.Method("OnOpenBtn", &QKStartGamePanel::OnOpenBtn);
    b.Method("OnReviewBtn", &QKStartGamePanel::OnReviewBtn);
    b.Method("OnMusicBtn", &QKStartGamePanel::OnMusicBtn);
    b.Method("MusicOn", &QKStartGamePanel::MusicOn);
    b.Method("MusicOff", &QKStartGamePanel::MusicOff);
    b.Method("OnUtextBtn", &QKStartGamePanel::OnUtextBtn);
    b.Method("OnPtextBtn", &QKStartGamePanel::OnPtextBtn);
}

void QKStartGamePanel::Start() {
    StartAs(PanelName::StartGamePanel);
    // The icon follows this event and not the button, so a switch made from elsewhere changes it
    // as well.
    manager().events().soundSwitched.Subscribe(*this, [this](bool on) { on ? MusicOn() : MusicOff(); });
    startBtn = ControlAt<engine::Button>(*this, "bg/StartBtn");
    reviewBtn = ControlAt<engine::Button>(*this, "bg/ReviewBtn");
    musicBtn = ControlAt<engine::Button>(*this, "bg/MusicBtn");
    openBtn = ControlAt<engine::Button>(*this, "bg/OpenBtn");
    // The start button is bound by the layout.
    OnClick(reviewBtn.get(), *this, &QKStartGamePanel::OnReviewBtn);
    OnClick(musicBtn.get(), *this, &QKStartGamePanel::OnMusicBtn);
    OnClick(openBtn.get(), *this, &QKStartGamePanel::OnOpenBtn);
    // Just the off state is applied here; with sound on, the icon keeps the picture the layout
    // gave it.
    if (!manager().sound().SoundOn()) MusicOff();
    Hide();
}

void QKStartGamePanel::OnStartBtn() {
    UIGameManager& m = manager();
    // Once the game is over the saved position is the solved last puzzle: nothing to play
    // there, so the list of cases opens instead.
    if (engine().prefs().HasKey(PersonData::Over) && m.progress().currentSection()->isPrefect) {
        m.panels().OpenPanel(PanelName::ChoiceLevelPanel);
        Hide();
        return;
    }
    m.panels().OpenPanel(PanelName::GamePanel);
    m.panels().OpenPanel(PanelName::QuestionPanel);
    // The chapter's intro comes up just at its first section; resuming at section 3, say, goes
    // straight to the question.
    if (m.progress().CurrentSectionId() == 1) m.panels().OpenPanel(PanelName::StageStrart);
    Hide();
}

// Nothing is redrawn here: the chapter list rereads its built items the next time it is shown.
void QKStartGamePanel::OnOpenBtn() { manager().progress().OpenAll(); }

void QKStartGamePanel::OnReviewBtn() { engine().platform().OpenURL(manager().links().storePage); }

void QKStartGamePanel::OnUtextBtn() { engine().platform().OpenURL(manager().links().userAgreement); }

void QKStartGamePanel::OnPtextBtn() { engine().platform().OpenURL(manager().links().privacyPolicy); }

// The icon is left to the soundSwitched subscription made in Start.
void QKStartGamePanel::OnMusicBtn() { SwitchSound(manager()); }

void QKStartGamePanel::MusicOn() {
    if (auto* image = music.get()) image->SetSprite(kMusicOnPicture);
}

void QKStartGamePanel::MusicOff() {
    if (auto* image = music.get()) image->SetSprite(kMusicOffPicture);
}

// Goes through the button, so the default action takes the same path as a tap on it.
bool QKStartGamePanel::PressDefault() { return Press(startBtn.get()); }

}  // namespace velmora
