/*
 * Mirrors the scene's audio sources into SDL_mixer. A Sync clears the voices' seen marks, Collect
 * walks the node tree and starts, halts or adjusts a voice for each source it finds, and Sync then
 * drops the voices left unmarked. Voices, spare channels and the music owner carry over between
 * frames, while loaded files stay cached by path until destruction. Setup can stop partway, so
 * available_ guards the work that needs an open device.
 */
#include "frontend/sdl/sound/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace velmora::sdl {

SdlAudio::SdlAudio(const engine::Resources& resources, engine::Log& log) : resources_(resources), log_(log) {
    // The window may have opened audio already; the subsystem counts its users.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Warning(std::string("no sound device (") + SDL_GetError() + "): running silent");
        return;
    }
    // Set before the mixer is tried, so the destructor gives the subsystem back even when the
    // library or the device fails below.
    audioSubsystem_ = true;
    std::string why;
    mix_ = Mixer::Get(&why);
    if (!mix_) {
        log_.Warning("no sound (" + why + "): running silent");
        return;
    }
    mix_->Init(MIX_INIT_OGG);
    if (mix_->OpenAudioDevice(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        log_.Warning(std::string("no sound device (") + Mix_GetError() + "): running silent");
        return;
    }
    available_ = true;
    mix_->AllocateChannels(0);  // every source gets its own channel as it shows up
}

void SdlAudio::KeepUntilExit(std::unique_ptr<SdlAudio> audio, engine::Log& log) {
    // A global holds it, so a leak checker sees it reachable to the end.
    static SdlAudio* kept = nullptr;
    // When one is already kept, `audio` still owns the newcomer, which is destroyed in the usual
    // way.
    if (!audio || kept) return;
    if (audio->available_) {
        audio->mix_->HaltMusic();
        audio->mix_->HaltChannel(-1);
        log.Debug("the sound device is left open for the exit");
    }
    kept = audio.release();
}

