#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "Canvas.h"
#include "engine/Files.h"
#include "frontend/sdl/drawing/RasterStore.h"
#include "frontend/sdl/drawing/TextureCache.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Canvas;
using testing_support::kPictures;
using testing_support::TempDir;
using velmora::sdl::RasterStore;
using velmora::sdl::SurfacePtr;
using velmora::sdl::TextureCache;
using velmora::sdl::TextureCacheOptions;

SurfacePtr Pattern(int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = static_cast<Uint32>(x * 7 + y * 131 + 5);
    return s;
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch, static_cast<char*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

struct Store : testing::Test {
    TempDir tmp;
    fs::path source = tmp.path() / "picture.svg";
    fs::path folder = tmp.path() / "store";
    RasterStore store{folder};
    void SetUp() override { std::ofstream(source) << "<svg width='4' height='4'/>"; }
    RasterStore::Key KeyAt(int width) const { return *RasterStore::KeyFor(source, width); }
    fs::path Entry(int width) const { return folder / KeyAt(width).Name(); }
};

TEST_F(Store, ARasterReadsBackAsWrittenForItsOwnFileAndWidthOnly) {
    SurfacePtr written = Pattern(37, 21);
    ASSERT_TRUE(store.Write(KeyAt(37), written.get())) << store.lastError();
    SurfacePtr read = store.Read(KeyAt(37));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(SamePixels(read.get(), written.get()));
    EXPECT_EQ(store.Read(KeyAt(38)), nullptr);
    // Another copy of the game reads what this one wrote.
    EXPECT_NE(RasterStore(folder).Read(KeyAt(37)), nullptr);
}

TEST_F(Store, AnEditedPictureMissesItsOldRaster) {
    SurfacePtr written = Pattern(8, 8);
    ASSERT_TRUE(store.Write(KeyAt(8), written.get()));
    std::ofstream(source, std::ios::app) << "<!-- edited -->";
    EXPECT_EQ(store.Read(KeyAt(8)), nullptr);
}

// Whatever happened to an entry on disk, it reads as a miss, never as wrong pixels.
TEST_F(Store, ADamagedEntryIsAMiss) {
    const struct {
        const char* what;
        std::function<void(const fs::path& entry, const fs::path& other)> damage;
    } rows[] = {
        {"cut short", [](const fs::path& e, const fs::path&) { fs::resize_file(e, fs::file_size(e) - 1); }},
        {"longer", [](const fs::path& e, const fs::path&) { std::ofstream(e, std::ios::app) << "x"; }},
        {"emptied", [](const fs::path& e, const fs::path&) { std::ofstream(e, std::ios::trunc); }},
        {"another magic",
         [](const fs::path& e, const fs::path&) {
             std::fstream f(e, std::ios::in | std::ios::out | std::ios::binary);
             f.write("XXXX", 4);
         }},
        {"huge size in its header",
         [](const fs::path& e, const fs::path&) {
             std::fstream f(e, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(8 + 8 + 8 + 4);
             int32_t huge = 1 << 30;
             f.write(reinterpret_cast<const char*>(&huge), 4);
         }},
        {"another picture's entry under its name",
         [](const fs::path& e, const fs::path& other) {
             fs::copy_file(other, e, fs::copy_options::overwrite_existing);
         }},
        {"a link to another entry",
         [](const fs::path& e, const fs::path& other) {
             fs::remove(e);
             fs::create_symlink(other, e);
         }},
        {"a folder",
         [](const fs::path& e, const fs::path&) {
             fs::remove(e);
             fs::create_directory(e);
         }},
        // Of the right size, so only the pixels themselves tell.
        {"pixels zeroed",
         [](const fs::path& e, const fs::path&) {
             std::fstream f(e, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(fs::file_size(e)) - 16 * 16 * 4);
             f.write(std::string(16 * 16 * 4, '\0').data(), 16 * 16 * 4);
         }},
        {"one bit of a pixel flipped",
         [](const fs::path& e, const fs::path&) {
             std::fstream f(e, std::ios::in | std::ios::out | std::ios::binary);
             const auto at = static_cast<std::streamoff>(fs::file_size(e)) - 100;
             f.seekg(at);
             char c = 0;
             f.get(c);
             f.seekp(at);
             f.put(static_cast<char>(c ^ 0x10));
         }},
    };
    fs::path otherSource = tmp.path() / "other.svg";
    std::ofstream(otherSource) << "<svg width='9' height='9'/>";
    SurfacePtr picture = Pattern(16, 16);
    ASSERT_TRUE(store.Write(*RasterStore::KeyFor(otherSource, 16), picture.get()));
    fs::path other = folder / RasterStore::KeyFor(otherSource, 16)->Name();
    for (const auto& r : rows) {
        fs::remove_all(Entry(16));
        ASSERT_TRUE(store.Write(KeyAt(16), picture.get())) << r.what;
        r.damage(Entry(16), other);
        EXPECT_EQ(store.Read(KeyAt(16)), nullptr) << r.what;
    }
}

TEST_F(Store, TwoWritersOfOneEntryLeaveAWholeOne) {
    SurfacePtr a = Pattern(300, 200), b = Pattern(300, 200);
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i)
        writers.emplace_back([&, i] {
            for (int n = 0; n < 10; ++n) store.Write(KeyAt(300), (i % 2 ? a : b).get());
        });
    for (auto& t : writers) t.join();
    SurfacePtr read = store.Read(KeyAt(300));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(SamePixels(read.get(), a.get()));
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1u) << "temporary files left behind";
}

