#include "frontend/sdl/drawing/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "frontend/sdl/drawing/Geometry.h"
#include "frontend/sdl/drawing/KeptFolders.h"

namespace velmora::sdl {

namespace {

using engine::DrawOutput;
using engine::OutputFrame;
using engine::PixelRect;
using engine::QueuedDraw;
using engine::Vec2;

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); }

// The colour goes on the vertices: SDL_RenderGeometry on the software renderer ignores a
// texture's colour and alpha modulation, while vertex colours modulate on every renderer.
engine::Rgba8 VertexColor(const engine::Color& c, float alpha) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alpha)};
}

SDL_Color Sdl(const engine::Rgba8& c) { return {c.r, c.g, c.b, c.a}; }
SDL_Rect Sdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }
SDL_Texture* Texture(const QueuedDraw& d) { return static_cast<SDL_Texture*>(d.texture); }

}  // namespace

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
    commands_.Clear();
    // A raster taken in may sit at the address of the one it replaces.
    if (pictures_.NextFrame()) RedrawAll();
    labels_.NextFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
    Vec2 o = view_.origin(), size = view_.screen() * view_.scale();
    PixelRect screen{static_cast<int>(std::lround(o.x)), static_cast<int>(std::lround(o.y)),
                    static_cast<int>(std::lround(o.x + size.x)) - static_cast<int>(std::lround(o.x)),
                    static_cast<int>(std::lround(o.y + size.y)) - static_cast<int>(std::lround(o.y))};
    now_ = {SDL_GetRenderTarget(renderer_), 0, 0, screen, background_};
    SDL_GetRendererOutputSize(renderer_, &now_.w, &now_.h);
    open_ = true;
    // Nothing of the scene spills into the bars.
    clips_.assign(1, screen);
}

void SdlRenderer::Clear(const PixelRect& cleared) {
    if (cleared.Empty()) return;
    const SDL_Rect area = Sdl(cleared);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &area);
    const SDL_Rect screen = Sdl(Intersection(now_.screen, cleared));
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
    if (!clips_.empty() && clips_.back().Empty()) return;
    engine::Rgba8 color = VertexColor(picture.color, picture.alpha);
    float fill = std::clamp(picture.fill, 0.f, 1.f);
    if (color.a == 0 || fill <= 0) return;
    Vec2 bl = view_.WorldToOutput(picture.quad[0]), br = view_.WorldToOutput(picture.quad[1]),
         tl = view_.WorldToOutput(picture.quad[3]);
    OutputFrame frame{tl, br - bl, bl - tl};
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

SdlRenderer::LabelPixels SdlRenderer::PixelsOf(const engine::LabelDraw& label) const {
    Vec2 tl = view_.WorldToOutput(label.rect[3]), tr = view_.WorldToOutput(label.rect[2]),
         bl = view_.WorldToOutput(label.rect[0]);
    LabelPixels p;
    p.width = static_cast<int>(std::lround((tr - tl).Length()));
    p.height = static_cast<int>(std::lround((bl - tl).Length()));
    const float perUnit = view_.scale() * label.scale;
    p.size = static_cast<int>(std::lround(static_cast<float>(label.fontSize) * perUnit));
    p.minSize = label.minFontSize <= 0
                    ? 0
                    : std::max(1, static_cast<int>(std::lround(static_cast<float>(label.minFontSize) * perUnit)));
    return p;
}

const CachedLabel* SdlRenderer::LayOut(const engine::LabelDraw& label) {
    const LabelPixels p = PixelsOf(label);
    return labels_.Get(label.text, p.size, p.width, p.height, label.alignment, p.minSize);
}

std::optional<CachedLabel> SdlRenderer::Fit(const engine::LabelDraw& label) {
    const LabelPixels p = PixelsOf(label);
    return labels_.Fit(label.text, p.size, p.width, p.height, p.minSize);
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
    if (!clips_.empty() && clips_.back().Empty()) return;
    engine::Rgba8 color = VertexColor(label.color, label.alpha);
    if (color.a == 0 || label.text.empty()) return;
    Vec2 tl = view_.WorldToOutput(label.rect[3]), tr = view_.WorldToOutput(label.rect[2]),
         bl = view_.WorldToOutput(label.rect[0]);
    float width = (tr - tl).Length(), height = (bl - tl).Length();
    const CachedLabel* l = LayOut(label);
    if (!l || !l->texture) return;
    // One texture pixel to one output pixel along the rect's own axes, so a rotated label
    // turns with its rect.
    OutputFrame frame{tl, (tr - tl) * (1 / width), (bl - tl) * (1 / height)};
    Queue({l->texture,
           frame,
           color,
           {static_cast<float>(l->x), static_cast<float>(l->x + l->width), static_cast<float>(l->y),
            static_cast<float>(l->y + l->height)},
           {0, 1, 0, 1},
           -1,
           false});
}

