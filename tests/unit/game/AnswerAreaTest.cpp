#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

AnswerShape Polygon(std::vector<std::array<double, 2>> corners) { return {0, 0, 0, std::move(corners)}; }

// Twice the signed area: positive when the corners run anticlockwise, inside on each edge's left.
double TwiceArea(const AnswerShape& p) {
    double sum = 0;
    for (size_t i = 0; i < p.corners.size(); ++i) {
        const auto &a = p.corners[i], &b = p.corners[(i + 1) % p.corners.size()];
        sum += a[0] * b[1] - b[0] * a[1];
    }
    return sum;
}

// Every edge of these shapes, the closing one included wherever the list starts and whichever
// way it runs, has the inside on one side and the outside on the other: a point a unit off the
// middle of each edge is judged by the side it lies on.
TEST(AnswerArea, EveryEdgeOfAPolygonDividesInsideFromOutsideWhereverItsListStarts) {
    const struct {
        const char* name;
        AnswerShape shape;
    } shapes[] = {
        {"triangle", Polygon({{-40, -20}, {60, -10}, {10, 70}})},
        {"U open at the top", U()},
        {"L", Polygon({{-112, -30}, {-80, -30}, {-80, -118}, {-8, -118}, {-8, -150}, {-112, -150}})},
        {"arrow with a notch", Polygon({{0, 0}, {80, 40}, {0, 80}, {30, 40}})},
        {"slanted trail", Polygon({{-112, -30}, {-80, -30}, {-8, -110}, {-8, -150}, {-40, -150}, {-112, -70}})},
        {"comb of three teeth",
         Polygon({{0, 0}, {100, 0}, {100, 60}, {80, 60}, {80, 20}, {60, 20}, {60, 60}, {40, 60}, {40, 20}, {20, 20},
                  {20, 60}, {0, 60}})},
    };
    for (const auto& s : shapes) {
        for (bool reversed : {false, true}) {
            AnswerShape shape = s.shape;
            if (reversed) std::reverse(shape.corners.begin(), shape.corners.end());
            const double turn = TwiceArea(shape) > 0 ? 1 : -1;
            for (size_t start = 0; start < shape.corners.size(); ++start) {
                const auto& c = shape.corners;
                for (size_t i = 0; i < c.size(); ++i) {
                    const auto &a = c[i], &b = c[(i + 1) % c.size()];
                    const double dx = b[0] - a[0], dy = b[1] - a[1], length = std::hypot(dx, dy);
                    // The unit normal towards the inside: the edge's left when anticlockwise.
                    const double nx = -dy / length * turn, ny = dx / length * turn;
                    const double mx = (a[0] + b[0]) / 2, my = (a[1] + b[1]) / 2;
                    SCOPED_TRACE(std::string(s.name) + (reversed ? ", reversed" : "") + ", listed from corner " +
                                 std::to_string(start) + ", edge " + std::to_string(i));
                    EXPECT_TRUE(InsideShape(shape, mx + nx, my + ny));
                    EXPECT_FALSE(InsideShape(shape, mx - nx, my - ny));
                }
                std::rotate(shape.corners.begin(), shape.corners.begin() + 1, shape.corners.end());
            }
        }
    }
}

}  // namespace
}  // namespace velmora
