/*
 * Works out in whole pixels where queued draws land, which of them later opaque draws hide, and
 * how much of the last frame must be redrawn. DrawOutput clips, places and bounds one draw, using
 * the rectangle helpers and PlaceUpright. CoveredDraws builds on these to skip hidden draws, and
 * Damage compares two lists and then calls CoveredDraws on its growing area. No state is kept
 * between calls, so the results depend on the lists and output passed in.
 */
#include "engine/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    // Without these early returns the corner of an empty rect would stretch the box: {} with {100,
    // 100, 10, 10} would give {0, 0, 110, 110}.
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    if (a.Empty() || b.Empty()) return {};
    const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const PixelRect i{x, y, std::min(a.x + a.w, b.x + b.w) - x, std::min(a.y + a.h, b.y + b.h) - y};
    return i.Empty() ? PixelRect{} : i;
}

namespace {
constexpr float kUpright = 1e-3f;
}

bool Upright(const OutputFrame& f) {
    return std::abs(f.across.y) < kUpright && std::abs(f.down.x) < kUpright && f.across.x > 0 && f.down.y > 0;
}

PixelRect Pixels(Vec2 a, Vec2 b) {
    // Corners are rounded, not the size, so rects that share an edge leave no gap or overlap: one
    // ending at 10.6 and one starting there both use 11.
    int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
    return {x0, y0, static_cast<int>(std::lround(b.x)) - x0, static_cast<int>(std::lround(b.y)) - y0};
}

std::optional<Placement> PlaceUpright(Vec2 a, Vec2 b, std::array<float, 4> uv, int tw, int th, PixelRect bounds,
                                      int targetW, int targetH) {
    auto [u0, u1, v0, v1] = uv;
    if (tw <= 0 || th <= 0 || b.x <= a.x || b.y <= a.y) return Placement{};
    struct Span {
        int from = 0, to = 0, at = 0, end = 0;
    };
    // Along one axis: d0..d1 on screen, texels t0..t1 of `texels`, showing within b0..b1.
    auto span = [](float d0, float d1, float t0, float t1, int texels, int b0, int b1) -> Span {
        float s0 = t0 * static_cast<float>(texels), s1 = t1 * static_cast<float>(texels);
        float k = (s1 - s0) / (d1 - d0);  // texels an output pixel
        float v0 = std::max(d0, static_cast<float>(b0)), v1 = std::min(d1, static_cast<float>(b1));
        if (v1 <= v0 || k <= 0) return Span{};
        // The small slack keeps float error from taking in an extra texel: 3.9999 counts as 4
        // here, and 8.0001 as 8 below.
        int from = std::clamp(static_cast<int>(std::floor(s0 + (v0 - d0) * k + 1e-3f)), 0, texels);
        int to = std::clamp(static_cast<int>(std::ceil(s0 + (v1 - d0) * k - 1e-3f)), 0, texels);
        if (to <= from) return Span{};
        // The texel edges are mapped back to the screen. With 100 texels over 0..300 and bounds
        // 10..100, k is 1/3, texels 3..34 are taken, and they land on 9..102.
        return Span{from, to, static_cast<int>(std::lround(d0 + (static_cast<float>(from) - s0) / k)),
                    static_cast<int>(std::lround(d0 + (static_cast<float>(to) - s0) / k))};
    };
    Span x = span(a.x, b.x, u0, u1, tw, bounds.x, bounds.x + bounds.w);
    Span y = span(a.y, b.y, v0, v1, th, bounds.y, bounds.y + bounds.h);
    if (x.end <= x.at || y.end <= y.at) return Placement{};
    // Whole texels may reach a little past the clip; never past the target.
    if (x.at < 0 || y.at < 0 || x.end > targetW || y.end > targetH) return std::nullopt;
    return Placement{{x.from, y.from, x.to - x.from, y.to - y.from}, {x.at, y.at, x.end - x.at, y.end - y.at}};
}

PixelRect DrawOutput::Bounds(const QueuedDraw& d) const {
    const PixelRect whole{0, 0, w, h};
    return d.clip ? Intersection(whole, *d.clip) : whole;
}

std::optional<Placement> DrawOutput::Place(const QueuedDraw& d) const {
    // Only two opposite corners are passed, which describe the frame only when it is upright;
    // CoveredDraws and Damage test Upright first.
    return PlaceUpright(d.frame.At(d.st[0], d.st[2]), d.frame.At(d.st[1], d.st[3]), d.uv, d.tw, d.th, Bounds(d), w, h);
}

