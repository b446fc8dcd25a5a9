/*
 * Pins the intersection rule of integer and floating-point rectangles: a table of integer pairs
 * runs through one loop, and two shorter tests hold the floating-point type to the same results
 * and fix its answer for NaN.
 */
#include "framework/graphics/DoubleRect.h"
#include "framework/graphics/Rect.h"

#include <gtest/gtest.h>

#include <limits>

namespace Mivo {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

struct IntersectionCase {
    Rect a, b, expected;
};

TEST(Rect, Intersection)
{
    // In the last row the first right edge is kMin + kMax = -1, so the overlap runs from -5 to -1
    // and is 4 wide. In the row before it, the second right edge, 2 * kMax - 50, does not fit an
    // int.
    const IntersectionCase cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}}, // touching edges keep their place
        {{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}},  // disjoint gives all zeros
        {{5, 5, 10, 10}, {0, 0, 100, 100}, {5, 5, 10, 10}},
        {{0, 0, 100, 100}, {5, 5, 10, 10}, {5, 5, 10, 10}},
        {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
        {{0, 0, 10, 10}, {0, 11, 10, 10}, {0, 0, 0, 0}},
        // Edges past the int limit: the overlap is still exact.
        {{10, 5, kMax, kMax}, {0, 0, 100, 100}, {10, 5, 90, 95}},
        {{0, 0, 100, 100}, {kMax, kMax, kMax, kMax}, {0, 0, 0, 0}},
        {{-20, 0, kMax, 8}, {kMax - 50, 0, kMax, 8}, {kMax - 50, 0, 30, 8}},
        {{kMin, kMin, kMax, kMax}, {-5, -5, 10, 10}, {-5, -5, 4, 4}},
    };
    for (const auto& c : cases) {
        Rect a = c.a;
        EXPECT_EQ(a.Intersection(c.b), c.expected);
        EXPECT_EQ(a, c.a) << "operands stay unchanged";
    }
}

TEST(DoubleRect, IntersectionFollowsRectRule)
{
    EXPECT_EQ(DoubleRect(0, 0, 1.5, 1.5).Intersection(DoubleRect(1, 1, 2, 2)), DoubleRect(1, 1, 0.5, 0.5));
    EXPECT_EQ(DoubleRect(0, 0, 1, 1).Intersection(DoubleRect(2, 0, 1, 1)), DoubleRect());
}

TEST(DoubleRect, NaNPicksTheArgument)
{
    // A NaN mX makes the right edge NaN too, so the argument supplies both edges: 2 and 6, width
    // 4.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    DoubleRect r = DoubleRect(nan, 0, 10, 10).Intersection(DoubleRect(2, 0, 4, 4));
    EXPECT_EQ(r.mX, 2.0);
    EXPECT_EQ(r.mWidth, 4.0);
}

} // namespace
} // namespace Mivo
