/*
 * Builds small lists of rectangle draws and checks them against a 64 by 64 output. CoveredDraws
 * tells which draws may be left out for an area, and Damage which area must be redrawn after the
 * last list gave way to a new one. The helpers make one draw at a time and List adds them in
 * painting order, so a later draw lies above an earlier one. The tables print a row's label when
 * it fails.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/DrawList.h"

namespace {

using engine::DrawList;
using engine::DrawOutput;
using engine::OutputFrame;
using engine::PixelRect;
using engine::QueuedDraw;

int texels;
void* const kTexture = &texels;  // the draw list only tells textures apart

// An upright draw over the pixels [x, x + w) x [y, y + h).
QueuedDraw At(float x, float y, float w, float h) {
    // A frame is a corner and two edge vectors. Edges along the axes make the draw upright;
    // slanted ones turn it.
    QueuedDraw d;
    d.frame = OutputFrame{{x, y}, {w, 0}, {0, h}};
    return d;
}
// With no texture set, alpha decides whether the fill hides what lies beneath: 255 does, 128 does
// not.
QueuedDraw Fill(float x, float y, float w, float h, std::uint8_t alpha = 255) {
    QueuedDraw d = At(x, y, w, h);
    d.color.a = alpha;
    return d;
}
// A picture of tw x th texels drawn over the rect.
QueuedDraw Picture(float x, float y, float w, float h, bool opaque, int tw, int th) {
    QueuedDraw d = At(x, y, w, h);
    d.texture = kTexture;
    d.opaque = opaque;
    // Texel size against drawn size tells a scaled copy from a plain one: 10 x 10 texels over 40 x
    // 40 pixels are scaled, 40 x 40 are not.
    d.tw = tw, d.th = th;
    return d;
}
DrawList List(const std::vector<QueuedDraw>& draws) {
    DrawList list;
    for (const QueuedDraw& d : draws) list.Add(d);
    return list;
}

}  // namespace

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// PixelRect.
void PrintTo(const PixelRect& r, std::ostream* out) { *out << r.x << "," << r.y << " " << r.w << "x" << r.h; }
}  // namespace engine

namespace {

const DrawOutput kOutput{64, 64};

TEST(DrawList, ADrawWhollyUnderAnOpaqueOneIsLeftOut) {
    // A diamond with corners (32, 4), (60, 32), (32, 60) and (4, 32). It does reach over all of
    // [20, 44) x [20, 44), yet a turned draw is not counted as a cover.
    auto turned = [] {
        QueuedDraw d = Picture(0, 0, 0, 0, true, 32, 32);
        d.frame = OutputFrame{{32, 4}, {28, 28}, {-28, 28}};
        return d;
    };
    auto radial = [] {
        QueuedDraw d = Fill(16, 16, 32, 32);
        d.radial = 0.9f;
        return d;
    };
    // The clip leaves columns 24 to 39, so columns 20 to 23 and 40 to 43 of the lower fill still
    // show.
    auto clipped = [] {
        QueuedDraw d = Fill(16, 16, 32, 32);
        d.clip = PixelRect{24, 0, 16, 64};
        return d;
    };
    const struct {
        const char* what;
        QueuedDraw top;  // over a plain fill of [20, 44) x [20, 44)
        bool hidden;
    } rows[] = {
        {"an opaque picture over all of it", Picture(16, 16, 32, 32, true, 32, 32), true},
        {"an opaque picture scaled up over all of it", Picture(16, 16, 32, 32, true, 8, 8), true},
        {"a plain fill over all of it", Fill(16, 16, 32, 32), true},
        {"exactly its size", Fill(20, 20, 24, 24), true},
        {"half see-through", Fill(16, 16, 32, 32, 128), false},
        {"a picture with holes", Picture(16, 16, 32, 32, false, 32, 32), false},
        {"smaller than it", Fill(24, 24, 16, 16), false},
        {"one pixel short", Fill(20, 20, 24, 23), false},
        {"clipped smaller by a mask", clipped(), false},
        {"turned", turned(), false},
        {"swept part of a turn", radial(), false},
    };
    for (const auto& r : rows) {
        const DrawList list = List({Fill(20, 20, 24, 24), r.top});
        // One entry for each draw in painting order, then a last one telling whether the draws
        // together cover the whole area; hence three entries for two draws.
        const std::vector<bool> whole = list.CoveredDraws(kOutput, {0, 0, 64, 64});
        ASSERT_EQ(whole.size(), 3u);
        EXPECT_EQ(whole[0], r.hidden) << r.what;
        EXPECT_FALSE(whole[1]) << r.what;
        EXPECT_FALSE(whole[2]) << r.what << ": nothing covers the whole output";
        // Alone over the bottom one's rect, it covers that area where it covers the bottom one.
        EXPECT_EQ(List({r.top}).CoveredDraws(kOutput, {20, 20, 24, 24}).back(), r.hidden) << r.what;
    }
}

TEST(DrawList, ADrawThatShowsNothingInTheAreaIsLeftOut) {
    const DrawList list = List({Fill(0, 0, 10, 10), Fill(40, 40, 10, 10, 128)});
    // The area is [30, 60) both ways. The first fill ends at 10 and misses it; the second shows at
    // [40, 50) but is half see-through, so the area itself is not covered.
    EXPECT_EQ(list.CoveredDraws(kOutput, {30, 30, 30, 30}), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(list.CoveredDraws(kOutput, {}), (std::vector<bool>{true, true, true})) << "an empty area";
}

TEST(DrawList, DamageIsWhatChangedDrawsTouchNowAndBefore) {
    auto clippedTo = [](QueuedDraw d, PixelRect clip) {
        d.clip = clip;
        return d;
    };
    const PixelRect whole{0, 0, 64, 64};
    const struct {
        const char* what;
        // Draws are compared between the two lists. The moved one damages the union of [10, 15) x
        // [10, 15) and [20, 25) x [12, 17), which is {10, 10, 15, 7}. With a draw added, the whole
        // output is damaged.
        std::vector<QueuedDraw> last, now;
        PixelRect damage;
    } rows[] = {
        {"nothing changed", {Fill(0, 0, 64, 64), Fill(10, 10, 5, 5)}, {Fill(0, 0, 64, 64), Fill(10, 10, 5, 5)}, {}},
        {"a draw moved",
         {Fill(0, 0, 64, 64), Fill(10, 10, 5, 5)},
         {Fill(0, 0, 64, 64), Fill(20, 12, 5, 5)},
         {10, 10, 15, 7}},
        {"a draw changed colour", {Fill(10, 10, 5, 5, 100)}, {Fill(10, 10, 5, 5, 200)}, {10, 10, 5, 5}},
        {"a texture of another size at the same address",
         {Picture(10, 10, 8, 8, true, 8, 8)},
         {Picture(10, 10, 8, 8, true, 16, 16)},
         {10, 10, 8, 8}},
        {"a draw added", {Fill(10, 10, 5, 5)}, {Fill(10, 10, 5, 5), Fill(30, 30, 2, 2)}, whole},
        {"a move within a mask",
         {clippedTo(Fill(0, 0, 40, 40), {8, 8, 16, 16})},
         {clippedTo(Fill(4, 0, 40, 40), {8, 8, 16, 16})},
         {8, 8, 16, 16}},
        {"off the output", {Fill(60, 60, 10, 10, 100)}, {Fill(60, 60, 10, 10, 200)}, {60, 60, 4, 4}},
        // A scaled copy that the damage cuts is redrawn over all it shows, and what that
        // cuts in turn.
        {"over a scaled copy",
         {Picture(0, 0, 40, 40, true, 10, 10), Fill(30, 30, 4, 4, 100)},
         {Picture(0, 0, 40, 40, true, 10, 10), Fill(30, 30, 4, 4, 200)},
         {0, 0, 40, 40}},
        {"over a scaled copy over another",
         {Picture(30, 30, 30, 30, true, 10, 10), Picture(0, 0, 40, 40, false, 10, 10), Fill(2, 2, 4, 4, 100)},
         {Picture(30, 30, 30, 30, true, 10, 10), Picture(0, 0, 40, 40, false, 10, 10), Fill(2, 2, 4, 4, 200)},
         {0, 0, 60, 60}},
        {"over a copy one texel a pixel",
         {Picture(0, 0, 40, 40, true, 40, 40), Fill(30, 30, 4, 4, 100)},
         {Picture(0, 0, 40, 40, true, 40, 40), Fill(30, 30, 4, 4, 200)},
         {30, 30, 4, 4}},
        {"over a scaled copy hidden under an opaque fill",
         {Picture(0, 0, 40, 40, true, 10, 10), Fill(20, 20, 20, 20), Fill(30, 30, 4, 4, 100)},
         {Picture(0, 0, 40, 40, true, 10, 10), Fill(20, 20, 20, 20), Fill(30, 30, 4, 4, 200)},
         {30, 30, 4, 4}},
    };
    for (const auto& r : rows) EXPECT_EQ(List(r.now).Damage(List(r.last), kOutput), r.damage) << r.what;
}

TEST(DrawList, RectsMeetJoinAndHoldAsPixelsDo) {
    // Rects are half-open: [0, 10) and [10, 15) have no pixel in common, but their union runs from
    // 0 to 15. An empty rect does not stretch a union, even one placed at (-5, -5).
    const struct {
        PixelRect a, b, meet, join;
        bool aHoldsB;
    } rows[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}, false},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {}, {0, 0, 15, 10}, false},  // touching edges share no pixel
        {{0, 0, 10, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}, {0, 0, 10, 10}, true},
        {{0, 0, 10, 10}, {4, 4, 0, 3}, {}, {0, 0, 10, 10}, true},  // an empty one adds nothing
        {{-5, -5, 0, 0}, {3, 3, 2, 2}, {}, {3, 3, 2, 2}, false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(engine::Intersection(r.a, r.b), r.meet);
        EXPECT_EQ(engine::Union(r.a, r.b), r.join);
        EXPECT_EQ(engine::Contains(r.a, r.b), r.aHoldsB);
    }
}

}  // namespace
