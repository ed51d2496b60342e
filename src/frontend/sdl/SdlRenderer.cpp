#include "frontend/sdl/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "frontend/sdl/KeptFolders.h"

namespace velmora::sdl {

namespace {

using engine::Vec2;

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); }

// The colour goes on the vertices: SDL_RenderGeometry on the software renderer ignores a
// texture's colour and alpha modulation, while vertex colours modulate on every renderer.
SDL_Color VertexColor(const engine::Color& c, float alpha) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alpha)};
}

// A parallelogram in output pixels: its corner, and the vectors along its two sides.
struct Frame {
    Vec2 origin, across, down;
    Vec2 At(float s, float t) const { return origin + across * s + down * t; }
};

constexpr float kUpright = 1e-3f;
bool Upright(const Frame& f) {
    return std::abs(f.across.y) < kUpright && std::abs(f.down.x) < kUpright && f.across.x > 0 && f.down.y > 0;
}

// An upright copy: the whole texels of the texture that cover what shows inside `bounds`
// (the clip within the target), and the whole pixels they land on.
struct Placement {
    SDL_Rect from, to;
};

// Where the texture's [u0, u1] x [v0, v1] drawn over the upright rect [a, b] lands, only as
// much of it as shows: the software renderer stretches a copy that crosses the target's
// edge through a scratch surface of the whole size, which for a zoomed picture is several
// times the screen. The rect lands on whole pixels, as a software copy does anyway, so what
// it covers is known exactly. nullopt: not as a copy (it would cross the target's edge);
// an empty `to`: nothing shows.
std::optional<Placement> PlaceUpright(Vec2 a, Vec2 b, std::array<float, 4> uv, int tw, int th, SDL_Rect bounds,
                                      SDL_Point target) {
    auto [u0, u1, v0, v1] = uv;
    if (tw <= 0 || th <= 0 || b.x <= a.x || b.y <= a.y) return Placement{};
    struct Span {
        int from = 0, to = 0, at = 0, end = 0;
    };
    // Along one axis: d0..d1 on screen, texels t0..t1 of `texels`, showing within b0..b1.
    auto span = [](float d0, float d1, float t0, float t1, int texels, int b0, int b1) -> std::optional<Span> {
        float s0 = t0 * static_cast<float>(texels), s1 = t1 * static_cast<float>(texels);
        float k = (s1 - s0) / (d1 - d0);  // texels an output pixel
        float v0 = std::max(d0, static_cast<float>(b0)), v1 = std::min(d1, static_cast<float>(b1));
        if (v1 <= v0 || k <= 0) return Span{};
        int from = std::clamp(static_cast<int>(std::floor(s0 + (v0 - d0) * k + 1e-3f)), 0, texels);
        int to = std::clamp(static_cast<int>(std::ceil(s0 + (v1 - d0) * k - 1e-3f)), 0, texels);
        if (to <= from) return Span{};
        return Span{from, to, static_cast<int>(std::lround(d0 + (static_cast<float>(from) - s0) / k)),
                    static_cast<int>(std::lround(d0 + (static_cast<float>(to) - s0) / k))};
    };
    Span x = *span(a.x, b.x, u0, u1, tw, bounds.x, bounds.x + bounds.w);
    Span y = *span(a.y, b.y, v0, v1, th, bounds.y, bounds.y + bounds.h);
    if (x.end <= x.at || y.end <= y.at) return Placement{};
    // Whole texels may reach a little past the clip; never past the target.
    if (x.at < 0 || y.at < 0 || x.end > target.x || y.end > target.y) return std::nullopt;
    return Placement{{x.from, y.from, x.to - x.from, y.to - y.from}, {x.at, y.at, x.end - x.at, y.end - y.at}};
}

