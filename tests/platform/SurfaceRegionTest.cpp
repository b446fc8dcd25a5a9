#include "platform/SurfaceRegion.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace platform {
namespace {

// Random rectangles on a 64 x 48 surface, with and without bounds: the region must hold
// every pixel added (inside the bounds), nothing outside the bounds, no pixel twice, and no
// more than its rectangles.
TEST(SurfaceRegionTest, HoldsEveryAddedPixelOnceWithinItsBounds)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    constexpr int kWidth = 64, kHeight = 48;
    const auto coordinate = [&](int limit) { return int(random() % unsigned(limit + 1)); };
    for (int round = 0; round < 300; ++round) {
        const bool bounded = round % 2 == 1;
        const SurfaceRect bounds{8, 4, 40, 44};
        SurfaceRegion region = bounded ? SurfaceRegion(bounds) : SurfaceRegion();
        std::vector<int> added(kWidth * kHeight, 0);
        const int count = 1 + round % 20;
        for (int i = 0; i < count; ++i) {
            const int x = coordinate(kWidth - 1), y = coordinate(kHeight - 1);
            const SurfaceRect rect{x, y, x + coordinate(kWidth - x), y + coordinate(kHeight - y)};
            region.Add(rect);
            const SurfaceRect kept = bounded ? Intersect(rect, bounds) : rect;
            for (int py = kept.top; py < kept.bottom; ++py)
                for (int px = kept.left; px < kept.right; ++px)
                    added[size_t(py * kWidth + px)] = 1;
        }
        ASSERT_LE(region.Count(), SurfaceRegion::kMaxRects);
        std::vector<int> held(kWidth * kHeight, 0);
        for (const SurfaceRect& rect : region) {
            ASSERT_LT(rect.left, rect.right);
            ASSERT_LT(rect.top, rect.bottom);
            for (int py = rect.top; py < rect.bottom; ++py)
                for (int px = rect.left; px < rect.right; ++px)
                    ++held[size_t(py * kWidth + px)];
        }
        for (int p = 0; p < kWidth * kHeight; ++p) {
            const SurfaceRect pixel{p % kWidth, p / kWidth, p % kWidth + 1, p / kWidth + 1};
            ASSERT_LE(held[size_t(p)], 1) << "round " << round << ": pixel " << p % kWidth << "," << p / kWidth;
            if (added[size_t(p)])
                ASSERT_EQ(held[size_t(p)], 1) << "round " << round << ": lost " << p % kWidth << "," << p / kWidth;
            if (bounded && held[size_t(p)])
                ASSERT_EQ(Intersect(pixel, bounds), pixel) << "round " << round;
        }
    }
}

// Rectangles that continue each other along a whole edge, or nest, become one; apart, they
// stay apart until the region is full.
TEST(SurfaceRegionTest, JoinsOnlyWhatAddsNothing)
{
    SurfaceRegion region;
    region.Add({0, 0, 4, 2});
    region.Add({0, 2, 4, 3});
    region.Add({1, 1, 2, 2});
    region.Add({10, 10, 10, 20});
    ASSERT_EQ(region.Count(), 1);
    EXPECT_EQ(*region.begin(), (SurfaceRect{0, 0, 4, 3}));
    region.Add({5, 0, 6, 1});
    EXPECT_EQ(region.Count(), 2);
}

} // namespace
} // namespace platform
