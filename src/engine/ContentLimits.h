#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The largest picture the game shows, in pixels a side (an SVG: the size it declares). A
// PNG's header can claim any size in a few bytes, and decoding 30000 x 30000 takes 3.6 GB.
inline constexpr int kMaxPictureSide = 4096;

// The most of a text a label draws, in bytes: a longer one is cut at a character. The
// longest text of the game is a few hundred bytes; far more fills no label.
inline constexpr size_t kMaxTextBytes = 4096;

// An answer area holds at most this many shapes, and a polygon of it at most this many corners:
// a trail or a row of prints needs a few; the judgement of a tap walks them all.
inline constexpr size_t kMaxAnswerShapes = 16;
inline constexpr size_t kMaxPolygonCorners = 64;

// Why a picture of this size may not be shown ("30000 x 30000 pixels is beyond ..."), or
// empty when it may.
std::string PictureSizeProblem(double width, double height);

struct PictureHeader {
    enum class Format { Png, Jpeg } format;
    uint32_t width = 0, height = 0;
};

// The format and size a PNG or JPEG file declares before its pixels; nullopt for any other
// content, or a header cut short.
std::optional<PictureHeader> ReadPictureHeader(std::string_view file);

// At most kMaxTextBytes of the text, never ending inside a UTF-8 character.
std::string_view CutText(std::string_view text);

}  // namespace engine
