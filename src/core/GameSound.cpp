#include "core/GameSound.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/PersonData.h"
#include "engine/Engine.h"

namespace velmora {

namespace {
// The store keeps integers only: the music volume goes in thousandths.
constexpr int kVolumeSteps = 1000;
}  // namespace

GameSound::GameSound(const engine::Component& owner)
    : owner_(owner), placeholderAudio_(std::make_unique<engine::AudioSource>()) {}

GameSound::~GameSound() = default;

void GameSound::Start() {
    engine::Engine& e = owner_.engine();
    engine::Node* buttonSound = e.scene().FindByName("PlayButtonAudio");
    btnAudio = buttonSound ? buttonSound->GetComponent<engine::AudioSource>() : nullptr;
    if (!btnAudio) e.log().Error("the scene has no PlayButtonAudio with an AudioSource");
    // The switch leaves the buttons silent or at full volume; the music's volume comes with
    // the music player.
    if (btnAudio && e.prefs().HasKey(PersonData::soundOn)) btnAudio->volume = SoundOn() ? 1.f : 0.f;
    audioSource = placeholderAudio_.get();
    auto effect = [&e](const char* name) -> engine::AudioSource* {
        engine::Node* n = e.scene().FindByName(name);
        engine::AudioSource* source = n ? n->GetComponent<engine::AudioSource>() : nullptr;
        if (!source) e.log().Error(std::string("the scene has no ") + name + " with an AudioSource");
        return source;
    };
    rightAudio = effect("RightAudio");
    wrongAudio = effect("WrongAudio");
    // Every press of a button taps, wherever the button is; not once the manager is gone.
    engine::Ref<const engine::Component> manager(&owner_);
    e.events().buttonClicked = [this, manager] {
        if (manager.get()) PlayEffect(btnAudio.get());
    };
}

bool GameSound::ToggleSound() {
    engine::AudioSource* musicPlayer = audioSource.get();
    engine::AudioSource* buttons = btnAudio.get();
    const bool silent = (!musicPlayer || musicPlayer->volume <= 0) && (!buttons || buttons->volume <= 0);
    const float volume = silent ? 1.f : 0.f;
    if (musicPlayer) musicPlayer->volume = volume;
    if (buttons) buttons->volume = volume;
    owner_.engine().prefs().SetInt(PersonData::soundOn, silent ? 1 : 0);
    RememberMusicVolume(volume);
    return silent;
}

void GameSound::PlayAnswerSound(bool right) { PlayEffect((right ? rightAudio : wrongAudio).get()); }

// The switch silences the buttons by their volume; the answer sounds keep theirs.
void GameSound::PlayEffect(engine::AudioSource* source) {
    if (!source || !SoundOn() || source->volume <= 0) return;
    source->Play();
}

bool GameSound::SoundOn() const { return owner_.engine().prefs().GetInt(PersonData::soundOn, 1) != 0; }

void GameSound::HandOverMusicPlayer(engine::AudioSource& source) {
    audioSource = &source;
    engine::Prefs& prefs = owner_.engine().prefs();
    if (prefs.HasKey(PersonData::musicVolume))
        source.volume = std::clamp(prefs.GetInt(PersonData::musicVolume), 0, kVolumeSteps) / float(kVolumeSteps);
}

void GameSound::RememberMusicVolume(float volume) {
    const int steps = static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * kVolumeSteps));
    engine::Prefs& prefs = owner_.engine().prefs();
    if (!prefs.HasKey(PersonData::musicVolume) || prefs.GetInt(PersonData::musicVolume) != steps)
        prefs.SetInt(PersonData::musicVolume, steps);
}

}  // namespace velmora
