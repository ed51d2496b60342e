#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "engine/ContentLimits.h"
#include "frontend/sdl/drawing/SdlRenderer.h"
#include "support/TempDir.h"

namespace {

using engine::Color;
using engine::LabelDraw;
using engine::Quad;
using engine::Vec2;
using testing_support::Canvas;
using testing_support::WorldRect;
using velmora::sdl::SdlRenderer;
using velmora::sdl::ViewTransform;
using Align = engine::Text::Align;

// Lit pixels of a frame: their count, inside and outside a rect, and their bounds.
struct Ink {
    int inside = 0, outside = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

// A 200 x 200 screen at the top left of a 400 x 400 canvas; world (x, y) is output pixel
// (100 + x, 100 - y) at scale 1, room for the view at scale 2.
struct Fixture {
    engine::Log log{engine::Log::SilentSink()};
    engine::Resources resources{std::filesystem::path(VELMORA_FIXTURES) / "pictures", {}, log};
    Canvas canvas{400, 400};
    SdlRenderer renderer{canvas.renderer(), resources, log};

    const velmora::sdl::CachedLabel* last = nullptr;  // the last frame's label as laid out

    Fixture() { renderer.SetView(ViewTransform({200, 200}, {200, 200})); }

    // One frame with one label in the given output rect (top-left origin).
    Ink Frame(std::string_view text, SDL_Rect rect, int fontSize = 16, Align align = Align::UpperLeft,
              Color color = {}, int minFontSize = 0) {
        renderer.BeginFrame();
        const float s = renderer.view().scale();
        LabelDraw d;
        d.minFontSize = minFontSize;
        d.text = text;
        d.rect = WorldRect(rect.x / s - 100, 100 - (rect.y + rect.h) / s, rect.w / s, rect.h / s);
        d.fontSize = fontSize;
        d.color = color;
        d.alignment = align;
        renderer.DrawLabel(d);
        last = renderer.LayOut(d);
        renderer.EndFrame();
        Ink ink;
        auto px = canvas.Read();
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                if ((px[static_cast<size_t>(y * canvas.width() + x)] & 0xFFFFFF) == 0) continue;
                bool in = x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
                (in ? ink.inside : ink.outside)++;
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
            }
        return ink;
    }
    int InkIn(SDL_Rect rect) const {
        auto px = canvas.Read();
        int n = 0;
        for (int y = rect.y; y < rect.y + rect.h; ++y)
            for (int x = rect.x; x < rect.x + rect.w; ++x)
                n += (px[static_cast<size_t>(y * canvas.width() + x)] & 0xFFFFFF) != 0;
        return n;
    }
};

TEST(SdlLabel, LongTextWrapsInsideItsRectAndWhatDoesNotFitIsCut) {
    const struct {
        const char* what;
        const char* text;
    } rows[] = {
        {"Chinese", "在很久很久以前，有一个美丽的王国，国王和王后住在高高的城堡里，每天都很快乐。"},
        {"English", "Once upon a time there was a beautiful kingdom where the king and the queen lived happily."},
    };
    const SDL_Rect rect{40, 60, 120, 60};
    for (const auto& r : rows) {
        Fixture f;
        Ink ink = f.Frame(r.text, rect);
        EXPECT_GT(ink.inside, 0) << r.what;
        EXPECT_EQ(ink.outside, 0) << r.what;
        // Several lines, and each wrapped line fills most of the width.
        EXPECT_GT(ink.maxY - ink.minY, 2 * 16) << r.what;
        EXPECT_GT(ink.maxX - ink.minX, rect.w * 3 / 4) << r.what;
        // Cut at a whole line: in a taller rect the next line shows partly in the same rows.
        f.Frame(r.text, {rect.x, rect.y, rect.w, 1000});
        EXPECT_GT(f.InkIn(rect), ink.inside) << r.what;
    }
}

// A title one word too long for its line lost that word, and a long word was cut inside
// itself: a label first shrinks, down to its smallest size, and only then cuts.
TEST(SdlLabel, TextTooLongForItsRectShrinksBeforeItIsCut) {
    const struct {
        const char* what;
        const char* text;
        SDL_Rect rect;
        int size, minSize;
        bool shrinks, cut;
    } rows[] = {
        {"a title whose last word would drop", "Дневник сыщика Велморы", {0, 0, 200, 40}, 20, 12, true, false},
        {"a word wider than the line", "Расследование", {0, 0, 150, 60}, 24, 14, true, false},
        {"Chinese past the rect's height", "在很久很久以前有一个美丽的王国国王和王后", {0, 0, 200, 50}, 24, 12, true, false},
        {"text that fits keeps its size", "Start", {0, 0, 200, 40}, 24, 14, false, false},
        {"a label that may not shrink is cut", "Дневник сыщика Велморы", {0, 0, 200, 40}, 20, 20, false, true},
        {"too long even at the smallest size is cut", "Расследование расследования", {0, 0, 60, 30}, 24, 20, true, true},
    };
    for (const auto& r : rows) {
        Fixture f;
        Ink ink = f.Frame(r.text, r.rect, r.size, Align::UpperLeft, {}, r.minSize);
        ASSERT_NE(f.last, nullptr) << r.what;
        EXPECT_GT(ink.inside, 0) << r.what;
        EXPECT_EQ(ink.outside, 0) << r.what;
        EXPECT_EQ(f.last->pixelSize < r.size, r.shrinks) << r.what << ": " << f.last->pixelSize;
        EXPECT_GE(f.last->pixelSize, r.minSize) << r.what;
        EXPECT_EQ(f.last->cutLines || f.last->cutWidth || f.last->cutWord, r.cut) << r.what;
        if (r.shrinks && !r.cut) {
            // The largest size that fits: one pixel larger would not have.
            Fixture bigger;
            bigger.Frame(r.text, r.rect, f.last->pixelSize + 1, Align::UpperLeft, {}, f.last->pixelSize + 1);
            EXPECT_TRUE(bigger.last->cutLines || bigger.last->cutWidth || bigger.last->cutWord) << r.what;
        }
    }
}

// A 10 MB name never finished drawing: a label draws the first kMaxTextBytes of its text.
TEST(SdlLabel, ATextBeyondTheLengthLimitIsDrawnAsItsFirstPart) {
    Fixture f;
    const SDL_Rect rect{0, 0, 200, 200};
    const std::string name = "很" + std::string(10'000'000, 'm');
    Ink ink = f.Frame(name, rect);
    EXPECT_GT(ink.inside, 0);
    EXPECT_EQ(ink.outside, 0);
    const std::string_view first = engine::CutText(name);
    ASSERT_EQ(first.size(), engine::kMaxTextBytes);
    f.Frame(first, rect);
    EXPECT_EQ(f.renderer.labels().renders(), 1u);
}

TEST(SdlLabel, EachAlignmentPlacesTheTextAtItsSideOfTheRect) {
    const SDL_Rect rect{20, 40, 160, 100};
    const int left = rect.x, right = rect.x + rect.w - 1, top = rect.y, bottom = rect.y + rect.h - 1;
    for (int a = 0; a < 9; ++a) {
        Fixture f;
        Ink ink = f.Frame("Hi 你好", rect, 20, static_cast<Align>(a));
        ASSERT_GT(ink.inside, 0) << a;
        EXPECT_EQ(ink.outside, 0) << a;
        const int column = a % 3, row = a / 3;
        const float cx = (ink.minX + ink.maxX) / 2.f, cy = (ink.minY + ink.maxY) / 2.f;
        // How far the ink is from where the alignment puts it; vertically the glyphs sit
        // inside the font's line box, so its margins are allowed.
        const float offX = column == 0 ? ink.minX - left : column == 2 ? right - ink.maxX : cx - (left + right) / 2.f;
        const float offY = row == 0 ? ink.minY - top : row == 2 ? bottom - ink.maxY : cy - (top + bottom) / 2.f;
        EXPECT_LT(std::abs(offX), column == 1 ? 3 : 4) << a;
        EXPECT_LT(std::abs(offY), row == 1 ? 5 : 8) << a;
    }
}

TEST(SdlLabel, ARenderedLabelIsReusedUntilItsTextOrPixelSizeChanges) {
    Fixture f;
    const SDL_Rect rect{20, 20, 160, 60};
    Ink white = f.Frame("Score 分数", rect);
    EXPECT_EQ(f.renderer.labels().renders(), 1u);
    f.Frame("Score 分数", rect);
    EXPECT_EQ(f.renderer.labels().renders(), 1u);

    // A new colour is applied to the same texture.
    f.Frame("Score 分数", rect, 16, Align::UpperLeft, {1, 0, 0, 1});
    EXPECT_EQ(f.renderer.labels().renders(), 1u);
    auto px = f.canvas.Read();
    int red = 0, other = 0;
    for (uint32_t p : px)
        if ((p & 0xFFFFFF) != 0) (testing_support::Green(p) == 0 && testing_support::Blue(p) == 0 ? red : other)++;
    EXPECT_GT(red, 0);
    EXPECT_EQ(other, 0);

    f.Frame("Score 分", rect);
    EXPECT_EQ(f.renderer.labels().renders(), 2u);

    // Twice the output pixels: rendered again, twice as large.
    f.renderer.SetView(ViewTransform({200, 200}, {400, 400}));
    Ink doubled = f.Frame("Score 分数", {40, 40, 320, 120});
    EXPECT_EQ(f.renderer.labels().renders(), 3u);
    EXPECT_NEAR(doubled.maxY - doubled.minY, 2 * (white.maxY - white.minY), 3);
}

TEST(SdlLabel, TheFontGivenReplacesTheSystemsAndOneThatDoesNotOpenIsReportedOnce) {
    std::vector<std::string> errors;
    engine::Log log([&](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Error) errors.emplace_back(m);
    });
    engine::Resources resources(VELMORA_FIXTURES, {}, log);
    Canvas canvas(100, 100);
    velmora::sdl::DrawOptions options;
    options.font = std::filesystem::path(VELMORA_FIXTURES) / "pictures" / "white.svg";
    SdlRenderer renderer(canvas.renderer(), resources, log, options);
    renderer.SetView(ViewTransform({100, 100}, {100, 100}));
    for (int size : {16, 20}) {
        renderer.BeginFrame();
        LabelDraw d;
        d.text = "Hi 你好";
        d.rect = WorldRect(-50, -50, 100, 100);
        d.fontSize = size;
        renderer.DrawLabel(d);
        renderer.EndFrame();
    }
    EXPECT_EQ(errors.size(), 1u);
    for (uint32_t p : canvas.Read()) ASSERT_EQ(p & 0xFFFFFF, 0u);
}

