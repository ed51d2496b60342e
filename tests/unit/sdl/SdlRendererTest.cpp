#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Canvas.h"
#include "frontend/sdl/drawing/SdlRenderer.h"
#include "frontend/sdl/platform/SdlWindow.h"

namespace {

using engine::Color;
using engine::LabelDraw;
using engine::PictureDraw;
using engine::Quad;
using engine::Vec2;
using testing_support::Canvas;
using testing_support::WorldRect;
using velmora::sdl::SdlRenderer;
using velmora::sdl::ViewTransform;
using Align = engine::Text::Align;

// A 64 x 64 screen drawn one to one: world (x, y) is output pixel (32 + x, 32 - y).
struct Fixture {
    std::vector<std::string> errors;
    engine::Log log{[this](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Error) errors.emplace_back(m);
    }};
    engine::Resources resources{std::filesystem::path(VELMORA_FIXTURES) / "pictures", {}, log};
    Canvas canvas;
    SdlRenderer renderer;

    explicit Fixture(int width = 64, int height = 64, Vec2 screen = {64, 64})
        : canvas(width, height), renderer(canvas.renderer(), resources, log) {
        renderer.SetView(ViewTransform(screen, {static_cast<float>(width), static_cast<float>(height)}));
        renderer.BeginFrame();
    }
    void Picture(std::string_view sprite, Quad quad, Color color = {}, float alpha = 1, float fill = 1,
                 bool preserveAspect = false,
                 engine::Image::FillMethod method = engine::Image::FillMethod::Horizontal) {
        PictureDraw d;
        d.fillMethod = method;
        d.sprite = sprite;
        d.quad = quad;
        d.color = color;
        d.alpha = alpha;
        d.fill = fill;
        d.preserveAspect = preserveAspect;
        renderer.DrawPicture(d);
    }
    uint32_t At(int x, int y) {
        renderer.Flush();
        return canvas.At(x, y);
    }
    std::vector<uint32_t> Read() {
        renderer.Flush();
        return canvas.Read();
    }
    bool Lit(int x, int y) { return (At(x, y) & 0xFFFFFF) != 0; }
};

// The quad of a rect of the given size centred on the origin, turned by degrees.
Quad Turned(float width, float height, float degrees) {
    const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
    Quad q = WorldRect(-width / 2, -height / 2, width, height);
    for (Vec2& p : q) p = {p.x * c - p.y * s, p.x * s + p.y * c};
    return q;
}

TEST(SdlRenderer, PicturesTakeTheirTintAndAlpha) {
    const struct {
        const char* what;
        const char* sprite;
        Color color;
        float alpha;
        int r, g, b;
    } rows[] = {
        {"an SVG tinted red", "white", {1, 0, 0, 1}, 1, 255, 0, 0},
        {"a PNG tinted blue", "solid", {0, 0, 1, 1}, 1, 0, 0, 255},
        {"the colour's alpha", "white", {1, 1, 1, 0.5f}, 1, 128, 128, 128},
        {"a canvas group's alpha on top", "white", {0, 1, 0, 0.5f}, 0.5f, 0, 64, 0},
        {"no sprite: a plain quad in the colour", "", {1, 1, 0, 1}, 1, 255, 255, 0},
    };
    for (const auto& r : rows) {
        Fixture f;
        f.Picture(r.sprite, WorldRect(-16, -16, 32, 32), r.color, r.alpha);
        uint32_t p = f.At(32, 32);
        EXPECT_NEAR(testing_support::Red(p), r.r, 2) << r.what;
        EXPECT_NEAR(testing_support::Green(p), r.g, 2) << r.what;
        EXPECT_NEAR(testing_support::Blue(p), r.b, 2) << r.what;
        EXPECT_FALSE(f.Lit(8, 8)) << r.what << ": outside the quad";
        EXPECT_TRUE(f.errors.empty()) << r.what;
    }
}

TEST(SdlRenderer, ARotatedPictureIsDrawnRotated) {
    Fixture f;
    // A 40 x 8 bar turned a quarter: upright, so it covers the centre's column, not its row.
    f.Picture("white", Turned(40, 8, 90));
    EXPECT_TRUE(f.Lit(32, 32));
    EXPECT_TRUE(f.Lit(32, 32 - 17));
    EXPECT_TRUE(f.Lit(32, 32 + 17));
    EXPECT_FALSE(f.Lit(32 - 17, 32));
    EXPECT_FALSE(f.Lit(32 + 17, 32));
    // Turned 45 degrees, a square reaches points on its diagonals' ends no upright one does.
    Fixture g;
    g.Picture("", Turned(20, 20, 45));
    EXPECT_TRUE(g.Lit(32, 32 - 13));
    EXPECT_FALSE(g.Lit(32 - 9, 32 - 9));
}