// The whole pixels an upright rect covers, as a fill draws them.
SDL_Rect Pixels(Vec2 a, Vec2 b) {
    int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
    return {x0, y0, static_cast<int>(std::lround(b.x)) - x0, static_cast<int>(std::lround(b.y)) - y0};
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// SDL 2.26's software renderer maps a textured triangle's pixels to texels in 32-bit
// arithmetic (a texel coordinate times the triangle's doubled area in half pixels): past
// 2^31 it reads far outside the texture and crashes. That is a full-screen picture turned
// a quarter on a landscape screen, or any large picture zoomed and turned. Such triangles
// are cut into k x k smaller ones, every triangle of the draw by the same k, so that the
// pieces of two triangles meet at the same points of a shared side and leave no crack.
constexpr double kMaxTexelArea = 1 << 26;

// One SDL_RenderGeometry call as a line of the record: the texture, then each triangle's
// corners (position, colour, texture coordinate).
void RecordGeometry(std::ostream* record, int texture, const SDL_Vertex* v, const int* indices, int count) {
    if (!record) return;
    *record << "geometry " << texture << ' ' << count;
    for (int i = 0; i < count; ++i) {
        const SDL_Vertex& x = v[indices[i]];
        *record << ' ' << x.position.x << ' ' << x.position.y << ' ' << int{x.color.r} << ' ' << int{x.color.g} << ' '
                << int{x.color.b} << ' ' << int{x.color.a} << ' ' << x.tex_coord.x << ' ' << x.tex_coord.y;
    }
    *record << '\n';
}

void RenderGeometry(SDL_Renderer* r, SDL_Texture* texture, const std::vector<SDL_Vertex>& v,
                    const std::vector<int>& indices, std::ostream* record = nullptr, int id = -1) {
    int tw = 0, th = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    double largest = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const SDL_FPoint &p = v[indices[i]].position, &q = v[indices[i + 1]].position, &s = v[indices[i + 2]].position;
        largest = std::max(largest, std::abs(static_cast<double>(q.x - p.x) * (s.y - p.y) -
                                             static_cast<double>(q.y - p.y) * (s.x - p.x)) / 2);
    }
    const int k = static_cast<int>(std::ceil(std::sqrt(largest * std::max(tw, th) / kMaxTexelArea)));
    if (k <= 1) {
        RecordGeometry(record, id, v.data(), indices.data(), static_cast<int>(indices.size()));
        SDL_RenderGeometry(r, texture, v.data(), static_cast<int>(v.size()), indices.data(),
                           static_cast<int>(indices.size()));
        return;
    }
    std::vector<SDL_Vertex> pieces;
    std::vector<int> order;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const SDL_Vertex* c[3] = {&v[indices[t]], &v[indices[t + 1]], &v[indices[t + 2]]};
        // The point i/k of the way to the second corner and j/k to the third. A weight of 0
        // adds exactly nothing, so a side's points come out the same from either triangle.
        auto at = [&](int i, int j) {
            const float w[3] = {static_cast<float>(k - i - j) / k, static_cast<float>(i) / k,
                                static_cast<float>(j) / k};
            auto mix = [&](auto field) { return w[0] * field(*c[0]) + w[1] * field(*c[1]) + w[2] * field(*c[2]); };
            auto byte = [&](auto field) {
                return static_cast<Uint8>(std::lround(mix([&](const SDL_Vertex& x) { return static_cast<float>(field(x)); })));
            };
            return SDL_Vertex{{mix([](const SDL_Vertex& x) { return x.position.x; }),
                               mix([](const SDL_Vertex& x) { return x.position.y; })},
                              {byte([](const SDL_Vertex& x) { return x.color.r; }),
                               byte([](const SDL_Vertex& x) { return x.color.g; }),
                               byte([](const SDL_Vertex& x) { return x.color.b; }),
                               byte([](const SDL_Vertex& x) { return x.color.a; })},
                              {mix([](const SDL_Vertex& x) { return x.tex_coord.x; }),
                               mix([](const SDL_Vertex& x) { return x.tex_coord.y; })}};
        };
        const int base = static_cast<int>(pieces.size());
        // Row j holds k - j + 1 points.
        std::vector<int> row(static_cast<size_t>(k + 2));
        for (int j = 0, n = base; j <= k; ++j) {
            row[static_cast<size_t>(j)] = n;
            for (int i = 0; i + j <= k; ++i, ++n) pieces.push_back(at(i, j));
        }
        row[static_cast<size_t>(k + 1)] = static_cast<int>(pieces.size());
        auto id = [&](int i, int j) { return row[static_cast<size_t>(j)] + i; };
        for (int j = 0; j < k; ++j)
            for (int i = 0; i + j < k; ++i) {
                order.insert(order.end(), {id(i, j), id(i + 1, j), id(i, j + 1)});
                if (i + j + 1 < k) order.insert(order.end(), {id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
            }
    }
    // One piece a call: the software renderer takes two triangles in a row that look like an
    // upright rect for one copy, and for these pieces it takes the wrong ones and drops the rest.
    for (size_t t = 0; t + 2 < order.size(); t += 3) {
        RecordGeometry(record, id, pieces.data(), order.data() + t, 3);
        SDL_RenderGeometry(r, texture, pieces.data(), static_cast<int>(pieces.size()), order.data() + t, 3);
    }
}

// Draws the part [s0, s1] x [t0, t1] of a frame with the texture's [u0, u1] x [v0, v1] as
// two triangles. The colour goes on the vertices, which modulate on every renderer; the
// texture's own modulation is left at white for them.
void DrawTriangles(SDL_Renderer* r, SDL_Texture* texture, const Frame& f, SDL_Color color, std::array<float, 4> st,
                   std::array<float, 4> uv, std::ostream* record, int id) {
    float s0 = st[0], s1 = st[1], t0 = st[2], t1 = st[3];
    auto [u0, u1, v0, v1] = uv;
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    Vec2 p[4] = {f.At(s0, t0), f.At(s1, t0), f.At(s1, t1), f.At(s0, t1)};
    std::vector<SDL_Vertex> v = {{{p[0].x, p[0].y}, color, {u0, v0}},
                                 {{p[1].x, p[1].y}, color, {u1, v0}},
                                 {{p[2].x, p[2].y}, color, {u1, v1}},
                                 {{p[3].x, p[3].y}, color, {u0, v1}}};
    RenderGeometry(r, texture, v, {0, 1, 2, 0, 2, 3}, record, id);
}

// Draws the part of the rect [s0, s1] x [t0, t1] swept clockwise from its top centre through
// `fill` of a turn, with the texture mapped over the whole rect.
void DrawRadial(SDL_Renderer* r, SDL_Texture* texture, const Frame& f, SDL_Color color, std::array<float, 4> st,
                float fill, std::ostream* record, int id) {
    float s0 = st[0], s1 = st[1], t0 = st[2], t1 = st[3];
    // A point of the unit square (u, v from its top-left) to a vertex.
    auto vertex = [&](float u, float v) {
        Vec2 p = f.At(s0 + (s1 - s0) * u, t0 + (t1 - t0) * v);
        return SDL_Vertex{{p.x, p.y}, color, {u, v}};
    };
    // Where the ray from the centre at `turn` (0 up, clockwise) leaves the square.
    auto edge = [](float turn) {
        float a = turn * 2 * static_cast<float>(M_PI);
        float dx = std::sin(a), dy = -std::cos(a);
        float k = 0.5f / std::max(std::abs(dx), std::abs(dy));
        return Vec2{0.5f + dx * k, 0.5f + dy * k};
    };
    std::vector<SDL_Vertex> v{vertex(0.5f, 0.5f), vertex(0.5f, 0)};
    // The corners passed on the way, then the end of the sweep.
    for (float corner : {0.125f, 0.375f, 0.625f, 0.875f})
        if (corner < fill) {
            Vec2 c = edge(corner);
            v.push_back(vertex(c.x, c.y));
        }
    Vec2 end = edge(fill);
    v.push_back(vertex(end.x, end.y));
    std::vector<int> indices;
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    RenderGeometry(r, texture, v, indices, record, id);
}

bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (SDL_RectEmpty(&a)) return b;
    if (SDL_RectEmpty(&b)) return a;
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect i{};
    return SDL_IntersectRect(&a, &b, &i) ? i : SDL_Rect{};
}

}  // namespace