// A remembered font is only a guess of a former run: a file that is no font (damaged, or
// replaced since) is forgotten, and the font fontconfig finds draws the text.
TEST(SdlLabel, ARememberedFileThatIsNoFontFallsBackToTheSystemsFont) {
    testing_support::TempDir cache;
    const std::filesystem::path notAFont = cache.path() / "broken.ttf", memo = cache.path() / "font-zh_cn";
    std::ofstream(notAFont) << "this is no font";
    std::ofstream(memo) << "0 " << notAFont.string() << "\n";
    engine::Log log(engine::Log::SilentSink());
    engine::Resources resources(VELMORA_FIXTURES, {}, log);
    Canvas canvas(100, 100);
    velmora::sdl::DrawOptions options;
    options.cache = cache.path();
    SdlRenderer renderer(canvas.renderer(), resources, log, options);
    renderer.SetView(ViewTransform({100, 100}, {100, 100}));
    renderer.BeginFrame();
    LabelDraw d;
    d.text = "Hi 你好";
    d.rect = WorldRect(-50, -50, 100, 100);
    d.fontSize = 20;
    renderer.DrawLabel(d);
    renderer.EndFrame();
    int lit = 0;
    for (uint32_t p : canvas.Read()) lit += (p & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 20);
    std::ifstream in(memo);
    std::string remembered;
    std::getline(in, remembered);
    EXPECT_EQ(remembered.find(notAFont.string()), std::string::npos) << remembered;
}

TEST(SdlLabel, LabelsNotDrawnForAWhileAreDropped) {
    Fixture f;
    f.Frame("old", {0, 0, 100, 40});
    for (uint64_t i = 0; i <= velmora::sdl::TextCache::kKeepFrames; ++i) f.Frame("new", {0, 0, 100, 40});
    EXPECT_EQ(f.renderer.labels().size(), 1u);
    EXPECT_EQ(f.renderer.labels().renders(), 2u);
}

}  // namespace
