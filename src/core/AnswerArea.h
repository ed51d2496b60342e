#pragma once
#include "core/SectionData.h"

namespace velmora {

// The puzzle picture's frame, in which answer points and areas are given: 600 x 800 units,
// origin at the centre, y up.
inline constexpr int kPictureHalfWidth = 300;
inline constexpr int kPictureHalfHeight = 400;
// An answer circle is no wider than the picture is tall; much larger, it takes every tap.
inline constexpr double kMaxAnswerRadius = kPictureHalfHeight;

// A tap at less than this distance from the answer point is right, when a section has no answer area.
inline constexpr double kAnswerRadius = 50;

bool InsideShape(const AnswerShape& shape, double x, double y);

// Whether a tap at (x, y) in the picture's frame answers the section: inside one of its answer
// area's shapes, or without an area, nearer than kAnswerRadius to its answer point.
bool IsRightTap(const SectionData& section, double x, double y);

}  // namespace velmora