// One draw of the frame, kept until the frame is flushed so that what later opaque draws
// hide wholly is never drawn.
struct SdlRenderer::Command {
    SDL_Texture* texture;  // null: a plain fill
    Frame frame;
    SDL_Color color;
    std::array<float, 4> st, uv;
    float radial;  // the turn swept from the top, or below 0: the whole part
    bool opaque;
    std::optional<SDL_Rect> clip = std::nullopt;
    // The texture's size: a texture let go and another made at its address differ in it.
    int tw = 0, th = 0;

    bool operator==(const Command& o) const {
        auto same = [](const Vec2& a, const Vec2& b) { return a.x == b.x && a.y == b.y; };
        return texture == o.texture && tw == o.tw && th == o.th && same(frame.origin, o.frame.origin) &&
               same(frame.across, o.frame.across) && same(frame.down, o.frame.down) && color.r == o.color.r &&
               color.g == o.color.g && color.b == o.color.b && color.a == o.color.a && st == o.st && uv == o.uv &&
               radial == o.radial && opaque == o.opaque && clip.has_value() == o.clip.has_value() &&
               (!clip || Same(*clip, *o.clip));
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const engine::Resources& resources, engine::Log& log,
                         const DrawOptions& options)
    : renderer_(renderer),
      resources_(resources),
      log_(log),
      pictures_(renderer, log,
                TextureCacheOptions{options.cache.empty() ? std::filesystem::path() : options.cache / kKeptPictures.name,
                                    options.background,
                                    options.shipped ? resources.assets() / kFirstFrameFolder : std::filesystem::path()}),
      labels_(renderer, log, options.font, options.cache,
              options.shipped ? resources.assets() / kFirstFrameFolder : std::filesystem::path()) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::BeginFrame() {
    // Draws not flushed may point at textures the caches are about to let go.
    commands_.clear();
    // A raster taken in may sit at the address of the one it replaces.
    if (pictures_.NextFrame()) RedrawAll();
    labels_.NextFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
    Vec2 o = view_.origin(), size = view_.screen() * view_.scale();
    SDL_Rect screen{static_cast<int>(std::lround(o.x)), static_cast<int>(std::lround(o.y)),
                    static_cast<int>(std::lround(o.x + size.x)) - static_cast<int>(std::lround(o.x)),
                    static_cast<int>(std::lround(o.y + size.y)) - static_cast<int>(std::lround(o.y))};
    now_ = {SDL_GetRenderTarget(renderer_), 0, 0, screen, background_};
    SDL_GetRendererOutputSize(renderer_, &now_.w, &now_.h);
    open_ = true;
    // Nothing of the scene spills into the bars.
    clips_.assign(1, screen);
}

void SdlRenderer::Clear(const SDL_Rect& area) {
    if (SDL_RectEmpty(&area)) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &area);
    const SDL_Rect screen = Intersection(now_.screen, area);
    const SDL_Color back{Byte(now_.background.r), Byte(now_.background.g), Byte(now_.background.b), 255};
    SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
    SDL_RenderFillRect(renderer_, &screen);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (record_)
        for (auto [r, c] : {std::pair{area, SDL_Color{0, 0, 0, 255}}, std::pair{screen, back}})
            *record_ << "fill " << r.x << ' ' << r.y << ' ' << r.w << ' ' << r.h << ' ' << int{c.r} << ' ' << int{c.g}
                     << ' ' << int{c.b} << " 255 0 " << area.x << ' ' << area.y << ' ' << area.w << ' ' << area.h
                     << '\n';
}

