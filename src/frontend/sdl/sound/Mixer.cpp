#include "frontend/sdl/sound/Mixer.h"

#include <SDL.h>

#include <mutex>

#include "frontend/sdl/Libraries.h"

namespace velmora::sdl {

namespace {

struct Loaded {
    Mixer mixer{};
    bool ok = false;
    std::string error;
};

// The functions every form binds; LoadWAV and PlayChannel are macros in SDL_mixer's header, so
// a loaded library gives them by their names and the linked one needs a wrapper.
#define VELMORA_MIXER_FUNCTIONS(X) \
    X(Init)                        \
    X(Quit)                        \
    X(OpenAudioDevice)             \
    X(CloseAudio)                  \
    X(AllocateChannels)            \
    X(LoadMUS)                     \
    X(FreeChunk)                   \
    X(FreeMusic)                   \
    X(PlayMusic)                   \
    X(HaltMusic)                   \
    X(HaltChannel)                 \
    X(VolumeMusic)                 \
    X(Volume)                      \
    X(PlayingMusic)                \
    X(Playing)

#ifdef __EMSCRIPTEN__
// The browser's SDL_mixer is linked in: there is nothing to load.
Loaded Load() {
    Loaded l;
    Mixer& m = l.mixer;
#define VELMORA_BIND(name) m.name = &Mix_##name;
    VELMORA_MIXER_FUNCTIONS(VELMORA_BIND)
#undef VELMORA_BIND
    m.LoadWAV = [](const char* file) { return Mix_LoadWAV_RW(SDL_RWFromFile(file, "rb"), 1); };
    m.PlayChannel = [](int channel, Mix_Chunk* chunk, int loops) {
        return Mix_PlayChannelTimed(channel, chunk, loops, -1);
    };
    l.ok = true;
    return l;
}
#else
// The run-time name of SDL_mixer 2 on Linux, then the bare name other systems use.
constexpr const char* kLibraryNames[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};

Loaded Load() {
    Loaded l;
    void* library = LoadLibraryNamed({kLibraryNames[0], kLibraryNames[1]}, "SDL_mixer", l.error);
    if (!library) return l;
    Mixer& m = l.mixer;
    bool ok = true;
    // Every one is bound, so the error names the first that is missing.
#define VELMORA_BIND(name) ok &= BindFunction(library, "Mix_" #name, m.name, "SDL_mixer", l.error);
    VELMORA_MIXER_FUNCTIONS(VELMORA_BIND)
    VELMORA_BIND(LoadWAV)
    VELMORA_BIND(PlayChannel)
#undef VELMORA_BIND
    // Kept loaded: the mixer's threads and callbacks may outlive any one user.
    l.ok = ok;
    return l;
}
#endif

}  // namespace

const Mixer* Mixer::Get(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.mixer : nullptr;
}

}  // namespace velmora::sdl