SdlAudio::~SdlAudio() {
    if (available_) {
        mix_->HaltMusic();
        mix_->HaltChannel(-1);
        // Sounds are freed while the device is still open. Left to the members' own destruction,
        // they would go only after CloseAudio.
        chunks_.clear();
        music_.clear();
        mix_->CloseAudio();
    }
    if (audioSubsystem_) {
        // Null when the library did not load, though the subsystem was started.
        if (mix_) mix_->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::Sync(const engine::Scene& scene) {
    if (!available_) return;
    for (auto& [key, voice] : voices_) voice.seen = false;
    Collect(scene.root(), true);

    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        const engine::AudioSource* source = voice.source.get();
        if (!voice.seen || !source) {
            // Gone from the scene: its sound goes with it.
            Halt(voice);
            // A voice that only ever held the music stream has channel -1 and returns nothing.
            if (voice.channel >= 0) freeChannels_.push_back(voice.channel);
            it = voices_.erase(it);
            continue;
        }
        ++it;
    }
}

void SdlAudio::Collect(const engine::Node& node, bool active) {
    // Inactive branches are still walked: their sources count as seen, so they are halted but keep
    // their voice and channel.
    active = active && node.activeSelf();
    for (const auto& c : node.components()) {
        auto* source = dynamic_cast<const engine::AudioSource*>(c.get());
        if (!source || source->destroyPending()) continue;
        auto [it, added] = voices_.try_emplace(source);
        Voice& voice = it->second;
        if (!added && voice.source.get() != source) {
            // A new source where a destroyed one lived: start afresh on the old channel.
            Halt(voice);
            // Carried across the reset, or the channel would be in neither a voice nor
            // freeChannels_ and could not be reused.
            const int channel = voice.channel;
            voice = Voice{};
            voice.channel = channel;
            added = true;
        }
        if (added) voice.source = const_cast<engine::AudioSource*>(source);  // only read
        voice.seen = true;
        bool wanted = active && source->enabled() && source->isPlaying();
        // A source stopped and replayed between two Syncs looks playing both times; only the count
        // tells. With plays at 1 and playCount() now 2, the sound is halted and started anew.
        bool again = wanted && voice.playing && source->playCount() != voice.plays;
        if (again) Halt(voice);
        if (wanted && (!voice.playing || again)) Start(voice, *source);
        if (!wanted && voice.playing) Halt(voice);
        // Set even when Start failed, so a clip that cannot play is not tried again each frame,
        // only on the next rise or new play count.
        voice.playing = wanted;
        voice.plays = source->playCount();
        if (wanted) ApplyVolume(voice, *source);
    }
    for (const auto& child : node.children()) Collect(*child, active);
}

void SdlAudio::Start(Voice& voice, const engine::AudioSource& source) {
    std::string file = ClipFile(source.clip);
    if (file.empty()) {
        ReportOnce(source.clip, "no clip \"" + source.clip + "\" for the sound of " + source.node().Path());
        return;
    }
    // No real volume is -1, so the ApplyVolume after this start always reaches the mixer.
    voice.volume = -1;
    // The stream counts as taken until its owner's voice is halted. With loops A and B, A gets the
    // stream and B repeats on a channel, where it stays after A stops until B is started again.
    const bool takeMusic = source.loop && (musicOwner_ == nullptr || musicOwner_ == &source);
    if (takeMusic) {
        Mix_Music* music = Music(file);
        if (!music || mix_->PlayMusic(music, -1) != 0) {
            ReportOnce(source.clip, "cannot play " + file + ": " + Mix_GetError());
            return;
        }
        musicOwner_ = &source;
        voice.music = true;
    } else {
        Mix_Chunk* chunk = Chunk(file);
        if (!chunk) {
            ReportOnce(source.clip, "cannot play " + file + ": " + Mix_GetError());
            return;
        }
        // A voice keeps its channel between plays. A new one takes a spare channel first;
        // otherwise, with channels_ at 2, it gets channel 2 and the mixer grows to 3.
        if (voice.channel < 0) {
            if (!freeChannels_.empty()) {
                voice.channel = freeChannels_.back();
                freeChannels_.pop_back();
            } else {
                voice.channel = channels_++;
                mix_->AllocateChannels(channels_);
            }
        }
        mix_->Volume(voice.channel, 0);  // silent until ApplyVolume, so it starts at its own level
        if (mix_->PlayChannel(voice.channel, chunk, source.loop ? -1 : 0) < 0) {
            ReportOnce(source.clip, "cannot play " + file + ": " + Mix_GetError());
            return;
        }
        voice.music = false;
    }
    // Reached only when the mixer accepted the sound; the failures above return before it.
    ++voice.starts;
}

void SdlAudio::Halt(Voice& voice) {
    if (voice.music) {
        mix_->HaltMusic();
        // Frees the stream for the next looping source that starts.
        musicOwner_ = nullptr;
        voice.music = false;
    } else if (voice.channel >= 0) {
        mix_->HaltChannel(voice.channel);
    }
}

void SdlAudio::ApplyVolume(Voice& voice, const engine::AudioSource& source) {
    // A volume of 0.5 gives 64 of MIX_MAX_VOLUME's 128, and 1.7 is clamped to 128.
    int volume = source.mute ? 0 : static_cast<int>(std::lround(std::clamp(source.volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    if (volume == voice.volume) return;
    voice.volume = volume;
    if (voice.music)
        mix_->VolumeMusic(volume);
    else if (voice.channel >= 0)
        mix_->Volume(voice.channel, volume);
}

bool SdlAudio::IsSounding(const engine::AudioSource& source) const {
    auto it = voices_.find(&source);
    // `playing` records what the source wants, so a one-shot that ran out may still have it set;
    // the mixer is asked below.
    if (!available_ || it == voices_.end() || !it->second.playing) return false;
    const Voice& voice = it->second;
    if (voice.music) return mix_->PlayingMusic() != 0;
    return voice.channel >= 0 && mix_->Playing(voice.channel) != 0;
}

int SdlAudio::StartCount(const engine::AudioSource& source) const {
    auto it = voices_.find(&source);
    return it == voices_.end() ? 0 : it->second.starts;
}

std::string SdlAudio::ClipFile(const std::string& clip) const {
    auto file = resources_.Resolve(clip, engine::ResourceKind::Audio);
    return file ? file->string() : std::string();
}

Mix_Chunk* SdlAudio::Chunk(const std::string& file) {
    // A failed load leaves an empty slot, so the next start tries the file again. The map owns the
    // chunk and drops none before destruction, so the returned pointer outlasts its playback.
    auto& slot = chunks_[file];
    if (!slot) slot.reset(mix_->LoadWAV(file.c_str()));
    return slot.get();
}

Mix_Music* SdlAudio::Music(const std::string& file) {
    auto& slot = music_[file];
    if (!slot) slot.reset(mix_->LoadMUS(file.c_str()));
    return slot.get();
}

void SdlAudio::ReportOnce(const std::string& clip, const std::string& what) {
    // Keyed by the clip, not the message: a later, different failure of the same clip is not
    // logged.
    if (reported_.insert(clip).second) log_.Error(what);
}

}  // namespace velmora::sdl