TEST_F(Store, AFolderThatCannotBeMadeIsReported) {
    std::ofstream(folder) << "a file where the folder should be";
    SurfacePtr picture = Pattern(4, 4);
    EXPECT_FALSE(store.Write(KeyAt(4), picture.get()));
    EXPECT_NE(store.lastError().find(folder.string()), std::string::npos) << store.lastError();
    EXPECT_EQ(store.Read(KeyAt(4)), nullptr);
}

TEST_F(Store, PruningRemovesTheOldestUntilUnderTheLimit) {
    SurfacePtr picture = Pattern(64, 64);  // 16 KiB and a header
    RasterStore small(folder, 40 * 1024);
    for (int w : {1, 2, 3, 4}) {
        ASSERT_TRUE(small.Write(KeyAt(w), picture.get()));
        fs::last_write_time(Entry(w), fs::file_time_type::clock::now() - std::chrono::hours(10 - w));
    }
    small.Prune();
    EXPECT_FALSE(fs::exists(Entry(1)));
    EXPECT_FALSE(fs::exists(Entry(2)));
    EXPECT_TRUE(fs::exists(Entry(3)));
    EXPECT_TRUE(fs::exists(Entry(4)));
}

// The pruner removes only what this store made, in its own folder: a folder `pictures` links
// to is someone else's, and a name of ours with ".tmp." inside is not a user's file.
TEST_F(Store, PruningTouchesNothingButItsOwnFilesInItsOwnFolder) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(5);
    auto plant = [&](const fs::path& file) {
        std::ofstream(file) << std::string(20 * 1024, 'x');
        fs::last_write_time(file, old);
    };
    SurfacePtr picture = Pattern(64, 64);
    // In its own folder: a writer that died long ago left a temporary; a user left notes.
    {
        RasterStore small(folder, 20 * 1024);
        ASSERT_TRUE(small.Write(KeyAt(64), picture.get()));
        const fs::path leftover = folder / (KeyAt(64).Name() + ".tmp.4242.0");
        const fs::path notes = folder / "notes.tmp.txt";
        plant(leftover);
        plant(notes);
        small.Prune();
        EXPECT_FALSE(fs::exists(leftover));
        EXPECT_TRUE(fs::exists(notes));
    }
    // The store's folder a link to the user's folder: nothing there is removed or written.
    TempDir user;
    const std::vector<fs::path> theirs = {user.path() / "holiday.tmp.jpg",
                                          user.path() / (KeyAt(1).Name() + ".tmp.1.0"), user.path() / KeyAt(2).Name(),
                                          user.path() / KeyAt(3).Name()};
    for (const auto& f : theirs) plant(f);
    const fs::path linked = tmp.path() / "linked";
    fs::create_directory_symlink(user.path(), linked);
    RasterStore store(linked, 1);
    EXPECT_FALSE(store.Write(KeyAt(64), picture.get()));
    store.Prune();
    for (const auto& f : theirs) EXPECT_TRUE(fs::exists(f)) << f;
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(user.path())) ++files;
    EXPECT_EQ(files, theirs.size());
}

