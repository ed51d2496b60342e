/*
 * Ships one label to a folder, then asks text caches that read this folder for the same text at
 * various sizes, rects and alignments. The counters of a cache tell where its label came from: the
 * shipped folder, the cache folder or the font. The caches are built on the fixture's renderer and
 * log, so the fixture has to outlive them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "Canvas.h"
#include "frontend/sdl/drawing/RasterStore.h"
#include "frontend/sdl/drawing/TextCache.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Canvas;
using testing_support::TempDir;
using velmora::sdl::RasterStore;
using velmora::sdl::TextCache;
using Align = engine::Text::Align;

constexpr const char* kTitle = "Casebook 案件簿";

struct Shipped {
    TempDir tmp;
    Canvas canvas{8, 8};
    engine::Log log{engine::Log::SilentSink()};
    int fullWidth = 0;

    // The store is a local, so it is gone before a test opens the same folder through Cache. If
    // Get yields null, fullWidth stays 0. The check is an EXPECT because gtest's ASSERT macros
    // return, which a constructor does not allow.
    Shipped() {
        RasterStore into(tmp.path() / "ship");
        TextCache maker(canvas.renderer(), log, std::nullopt);
        std::string error;
        EXPECT_TRUE(maker.Ship(kTitle, 32, 300, 60, Align::MiddleCenter, 0, into, error)) << error;
        if (auto* l = maker.Get(kTitle, 32, 300, 60, Align::MiddleCenter)) fullWidth = l->width;
    }
    TextCache Cache(const fs::path& cache) {
        return TextCache(canvas.renderer(), log, std::nullopt, cache, tmp.path() / "ship");
    }
};

// A label shipped at one size stands in for the first frame's at any scale of its rect and
// size, and for nothing else; from the next frame it is drawn with the font and kept, so a
// later start draws it from the cache folder.
TEST(ShippedLabel, StandsInForTheFirstFrameAtAnyScaleThenIsDrawnAndKept) {
    Shipped s;
    ASSERT_GT(s.fullWidth, 0);
    // To stand in, a row needs about one ratio for size, width and height. The rounded row gives
    // 19/32 = 0.594, 178/300 = 0.593 and 35/60 = 0.583, which still counts as one scale; 16/32
    // against 220/300 does not.
    const struct {
        const char* what;
        int size, width, height;
        Align align;
        bool standsIn;
    } rows[] = {
        {"as shipped", 32, 300, 60, Align::MiddleCenter, true},
        {"at half the scale", 16, 150, 30, Align::MiddleCenter, true},
        {"at 0.59 of it, rounded", 19, 178, 35, Align::MiddleCenter, true},
        {"a rect of another shape", 16, 220, 30, Align::MiddleCenter, false},
        {"another size in the same rect", 24, 300, 60, Align::MiddleCenter, false},
        {"another alignment", 32, 300, 60, Align::UpperLeft, false},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets its own cache folder, or a label kept by an earlier row could answer this
        // one.
        const fs::path cache = s.tmp.path() / ("cache" + std::to_string(n++));
        TextCache first = s.Cache(cache);
        first.NextFrame();
        const auto* l = first.Get(kTitle, row.size, row.width, row.height, row.align);
        ASSERT_NE(l, nullptr);
        ASSERT_NE(l->texture, nullptr);
        EXPECT_EQ(first.shippedHits(), row.standsIn ? 1u : 0u);
        if (!row.standsIn) continue;
        EXPECT_NEAR(l->width, s.fullWidth * row.width / 300.0, 1.5);
        EXPECT_LE(l->width, row.width);

        first.NextFrame();
        first.Get(kTitle, row.size, row.width, row.height, row.align);
        EXPECT_EQ(first.shippedHits(), 1u);
        EXPECT_EQ(first.renders(), 2u) << "not drawn with the font from the second frame";

        // The first cache is still alive here, so the label must already be on disk and not wait
        // for a destructor. The shipped folder is on offer too, so the counts also show that a
        // kept label wins over it.
        TextCache later = s.Cache(cache);
        later.NextFrame();
        ASSERT_NE(later.Get(kTitle, row.size, row.width, row.height, row.align), nullptr);
        EXPECT_EQ(later.keptHits(), 1u) << "the label drawn in place of the stand-in was not kept";
        EXPECT_EQ(later.shippedHits(), 0u);
    }
}

// A shipped label damaged on disk is a miss: the label is drawn with the font as without it.
TEST(ShippedLabel, ADamagedOneIsDrawnWithTheFontInstead) {
    Shipped s;
    for (const auto& e : fs::directory_iterator(s.tmp.path() / "ship")) {
        // Opening for both reading and writing keeps the content; writing alone would truncate the
        // file. One byte in the middle changes and the length stays the same.
        std::fstream f(e.path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(e.file_size() / 2));
        f.write("\x5a", 1);
    }
    TextCache cache = s.Cache(s.tmp.path() / "cache");
    cache.NextFrame();
    // The same request stands in when the shipped file is whole, so a miss here comes from the
    // damage.
    const auto* l = cache.Get(kTitle, 16, 150, 30, Align::MiddleCenter);
    ASSERT_NE(l, nullptr);
    EXPECT_NE(l->texture, nullptr);
    EXPECT_EQ(cache.shippedHits(), 0u);
    EXPECT_EQ(cache.renders(), 1u);
}

}  // namespace
