/*
 * Asks a TextureCache for picture files, some from the test folder and some written on the spot,
 * and checks which requests load anew, share a texture or are refused. Pointer equality and the
 * loads and size counters show reuse, and captured log lines show refusals. The cache ages its
 * entries by NextFrame, so a test of expiry has to call it once per frame. SvgSize and RoundUpSize
 * are tested on their own, without a renderer.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Canvas.h"
#include "frontend/sdl/drawing/TextureCache.h"
#include "support/TempDir.h"

namespace {

using engine::Vec2;
using testing_support::Canvas;
using testing_support::kPictures;
using velmora::sdl::TextureCache;

TEST(TextureCache, AnSvgIsRasterisedOncePerSizeStepAndAtLeastAsLargeAsDrawn) {
    Canvas canvas(8, 8);
    engine::Log log(engine::Log::SilentSink());
    TextureCache cache(canvas.renderer(), log);
    const auto svg = kPictures / "white.svg";

    auto* small = cache.Get(svg, {30, 30}, false);
    ASSERT_NE(small, nullptr);
    EXPECT_GE(small->width, 30);
    EXPECT_EQ(cache.loads(), 1u);
    // A slightly different size within the same step, and the same size again: no work.
    EXPECT_EQ(cache.Get(svg, {31, 30.5f}, false), small);
    EXPECT_EQ(cache.Get(svg, {30, 30}, false), small);
    EXPECT_EQ(cache.loads(), 1u);

    // 200 lies in another size step, so it gets a raster of its own, and the small one stays in
    // the cache beside it.
    auto* large = cache.Get(svg, {200, 200}, false);
    ASSERT_NE(large, nullptr);
    EXPECT_GE(large->width, 200);
    EXPECT_GE(large->height, 200);
    EXPECT_EQ(cache.loads(), 2u);
    EXPECT_EQ(cache.size(), 2u);
    // A PNG is one texture whatever the size.
    const auto png = kPictures / "solid.png";
    // Whichever of the two calls runs first loads the file and the other finds it, so the total
    // rises by one, from 2 to 3.
    EXPECT_EQ(cache.Get(png, {10, 10}, false), cache.Get(png, {300, 300}, false));
    EXPECT_EQ(cache.loads(), 3u);
}

TEST(TextureCache, AWidePictureCoversAQuadOfAnotherShapeOrFitsInsideIt) {
    Canvas canvas(8, 8);
    engine::Log log(engine::Log::SilentSink());
    TextureCache cache(canvas.renderer(), log);
    // 32 x 16 drawn stretched into 100 x 100: the raster must be 100 high to stay sharp.
    auto* cover = cache.Get(kPictures / "wide.svg", {100, 100}, false);
    ASSERT_NE(cover, nullptr);
    EXPECT_GE(cover->height, 100);
    // Covering a 100 x 100 quad takes a scale of 100/16, so the raster is at least 200 x 100. The
    // ratio has to stay exactly 2:1 even after the size is rounded up to a step.
    EXPECT_EQ(cover->width, cover->height * 2);
    // Fitting inside takes the smaller scale, 100/32, which gives about 100 x 50. A width below
    // 200 proves that the covering raster was not handed out again.
    auto* fit = cache.Get(kPictures / "wide.svg", {100, 100}, true);
    ASSERT_NE(fit, nullptr);
    EXPECT_GE(fit->width, 100);
    EXPECT_LT(fit->width, 200);
}

// A picture that fills its box is rasterised at a width whose height is whole, so that no
// half-covered last row makes it count as see-through; one with a hole is see-through.
TEST(TextureCache, APictureThatFillsItsBoxIsOpaqueAtEverySize) {
    Canvas canvas(8, 8);
    engine::Log log(engine::Log::SilentSink());
    TextureCache cache(canvas.renderer(), log);
    // The boxes are 3:4, and some have a fractional height: 600 gives 800, but 601 gives 801.33.
    for (float width : {90.f, 160.f, 213.f, 600.f, 601.f, 642.f, 1273.f}) {
        auto* p = cache.Get(kPictures / "portrait.svg", {width, width * 4 / 3}, false);
        ASSERT_NE(p, nullptr) << width;
        EXPECT_GE(p->width, width);
        EXPECT_TRUE(p->opaque) << width << ": " << p->width << " x " << p->height;
    }
    auto* hollow = cache.Get(kPictures / "hollow.svg", {64, 64}, false);
    ASSERT_NE(hollow, nullptr);
    EXPECT_FALSE(hollow->opaque);
}

TEST(TextureCache, EntriesNotUsedForAWhileAreDropped) {
    Canvas canvas(8, 8);
    engine::Log log(engine::Log::SilentSink());
    TextureCache cache(canvas.renderer(), log);
    cache.Get(kPictures / "white.svg", {20, 20}, false);
    cache.Get(kPictures / "white.svg", {100, 100}, false);
    // The loop runs kKeepFrames + 1 times, so the 20 x 20 entry ends up unused for one frame more
    // than the limit. The load count staying at 2 shows that the entry in use was never dropped
    // and loaded again.
    for (uint64_t i = 0; i <= TextureCache::kKeepFrames; ++i) {
        cache.NextFrame();
        cache.Get(kPictures / "white.svg", {100, 100}, false);  // still drawn every frame
    }
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.loads(), 2u);
}

TEST(TextureCache, AFileThatDoesNotLoadIsReportedOnce) {
    Canvas canvas(8, 8);
    std::vector<std::string> lines;
    engine::Log log([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    TextureCache cache(canvas.renderer(), log);
    // Each file is asked for twice; the second failure still returns null but adds no line, which
    // leaves one line per file.
    for (const char* name : {"broken.svg", "missing.svg", "broken.svg", "missing.svg"})
        EXPECT_EQ(cache.Get(kPictures / name, {20, 20}, false), nullptr) << name;
    EXPECT_EQ(lines.size(), 2u);
}

// Appends the highest byte first, the order PNG uses: 30000 is 0x7530 and becomes 00 00 75 30.
void Append32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

// A PNG's signature and header chunk claiming a size, with no pixels after it.
std::string PngHeader(uint32_t width, uint32_t height) {
    // The type is part of this string because the checksum covers type and data, but not the
    // length field.
    std::string chunk = "IHDR";
    Append32(chunk, width);
    Append32(chunk, height);
    // The length is given because the literal holds zero bytes, and without it the string would
    // end after the second byte.
    chunk += std::string("\x08\x06\0\0\0", 5);  // 8-bit RGBA, not interlaced
    // Bitwise CRC-32 as PNG defines it: start with all ones, shift out eight bits per byte, and
    // invert at the end. Reading the characters as unsigned keeps bytes above 0x7F from being
    // sign-extended into the upper bits.
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char c : chunk) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The length counts the data alone: 4 for the width, 4 for the height and 5 for the rest.
    Append32(png, 13);
    Append32(chunk, ~crc);
    return png + chunk;
}

// A small file can claim a huge picture (30000 x 30000 took 7 GB and crashed): the size is
// read from the header and a picture beyond the limit is refused without being decoded.
TEST(TextureCache, APictureBeyondTheSizeLimitIsRefusedBeforeItIsDecoded) {
    Canvas canvas(8, 8);
    testing_support::TempDir tmp;
    auto saved = [&](const char* name, int w, int h, const std::function<int(SDL_Surface*, const char*)>& save) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        const auto file = tmp.path() / name;
        EXPECT_EQ(save(s, file.c_str()), 0) << name << ": " << SDL_GetError();
        SDL_FreeSurface(s);
        return file;
    };
    auto written = [&](const char* name, const std::string& content) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. Binary mode keeps the line ends in the PNG signature as they are.
        std::ofstream(tmp.path() / name, std::ios::binary) << content;
        return tmp.path() / name;
    };
    auto png = [](SDL_Surface* s, const char* f) { return IMG_SavePNG(s, f); };
    auto jpeg = [](SDL_Surface* s, const char* f) { return IMG_SaveJPG(s, f, 90); };
    auto bmp = [](SDL_Surface* s, const char* f) { return SDL_SaveBMP(s, f); };
    // Building the table writes the files, so they all exist before the loop starts. The limit is
    // inclusive: 4096 loads and 4097 does not. 1e39 exceeds the largest float, about 3.4e38, and
    // so reads as inf. For an SVG the declared size counts, so 8000 x 10 is refused although it
    // would be drawn at 300 x 300.
    const struct {
        const char* what;
        std::filesystem::path file;
        const char* logged;  // nullptr: the picture loads
    } rows[] = {
        {"a PNG at the limit", saved("edge.png", 4096, 2, png), nullptr},
        {"a JPEG at the limit", saved("edge.jpg", 4096, 2, jpeg), nullptr},
        {"a PNG wider than the limit", saved("wide.png", 4097, 2, png), "4097 x 2 pixels"},
        {"a PNG header claiming 30000 x 30000", written("huge.png", PngHeader(30000, 30000)), "30000 x 30000 pixels"},
        {"a file named PNG that is another format", saved("other.png", 4, 4, bmp), "not a PNG or JPEG"},
        {"an SVG declaring an infinite width",
         written("inf.svg", R"(<svg width="1e39" height="10" viewBox="0 0 1 1"/>)"), "inf x 10 pixels"},
        {"an SVG with an infinite viewBox", written("box.svg", R"(<svg viewBox="0 0 1e39 1e39"/>)"),
         "inf x inf pixels"},
        {"an SVG declaring more than the limit", written("big.svg", R"(<svg width="8000" height="10"/>)"),
         "8000 x 10 pixels"},
        {"an SVG declaring less than a pixel", written("tiny.svg", R"(<svg width="0.001" height="10"/>)"),
         "0.001 x 10 pixels"},
    };
    for (const auto& r : rows) {
        // A log and cache per row make the line count belong to one file.
        std::vector<std::string> lines;
        engine::Log log([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
        TextureCache cache(canvas.renderer(), log);
        const auto* picture = cache.Get(r.file, {300, 300}, false);
        if (!r.logged) {
            ASSERT_NE(picture, nullptr) << r.what;
            EXPECT_EQ(picture->width, 4096) << r.what;
            continue;
        }
        EXPECT_EQ(picture, nullptr) << r.what;
        EXPECT_EQ(lines.size(), 1u) << r.what;
        // A failed EXPECT does not stop the test, so this guards the access to lines[0].
        if (lines.empty()) continue;
        EXPECT_NE(lines[0].find(r.logged), std::string::npos) << r.what << ": " << lines[0];
    }
}

TEST(TextureCache, TheSizeAnSvgDeclares) {
    // Units convert at 96 pixels to the inch, so 10mm is 10 / 25.4 * 96 = 37.795. Relative units
    // such as % and em give no size by themselves, and the viewBox takes over; without one the
    // size is unknown. Names that merely contain width, height or svg must not match.
    const struct {
        const char* svg;
        bool known;
        Vec2 size;
    } rows[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="16">)", true, {32, 16}},
        {R"(<?xml version="1.0"?><svg width='40px' height='20px' viewBox="0 0 4 2">)", true, {40, 20}},
        {R"(<svg viewBox="0 0 640 1136" xmlns="http://www.w3.org/2000/svg">)", true, {640, 1136}},
        {R"(<svg width="10mm" height="1in" viewBox="0,0,100,50">)", true, {37.795277f, 96}},
        {R"(<svg width="100%" height="50em" viewBox="0,0,100,50">)", true, {100, 50}},
        {R"(<svg stroke-width="3" line-height="4" viewBox="0 0 7 9">)", true, {7, 9}},
        {R"(<svgx width="1" height="1"><svg width="8" height="6">)", true, {8, 6}},
        {R"(<svg width="100%" height="100%">)", false, {}},
        {"not svg at all", false, {}},
    };
    for (const auto& r : rows) {
        auto size = velmora::sdl::SvgSize(r.svg);
        ASSERT_EQ(size.has_value(), r.known) << r.svg;
        if (!r.known) continue;
        EXPECT_FLOAT_EQ(size->x, r.size.x) << r.svg;
        EXPECT_FLOAT_EQ(size->y, r.size.y) << r.svg;
    }
}

TEST(TextureCache, SizeStepsNeverShrinkAndStayClose) {
    int last = 0;
    for (int px = 1; px <= 5000; ++px) {
        int stepped = TextureCache::RoundUpSize(static_cast<float>(px));
        ASSERT_GE(stepped, px);
        // The excess is at most 16 pixels for small sizes and an eighth for larger ones: 100 may
        // become at most 116, and 1000 at most 1125.
        ASSERT_LE(stepped, px + std::max(16, px / 8)) << px;
        ASSERT_GE(stepped, last) << px;
        // A stepped size maps to itself, so asking again with a size already rounded does not
        // climb to the next step.
        EXPECT_EQ(TextureCache::RoundUpSize(static_cast<float>(stepped)), stepped) << px;
        last = stepped;
    }
    EXPECT_EQ(TextureCache::RoundUpSize(640.5f), TextureCache::RoundUpSize(641));
}

}  // namespace
