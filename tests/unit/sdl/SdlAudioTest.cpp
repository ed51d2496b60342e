/*
 * Checks how engine audio sources turn into sound from SDL's mixer, comparing what SdlAudio
 * reports with what the mixer itself says is playing. A test sets up sources and calls Play, Stop
 * or other changes on them; these reach the mixer when SdlAudio's Sync walks the scene, so a check
 * comes after at least one Sync. Looping and one-shot sources are counted apart, as the mixer has
 * one music stream beside its channels. Most tests share a fixture with a generated clip and a
 * captured log, while the last one plays the real main scene.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "frontend/sdl/sound/SdlAudio.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using velmora::sdl::Mixer;
using velmora::sdl::SdlAudio;

// A silent mono WAV; long enough to still sound while a test looks (the dummy driver plays
// in real time).
void WriteWav(const fs::path& file, int seconds) {
    // Two bytes per sample and one channel: 3 seconds give 8000 * 2 * 3 = 48000 bytes.
    const uint32_t rate = 8000, bytes = rate * 2 * static_cast<uint32_t>(seconds);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Numbers go out in the machine's own byte order, which matches WAV's little-endian fields on
    // a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, so a 48000-byte clip states 48036.
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16);
    // In order: PCM, one channel, sample rate, bytes per second (16000), bytes per sample frame,
    // bits per sample.
    u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4), u32(bytes);
    std::vector<char> silence(bytes, 0);
    out.write(silence.data(), bytes);
}

// Keeps every log line, so a test can count them.
struct Lines {
    std::vector<std::string> all;
    // The sink holds this object's address, so a Lines must stay where it was made. The list is
    // declared first so that it outlives the log that writes to it.
    engine::Log log{[this](engine::LogLevel, std::string_view line) { all.emplace_back(line); }};
};

struct AudioFixture : ::testing::Test {
    testing_support::TempDir dir;
    // Built in SetUp, once the clip is on disk, and declared after the folder so that the engine
    // is destroyed before it.
    std::optional<testing_support::TestEngine> t;
    Lines lines;

    void SetUp() override {
        // Sources name this clip as "Audio/tone", without the extension.
        WriteWav(dir.path() / "Audio" / "tone.wav", 3);
        t.emplace(engine::EngineOptions{.assets = dir.path()});
    }
    engine::AudioSource& Source(const std::string& name, std::string clip, bool loop) {
        auto& s = t->scene().CreateNode(name).AddComponent<engine::AudioSource>();
        s.clip = std::move(clip);
        s.loop = loop;
        return s;
    }
    // One Sync follows each engine frame, so a change made between calls is seen after the first
    // frame of the next call.
    void Frames(SdlAudio& audio, int n) {
        for (int i = 0; i < n; ++i) {
            t->Frames(1);
            audio.Sync(t->scene());
        }
    }
};

// Every way a sound ends, for a one-shot on a channel and for looping music.
TEST_F(AudioFixture, AStartedSourceStartsOnceAndStopsWhenItsSourceStopsOrGoes) {
    const struct {
        const char* how;
        void (*stop)(engine::AudioSource&);
    } ways[] = {
        {"Stop", [](engine::AudioSource& s) { s.Stop(); }},
        {"node inactive", [](engine::AudioSource& s) { s.node().SetActive(false); }},
        {"parent inactive", [](engine::AudioSource& s) { s.node().parent()->SetActive(false); }},
        {"disabled", [](engine::AudioSource& s) { s.SetEnabled(false); }},
    };
    // A local of the test, so it is destroyed before the fixture's engine and log, which it was
    // given.
    SdlAudio audio(t->engine.resources(), lines.log);
    ASSERT_TRUE(audio.available()) << (lines.all.empty() ? "" : lines.all.front());
    for (bool loop : {false, true})
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.how) + (loop ? ", looping" : ", one-shot"));
            engine::Node& holder = t->scene().CreateNode("Holder");
            auto& s = holder.AddChild("Sound").AddComponent<engine::AudioSource>();
            s.clip = "Audio/tone";
            s.loop = loop;
            s.Play();
            Frames(audio, 5);
            EXPECT_EQ(audio.StartCount(s), 1);
            EXPECT_TRUE(audio.IsSounding(s));
            // Playing(-1) counts the sounding channels, and music isn't among them.
            EXPECT_EQ(loop ? Mixer::Get()->PlayingMusic() : Mixer::Get()->Playing(-1), 1);

            way.stop(s);
            Frames(audio, 1);
            EXPECT_FALSE(audio.IsSounding(s));
            EXPECT_EQ(Mixer::Get()->PlayingMusic() + Mixer::Get()->Playing(-1), 0);
            // Clears this case's source away, so that the next case's counts of 1 and 0 cover its
            // own sound alone.
            holder.Destroy();
            Frames(audio, 1);
        }
    EXPECT_EQ(lines.all, std::vector<std::string>{});
}

TEST_F(AudioFixture, APlayAfterAStopStartsAgainAndADestroyedSourceFallsSilent) {
    SdlAudio audio(t->engine.resources(), lines.log);
    auto& s = Source("Music", "Audio/tone", true);
    s.Play();
    Frames(audio, 2);
    // The frames between Stop and the next Play let Sync see the source stopped.
    s.Stop();
    Frames(audio, 2);
    s.Play();
    Frames(audio, 2);
    EXPECT_EQ(audio.StartCount(s), 2);
    EXPECT_TRUE(audio.IsSounding(s));

    s.node().Destroy();
    Frames(audio, 1);
    // Asks the mixer and not IsSounding, since the source is gone with its node and its reference
    // must not be used.
    EXPECT_EQ(Mixer::Get()->PlayingMusic(), 0);
}

TEST_F(AudioFixture, ASoundAskedForAgainWhileItSoundsStartsOver) {
    SdlAudio audio(t->engine.resources(), lines.log);
    auto& click = Source("Click", "Audio/tone", false);
    click.Play();
    Frames(audio, 2);
    click.Play();  // a second tap on a button while its sound still plays
    Frames(audio, 2);
    EXPECT_EQ(audio.StartCount(click), 2);
    EXPECT_TRUE(audio.IsSounding(click));
    // Further frames without a Play leave the count at 2: one request starts the sound once,
    // however many Syncs follow.
    Frames(audio, 2);
    EXPECT_EQ(audio.StartCount(click), 2);
}

TEST_F(AudioFixture, StoppingOneSoundLeavesTheOthersPlaying) {
    SdlAudio audio(t->engine.resources(), lines.log);
    auto& a = Source("A", "Audio/tone", false);
    auto& b = Source("B", "Audio/tone", false);
    auto& music = Source("Music", "Audio/tone", true);
    auto& ambience = Source("Ambience", "Audio/tone", true);  // the second loop takes a channel
    for (auto* s : {&a, &b, &music, &ambience}) s->Play();
    Frames(audio, 2);
    // The two one-shots and the ambience loop are on channels, and the other loop is the music.
    // Stopping one of the one-shots and the ambience leaves 3 - 2 = 1 channel.
    EXPECT_EQ(Mixer::Get()->Playing(-1), 3);
    EXPECT_EQ(Mixer::Get()->PlayingMusic(), 1);

    a.Stop();
    ambience.Stop();
    Frames(audio, 1);
    EXPECT_FALSE(audio.IsSounding(a));
    EXPECT_TRUE(audio.IsSounding(b));
    EXPECT_TRUE(audio.IsSounding(music));
    EXPECT_EQ(Mixer::Get()->Playing(-1), 1);
}

TEST_F(AudioFixture, VolumeAndMuteFollowTheSource) {
    SdlAudio audio(t->engine.resources(), lines.log);
    auto& music = Source("Music", "Audio/tone", true);
    auto& click = Source("Click", "Audio/tone", false);
    music.volume = 0.5f;
    click.volume = 0.25f;
    music.Play();
    click.Play();
    Frames(audio, 1);
    EXPECT_EQ(Mixer::Get()->VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    // A volume of -1 only queries. For channel -1 the mixer answers with the average over its
    // channels, so this equals the click's volume only while no other channel exists: 128 / 4 =
    // 32.
    EXPECT_EQ(Mixer::Get()->Volume(-1, -1), MIX_MAX_VOLUME / 4);  // the only channel

    // Mute leaves the source's own volume at 0.5, which is why unmuting brings back 64 with
    // nothing set again.
    music.mute = true;
    click.volume = 1;
    Frames(audio, 1);
    EXPECT_EQ(Mixer::Get()->VolumeMusic(-1), 0);
    EXPECT_EQ(Mixer::Get()->Volume(-1, -1), MIX_MAX_VOLUME);
    music.mute = false;
    Frames(audio, 1);
    EXPECT_EQ(Mixer::Get()->VolumeMusic(-1), MIX_MAX_VOLUME / 2);
}

TEST_F(AudioFixture, AMissingClipIsLoggedOnceAndPlaysNothing) {
    SdlAudio audio(t->engine.resources(), lines.log);
    // Two sources ask twice each for the same absent clip, once as music and once as a one-shot;
    // the four plays together may log a single line.
    for (bool loop : {false, true}) {
        auto& s = Source(loop ? "Music" : "Click", "Audio/none", loop);
        s.Play();
        Frames(audio, 3);
        s.Stop();
        Frames(audio, 1);
        s.Play();
        Frames(audio, 3);
        EXPECT_FALSE(audio.IsSounding(s));
    }
    ASSERT_EQ(lines.all.size(), 1u);
    EXPECT_NE(lines.all[0].find("Audio/none"), std::string::npos) << lines.all[0];
    EXPECT_EQ(Mixer::Get()->PlayingMusic() + Mixer::Get()->Playing(-1), 0);
}

TEST_F(AudioFixture, WithoutASoundDeviceTheGameRunsSilentWithOneLogLine) {
    const char* was = SDL_getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer; the null test on it later still tells an
    // unset variable from an empty one.
    std::string saved = was ? was : "";
    // Has to be set before SdlAudio is made, as SDL picks its driver when audio is opened.
    setenv("SDL_AUDIODRIVER", "velmora-no-such-driver", 1);
    {
        SdlAudio audio(t->engine.resources(), lines.log);
        auto& s = Source("Music", "Audio/tone", true);
        s.Play();
        Frames(audio, 3);
        EXPECT_FALSE(audio.available());
        EXPECT_FALSE(audio.IsSounding(s));
    }
    // The environment belongs to the whole process, so later tests would otherwise find no sound
    // device either.
    if (was)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(lines.all.size(), 1u);
}

// The clips the main scene names exist and decode: its music plays from launch, the
// button and answer sounds when asked.
TEST(SdlAudioScene, TheMainSceneMusicPlaysAtLaunchAndTheButtonSoundOnPlay) {
    testing_support::TestEngine t({.assets = VELMORA_ASSETS});
    velmora::RegisterComponents(t.engine.components());
    ASSERT_TRUE(t.engine.Launch("Layout/Main"));
    Lines lines;
    SdlAudio audio(t.engine.resources(), lines.log);
    t.Frames(1);
    audio.Sync(t.scene());
    // Nothing here called Play: the launched scene started its music by itself.
    EXPECT_EQ(Mixer::Get()->PlayingMusic(), 1);

    for (const char* name : {"PlayButtonAudio", "RightAudio", "WrongAudio"}) {
        SCOPED_TRACE(name);
        engine::Node* player = t.scene().FindByName(name);
        ASSERT_NE(player, nullptr);
        auto* sound = player->GetComponent<engine::AudioSource>();
        sound->Play();
        // Sync alone starts the sound, with no engine frame in between.
        audio.Sync(t.scene());
        EXPECT_EQ(audio.StartCount(*sound), 1);
    }
    // A clip that can't be found leaves a log line, so an empty log also vouches for the clips
    // played here.
    EXPECT_EQ(lines.all, std::vector<std::string>{});
    t.engine.Shutdown();
}

}  // namespace
