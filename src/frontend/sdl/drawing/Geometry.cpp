#include "frontend/sdl/drawing/Geometry.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace velmora::sdl {

using engine::Vec2;

namespace {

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
        largest = std::max(
            largest,
            std::abs(static_cast<double>(q.x - p.x) * (s.y - p.y) - static_cast<double>(q.y - p.y) * (s.x - p.x)) / 2);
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
                return static_cast<Uint8>(
                    std::lround(mix([&](const SDL_Vertex& x) { return static_cast<float>(field(x)); })));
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

}  // namespace

void DrawTriangles(SDL_Renderer* r, SDL_Texture* texture, const engine::OutputFrame& f, SDL_Color color,
                   std::array<float, 4> st, std::array<float, 4> uv, std::ostream* record, int id) {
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

void DrawRadial(SDL_Renderer* r, SDL_Texture* texture, const engine::OutputFrame& f, SDL_Color color,
                std::array<float, 4> st, float fill, std::ostream* record, int id) {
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

}  // namespace velmora::sdl
