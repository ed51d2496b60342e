// Costs of the windowed front end's drawing: rasterising a full-screen SVG the first time,
// and a frame drawn from what is cached, on the software renderer (the dummy driver's).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/sdl/drawing/FontFinder.h"
#include "frontend/sdl/drawing/LineBreak.h"
#include "frontend/sdl/drawing/RasterStore.h"
#include "frontend/sdl/SdlHandles.h"
#include "frontend/sdl/drawing/SdlRenderer.h"
#include "frontend/sdl/drawing/TextureCache.h"

namespace {

// A scene-like picture of about 400 shapes: a gradient sky, hills as curved paths, and
// stroked and filled circles, as the game's illustrations are drawn.
struct TempFile {
    std::filesystem::path path;
    ~TempFile() {
        // The error code keeps remove from throwing out of the destructor; a file already gone
        // does no harm.
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

std::filesystem::path TypicalSvg() {
    // Being static, the file is written on the first call, shared by later ones and removed at
    // program exit. The lambda returns a path rather than a TempFile, so no temporary object's
    // destructor can delete the file early.
    static const TempFile file{[] {
        auto path = std::filesystem::temp_directory_path() / "velmora-bench-scene.svg";
        std::ofstream out(path);
        // The svg delimiter is needed because the text itself contains a bracket followed by a
        // quote, as in url(#sky)", which would end a plain raw string.
        out << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="1136" viewBox="0 0 640 1136">)svg"
            << R"svg(<defs><linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%">)svg"
            << R"svg(<stop offset="0%" stop-color="#3a6ea5"/><stop offset="100%" stop-color="#f4d7a1"/>)svg"
            << R"svg(</linearGradient><radialGradient id="sun" cx="50%" cy="50%" r="50%">)svg"
            << R"svg(<stop offset="0%" stop-color="#fff6c0"/><stop offset="100%" stop-color="#f0a030"/>)svg"
            << R"svg(</radialGradient></defs><rect width="640" height="1136" fill="url(#sky)"/>)svg";
        for (int i = 0; i < 400; ++i) {
            // The remainders scatter the shapes the same way on every run: i 7 gives x 39 (679
            // less 640), y 371 and r 13, and as 7 % 4 is 3 it becomes a red ellipse.
            float x = std::fmod(i * 97.f, 640), y = std::fmod(i * 53.f, 1136), r = 6 + i % 30;
            if (i % 4 == 0)
                out << "<path d=\"M" << x << ' ' << y << " C" << x + 40 << ' ' << y - 60 << ' ' << x + 90 << ' '
                    << y + 30 << ' ' << x + 130 << ' ' << y << " L" << x + 130 << " 1136 L" << x
                    << " 1136 Z\" fill=\"#4a7a3a\" fill-opacity=\"0.6\"/>";
            else if (i % 4 == 1)
                out << "<circle cx=\"" << x << "\" cy=\"" << y << "\" r=\"" << r
                    << "\" fill=\"url(#sun)\" stroke=\"#603010\" stroke-width=\"2\"/>";
            else
                out << "<ellipse cx=\"" << x << "\" cy=\"" << y << "\" rx=\"" << r * 1.5f << "\" ry=\"" << r
                    << "\" fill=\"#" << (i % 2 ? "d04040" : "2060c0") << "\" opacity=\"0.8\"/>";
        }
        out << "</svg>\n";
        // The stream is closed as the lambda returns, so the file is complete before a caller
        // reads it.
        return path;
    }()};
    return file.path;
}

// A software renderer on a surface of the game's logical size.
struct Target {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    Target() {
        // The final 0 leaves a driver already set in the environment alone. This must come before
        // the video subsystem starts, which reads it.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Target() {
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BM_RasteriseSvgFirstTime(benchmark::State& state) {
    Target target;
    engine::Log log(engine::Log::SilentSink());
    const auto svg = TypicalSvg();
    for (auto _ : state) {
        // Made anew in each round so that Get finds nothing kept from the last; building and
        // destroying the cache are therefore timed too.
        velmora::sdl::TextureCache cache(target.renderer, log);
        benchmark::DoNotOptimize(cache.Get(svg, {640, 1136}, false));
    }
}
BENCHMARK(BM_RasteriseSvgFirstTime)->Unit(benchmark::kMillisecond);

// The full-screen picture, 30 pictures and 10 wrapped labels, everything already cached.
void BM_DrawCachedFrame(benchmark::State& state) {
    Target target;
    engine::Log log(engine::Log::SilentSink());
    const auto svg = TypicalSvg();
    // The folder holding the SVG serves as the resource folder, and the pictures below name the
    // file by its stem.
    engine::Resources resources(svg.parent_path(), {}, log);
    velmora::sdl::SdlRenderer renderer(target.renderer, resources, log);
    renderer.SetView(velmora::sdl::ViewTransform({640, 1136}, {640, 1136}));
    const std::string sprite = svg.stem().string();
    auto rect = [](float x, float y, float w, float h) {
        return engine::Quad{engine::Vec2{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    };
    auto frame = [&] {
        renderer.BeginFrame();
        engine::PictureDraw back;
        back.sprite = sprite;
        // Coordinates are centred on the origin: this quad runs from -320 to 320 across and from
        // -568 to 568 down, the whole view.
        back.quad = rect(-320, -568, 640, 1136);
        renderer.DrawPicture(back);
        for (int i = 0; i < 30; ++i) {
            engine::PictureDraw p;
            // Odd pictures use the SVG and even ones have no sprite, 15 of each.
            p.sprite = i % 2 ? sprite : std::string_view{};
            // Five columns 120 apart and six rows 160 apart: i 7 is column 2, row 1, at x -60, y
            // -340.
            p.quad = rect(-300 + (i % 5) * 120, -500 + (i / 5) * 160, 100, 100);
            p.color = {1, 1, 1, 0.8f};
            renderer.DrawPicture(p);
        }
        for (int i = 0; i < 10; ++i) {
            engine::LabelDraw l;
            // The Chinese text has no spaces to break at and the English has, so both kinds of
            // wrapping are drawn.
            l.text = i % 2 ? "在很久很久以前，有一个美丽的王国。" : "Once upon a time, in a faraway kingdom.";
            l.rect = rect(-300, -560 + i * 110, 600, 100);
            l.fontSize = 28;
            renderer.DrawLabel(l);
        }
        renderer.EndFrame();
        // SDL may queue drawing commands; flushing runs them inside the frame being timed.
        SDL_RenderFlush(target.renderer);
    };
    frame();  // fills the caches
    for (auto _ : state) frame();
}
BENCHMARK(BM_DrawCachedFrame)->Unit(benchmark::kMillisecond);

// One word of state.range(0) letters broken into lines of a label's width, measured with
// the game's font at the body size: the cost must grow with the length, not its square.
void BM_BreakLongWord(benchmark::State& state) {
    if (TTF_Init() != 0) return state.SkipWithError("no SDL_ttf");
    auto face = velmora::sdl::FindFont("zh-cn");
    // A missing face gives a null font, so the test below covers both that and a font that fails
    // to open.
    velmora::sdl::FontPtr font(face ? TTF_OpenFontIndex(face->file.string().c_str(), 28, face->index) : nullptr);
    if (!font) return state.SkipWithError("no font");
    const std::string word(static_cast<size_t>(state.range(0)), 'm');
    auto measure = [&](std::string_view run) {
        int w = 0, h = 0;
        // A string_view need not end in a null character, which TTF_SizeUTF8 requires, so the run
        // is copied. That copy is part of the measured cost.
        std::string s(run);
        return TTF_SizeUTF8(font.get(), s.c_str(), &w, &h) == 0 ? w : 0;
    };
    for (auto _ : state) benchmark::DoNotOptimize(velmora::sdl::BreakLines(word, 576, measure));
    state.SetComplexityN(state.range(0));
    // The font must be closed before TTF_Quit; left to its own destructor it would be closed after
    // it.
    font.reset();
    TTF_Quit();
}
// One pass per length, so the longest word is not repeated to fill a minimum time.
BENCHMARK(BM_BreakLongWord)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The kept raster's checksum over a full-screen raster's pixels (640 × 1136, RGBA), and a
// read of one such raster from the store (the file in the page cache), checksum included:
// what a warm start pays a picture before it is drawn.
std::string FullScreenPixels() {
    std::string pixels(640u * 1136u * 4u, '\0');
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<char>(i * 2654435761u >> 13);
    return pixels;
}

void BM_RasterChecksum(benchmark::State& state) {
    const std::string pixels = FullScreenPixels();
    for (auto _ : state) benchmark::DoNotOptimize(velmora::sdl::RasterStore::Hash(pixels));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pixels.size()));
}
BENCHMARK(BM_RasterChecksum)->Unit(benchmark::kMicrosecond);

void BM_ReadKeptRaster(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("velmora-bench-store-" + std::to_string(getpid()));
    std::string pixels = FullScreenPixels();
    velmora::sdl::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 640, 1136, 32, 640 * 4, SDL_PIXELFORMAT_RGBA32));
    velmora::sdl::RasterStore store(folder);
    velmora::sdl::RasterStore::Key key{"bench picture", 1, 1, 640};
    if (!surface || !store.Write(key, surface.get())) return state.SkipWithError("cannot keep the raster");
    std::vector<char> into(pixels.size());
    auto place = [&](int, int, uint32_t, int& pitch) -> void* {
        pitch = 640 * 4;
        return into.data();
    };
    for (auto _ : state)
        if (!store.ReadInto(key, place)) return state.SkipWithError("the kept raster did not read");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_ReadKeptRaster)->Unit(benchmark::kMicrosecond);

}  // namespace
