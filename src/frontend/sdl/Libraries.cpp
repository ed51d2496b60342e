#include "frontend/sdl/Libraries.h"

#if defined(__unix__)
#include <dlfcn.h>
#endif

#include <atomic>
#include <initializer_list>
#include <mutex>
#include <utility>

namespace velmora::sdl {

namespace {

std::atomic<bool> askedImage{false}, askedTtf{false}, askedFontconfig{false};

template <class T>
struct Loaded {
    T functions{};
    bool ok = false;
    std::string error;
};

// One library's functions, loaded and bound at the first ask, for every thread.
template <class T, class BindAll>
const T* Once(std::atomic<bool>& asked, std::initializer_list<const char*> names, const char* what, BindAll bindAll,
              std::string* error) {
    static std::once_flag once;
    static Loaded<T>& loaded = *new Loaded<T>;  // never destroyed: a raster left to finish may use it during the exit
    std::call_once(once, [&] {
        asked = true;
        if (void* library = LoadLibraryNamed(names, what, loaded.error))
            loaded.ok = bindAll(library, loaded.functions, what, loaded.error);
        if (!loaded.ok && loaded.error.find(what) == std::string::npos)
            loaded.error = std::string(what) + ": " + loaded.error;
    });
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace

void* LoadLibraryNamed(std::initializer_list<const char*> names, const char* what, std::string& error) {
#if defined(__unix__)
    // Bound lazily, as at launch: SDL_LoadObject binds every symbol of the library and of
    // all it pulls in at once (freetype, harfbuzz, glib, the picture codecs), which cost more
    // than the linker's own loading did.
    // The reason is the first name's, the library looked for; the later ones (a development
    // link) are only tried in its place.
    std::string first;
    for (const char* name : names) {
        if (void* library = ::dlopen(name, RTLD_LAZY | RTLD_LOCAL)) return library;
        const char* why = ::dlerror();
        if (first.empty()) first = why && *why ? why : std::string(name) + ": not found";
    }
#else
    std::string first;
    for (const char* name : names) {
        if (void* library = SDL_LoadObject(name)) return library;
        const char* why = SDL_GetError();
        if (first.empty()) first = std::string(name) + ": " + (why ? why : "");
    }
#endif
    error = std::string("cannot load ") + what + " (" + first + ")";
    return nullptr;
}

void* LoadFunction(void* library, const char* name) {
#if defined(__unix__)
    return ::dlsym(library, name);
#else
    return SDL_LoadFunction(library, name);
#endif
}

#ifdef __EMSCRIPTEN__
// The page links both in: nothing to load, only the linked functions to hand out.
#define VELMORA_LINKED(prefix, name) &prefix##name,
const Image* Image::Get(std::string*) {
    static const Image linked{VELMORA_IMAGE_FUNCTIONS(VELMORA_LINKED)};
    askedImage = true;
    return &linked;
}

const Ttf* Ttf::Get(std::string*) {
    static const Ttf linked{VELMORA_TTF_FUNCTIONS(VELMORA_LINKED)};
    askedTtf = true;
    return &linked;
}
#undef VELMORA_LINKED
#else
// Every one is bound, so the error names the first that is missing.
#define VELMORA_BIND(prefix, name) ok &= BindFunction(library, #prefix #name, f.name, what, error);

const Image* Image::Get(std::string* error) {
    return Once<Image>(
        askedImage, {"libSDL2_image-2.0.so.0", "libSDL2_image.so"}, "SDL_image",
        [](void* library, Image& f, const char* what, std::string& error) {
            bool ok = true;
            VELMORA_IMAGE_FUNCTIONS(VELMORA_BIND)
            return ok;
        },
        error);
}

const Ttf* Ttf::Get(std::string* error) {
    return Once<Ttf>(
        askedTtf, {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"}, "SDL_ttf",
        [](void* library, Ttf& f, const char* what, std::string& error) {
            bool ok = true;
            VELMORA_TTF_FUNCTIONS(VELMORA_BIND)
            return ok;
        },
        error);
}

const Fontconfig* Fontconfig::Get(std::string* error) {
    return Once<Fontconfig>(
        askedFontconfig, {"libfontconfig.so.1", "libfontconfig.so"}, "fontconfig",
        [](void* library, Fontconfig& f, const char* what, std::string& error) {
            bool ok = true;
            VELMORA_FONTCONFIG_FUNCTIONS(VELMORA_BIND)
            return ok;
        },
        error);
}
#undef VELMORA_BIND
#endif

void SdlDeleter::operator()(TTF_Font* f) const {
    if (const Ttf* ttf = Ttf::Get()) ttf->CloseFont(f);
}

LibrariesAskedFor AskedFor() { return {askedImage.load(), askedTtf.load(), askedFontconfig.load()}; }

std::string AskedForText() {
    LibrariesAskedFor a = AskedFor();
    std::string text;
    for (auto [asked, name] : {std::pair{a.image, "SDL_image"}, {a.ttf, "SDL_ttf"}, {a.fontconfig, "fontconfig"}})
        if (asked) text += (text.empty() ? "" : ", ") + std::string(name);
    return text.empty() ? "none" : text;
}

}  // namespace velmora::sdl
