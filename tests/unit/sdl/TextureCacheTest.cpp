#include <gtest/gtest.h>

#include <filesystem>

#include "Canvas.h"
#include "frontend/sdl/TextureCache.h"

namespace {

using engine::Vec2;
using testing_support::Canvas;
using velmora::sdl::TextureCache;

const std::filesystem::path kPictures = std::filesystem::path(VELMORA_FIXTURES) / "pictures";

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

    auto* large = cache.Get(svg, {200, 200}, false);
    ASSERT_NE(large, nullptr);
    EXPECT_GE(large->width, 200);
    EXPECT_GE(large->height, 200);
    EXPECT_EQ(cache.loads(), 2u);
    EXPECT_EQ(cache.size(), 2u);
    // A PNG is one texture whatever the size.
    const auto png = kPictures / "solid.png";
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
    EXPECT_EQ(cover->width, cover->height * 2);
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
    for (const char* name : {"broken.svg", "missing.svg", "broken.svg", "missing.svg"})
        EXPECT_EQ(cache.Get(kPictures / name, {20, 20}, false), nullptr) << name;
    EXPECT_EQ(lines.size(), 2u);
}

TEST(TextureCache, TheSizeAnSvgDeclares) {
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
        auto size = TextureCache::SvgSize(r.svg);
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
        ASSERT_LE(stepped, px + std::max(16, px / 8)) << px;
        ASSERT_GE(stepped, last) << px;
        EXPECT_EQ(TextureCache::RoundUpSize(static_cast<float>(stepped)), stepped) << px;
        last = stepped;
    }
    EXPECT_EQ(TextureCache::RoundUpSize(640.5f), TextureCache::RoundUpSize(641));
}

}  // namespace