void SdlRenderer::DrawPicture(const engine::PictureDraw& picture) {
    if (!clips_.empty() && SDL_RectEmpty(&clips_.back())) return;
    SDL_Color color = VertexColor(picture.color, picture.alpha);
    float fill = std::clamp(picture.fill, 0.f, 1.f);
    if (color.a == 0 || fill <= 0) return;
    Vec2 bl = view_.WorldToOutput(picture.quad[0]), br = view_.WorldToOutput(picture.quad[1]),
         tl = view_.WorldToOutput(picture.quad[3]);
    Frame frame{tl, br - bl, bl - tl};
    using Method = engine::Image::FillMethod;
    // The filled part of [s0, s1] x [t0, t1], the texture's whole [0, 1] x [0, 1] over it.
    auto drawFilled = [&](SDL_Texture* texture, bool opaque, float s0, float s1, float t0, float t1) {
        if (fill >= 1) {
            Queue({texture, frame, color, {s0, s1, t0, t1}, {0, 1, 0, 1}, -1, opaque});
        } else if (picture.fillMethod == Method::Vertical) {
            // From the bottom up.
            Queue({texture, frame, color, {s0, s1, t1 - (t1 - t0) * fill, t1}, {0, 1, 1 - fill, 1}, -1, opaque});
        } else if (picture.fillMethod == Method::Radial360) {
            Queue({texture, frame, color, {s0, s1, t0, t1}, {0, 1, 0, 1}, fill, opaque});
        } else {
            // From the left.
            Queue({texture, frame, color, {s0, s0 + (s1 - s0) * fill, t0, t1}, {0, fill, 0, 1}, -1, opaque});
        }
    };
    if (picture.sprite.empty()) {
        drawFilled(nullptr, false, 0, 1, 0, 1);
        return;
    }
    auto known = files_.find(picture.sprite);
    if (known == files_.end()) {
        known =
            files_
                .emplace(std::string(picture.sprite), resources_.Resolve(picture.sprite, engine::ResourceKind::Picture))
                .first;
        if (!known->second) log_.Error("no picture " + std::string(picture.sprite) + "; it is not drawn");
    }
    const std::optional<std::filesystem::path>& file = known->second;
    if (!file) return;
    Vec2 size{frame.across.Length(), frame.down.Length()};
    const CachedPicture* p = pictures_.Get(*file, size, picture.preserveAspect);
    if (!p) return;
    float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
    if (picture.preserveAspect && size.x > 0 && size.y > 0 && p->height > 0) {
        // The largest rect of the picture's aspect inside the quad, centred.
        float aspect = static_cast<float>(p->width) / static_cast<float>(p->height);
        if (size.x / size.y > aspect) {
            float share = size.y * aspect / size.x;
            s0 = (1 - share) / 2, s1 = s0 + share;
        } else {
            float share = size.x / aspect / size.y;
            t0 = (1 - share) / 2, t1 = t0 + share;
        }
    }
    drawFilled(p->texture, p->opaque, s0, s1, t0, t1);
}