PixelRect DrawOutput::Reach(const QueuedDraw& d) const {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (float s : {d.st[0], d.st[1]})
        for (float t : {d.st[2], d.st[3]}) {
            Vec2 p = d.frame.At(s, t);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    // Rounded outward so that partly touched pixels count: 2.3..7.1 becomes 2..8.
    PixelRect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    box.w = static_cast<int>(std::ceil(x1)) - box.x;
    box.h = static_cast<int>(std::ceil(y1)) - box.y;
    return Intersection(box, Bounds(d));
}

std::vector<bool> DrawList::CoveredDraws(const DrawOutput& out, const PixelRect& area) const {
    // From the last draw back: a draw wholly under a later opaque one is not drawn.
    std::vector<PixelRect> covers;
    auto covered = [&](const PixelRect& shows) {
        // One cover must hold the whole rect; two that hide it only together do not count, so such
        // a draw is still drawn.
        return std::any_of(covers.begin(), covers.end(), [&](const PixelRect& r) { return Contains(r, shows); });
    };
    std::vector<bool> hidden(draws_.size());
    for (size_t i = draws_.size(); i-- > 0;) {
        const QueuedDraw& d = draws_[i];
        const PixelRect b = out.Bounds(d), shows = Intersection(out.Reach(d), area);
        if (shows.Empty() || covered(shows)) {
            hidden[i] = true;
            continue;
        }
        // Only a draw that fills its whole upright rect with solid pixels may hide others; the
        // rest are drawn but add no cover.
        if (d.radial >= 0 || d.color.a != 255 || !Upright(d.frame) || (d.texture && !d.opaque)) continue;
        PixelRect cover;
        if (!d.texture) {
            // Uses the fill's own rounding, not Reach, whose outward rounding could claim edge
            // pixels the fill leaves unpainted.
            cover = Intersection(Pixels(d.frame.At(d.st[0], d.st[2]), d.frame.At(d.st[1], d.st[3])), b);
        } else if (auto at = out.Place(d)) {
            cover = Intersection(at->to, b);
        }
        if (!cover.Empty()) covers.push_back(cover);
    }
    // One entry more than there are draws; Damage reads only those before it.
    hidden.push_back(area.Empty() || covered(area));
    return hidden;
}

PixelRect DrawList::Damage(const DrawList& last, const DrawOutput& out) const {
    const PixelRect whole{0, 0, out.w, out.h};
    // Draws are compared by index, so lists of different lengths cannot be paired.
    if (last.size() != size()) return whole;
    PixelRect damage{};
    for (size_t i = 0; i < size(); ++i)
        if (!(draws_[i] == last[i])) damage = Union(damage, Union(out.Reach(draws_[i]), out.Reach(last[i])));
    damage = Intersection(damage, whole);
    // A scaled copy that the rect cuts would land differently: clipping a scaled copy rounds
    // its source rect anew at the clip's edge, which shifts every texel after it. So a scaled
    // copy that shows within the rect is redrawn over all it shows; that may cut another,
    // until none is cut. One wholly under opaque draws there is not drawn at all.
    for (bool grew = !damage.Empty(); grew;) {
        grew = false;
        // Computed anew after each growth, since a draw hidden within the smaller area may show in
        // the larger. The loop ends because each growth adds pixels and stays inside the output.
        const std::vector<bool> hidden = CoveredDraws(out, damage);
        for (size_t i = 0; i < size() && !grew; ++i) {
            const QueuedDraw& d = draws_[i];
            if (hidden[i] || !d.texture || d.radial >= 0 || !Upright(d.frame)) continue;
            auto at = out.Place(d);
            // A copy at one texel a pixel can be cut without shifting, so it forces no growth.
            if (!at || (at->from.w == at->to.w && at->from.h == at->to.h)) continue;
            const PixelRect shows = Intersection(at->to, out.Bounds(d));
            if (Intersection(shows, damage).Empty() || Contains(damage, shows)) continue;
            // With damage {0, 0, 50, 50} and a scaled copy showing {40, 40, 20, 20}, the area
            // becomes {0, 0, 60, 60}.
            damage = Union(damage, shows);
            grew = true;
        }
    }
    return damage;
}

}  // namespace engine
