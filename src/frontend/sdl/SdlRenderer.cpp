#include "frontend/sdl/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

// Draws the part [s0, s1] x [t0, t1] of a frame with the texture's [u0, u1] x [v0, v1].
void DrawPart(SDL_Renderer* r, SDL_Texture* texture, const Frame& f, SDL_Color color, std::array<float, 4> st,
              std::array<float, 4> uv) {
    auto [s0, s1, t0, t1] = st;
    auto [u0, u1, v0, v1] = uv;
    Vec2 p[4] = {f.At(s0, t0), f.At(s1, t0), f.At(s1, t1), f.At(s0, t1)};
    SDL_Vertex v[4] = {{{p[0].x, p[0].y}, color, {u0, v0}},
                       {{p[1].x, p[1].y}, color, {u1, v0}},
                       {{p[2].x, p[2].y}, color, {u1, v1}},
                       {{p[3].x, p[3].y}, color, {u0, v1}}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, texture, v, 4, kIndices, 6);
}

// Draws the part of the rect [s0, s1] x [t0, t1] swept clockwise from its top centre through
// `fill` of a turn, with the texture mapped over the whole rect.
void DrawRadial(SDL_Renderer* r, SDL_Texture* texture, const Frame& f, SDL_Color color, std::array<float, 4> st,
                float fill) {
    auto [s0, s1, t0, t1] = st;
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
    SDL_RenderGeometry(r, texture, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const engine::Resources& resources, engine::Log& log,
                         const DrawOptions& options)
    : renderer_(renderer),
      resources_(resources),
      log_(log),
      pictures_(renderer, log,
                TextureCacheOptions{options.cache.empty() ? std::filesystem::path() : options.cache / "pictures",
                                    options.background}),
      labels_(renderer, log, options.font, options.cache) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::BeginFrame() {
    pictures_.NextFrame();
    labels_.NextFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    Vec2 o = view_.origin(), size = view_.screen() * view_.scale();
    SDL_Rect screen{static_cast<int>(std::lround(o.x)), static_cast<int>(std::lround(o.y)),
                    static_cast<int>(std::lround(o.x + size.x)) - static_cast<int>(std::lround(o.x)),
                    static_cast<int>(std::lround(o.y + size.y)) - static_cast<int>(std::lround(o.y))};
    SDL_SetRenderDrawColor(renderer_, Byte(background_.r), Byte(background_.g), Byte(background_.b), 255);
    SDL_RenderFillRect(renderer_, &screen);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Nothing of the scene spills into the bars.
    clips_.assign(1, screen);
    ApplyClip();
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
    auto drawFilled = [&](SDL_Texture* texture, float s0, float s1, float t0, float t1) {
        if (fill >= 1) {
            DrawPart(renderer_, texture, frame, color, {s0, s1, t0, t1}, {0, 1, 0, 1});
        } else if (picture.fillMethod == Method::Vertical) {
            // From the bottom up.
            DrawPart(renderer_, texture, frame, color, {s0, s1, t1 - (t1 - t0) * fill, t1}, {0, 1, 1 - fill, 1});
        } else if (picture.fillMethod == Method::Radial360) {
            DrawRadial(renderer_, texture, frame, color, {s0, s1, t0, t1}, fill);
        } else {
            // From the left.
            DrawPart(renderer_, texture, frame, color, {s0, s0 + (s1 - s0) * fill, t0, t1}, {0, fill, 0, 1});
        }
    };
    if (picture.sprite.empty()) {
        drawFilled(nullptr, 0, 1, 0, 1);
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
    drawFilled(p->texture, s0, s1, t0, t1);
}

void SdlRenderer::DrawLabel(const engine::LabelDraw& label) {
    if (!clips_.empty() && SDL_RectEmpty(&clips_.back())) return;
    SDL_Color color = VertexColor(label.color, label.alpha);
    if (color.a == 0 || label.text.empty()) return;
    Vec2 tl = view_.WorldToOutput(label.rect[3]), tr = view_.WorldToOutput(label.rect[2]),
         bl = view_.WorldToOutput(label.rect[0]);
    float width = (tr - tl).Length(), height = (bl - tl).Length();
    int w = static_cast<int>(std::lround(width)), h = static_cast<int>(std::lround(height));
    int pixelSize = static_cast<int>(std::lround(static_cast<float>(label.fontSize) * view_.scale() * label.scale));
    const CachedLabel* l = labels_.Get(label.text, pixelSize, w, h, label.alignment);
    if (!l || !l->texture) return;
    // One texture pixel to one output pixel along the rect's own axes, so a rotated label
    // turns with its rect.
    Frame frame{tl, (tr - tl) * (1 / width), (bl - tl) * (1 / height)};
    DrawPart(renderer_, l->texture, frame, color,
             {static_cast<float>(l->x), static_cast<float>(l->x + l->width), static_cast<float>(l->y),
              static_cast<float>(l->y + l->height)},
             {0, 1, 0, 1});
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
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (clips_.size() > 1) clips_.pop_back();
    ApplyClip();
}

void SdlRenderer::ApplyClip() {
    if (clips_.empty())
        SDL_RenderSetClipRect(renderer_, nullptr);
    else if (!SDL_RectEmpty(&clips_.back()))
        SDL_RenderSetClipRect(renderer_, &clips_.back());
    // An empty clip draws nothing, which the draw calls check themselves.
}

void SdlRenderer::EndFrame() {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace velmora::sdl
