#pragma once
#include <SDL.h>

#include <array>
#include <ostream>

#include "engine/DrawList.h"

// The draws that are no upright copy or fill: triangles through SDL_RenderGeometry, cut
// small where the software renderer would overflow, each call written to `record` (when
// not null) as a line naming the texture by `id`.
namespace velmora::sdl {

// Draws the part [s0, s1] x [t0, t1] of a frame with the texture's [u0, u1] x [v0, v1] as
// two triangles. The colour goes on the vertices, which modulate on every renderer; the
// texture's own modulation is left at white for them.
void DrawTriangles(SDL_Renderer* r, SDL_Texture* texture, const engine::OutputFrame& f, SDL_Color color,
                   std::array<float, 4> st, std::array<float, 4> uv, std::ostream* record, int id);
// Draws the part of the rect [s0, s1] x [t0, t1] swept clockwise from its top centre through
// `fill` of a turn, with the texture mapped over the whole rect.
void DrawRadial(SDL_Renderer* r, SDL_Texture* texture, const engine::OutputFrame& f, SDL_Color color,
                std::array<float, 4> st, float fill, std::ostream* record, int id);

}  // namespace velmora::sdl