// A landscape screen turns the portrait interface a quarter: its full-screen pictures are
// then large textures drawn as triangles, which the software renderer once read far outside
// of (and crashed on) from about a megapixel up; the pieces they are cut into must all land.
TEST(SdlRenderer, ALargePictureDrawnTurnedOrSweptIsDrawnWhole) {
    const struct {
        const char* what;
        int w, h;
        Quad quad;
        float fill;
        engine::Image::FillMethod method;
    } rows[] = {
        {"a portrait screen turned a quarter onto a landscape one", 1136, 640, Turned(640, 1136, 90), 1,
         engine::Image::FillMethod::Horizontal},
        {"zoomed past the screen and turned", 1136, 640, Turned(1800, 3200, 30), 1,
         engine::Image::FillMethod::Horizontal},
        {"a radial fill of a screen-sized picture", 640, 1136, Turned(640, 1136, 0), 0.9f,
         engine::Image::FillMethod::Radial360},
        // Upright but past the screen's edges (a sheet sliding in) is cut too, and the software
        // renderer takes some pairs of its upright pieces for one rect and drops the rest.
        {"upright and reaching past both sides", 640, 1136, WorldRect(-520.4f, -568, 1040.9f, 1136), 1,
         engine::Image::FillMethod::Horizontal},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Fixture f(row.w, row.h, {static_cast<float>(row.w), static_cast<float>(row.h)});
        f.Picture("white", row.quad, {}, 1, row.fill, false, row.method);
        std::vector<uint32_t> px = f.Read();
        size_t unlit = 0;
        // Everything the quad covers, away from its edges and the fill's sweep; for the radial
        // fill, the lower half (swept well before 0.9 of a turn).
        for (int y = 2; y < row.h - 2; y += 3)
            for (int x = 2; x < row.w - 2; x += 3) {
                if (row.fill < 1 && (y < row.h / 2 + 4 || x < 4)) continue;
                if ((px[static_cast<size_t>(y * row.w + x)] & 0xFFFFFF) != 0xFFFFFF) ++unlit;
            }
        EXPECT_EQ(unlit, 0u);
    }
}

TEST(SdlRenderer, AFilledPictureShowsThePartItsMethodSweeps) {
    using Method = engine::Image::FillMethod;
    // The picture covers 16..48 on both axes (output pixels, y down). Probes off every cut:
    // the four quarters, and two in the top-right quarter at 18 and 72 degrees from up.
    const struct {
        Method method;
        float fill;
        std::string lit;  // the probes lit, in the order TL TR BR BL N18 N72
    } rows[] = {
        {Method::Horizontal, 0.5f, "TL BL"},
        {Method::Vertical, 0.5f, "BR BL"},
        {Method::Radial360, 0.125f, "N18"},
        {Method::Radial360, 0.25f, "TR N18 N72"},
        {Method::Radial360, 0.5f, "TR BR N18 N72"},
        {Method::Radial360, 0.75f, "TR BR BL N18 N72"},
        {Method::Radial360, 1, "TL TR BR BL N18 N72"},
    };
    const struct {
        const char* name;
        int x, y;
    } probes[] = {{"TL", 24, 24}, {"TR", 40, 24}, {"BR", 40, 40}, {"BL", 24, 40}, {"N18", 36, 20}, {"N72", 44, 28}};
    for (const auto& r : rows) {
        Fixture f;
        f.Picture("white", WorldRect(-16, -16, 32, 32), {}, 1, r.fill, false, r.method);
        std::string lit;
        for (const auto& p : probes)
            if (f.Lit(p.x, p.y)) lit += (lit.empty() ? "" : " ") + std::string(p.name);
        EXPECT_EQ(lit, r.lit) << static_cast<int>(r.method) << " at " << r.fill;
    }
}