const CachedLabel* SdlRenderer::LayOut(const engine::LabelDraw& label) {
    Vec2 tl = view_.WorldToOutput(label.rect[3]), tr = view_.WorldToOutput(label.rect[2]),
         bl = view_.WorldToOutput(label.rect[0]);
    int w = static_cast<int>(std::lround((tr - tl).Length())), h = static_cast<int>(std::lround((bl - tl).Length()));
    const float perUnit = view_.scale() * label.scale;
    int pixelSize = static_cast<int>(std::lround(static_cast<float>(label.fontSize) * perUnit));
    int minPixelSize = label.minFontSize <= 0 ? 0
                       : std::max(1, static_cast<int>(std::lround(static_cast<float>(label.minFontSize) * perUnit)));
    return labels_.Get(label.text, pixelSize, w, h, label.alignment, minPixelSize);
}

float SdlRenderer::TextHeight(std::string_view text, int fontSize, float width, float scale) {
    // The pixel size and width LayOut gives the same label when it is drawn.
    const float perUnit = view_.scale() * scale;
    if (!(perUnit > 0)) return 0;
    const int pixels = labels_.Height(text, static_cast<int>(std::lround(static_cast<float>(fontSize) * perUnit)),
                                      static_cast<int>(std::lround(width * perUnit)));
    return static_cast<float>(pixels) / perUnit;
}

