#include "core/AnswerArea.h"

#include <cmath>

namespace velmora {

bool InsideShape(const AnswerShape& shape, double x, double y) {
    if (shape.corners.empty()) return std::hypot(x - shape.x, y - shape.y) < shape.r;
    // Even-odd crossings of a ray to the right: a concave trail or a ring of prints works too.
    bool inside = false;
    const auto& c = shape.corners;
    for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
        const double xi = c[i][0], yi = c[i][1], xj = c[j][0], yj = c[j][1];
        if ((yi > y) != (yj > y) && x < xj + (y - yj) * (xi - xj) / (yi - yj)) inside = !inside;
    }
    return inside;
}

bool IsRightTap(const SectionData& section, double x, double y) {
    if (section.answer_area.empty()) return std::hypot(x - section.answer_x, y - section.answer_y) < kAnswerRadius;
    for (const AnswerShape& shape : section.answer_area)
        if (InsideShape(shape, x, y)) return true;
    return false;
}

}  // namespace velmora
