#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "frontend/sdl/sound/Mixer.h"

namespace velmora::sdl {

// Plays the scene's audio sources through SDL_mixer: looping music and one-shot sounds,
// volume per source, mute. Without a sound device the game runs silent (one log line).
//
// A source plays while its isPlaying() is set and its node is active with the component
// enabled; a rise of that is a start, a fall a stop. The first looping source streams as
// music, every other source has a mixer channel of its own, so that stopping one never
// cuts another's sound.
class SdlAudio {
public:
    SdlAudio(const engine::Resources& resources, engine::Log& log);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Brings what plays in line with the scene's audio sources; once a frame.
    void Sync(const engine::Scene& scene);
    bool available() const { return available_; }

    // For a process about to end: silences `audio` and keeps it, its device open, until the
    // process exits. Closing a device waits for its thread to wake from a buffer's sleep
    // (46 ms under the dummy driver), which an exit does not need; the thread touches only
    // the mixer's state, which is never freed. SDL_Quit is then left out too (SdlWindow).
    static void KeepUntilExit(std::unique_ptr<SdlAudio> audio, engine::Log& log);

    // What the mixer does for a source (for tests and diagnostics): sounding now, and how
    // many times it was started.
    bool IsSounding(const engine::AudioSource& source) const;
    int StartCount(const engine::AudioSource& source) const;

private:
    struct Voice {
        engine::Ref<engine::AudioSource> source;
        bool playing = false;  // as last seen, so that only a change acts
        int plays = 0;         // the source's play count as last seen
        bool music = false;    // holds the music stream (else `channel`)
        int channel = -1;
        int volume = -1;  // last applied, 0..MIX_MAX_VOLUME
        int starts = 0;
        bool seen = false;  // found in the scene this frame
    };
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const { Mixer::Get()->FreeChunk(c); }
    };
    struct MusicFree {
        void operator()(Mix_Music* m) const { Mixer::Get()->FreeMusic(m); }
    };

    void Collect(const engine::Node& node, bool active);
    void Start(Voice& voice, const engine::AudioSource& source);
    void Halt(Voice& voice);
    void ApplyVolume(Voice& voice, const engine::AudioSource& source);
    // The clip's file: the name as given, then with each extension the mixer decodes.
    std::string ClipFile(const std::string& clip) const;
    Mix_Chunk* Chunk(const std::string& file);
    Mix_Music* Music(const std::string& file);
    void ReportOnce(const std::string& clip, const std::string& what);

    const engine::Resources& resources_;
    engine::Log& log_;
    const Mixer* mix_ = nullptr;  // loaded once the audio subsystem is up
    bool available_ = false;
    bool audioSubsystem_ = false;
    std::map<const engine::AudioSource*, Voice> voices_;
    std::vector<int> freeChannels_;
    int channels_ = 0;
    const engine::AudioSource* musicOwner_ = nullptr;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
    std::map<std::string, std::unique_ptr<Mix_Music, MusicFree>> music_;
    std::set<std::string> reported_;
};

}  // namespace velmora::sdl