void SdlRenderer::DrawLabel(const engine::LabelDraw& label) {
    if (!clips_.empty() && SDL_RectEmpty(&clips_.back())) return;
    SDL_Color color = VertexColor(label.color, label.alpha);
    if (color.a == 0 || label.text.empty()) return;
    Vec2 tl = view_.WorldToOutput(label.rect[3]), tr = view_.WorldToOutput(label.rect[2]),
         bl = view_.WorldToOutput(label.rect[0]);
    float width = (tr - tl).Length(), height = (bl - tl).Length();
    const CachedLabel* l = LayOut(label);
    if (!l || !l->texture) return;
    // One texture pixel to one output pixel along the rect's own axes, so a rotated label
    // turns with its rect.
    Frame frame{tl, (tr - tl) * (1 / width), (bl - tl) * (1 / height)};
    Queue({l->texture,
           frame,
           color,
           {static_cast<float>(l->x), static_cast<float>(l->x + l->width), static_cast<float>(l->y),
            static_cast<float>(l->y + l->height)},
           {0, 1, 0, 1},
           -1,
           false});
}

void SdlRenderer::Queue(Command command) {
    if (!clips_.empty()) command.clip = clips_.back();
    if (command.texture) SDL_QueryTexture(command.texture, nullptr, nullptr, &command.tw, &command.th);
    commands_.push_back(command);
}

// The renderer's output as one flush sees it.
struct SdlRenderer::Output {
    int w, h;

    // Where a draw may touch: the output within the draw's clip.
    SDL_Rect Bounds(const Command& c) const {
        SDL_Rect b{0, 0, w, h};
        if (c.clip && !SDL_IntersectRect(&b, &*c.clip, &b)) b = {0, 0, 0, 0};
        return b;
    }

    std::optional<Placement> Place(const Command& c) const {
        return PlaceUpright(c.frame.At(c.st[0], c.st[2]), c.frame.At(c.st[1], c.st[3]), c.uv, c.tw, c.th, Bounds(c),
                            {w, h});
    }

