/*
 * Checks one letterboxed view in both directions: window points to screen points, back again, and
 * the world origin to the window.
 */
#include <gtest/gtest.h>

#include "frontend/sdl/drawing/ViewTransform.h"

namespace {

using engine::Vec2;
using velmora::sdl::ViewTransform;

// A 640 x 1136 screen in a 1000 x 1000 window: scale 1000/1136, bars left and right.
TEST(ViewTransform, LetterboxedWindowMapsTheCentreToTheCentreAndTheBarsToNothing) {
    ViewTransform view({640, 1136}, {1000, 1000});
    const float scale = 1000.f / 1136;
    EXPECT_FLOAT_EQ(view.scale(), scale);
    EXPECT_FLOAT_EQ(view.origin().x, (1000 - 640 * scale) / 2);
    EXPECT_FLOAT_EQ(view.origin().y, 0);

    // The picture spans x from about 218.3 to 781.7, so 10 and 990 fall in the bars. Screen y runs
    // upwards: one pixel below the window's top is 1136 - 1.136. The bottom edge, y = 1000,
    // already counts as outside.
    const struct {
        Vec2 output;
        bool inside;
        Vec2 screen;
    } rows[] = {
        {{500, 500}, true, {320, 568}},
        {{view.origin().x + 1, 1}, true, {1 / scale, 1136 - 1 / scale}},
        {{10, 500}, false, {}},
        {{990, 500}, false, {}},
        {{500, 1000}, false, {}},
    };
    for (const auto& r : rows) {
        Vec2 screen{-1, -1};
        EXPECT_EQ(view.OutputToScreen(r.output, screen), r.inside) << r.output.x << "," << r.output.y;
        if (!r.inside) continue;
        EXPECT_NEAR(screen.x, r.screen.x, 1e-3);
        EXPECT_NEAR(screen.y, r.screen.y, 1e-3);
        Vec2 back = view.ScreenToOutput(screen);
        EXPECT_NEAR(back.x, r.output.x, 1e-3);
        EXPECT_NEAR(back.y, r.output.y, 1e-3);
    }
    // The world origin lies at the middle of the screen, not at a corner, so it lands where screen
    // point (320, 568) does.
    Vec2 centre = view.WorldToOutput({0, 0});
    EXPECT_NEAR(centre.x, 500, 1e-3);
    EXPECT_NEAR(centre.y, 500, 1e-3);
}

}  // namespace
