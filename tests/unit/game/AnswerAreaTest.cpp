/*
 * Checks when a tap counts as the right answer, with a table of sections and tap points run
 * through IsRightTap. A section without shapes is judged by the distance to its answer point; one
 * with shapes is judged by them alone.
 */
#include <gtest/gtest.h>

#include "core/AnswerArea.h"

namespace velmora {
namespace {

SectionData At(int x, int y, std::vector<AnswerShape> area = {}) {
    SectionData s;
    s.answer_x = x;
    s.answer_y = y;
    s.answer_area = std::move(area);
    return s;
}

// The empty point list makes this a circle; U() does the reverse, with points and a zero radius.
AnswerShape Circle(double x, double y, double r) { return {x, y, r, {}}; }
// A U open at the top: its inside between the arms is not in it.
AnswerShape U() { return {0, 0, 0, {{0, 0}, {90, 0}, {90, 90}, {60, 90}, {60, 30}, {30, 30}, {30, 90}, {0, 90}}}; }

TEST(AnswerArea, ATapIsRightInsideAShapeOrWithoutOneNearThePoint) {
    // Limits are exclusive: a distance of exactly 50, or of exactly the radius, is wrong. Inside
    // the circle, offsets of 60 and 50 give about 78.1, below 80.
    const struct {
        const char* name;
        SectionData section;
        double x, y;
        bool right;
    } cases[] = {
        {"no area: 49.9 from the point", At(10, 20), 59.9, 20, true},
        {"no area: 30, 40 from the point is 50", At(10, 20), 40, 60, false},
        {"circle: inside its radius", At(0, 0, {Circle(200, -100, 80)}), 260, -50, true},
        {"circle: on its edge", At(0, 0, {Circle(200, -100, 80)}), 280, -100, false},
        {"area: the answer point alone is not in it", At(0, 0, {Circle(200, -100, 80)}), 0, 0, false},
        {"second shape of two", At(0, 0, {Circle(200, -100, 10), U()}), 15, 80, true},
        {"U: the foot", At(0, 0, {U()}), 45, 15, true},
        {"U: the right arm's top", At(0, 0, {U()}), 75, 85, true},
        {"U: between the arms", At(0, 0, {U()}), 45, 60, false},
        {"U: beside it", At(0, 0, {U()}), 100, 45, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsRightTap(c.section, c.x, c.y), c.right) << c.name;
}

}  // namespace
}  // namespace velmora
