#pragma once
#include <SDL_mixer.h>

#include <string>

namespace velmora::sdl {

// SDL_mixer's functions, loaded when the sound device opens instead of at launch: the
// library and the decoders behind it (fluidsynth with glib, jack, readline, ...) take
// longer to load than SDL itself, and the first frame needs none of them.
struct Mixer {
    decltype(&Mix_Init) Init;
    decltype(&Mix_Quit) Quit;
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    // Spelled out: older SDL_mixer (the browser's) has these two only as macros.
    Mix_Chunk* (*LoadWAV)(const char* file);
    decltype(&Mix_LoadMUS) LoadMUS;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_FreeMusic) FreeMusic;
    decltype(&Mix_PlayMusic) PlayMusic;
    int (*PlayChannel)(int channel, Mix_Chunk* chunk, int loops);
    decltype(&Mix_HaltMusic) HaltMusic;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_VolumeMusic) VolumeMusic;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_PlayingMusic) PlayingMusic;
    decltype(&Mix_Playing) Playing;

    // Loads the library on the first call and keeps it for the process. Null when it is
    // not there or lacks a function; `error` then says why.
    static const Mixer* Get(std::string* error = nullptr);
};

}  // namespace velmora::sdl
