// Makes the rasters a first start draws its first frame from before the picture and font
// libraries load: the game is brought up headless at the screen's own size in each
// language, its first frame is drawn into a recorder, and every large SVG it shows is
// written as a small stand-in and every label as the game lays it out, into one folder of
// the raster store's format (assets/FirstFrame). The test first_frame_from_assets runs
// this again and compares, so what is shipped follows the pictures, layouts and texts.
//
//   velmora-first-frame --assets DIR --out DIR
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameSession.h"
#include "engine/Renderer.h"
#include "frontend/headless/HeadlessPlatform.h"
#include "frontend/sdl/drawing/RasterStore.h"
#include "frontend/sdl/drawing/TextCache.h"
#include "frontend/sdl/drawing/TextureCache.h"

namespace {

using velmora::sdl::RasterStore;

constexpr const char* kLanguages[] = {"zh-Hans", "en", "ja", "ru"};
constexpr engine::Vec2 kScreen{640, 1136};

struct Label {
    std::string text;
    int pixelSize, minPixelSize, width, height;
    engine::Text::Align align;
};

// What one frame draws, as SdlRenderer would ask its caches for it at one output pixel a
// screen pixel (the script runner's window, and the scale a stand-in is made at).
class Recorder : public engine::Renderer {
public:
    struct Picture {
        std::string sprite;
        engine::Vec2 size;
    };
    std::vector<Picture> pictures;
    std::vector<Label> labels;

    void BeginFrame() override {}
    void EndFrame() override {}
    void PushClip(const engine::Quad&) override {}
    void PopClip() override {}
    void DrawPicture(const engine::PictureDraw& p) override {
        if (p.sprite.empty() || p.color.a * p.alpha <= 0 || p.fill <= 0) return;
        pictures.push_back(
            {std::string(p.sprite), {(p.quad[1] - p.quad[0]).Length(), (p.quad[0] - p.quad[3]).Length()}});
    }
    void DrawLabel(const engine::LabelDraw& l) override {
        if (l.text.empty() || l.color.a * l.alpha <= 0) return;
        int w = static_cast<int>(std::lround((l.rect[2] - l.rect[3]).Length()));
        int h = static_cast<int>(std::lround((l.rect[0] - l.rect[3]).Length()));
        int size = static_cast<int>(std::lround(static_cast<float>(l.fontSize) * l.scale));
        int min = l.minFontSize <= 0
                      ? 0
                      : std::max(1, static_cast<int>(std::lround(static_cast<float>(l.minFontSize) * l.scale)));
        labels.push_back({std::string(l.text), size, min, w, h, l.alignment});
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view a = argv[i];
        if (a == "--assets")
            assets = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
    }
    if (assets.empty() || out.empty() || argc != 5) {
        std::fprintf(stderr, "usage: %s --assets DIR --out DIR\n", argv[0]);
        return 2;
    }
    // Labels are laid out through a renderer; a software one on a surface needs no display.
    velmora::sdl::SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
        return 1;
    }
    RasterStore into(out);
    std::string error;
    int written = 0;
    bool failed = false;
    {
        engine::Log quiet(engine::Log::SilentSink());
        velmora::sdl::TextCache text(renderer, quiet, std::nullopt);
        std::set<std::filesystem::path> shipped;
        for (const char* language : kLanguages) {
            engine::Log log;
            log.SetMinimumLevel(engine::LogLevel::Warning);
            velmora::headless::HeadlessPlatform platform(language, kScreen);
            engine::EngineOptions options;
            options.assets = assets;  // no data folder: a first start's frame, and nothing written
            velmora::app::GameSession session(options, log, platform);
            if (!session.Start()) {
                std::fprintf(stderr, "%s: the scene did not load\n", language);
                return 1;
            }
            session.engine().RunFrame(1.f / 60);
            Recorder frame;
            engine::DrawScene(session.engine().scene(), frame);
            for (const auto& p : frame.pictures) {
                auto file = session.engine().resources().Resolve(p.sprite, engine::ResourceKind::Picture);
                // Only what would wait for SDL_image: a large SVG (a small one is quick to draw).
                if (!file || file->extension() != ".svg" ||
                    p.size.x * p.size.y < static_cast<float>(velmora::sdl::TextureCache::kLargePixels) ||
                    !shipped.insert(*file).second)
                    continue;
                if (!velmora::sdl::PictureStore::Ship(*file, into, error)) {
                    std::fprintf(stderr, "%s\n", error.c_str());
                    failed = true;
                    continue;
                }
                ++written;
            }
            for (const Label& l : frame.labels) {
                if (!text.Ship(l.text, l.pixelSize, l.width, l.height, l.align, l.minPixelSize, into, error)) {
                    std::fprintf(stderr, "%s: %s\n", language, error.c_str());
                    failed = true;
                    continue;
                }
                ++written;
            }
            session.Stop();
        }
    }
    SDL_DestroyRenderer(renderer);
    std::printf("%d rasters of the first frame in %s\n", written, out.c_str());
    return failed || written == 0 ? 1 : 0;
}