void SdlRenderer::Queue(QueuedDraw draw) {
    if (!clips_.empty()) draw.clip = clips_.back();
    if (draw.texture) SDL_QueryTexture(Texture(draw), nullptr, nullptr, &draw.tw, &draw.th);
    commands_.Add(draw);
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

void SdlRenderer::Draw(const QueuedDraw& c, const DrawOutput& out, const PixelRect& area) {
    // The clip of a draw within the area redrawn; where it lands is worked out from its
    // own bounds alone, so that a part redrawn lands as it did when drawn whole.
    const SDL_Rect b = Sdl(Intersection(out.Bounds(c), area));
    SDL_RenderSetClipRect(renderer_, &b);
    SDL_Texture* const texture = Texture(c);
    const SDL_Color color = Sdl(c.color);
    const int id = TextureId(texture, c.opaque);
    if (record_) *record_ << "clip " << b.x << ' ' << b.y << ' ' << b.w << ' ' << b.h << '\n';
    if (c.radial >= 0) {
        DrawRadial(renderer_, texture, c.frame, color, c.st, c.radial, record_, id);
        return;
    }
    if (engine::Upright(c.frame)) {
        Vec2 a = c.frame.At(c.st[0], c.st[2]), e = c.frame.At(c.st[1], c.st[3]);
        if (!c.texture) {
            // Nothing to blend when nothing shows through: a plain fill.
            const SDL_Rect px = Sdl(engine::Pixels(a, e));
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
            if (at->to.Empty()) return;
            const SDL_Rect from = Sdl(at->from), to = Sdl(at->to);
            SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(texture, c.color.a);
            // An opaque picture drawn untinted is a plain copy (a stretch straight into
            // the target on the software renderer, not a stretch aside and a blend).
            bool plain = c.opaque && c.color.r == 255 && c.color.g == 255 && c.color.b == 255 && c.color.a == 255;
            const SDL_BlendMode blend = plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            SDL_SetTextureBlendMode(texture, blend);
            SDL_RenderCopy(renderer_, texture, &from, &to);
            if (record_)
                *record_ << "copy " << id << ' ' << int{c.color.r} << ' ' << int{c.color.g} << ' ' << int{c.color.b}
                         << ' ' << int{c.color.a} << ' ' << blend << ' ' << at->from.x << ' ' << at->from.y << ' '
                         << at->from.w << ' ' << at->from.h << ' ' << at->to.x << ' ' << at->to.y << ' ' << at->to.w
                         << ' ' << at->to.h << '\n';
            return;
        }
    }
    DrawTriangles(renderer_, texture, c.frame, color, c.st, c.uv, record_, id);
}

PixelRect SdlRenderer::Damage(const DrawOutput& out) const {
    const PixelRect whole{0, 0, out.w, out.h};
    if (!kept_ || record_) return whole;
    const Surroundings& was = was_;
    if (was.target != now_.target || was.w != now_.w || was.h != now_.h || !(was.screen == now_.screen) ||
        !(was.background == now_.background))
        return whole;
    return commands_.Damage(last_, out);
}

void SdlRenderer::Flush() {
    DrawOutput out{};
    SDL_GetRendererOutputSize(renderer_, &out.w, &out.h);
    PixelRect area{0, 0, out.w, out.h};
    const bool first = open_;
    if (first) {
        open_ = false;
        area = Damage(out);
        redrawn_ = Sdl(area);
        if (record_) *record_ << "frame " << out.w << ' ' << out.h << '\n';
    }
    std::vector<bool> hidden = commands_.CoveredDraws(out, area);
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
    last_.Swap(commands_);
    commands_.Clear();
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
    PixelRect r{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
    r.w = std::max(0, static_cast<int>(std::lround(x1)) - r.x);
    r.h = std::max(0, static_cast<int>(std::lround(y1)) - r.y);
    PixelRect inside = r;
    if (!clips_.empty()) {
        inside = Intersection(clips_.back(), r);
        if (inside.Empty()) inside = {r.x, r.y, 0, 0};
    }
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
