#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/Log.h"
#include "engine/Widgets.h"
#include "frontend/sdl/drawing/RasterStore.h"
#include "frontend/sdl/SdlHandles.h"

namespace velmora::sdl {

struct Ttf;

// A label laid out in its rect: the texture holds the lines in white (the colour is applied
// when drawn, so a fading or recoloured label is not rendered again), placed at (x, y)
// output pixels from the rect's top-left corner. texture is null for a label with nothing
// to show.
struct CachedLabel {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    int lines = 0;  // lines shown (those below the rect's height are cut)
    int pixelSize = 0;  // the size drawn at, after shrinking to fit
    // What did not fit even at the smallest size: lines below the rect (or a line taller
    // than it), a line wider than it, a word cut where there was no place to break.
    bool cutLines = false, cutWidth = false, cutWord = false;
};

// Rendered labels by text, pixel size, rect and alignment, with the fonts at each pixel
// size; what has not been drawn for a while is dropped.
class TextCache {
public:
    static constexpr uint64_t kKeepFrames = 120;

    // fontFile: use it instead of the font fontconfig finds for Chinese text.
    // remember: a folder where the font fontconfig chose is remembered between runs (asking
    // fontconfig costs milliseconds of every start), and the first frame's labels are kept
    // as rasters, so that a later start draws its first frame before SDL_ttf is loaded;
    // empty: asked every run, nothing kept.
    // shipped: labels shipped with the game (see Ship), which stand in for the first frame's
    // at any scale when nothing is kept, and are drawn again with SDL_ttf from the next frame.
    TextCache(SDL_Renderer* renderer, engine::Log& log, std::optional<std::filesystem::path> fontFile,
              std::filesystem::path remember = {}, std::filesystem::path shipped = {});
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label laid out in a rect of width x height output pixels, of at most the first
    // kMaxTextBytes of the text; null without a font. A text that does not fit at pixelSize
    // is drawn at the largest size down to minPixelSize where it does (or at minPixelSize, cut); 0: no smaller.
    const CachedLabel* Get(std::string_view text, int pixelSize, int width, int height, engine::Text::Align align,
                           int minPixelSize = 0);
    // How Get lays the label out, without rendering it (no texture, nothing kept); nullopt
    // without a font.
    std::optional<CachedLabel> Fit(std::string_view text, int pixelSize, int width, int height, int minPixelSize = 0);
    // Output pixels the text takes wrapped at width, as Get would lay it out in a rect tall
    // enough; 0 without a font.
    int Height(std::string_view text, int pixelSize, int width);
    void NextFrame();
    // Writes the label as Get lays it out into `into`, under its text and alignment only, so
    // that it stands in at any scale; false with the reason.
    bool Ship(std::string_view text, int pixelSize, int width, int height, engine::Text::Align align, int minPixelSize,
              RasterStore& into, std::string& error);

    size_t size() const { return labels_.size(); }
    // How many labels were rendered so far, and how many of them came from the kept ones.
    size_t renders() const { return renders_; }
    size_t keptHits() const { return keptHits_; }
    size_t shippedHits() const { return shippedHits_; }

private:
    struct Entry {
        TexturePtr texture;
        CachedLabel label;
        uint64_t lastUsed = 0;
        bool standIn = false;  // a shipped label, scaled
    };
    struct Font {
        FontPtr font;
        uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int, int, engine::Text::Align, int>;

    TTF_Font* FontAt(int pixelSize);
    // The face to draw with, looked for once; recall false asks fontconfig past a remembered face.
    bool FindFace(bool recall = true);
    // The lines of the largest size that fits, or of the smallest, cut; no font: none.
    struct Laid {
        TTF_Font* font = nullptr;
        std::vector<std::string> lines;  // those shown
        int lineHeight = 0, skip = 1;
        CachedLabel label;  // without a texture or a place
    };
    Laid Lay(std::string_view text, int pixelSize, int minPixelSize, int width, int height);
    // `block`, when given, gets the lines' raster the texture was made of.
    Entry Render(std::string_view text, int pixelSize, int minPixelSize, int width, int height,
                 engine::Text::Align align, SurfacePtr* block = nullptr);
    // The first frame's labels, kept between runs under the font's file and the label's key.
    std::optional<RasterStore::Key> KeptKey(const Key& key);
    bool ReadKept(const Key& key, Entry& entry);
    void Keep(const Key& key, const Entry& entry, SDL_Surface* block);
    static RasterStore::Key ShippedKey(std::string_view text, engine::Text::Align align);
    bool ReadShipped(const Key& key, Entry& entry);

    SDL_Renderer* renderer_;
    engine::Log& log_;
    // SDL_ttf, started with the first label that needs a font.
    bool StartTtf();
    const Ttf* ttf_ = nullptr;
    bool ttfTried_ = false;
    std::optional<std::filesystem::path> fontFile_;
    std::filesystem::path remember_;
    int fontIndex_ = 0;
    bool remembered_ = false;  // fontFile_ is a former run's choice
    bool looked_ = false;  // for a face, once
    std::map<int, Font> fonts_;
    std::map<Key, Entry> labels_;
    uint64_t frame_ = 0;
    size_t renders_ = 0, keptHits_ = 0, shippedHits_ = 0;
    std::unique_ptr<RasterStore> kept_, shipped_;
    std::set<Key> redo_;  // stand-ins let go, to be kept once drawn with SDL_ttf
    bool pruned_ = false;
};

}  // namespace velmora::sdl
