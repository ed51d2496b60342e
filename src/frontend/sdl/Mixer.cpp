/*
 * Loads SDL_mixer at run time and hands out a table of its functions. The first Get runs Load,
 * which tries the library names in turn and binds every function the table needs; later calls from
 * any thread reuse that result. A failure is kept as well, so a missing library is not looked for
 * again.
 */
#include "frontend/sdl/Mixer.h"

#include <SDL.h>

#include <mutex>

namespace velmora::sdl {

namespace {

// The run-time name of SDL_mixer 2 on Linux, then the bare name other systems use.
constexpr const char* kLibraryNames[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};

// The member passed as `out` decides the type the symbol is cast to. Nothing checks that type
// against the library, so the table's declarations must match SDL_mixer's own.
template <class F>
bool Bind(void* library, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    if (!out && error.empty()) error = std::string("SDL_mixer has no ") + name;
    return out != nullptr;
}

// `mixer` may be partly filled when `ok` is false, which is why Get gives out no table then.
struct Loaded {
    Mixer mixer{};
    bool ok = false;
    std::string error;
};

Loaded Load() {
    Loaded l;
    void* library = nullptr;
    for (const char* name : kLibraryNames)
        if ((library = SDL_LoadObject(name))) break;
    if (!library) {
        // SDL keeps only its latest error, so the reason given is that of the last name tried.
        l.error = std::string("cannot load SDL_mixer (") + SDL_GetError() + ")";
        return l;
    }
    Mixer& m = l.mixer;
    // Every one is bound, so the error names the first that is missing.
    bool ok = Bind(library, "Mix_Init", m.Init, l.error);
    // `&=` does not short-circuit, so binding goes on after a failure.
    ok &= Bind(library, "Mix_Quit", m.Quit, l.error);
    ok &= Bind(library, "Mix_OpenAudioDevice", m.OpenAudioDevice, l.error);
    ok &= Bind(library, "Mix_CloseAudio", m.CloseAudio, l.error);
    ok &= Bind(library, "Mix_AllocateChannels", m.AllocateChannels, l.error);
    ok &= Bind(library, "Mix_LoadWAV", m.LoadWAV, l.error);
    ok &= Bind(library, "Mix_LoadMUS", m.LoadMUS, l.error);
    ok &= Bind(library, "Mix_FreeChunk", m.FreeChunk, l.error);
    ok &= Bind(library, "Mix_FreeMusic", m.FreeMusic, l.error);
    ok &= Bind(library, "Mix_PlayMusic", m.PlayMusic, l.error);
    ok &= Bind(library, "Mix_PlayChannel", m.PlayChannel, l.error);
    ok &= Bind(library, "Mix_HaltMusic", m.HaltMusic, l.error);
    ok &= Bind(library, "Mix_HaltChannel", m.HaltChannel, l.error);
    ok &= Bind(library, "Mix_VolumeMusic", m.VolumeMusic, l.error);
    ok &= Bind(library, "Mix_Volume", m.Volume, l.error);
    ok &= Bind(library, "Mix_PlayingMusic", m.PlayingMusic, l.error);
    ok &= Bind(library, "Mix_Playing", m.Playing, l.error);
    // Kept loaded: the mixer's threads and callbacks may outlive any one user.
    l.ok = ok;
    return l;
}

}  // namespace

const Mixer* Mixer::Get(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    // `error` is written only on failure; after a success the caller's string is left as it was.
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.mixer : nullptr;
}

}  // namespace velmora::sdl
