#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Whole output pixels: a corner and a size; empty when either side is not positive.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

bool Contains(const PixelRect& outer, const PixelRect& inner);
// An empty rect adds nothing.
PixelRect Union(const PixelRect& a, const PixelRect& b);
// The empty {} when they do not meet.
PixelRect Intersection(const PixelRect& a, const PixelRect& b);

// A parallelogram in output pixels: its corner, and the vectors along its two sides.
struct OutputFrame {
    Vec2 origin, across, down;
    Vec2 At(float s, float t) const { return origin + across * s + down * t; }
    friend bool operator==(const OutputFrame&, const OutputFrame&) = default;
};

// Axis-aligned, not mirrored.
bool Upright(const OutputFrame& f);

// The whole pixels an upright rect covers, as a fill draws them.
PixelRect Pixels(Vec2 a, Vec2 b);

// An upright copy: the whole texels of the texture that cover what shows inside the bounds,
// and the whole pixels they land on.
struct Placement {
    PixelRect from, to;
};

// Where the texture's [u0, u1] x [v0, v1] (tw x th texels) drawn over the upright rect
// [a, b] lands, only as much of it as shows within `bounds`: a software copy that crosses
// the target's edge is stretched through a scratch surface of the whole size, which for a
// zoomed picture is several times the screen. The rect lands on whole pixels, as a software
// copy does anyway, so what it covers is known exactly. nullopt: not as a copy (it would
// cross the edge of the `target` w x h); an empty `to`: nothing shows.
std::optional<Placement> PlaceUpright(Vec2 a, Vec2 b, std::array<float, 4> uv, int tw, int th, PixelRect bounds,
                                      int targetW, int targetH);

struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// One draw of a frame, kept until the frame is flushed so that what later opaque draws hide
// wholly is never drawn, and so that the next frame can be compared with it.
struct QueuedDraw {
    void* texture = nullptr;  // the front end's own; null: a plain fill
    OutputFrame frame;
    Rgba8 color;
    std::array<float, 4> st{0, 1, 0, 1}, uv{0, 1, 0, 1};  // the part of the frame, of the texture
    // The turn swept from the top, or below 0: the whole part.
    float radial = -1;
    bool opaque = false;
    std::optional<PixelRect> clip = std::nullopt;
    // The texture's size: a texture let go and another made at its address differ in it.
    int tw = 0, th = 0;
    friend bool operator==(const QueuedDraw&, const QueuedDraw&) = default;
};

// The output one flush draws into: w x h pixels.
struct DrawOutput {
    int w = 0, h = 0;
    // Where a draw may touch: the output within the draw's clip.
    PixelRect Bounds(const QueuedDraw& d) const;
    // Where a draw lands as an upright copy (PlaceUpright).
    std::optional<Placement> Place(const QueuedDraw& d) const;
    // The whole pixels a draw may touch.
    PixelRect Reach(const QueuedDraw& d) const;
};

// A frame's draws in order, and what of them a flush must draw.
class DrawList {
public:
    void Add(const QueuedDraw& d) { draws_.push_back(d); }
    void Clear() { draws_.clear(); }
    void Swap(DrawList& other) { draws_.swap(other.draws_); }
    size_t size() const { return draws_.size(); }
    const QueuedDraw& operator[](size_t i) const { return draws_[i]; }

    // Which draws a later opaque one covers wholly within `area` (or that show nothing
    // there), and last, whether one covers all of `area`.
    std::vector<bool> CoveredDraws(const DrawOutput& out, const PixelRect& area) const;
    // What of an output that kept the `last` frame's pixels (all else about it the same)
    // this frame must clear and draw again: every pixel a changed draw touched then or
    // touches now, grown over the scaled copies it would cut.
    PixelRect Damage(const DrawList& last, const DrawOutput& out) const;

private:
    std::vector<QueuedDraw> draws_;
};

}  // namespace engine