// Another game on the same folder may be writing a large raster slowly: its temporary, however
// old, stays while its writer holds it; one a dead writer left goes. A prune past its bound
// or asked to stop removes nothing.
TEST_F(Store, PruningLeavesALiveWritersTemporaryAndStopsAtItsBound) {
    const auto dayOld = fs::file_time_type::clock::now() - std::chrono::hours(24);
    SurfacePtr picture = Pattern(64, 64);
    ASSERT_TRUE(store.Write(KeyAt(1), picture.get()));
    const std::string live = KeyAt(2).Name() + ".tmp.1.0", dead = KeyAt(3).Name() + ".tmp.2.0";
    std::ofstream(folder / dead) << "left by a writer that died";
    fs::last_write_time(folder / dead, dayOld);
    // The writer of the live one, as every writer writes, stopped inside its fill.
    std::promise<void> filling, finish;
    std::thread writer([&] {
        engine::FileHandle own = engine::OpenOwnFolder(folder, false);
        engine::ReplaceFile(
            own, KeyAt(2).Name(), [&] { return live; },
            [&](engine::FileWriter& out) {
                out.Write("half a raster");
                filling.set_value();
                finish.get_future().wait();
            },
            engine::Sync::None);
    });
    filling.get_future().wait();
    fs::last_write_time(folder / live, dayOld);
    // Over its limit at once, and the dead writer's temporary in view: a prune past its
    // deadline, or told to stop, leaves all of it.
    RasterStore small(folder, 1);
    const std::atomic<bool> stop{true};
    small.Prune({std::chrono::steady_clock::now()});
    small.Prune({.stop = &stop});
    EXPECT_TRUE(fs::exists(Entry(1)));
    EXPECT_TRUE(fs::exists(folder / dead));
    small.Prune();
    EXPECT_TRUE(fs::exists(folder / live));
    EXPECT_FALSE(fs::exists(folder / dead));
    EXPECT_FALSE(fs::exists(Entry(1)));
    finish.set_value();
    writer.join();
    EXPECT_TRUE(fs::exists(Entry(2))) << "the live writer's raster did not land";
}

// The picture cache over the store: a large SVG is rasterised in one run and read in the next.
TEST(TextureCacheStore, ALargeRasterIsKeptForTheNextRunAndASmallOneIsNot) {
    TempDir tmp;
    Canvas canvas(8, 8);
    engine::Log log(engine::Log::SilentSink());
    TextureCacheOptions options{tmp.path() / "store", false, {}};
    const auto svg = kPictures / "white.svg";
    {
        TextureCache first(canvas.renderer(), log, options);
        ASSERT_NE(first.Get(svg, {400, 400}, false), nullptr);
        ASSERT_NE(first.Get(svg, {40, 40}, false), nullptr);
        EXPECT_EQ(first.loads(), 2u);
        EXPECT_EQ(first.storeHits(), 0u);
    }
    TextureCache second(canvas.renderer(), log, options);
    auto* large = second.Get(svg, {400, 400}, false);
    ASSERT_NE(large, nullptr);
    EXPECT_GE(large->width, 400);
    // Kept as drawn: still known to hide what lies under it, without a scan of its pixels.
    EXPECT_TRUE(large->opaque);
    EXPECT_EQ(second.storeHits(), 1u);
    EXPECT_EQ(second.loads(), 0u);
    second.Get(svg, {40, 40}, false);
    EXPECT_EQ(second.loads(), 1u);
}

// A damaged entry is drawn from no more: the picture is rasterised again and kept anew.
TEST(TextureCacheStore, ADamagedRasterIsMadeAgainAndKept) {
    TempDir tmp;
    Canvas canvas(8, 8);
    engine::Log log(engine::Log::SilentSink());
    TextureCacheOptions options{tmp.path() / "store", false, {}};
    const auto svg = kPictures / "white.svg";
    TextureCache(canvas.renderer(), log, options).Get(svg, {400, 400}, false);
    for (const auto& e : fs::directory_iterator(tmp.path() / "store")) {
        std::fstream f(e.path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(e.file_size()) - 4096);
        f.write(std::string(4096, '\0').data(), 4096);
    }
    for (int run = 0; run < 2; ++run) {
        TextureCache cache(canvas.renderer(), log, options);
        ASSERT_NE(cache.Get(svg, {400, 400}, false), nullptr);
        EXPECT_EQ(cache.storeHits(), run == 0 ? 0u : 1u) << run;
        EXPECT_EQ(cache.loads(), run == 0 ? 1u : 0u) << run;
    }
}

