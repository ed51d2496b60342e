#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Log.h"
#include "engine/Math.h"
#include "frontend/sdl/SdlHandles.h"

namespace velmora::sdl {

struct CachedPicture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // the texture's pixels
};

// Picture textures by file and pixel size. An SVG is rasterised at the size it is drawn
// (sizes rounded up to a step, so a window being resized settles on a few rasterisations
// instead of one a frame), a PNG or JPEG decoded once. Entries not used for a while are
// dropped, so a window resized many times does not keep every size it went through.
class TextureCache {
public:
    static constexpr uint64_t kKeepFrames = 120;

    TextureCache(SDL_Renderer* renderer, engine::Log& log);

    // The texture for a picture file drawn at `size` output pixels: covering that size, or
    // fitting inside it (for a picture that keeps its aspect). Null when the file does not
    // load (logged once per file).
    const CachedPicture* Get(const std::filesystem::path& file, engine::Vec2 size, bool fit);
    // Marks a frame: entries unused for kKeepFrames frames go.
    void NextFrame();

    size_t size() const { return entries_.size(); }
    // How many times a file was decoded or rasterised so far.
    size_t loads() const { return loads_; }

    // A pixel size rounded up to the step the cache keeps (about an eighth of the size).
    static int RoundUpSize(float pixels);
    // The size an SVG document declares (its root's width and height, or its viewBox).
    static std::optional<engine::Vec2> SvgSize(std::string_view svg);

private:
    struct Entry {
        TexturePtr texture;
        CachedPicture picture;
        uint64_t lastUsed = 0;
    };
    struct FileInfo {
        bool svg = false;
        std::optional<engine::Vec2> declared;  // an SVG's own size
    };
    using Key = std::pair<std::string, int>;  // file, raster width (0: not an SVG)

    const FileInfo* Info(const std::filesystem::path& file);
    const CachedPicture* Load(const Key& key, const std::filesystem::path& file, bool svg);
    void Fail(const std::filesystem::path& file, std::string_view why);

    SDL_Renderer* renderer_;
    engine::Log& log_;
    int maxSize_ = 4096;
    std::map<std::string, FileInfo> files_;
    std::map<Key, Entry> entries_;
    std::set<std::string> failed_;
    uint64_t frame_ = 0;
    size_t loads_ = 0;
};

}  // namespace velmora::sdl
