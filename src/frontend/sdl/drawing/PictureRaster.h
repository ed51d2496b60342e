#pragma once
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "frontend/sdl/SdlHandles.h"

// The rasteriser: picture files to surfaces, with nothing kept. What is kept, and which
// raster a draw gets, is TextureCache's.
namespace velmora::sdl {

// What a kept raster's note says of a picture no pixel of which lets anything behind show.
inline constexpr std::string_view kOpaqueNote = "opaque";

bool IsSvgFile(const std::filesystem::path& file);
// The size an SVG document declares (its root's width and height, or its viewBox).
std::optional<engine::Vec2> SvgSize(std::string_view svg);
// A width at most a few pixels wider at which the rasteriser makes whole rows of an SVG
// of the declared size; otherwise `width`.
int WholeHeightWidth(int width, engine::Vec2 declared);
// An SVG text drawn as the game draws it, `width` pixels wide; null with SDL's error set.
SurfacePtr RasteriseSvg(std::string_view svg, int width);
// The same of a file.
SurfacePtr RasteriseSvgFile(const std::filesystem::path& file, int width);
// A PNG or JPEG decoded from the bytes whose header was read, so nothing larger than the
// limit reaches the decoder; null with the reason in `why`.
SurfacePtr DecodePicture(const std::filesystem::path& file, std::string& why);
// In the frame's own format, so a copy is a plain move of pixels.
SurfacePtr ForDrawing(SurfacePtr surface);
// No pixel lets anything behind it show.
bool IsOpaque(SDL_Surface* surface);

}  // namespace velmora::sdl
