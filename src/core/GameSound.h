#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Widgets.h"

namespace velmora {

// The game's sound: the music player, the button tap and the two answer sounds, and the
// switch that silences them, remembered in the store.
class GameSound {
public:
    // owner is the game manager whose engine holds the store and the scene.
    explicit GameSound(const engine::Component& owner);
    ~GameSound();

    engine::Ref<engine::AudioSource> btnAudio;
    engine::Ref<engine::AudioSource> audioSource;
    // The sounds of a right and of a wrong answer.
    engine::Ref<engine::AudioSource> rightAudio;
    engine::Ref<engine::AudioSource> wrongAudio;

    // Finds the scene's sound sources and makes every press of a button tap.
    void Start();
    // The music and the button sounds go silent or back to full together (the start menu's
    // and the settings screen's music switch); true when they are on now.
    bool ToggleSound();
    // The switch as the player left it, also in an earlier session.
    bool SoundOn() const;
    // The music player from now on, at the volume the player left it at.
    void HandOverMusicPlayer(engine::AudioSource& source);
    // Keeps the music volume for the next launch.
    void RememberMusicVolume(float volume);
    // The sound of a judged answer; nothing while the sound is switched off.
    void PlayAnswerSound(bool right);
    void PlayEffect(engine::AudioSource* source);

private:
    const engine::Component& owner_;
    // Stands in for the music player until the screen adaptation hands over the real one.
    std::unique_ptr<engine::AudioSource> placeholderAudio_;
};

}  // namespace velmora