// Made aside: the first frames get a small stand-in, the full raster comes by the next frame.
TEST(TextureCacheStore, ALargeRasterMadeAsideStandsInSmallUntilReady) {
    Canvas canvas(8, 8);
    engine::Log log(engine::Log::SilentSink());
    TextureCache cache(canvas.renderer(), log, {{}, true, {}});
    const auto svg = kPictures / "white.svg";
    auto* first = cache.Get(svg, {512, 512}, false);
    ASSERT_NE(first, nullptr);
    EXPECT_LT(first->width, 512);
    EXPECT_GT(cache.readyEvent(), 0u);
    EXPECT_TRUE(cache.Settle());
    EXPECT_FALSE(cache.pending());
    auto* full = cache.Get(svg, {512, 512}, false);
    ASSERT_NE(full, nullptr);
    EXPECT_GE(full->width, 512);
    // Small pictures are never made aside.
    auto* icon = cache.Get(svg, {32, 32}, false);
    ASSERT_NE(icon, nullptr);
    EXPECT_GE(icon->width, 32);
    EXPECT_FALSE(cache.pending());
}

// Without a thread (the browser) the rasters are made on the loop, one job a slice at
// least and more only while the slice's time lasts; the frames before draw the stand-ins.
TEST(TextureCacheStore, WithoutAThreadLargeRastersAreMadeASliceAtATimeOnTheLoop) {
    Canvas canvas(8, 8);
    engine::Log log(engine::Log::SilentSink());
    TextureCacheOptions options;
    options.background = true;
    options.thread = false;
    TextureCache cache(canvas.renderer(), log, options);
    const std::filesystem::path svgs[] = {kPictures / "white.svg", kPictures / "hollow.svg"};
    auto widths = [&] {
        std::vector<int> w;
        for (const auto& svg : svgs) w.push_back(cache.Get(svg, {512, 512}, false)->width);
        return w;
    };
    for (int w : widths()) EXPECT_LT(w, 512);
    const Uint32 ready = cache.readyEvent();
    ASSERT_GT(ready, 0u);
    SDL_FlushEvent(ready);
    // Nothing is made until the loop gives it a slice.
    EXPECT_FALSE(cache.NextFrame());
    EXPECT_TRUE(cache.pending());

    EXPECT_TRUE(cache.Slice(std::chrono::milliseconds(0)));
    EXPECT_TRUE(SDL_HasEvent(ready));
    EXPECT_TRUE(cache.pending());
    EXPECT_TRUE(cache.NextFrame());
    std::vector<int> half = widths();
    EXPECT_EQ(std::count_if(half.begin(), half.end(), [](int w) { return w >= 512; }), 1);

    EXPECT_TRUE(cache.Slice(std::chrono::milliseconds(0)));
    EXPECT_TRUE(cache.NextFrame());
    EXPECT_FALSE(cache.pending());
    for (int w : widths()) EXPECT_GE(w, 512);
    EXPECT_FALSE(cache.Slice(std::chrono::milliseconds(0)));
}

// A picture whose drawn size keeps changing (a pinch) is drawn from the raster at hand
// and rasterised anew only once the size has held; a screenshot does not wait for that.
TEST(TextureCacheStore, AChangingSizeDrawsTheRasterAtHandUntilItHolds) {
    Canvas canvas(8, 8);
    engine::Log log(engine::Log::SilentSink());
    TextureCache cache(canvas.renderer(), log, {{}, true, {}});
    const auto svg = kPictures / "white.svg";
    cache.Get(svg, {512, 512}, false);
    ASSERT_TRUE(cache.Settle());
    cache.NextFrame();

    for (float size : {560.f, 620.f}) {
        auto* drawn = cache.Get(svg, {size, size}, false);
        ASSERT_NE(drawn, nullptr);
        EXPECT_LT(drawn->width, 560) << size;
        EXPECT_FALSE(cache.pending()) << size;
        EXPECT_TRUE(cache.settling()) << size;
        cache.NextFrame();
    }
    // The width drawn at a size once every raster asked for is made (0: none drawn).
    auto widthAfterSettle = [&](float size) {
        EXPECT_TRUE(cache.Settle()) << size;
        const velmora::sdl::CachedPicture* p = cache.Get(svg, {size, size}, false);
        EXPECT_NE(p, nullptr) << size;
        return p ? p->width : 0;
    };
    // Held: the next frame after the settle time asks for it.
    std::this_thread::sleep_for(TextureCache::kSettle + std::chrono::milliseconds(10));
    cache.Get(svg, {620, 620}, false);
    EXPECT_FALSE(cache.settling());
    EXPECT_GE(widthAfterSettle(620), 620);
    cache.NextFrame();

    // Before a screenshot, a size that has not held yet is made all the same.
    cache.Get(svg, {700, 700}, false);
    EXPECT_TRUE(cache.settling());
    EXPECT_GE(widthAfterSettle(700), 700);
}

}  // namespace
