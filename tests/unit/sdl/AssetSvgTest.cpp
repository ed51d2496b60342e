#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/sdl/SdlHandles.h"
#include "frontend/sdl/drawing/TextureCache.h"

namespace {

using velmora::sdl::SurfacePtr;

// Whether any pixel of the picture has some alpha.
bool HasInk(SDL_Surface* picture) {
    SurfacePtr argb(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return false;
    for (int y = 0; y < argb->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if (row[x] >> 24) return true;
    }
    return false;
}

// SDL_image's rasteriser drops or garbles some SVG features without a word: every shipped
// SVG must come out with something drawn.
TEST(AssetSvg, EveryShippedSvgRasterisesToSomethingVisible) {
    std::vector<std::string> blank;
    int checked = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(VELMORA_ASSETS)) {
        if (!e.is_regular_file() || e.path().extension() != ".svg") continue;
        ++checked;
        const std::string name = std::filesystem::relative(e.path(), VELMORA_ASSETS).string();
        std::ifstream in(e.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The game sizes pictures by what the document declares, and refuses it without.
        if (!velmora::sdl::SvgSize(text)) {
            blank.push_back(name + " (declares no size)");
            continue;
        }
        // Small, and at the size it declares, which is the size the game draws most pictures at
        // (under valgrind, ctest's asset_svg_valgrind, a read of uninitialised memory by the
        // rasteriser shows here: it once drew a stray line across a panel).
        const auto declared = *velmora::sdl::SvgSize(text);
        for (int width : {64, static_cast<int>(declared.x)}) {
            SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
            SurfacePtr picture(rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr);
            if (rw) SDL_RWclose(rw);
            if (!picture || !HasInk(picture.get())) blank.push_back(name + " at " + std::to_string(width));
        }
    }
    std::string names;
    for (const auto& b : blank) names += "\n  " + b;
    EXPECT_TRUE(blank.empty()) << blank.size() << " of " << checked << " blank:" << names;
    RecordProperty("svgs", checked);
}

}  // namespace