TEST(SdlRenderer, APictureKeepingItsAspectFitsInsideItsQuad) {
    Fixture f;
    // The 2:1 picture in a 32 x 32 quad keeps a 32 x 16 band in the middle.
    f.Picture("wide", WorldRect(-16, -16, 32, 32), {}, 1, 1, true);
    EXPECT_TRUE(f.Lit(32, 32));
    EXPECT_TRUE(f.Lit(18, 32 - 6));
    EXPECT_FALSE(f.Lit(32, 32 - 12));
    EXPECT_FALSE(f.Lit(32, 32 + 12));
    Fixture stretched;
    stretched.Picture("wide", WorldRect(-16, -16, 32, 32));
    EXPECT_TRUE(stretched.Lit(32, 32 - 12));
}

TEST(SdlRenderer, AMaskClipsWhatIsDrawnUnderItWithinTheMasksAboveIt) {
    Fixture f;
    f.renderer.PushClip(WorldRect(-16, -16, 32, 32));          // output 16..48 both ways
    f.Picture("", WorldRect(-32, -32, 64, 64), {1, 0, 0, 1});  // red, under the outer mask
    f.renderer.PushClip(WorldRect(0, -32, 32, 64));            // output x 32..64, within: 32..48
    f.Picture("white", WorldRect(-32, -32, 64, 64));
    f.renderer.PopClip();
    f.renderer.PopClip();
    auto px = f.Read();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool outer = x >= 16 && x < 48 && y >= 16 && y < 48, inner = outer && x >= 32;
            uint32_t want = inner ? 0xFFFFFF : outer ? 0xFF0000 : 0;
            ASSERT_EQ(px[static_cast<size_t>(y * 64 + x)] & 0xFFFFFF, want) << x << "," << y;
        }
    // A mask outside everything clips everything; after it, drawing is whole again.
    Fixture g;
    g.renderer.PushClip(WorldRect(-16, -16, 8, 8));
    g.renderer.PushClip(WorldRect(8, 8, 8, 8));
    g.Picture("", WorldRect(-32, -32, 64, 64));
    g.renderer.PopClip();
    g.renderer.PopClip();
    EXPECT_FALSE(g.Lit(12, 44));
    EXPECT_FALSE(g.Lit(44, 20));
    g.Picture("", WorldRect(-32, -32, 64, 64));
    EXPECT_TRUE(g.Lit(1, 1));
}

// What a later opaque draw covers wholly is not drawn; what shows anywhere still is.
TEST(SdlRenderer, ADrawWhollyUnderAnOpaqueOneIsLeftOut) {
    const struct {
        const char* what;
        const char* sprite;  // on top of a blue 24 x 24 quad at the centre
        Quad quad;
        Color color;
        bool clipped;  // the top one within a mask 16 wide
        bool hidden;
        int x, y;  // a point of the blue quad
        bool blueThere;
    } rows[] = {
        {"an opaque picture over all of it", "white", WorldRect(-16, -16, 32, 32), {}, false, true, 22, 22, false},
        {"a plain quad over all of it", "", WorldRect(-16, -16, 32, 32), {1, 0, 0, 1}, false, true, 22, 22, false},
        {"a tinted opaque picture", "white", WorldRect(-16, -16, 32, 32), {0, 1, 0, 1}, false, true, 22, 22, false},
        {"exactly its size", "white", WorldRect(-12, -12, 24, 24), {}, false, true, 22, 22, false},
        {"half see-through", "white", WorldRect(-16, -16, 32, 32), {1, 1, 1, 0.5f}, false, false, 22, 22, true},
        {"smaller than it", "white", WorldRect(-8, -8, 16, 16), {}, false, false, 22, 22, true},
        {"clipped smaller by a mask", "white", WorldRect(-16, -16, 32, 32), {}, true, false, 22, 22, true},
        {"a picture with a hole", "hollow", WorldRect(-16, -16, 32, 32), {}, false, false, 32, 32, true},
        {"turned", "white", Turned(40, 40, 30), {}, false, false, 22, 22, false},
    };
    for (const auto& r : rows) {
        Fixture f;
        f.Picture("", WorldRect(-12, -12, 24, 24), {0, 0, 1, 1});
        if (r.clipped) f.renderer.PushClip(WorldRect(-8, -32, 16, 64));
        f.Picture(r.sprite, r.quad, r.color);
        if (r.clipped) f.renderer.PopClip();
        uint32_t p = f.At(r.x, r.y);
        EXPECT_EQ(f.renderer.hiddenDraws(), r.hidden ? 1u : 0u) << r.what;
        EXPECT_EQ(testing_support::Blue(p) - testing_support::Red(p) > 60, r.blueThere) << r.what;
    }
}