    // The whole pixels a draw may touch.
    SDL_Rect Reach(const Command& c) const {
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (float s : {c.st[0], c.st[1]})
            for (float t : {c.st[2], c.st[3]}) {
                Vec2 p = c.frame.At(s, t);
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
        SDL_Rect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
        box.w = static_cast<int>(std::ceil(x1)) - box.x;
        box.h = static_cast<int>(std::ceil(y1)) - box.y;
        return Intersection(box, Bounds(c));
    }
};

std::vector<bool> SdlRenderer::CoveredDraws(const Output& out, const SDL_Rect& area) const {
    // From the last draw back: a draw wholly under a later opaque one is not drawn.
    std::vector<SDL_Rect> covers;
    std::vector<bool> hidden(commands_.size());
    for (size_t i = commands_.size(); i-- > 0;) {
        const Command& c = commands_[i];
        SDL_Rect b = out.Bounds(c), shows = Intersection(out.Reach(c), area);
        if (SDL_RectEmpty(&shows) ||
            std::any_of(covers.begin(), covers.end(), [&](const SDL_Rect& r) { return Contains(r, shows); })) {
            hidden[i] = true;
            continue;
        }
        if (c.radial >= 0 || c.color.a != 255 || !Upright(c.frame) || (c.texture && !c.opaque)) continue;
        SDL_Rect covered;
        if (!c.texture) {
            SDL_Rect px = Pixels(c.frame.At(c.st[0], c.st[2]), c.frame.At(c.st[1], c.st[3]));
            if (SDL_IntersectRect(&px, &b, &covered)) covers.push_back(covered);
        } else if (auto at = out.Place(c); at && SDL_IntersectRect(&at->to, &b, &covered)) {
            covers.push_back(covered);
        }
    }
    hidden.push_back(SDL_RectEmpty(&area) ||
                     std::any_of(covers.begin(), covers.end(), [&](const SDL_Rect& r) { return Contains(r, area); }));
    return hidden;
}

int SdlRenderer::TextureId(SDL_Texture* texture, bool opaque) {
    if (!record_ || !texture) return -1;
    auto [at, added] = recorded_.emplace(texture, static_cast<int>(recorded_.size()));
    if (added) {
        Uint32 format = 0;
        int w = 0, h = 0;
        SDL_QueryTexture(texture, &format, nullptr, &w, &h);
        *record_ << "texture " << at->second << ' ' << w << ' ' << h << ' ' << format << ' ' << opaque << '\n';
    }
    return at->second;
}

void SdlRenderer::Draw(const Command& c, const Output& out, const SDL_Rect& area) {
    // The clip of a draw within the area redrawn; where it lands is worked out from its
    // own bounds alone, so that a part redrawn lands as it did when drawn whole.
    SDL_Rect b = Intersection(out.Bounds(c), area);
    SDL_RenderSetClipRect(renderer_, &b);
    const int id = TextureId(c.texture, c.opaque);
    if (record_) *record_ << "clip " << b.x << ' ' << b.y << ' ' << b.w << ' ' << b.h << '\n';
    if (c.radial >= 0) {
        DrawRadial(renderer_, c.texture, c.frame, c.color, c.st, c.radial, record_, id);
        return;
    }
    if (Upright(c.frame)) {
        Vec2 a = c.frame.At(c.st[0], c.st[2]), e = c.frame.At(c.st[1], c.st[3]);
        if (!c.texture) {
            // Nothing to blend when nothing shows through: a plain fill.
            SDL_Rect px = Pixels(a, e);
            const SDL_BlendMode blend = c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRect(renderer_, &px);
            if (record_)
                *record_ << "fill " << px.x << ' ' << px.y << ' ' << px.w << ' ' << px.h << ' ' << int{c.color.r} << ' '
                         << int{c.color.g} << ' ' << int{c.color.b} << ' ' << int{c.color.a} << ' ' << blend << ' '
                         << b.x << ' ' << b.y << ' ' << b.w << ' ' << b.h << '\n';
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            return;
        }
        if (auto at = out.Place(c)) {
            if (SDL_RectEmpty(&at->to)) return;
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            // An opaque picture drawn untinted is a plain copy (a stretch straight into
            // the target on the software renderer, not a stretch aside and a blend).
            bool plain = c.opaque && c.color.r == 255 && c.color.g == 255 && c.color.b == 255 && c.color.a == 255;
            const SDL_BlendMode blend = plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            SDL_SetTextureBlendMode(c.texture, blend);
            SDL_RenderCopy(renderer_, c.texture, &at->from, &at->to);
            if (record_)
                *record_ << "copy " << id << ' ' << int{c.color.r} << ' ' << int{c.color.g} << ' ' << int{c.color.b}
                         << ' ' << int{c.color.a} << ' ' << blend << ' ' << at->from.x << ' ' << at->from.y << ' '
                         << at->from.w << ' ' << at->from.h << ' ' << at->to.x << ' ' << at->to.y << ' ' << at->to.w
                         << ' ' << at->to.h << '\n';
            return;
        }
    }
    DrawTriangles(renderer_, c.texture, c.frame, c.color, c.st, c.uv, record_, id);
}

SDL_Rect SdlRenderer::Damage(const Output& out) const {
    const SDL_Rect whole{0, 0, out.w, out.h};
    if (!kept_ || record_) return whole;
    const Surroundings& was = was_;
    if (was.target != now_.target || was.w != now_.w || was.h != now_.h || !Same(was.screen, now_.screen) ||
        !(was.background == now_.background) || last_.size() != commands_.size())
        return whole;
    // Every pixel a changed draw touched last frame or touches now; all else is as it was.
    SDL_Rect damage{};
    for (size_t i = 0; i < commands_.size(); ++i)
        if (!(commands_[i] == last_[i]))
            damage = Union(damage, Union(out.Reach(commands_[i]), out.Reach(last_[i])));
    damage = Intersection(damage, whole);
    // A scaled copy that the rect cuts would land differently: SDL clipping a scaled copy
    // rounds its source rect anew at the clip's edge, which shifts every texel after it. So
    // a scaled copy that shows within the rect is redrawn over all it shows; that may cut
    // another, until none is cut. One wholly under opaque draws there is not drawn at all.
    for (bool grew = !SDL_RectEmpty(&damage); grew;) {
        grew = false;
        const std::vector<bool> hidden = CoveredDraws(out, damage);
        for (size_t i = 0; i < commands_.size() && !grew; ++i) {
            const Command& c = commands_[i];
            if (hidden[i] || !c.texture || c.radial >= 0 || !Upright(c.frame)) continue;
            auto at = out.Place(c);
            if (!at || (at->from.w == at->to.w && at->from.h == at->to.h)) continue;
            const SDL_Rect shows = Intersection(at->to, out.Bounds(c));
            if (!SDL_HasIntersection(&shows, &damage) || Contains(damage, shows)) continue;
            damage = Union(damage, shows);
            grew = true;
        }
    }
    return damage;
}

void SdlRenderer::Flush() {
    Output out{};
    SDL_GetRendererOutputSize(renderer_, &out.w, &out.h);
    SDL_Rect area{0, 0, out.w, out.h};
    const bool first = open_;
    if (first) {
        open_ = false;
        area = Damage(out);
        redrawn_ = area;
        if (record_) *record_ << "frame " << out.w << ' ' << out.h << '\n';
    }
    std::vector<bool> hidden = CoveredDraws(out, area);
    // The clear shows only where no opaque draw lies over it (the last entry says).
    const bool covered = hidden.back();
    hidden.pop_back();
    if (first && !covered) Clear(area);
    hidden_ = static_cast<size_t>(std::count(hidden.begin(), hidden.end(), true));
    for (size_t i = 0; i < commands_.size(); ++i)
        if (!hidden[i]) Draw(commands_[i], out, area);
    // The pixels stay between frames in a target texture, and in a software renderer's own
    // surface; a window's buffer presented next may hold anything (even the software
    // renderer's, made anew when the window changes).
#if SDL_VERSION_ATLEAST(2, 0, 22)
    SDL_RendererInfo info{};
    const bool kept = now_.target || (!SDL_RenderGetWindow(renderer_) && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                                      (info.flags & SDL_RENDERER_SOFTWARE));
#else
    // An SDL too old to ask (the browser's) draws only to the page's canvas.
    const bool kept = now_.target;
#endif
    // A frame flushed twice is not one list of draws to compare the next with.
    kept_ = first && kept;
    was_ = now_;
    std::swap(last_, commands_);
    commands_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::PushClip(const engine::Quad& rect) {
    // Scissor rects are axis-aligned: a rotated mask clips to its bounding box.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (Vec2 c : rect) {
        Vec2 o = view_.WorldToOutput(c);
        x0 = std::min(x0, o.x), y0 = std::min(y0, o.y), x1 = std::max(x1, o.x), y1 = std::max(y1, o.y);
    }
    // Pixels whose centres lie inside.
    SDL_Rect r{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
    r.w = std::max(0, static_cast<int>(std::lround(x1)) - r.x);
    r.h = std::max(0, static_cast<int>(std::lround(y1)) - r.y);
    SDL_Rect inside = r;
    if (!clips_.empty() && !SDL_IntersectRect(&clips_.back(), &r, &inside)) inside = {r.x, r.y, 0, 0};
    clips_.push_back(inside);
}

void SdlRenderer::PopClip() {
    if (clips_.size() > 1) clips_.pop_back();
}

void SdlRenderer::EndFrame() {
    Flush();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace velmora::sdl