TEST(SdlRenderer, NothingIsDrawnIntoTheBars) {
    // A 64 x 64 screen in a 96 x 64 output: bars 16 wide on each side.
    Fixture f(96, 64);
    f.Picture("white", WorldRect(-100, -100, 200, 200));
    EXPECT_FALSE(f.Lit(15, 32));
    EXPECT_TRUE(f.Lit(16, 32));
    EXPECT_TRUE(f.Lit(79, 32));
    EXPECT_FALSE(f.Lit(80, 32));
}

TEST(SdlRenderer, AMissingPictureIsReportedOnceAndDrawsNothing) {
    Fixture f;
    for (const char* sprite : {"nothing/here", "broken", "nothing/here", "broken"})
        f.Picture(sprite, WorldRect(-16, -16, 32, 32));
    EXPECT_EQ(f.errors.size(), 2u);
    EXPECT_FALSE(f.Lit(32, 32));
}

}  // namespace

// A frame that redraws only what changed since the last one shows the same pixels as one
// drawn whole, while the picture is pinched and panned under its mask (and with a bar, so
// the fast way has to clear both the bars and the screen's colour): on a software
// renderer's own surface, in a window's frame texture as the player's and the script's
// windows draw, and in one whose window is resized mid-pinch; and with a striped backdrop,
// whose raster is larger than drawn (sizes go up in steps), so that its copy is scaled and
// the redrawn rect cuts it.
TEST(SdlRenderer, AFrameRedrawingOnlyWhatChangedMatchesOneDrawnWhole) {
    engine::Log log(engine::Log::SilentSink());
    engine::Resources resources{std::filesystem::path(VELMORA_FIXTURES) / "pictures", {}, log};
    const struct {
        float zoom, dx, dy;
    } frames[] = {{1, 0, 0},  {1.1f, 0, 0}, {1.35f, 2, -1}, {1.9f, 5.5f, 3}, {2.4f, -7, 4.25f}, {2.4f, -7, 4.25f},
                  {2.4f, 9, -6}, {1.6f, 12.5f, 0}, {1, 0, 0}, {0.8f, -3, 2}};
    const Vec2 screen{100, 100};
    auto draw = [&](SdlRenderer& r, const auto& f, std::string_view backdrop) {
        auto picture = [&](std::string_view sprite, Quad quad, Color color = {}) {
            PictureDraw d;
            d.sprite = sprite;
            d.quad = quad;
            d.color = color;
            r.DrawPicture(d);
        };
        picture(backdrop, WorldRect(-50, -50, 100, 100), {1, 1, 1, 0.7f});  // see-through
        picture("", WorldRect(-50, 40, 100, 10), {0.2f, 0.3f, 0.5f, 1});  // the title bar
        picture("", WorldRect(-38, -32, 80, 64), {0, 0, 0, 0.3f});       // the shadow
        r.PushClip(WorldRect(-40, -30, 80, 64));
        const float w = 80 * f.zoom, h = 64 * f.zoom;
        picture("wide", WorldRect(-w / 2 + f.dx, -h / 2 + f.dy, w, h));
        r.PopClip();
        for (int i = 0; i < 6; ++i) picture("white", WorldRect(-45 + 15.f * i, -48, 10, 10), {1, 0.5f, 0, 0.8f});
    };
    // One way of drawing a frame and reading it back, fast and whole side by side.
    struct Output {
        virtual ~Output() = default;
        virtual void Frame(SdlRenderer& r, const std::function<void()>& draw) = 0;
        virtual std::vector<uint32_t> Read() = 0;
        virtual SDL_Renderer* sdl() = 0;
        virtual void Resize(int, int) {}
    };
    struct OnCanvas : Output {
        Canvas canvas{120, 100};
        void Frame(SdlRenderer& r, const std::function<void()>& draw) override {
            r.SetView(ViewTransform({100, 100}, {120, 100}));
            r.BeginFrame();
            draw();
            r.EndFrame();
        }
        std::vector<uint32_t> Read() override { return canvas.Read(); }
        SDL_Renderer* sdl() override { return canvas.renderer(); }
    };
    struct InWindow : Output {
        std::unique_ptr<velmora::sdl::SdlWindow> window;
        InWindow(engine::Log& log, Vec2 screen, Vec2 size) {
            velmora::sdl::WindowSettings settings;
            settings.screen = screen;
            settings.size = size;
            settings.vsync = false;
            window = velmora::sdl::SdlWindow::Open(settings, log);
            if (!window) throw std::runtime_error("no window");
        }
        void Frame(SdlRenderer& r, const std::function<void()>& draw) override {
            window->DrawFrame(r, draw);
            window->Present();
        }
        std::vector<uint32_t> Read() override {
            SDL_Texture* frame = window->FrameTexture();
            int w = 0, h = 0;
            SDL_QueryTexture(frame, nullptr, nullptr, &w, &h);
            std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
            SDL_SetRenderTarget(sdl(), frame);
            SDL_RenderReadPixels(sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
            SDL_SetRenderTarget(sdl(), nullptr);
            return pixels;
        }
        SDL_Renderer* sdl() override { return window->renderer(); }
        void Resize(int w, int h) override { SDL_SetWindowSize(window->window(), w, h); }
    };
    const struct {
        const char* name;
        std::function<std::unique_ptr<Output>()> make;
        Vec2 size;     // of the output, from `resizeAt` on
        int resizeAt;  // the frame before which the window is resized to `size`
        const char* backdrop = "portrait";
    } outputs[] = {
        {"a software renderer's surface", [&] { return std::make_unique<OnCanvas>(); }, {120, 100}, -1},
        // A window is at least 160 high.
        {"a window's frame texture", [&] { return std::make_unique<InWindow>(log, screen, Vec2{120, 160}); },
         {120, 160}, -1},
        {"a window resized mid-pinch", [&] { return std::make_unique<InWindow>(log, screen, Vec2{100, 200}); },
         {120, 160}, 4},
        {"a scaled copy cut by the redrawn rect", [&] { return std::make_unique<OnCanvas>(); }, {120, 100}, -1,
         "stripes"},
    };
    for (const auto& o : outputs) {
        SCOPED_TRACE(o.name);
        std::unique_ptr<Output> fast = o.make(), whole = o.make();
        const int w = static_cast<int>(o.size.x), h = static_cast<int>(o.size.y);
        std::vector<SDL_Rect> redrawn;
        SdlRenderer a(fast->sdl(), resources, log), b(whole->sdl(), resources, log);
        for (size_t i = 0; i < std::size(frames); ++i) {
            const auto& f = frames[i];
            if (static_cast<int>(i) == o.resizeAt)
                for (Output* out : {fast.get(), whole.get()}) out->Resize(w, h);
            for (SdlRenderer* r : {&a, &b}) {
                r->SetBackground({0.9f, 0.85f, 0.8f, 1});
                if (r == &b) r->RedrawAll();
                (r == &a ? fast : whole)->Frame(*r, [&] { draw(*r, f, o.backdrop); });
            }
            const auto pa = fast->Read(), pb = whole->Read();
            ASSERT_EQ(pa.size(), pb.size());
            if (static_cast<int>(i) >= o.resizeAt) {
                ASSERT_EQ(pa.size(), static_cast<size_t>(w * h)) << "the output did not follow the window";
            }
            size_t differ = 0;
            for (size_t k = 0; k < pa.size(); ++k) differ += pa[k] != pb[k];
            EXPECT_EQ(differ, 0u) << "frame " << i << ": zoom " << f.zoom << " at " << f.dx << "," << f.dy;
            redrawn.push_back(a.redrawn());
            if (static_cast<int>(i) == o.resizeAt) {
                EXPECT_EQ(redrawn[i].w * redrawn[i].h, w * h) << "the resize draws whole";
            }
        }
        // Nothing while the picture held still; only the mask's rect while it moved zoomed in,
        // covering all the mask (so what lies under it, scaled or not, is not drawn).
        const ViewTransform view(screen, o.size);
        const Vec2 tl = view.WorldToOutput({-40, 34}), br = view.WorldToOutput({40, -30});
        const SDL_Rect mask{static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)),
                            static_cast<int>(std::lround(br.x - tl.x)), static_cast<int>(std::lround(br.y - tl.y))};
        EXPECT_TRUE(SDL_RectEmpty(&redrawn[5]));
        const SDL_Rect moved = redrawn[6];
        EXPECT_TRUE(moved.x >= mask.x && moved.y >= mask.y && moved.x + moved.w <= mask.x + mask.w &&
                    moved.y + moved.h <= mask.y + mask.h)
            << moved.x << "," << moved.y << " " << moved.w << "x" << moved.h;
        EXPECT_GT(moved.w * moved.h, 0);
        const SDL_Rect all = b.redrawn();
        EXPECT_EQ(all.w * all.h, w * h);
    }
}
