#include "framework/images/SurfaceArea.h"
#include "tests/framework/images/KernelFormTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Mivo;

namespace {

// The system font's own blend of one pixel: d + (s - d) c / 255 per channel, truncated
// toward zero, alpha kept.
uint32_t CoveredPixel(uint32_t dest, uint32_t rgb, unsigned coverage)
{
    uint32_t result = dest & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = (dest >> shift) & 0xFF, s = (rgb >> shift) & 0xFF;
        result |= uint32_t(d + (s - d) * int(coverage) / 255) << shift;
    }
    return result;
}

using CoverageBlend = test::KernelFormTest<>;

// Every destination channel under every coverage (a rectangle of 256 x 256: channel by
// column, coverage by row), for colour channels across the range (the three channels of a
// pixel take different ones), at widths that leave part registers of several sizes (one
// pixel, and one short of a whole register, in every form) at a row's end while the coverage
// rows go on: pixels right of the width and between the rows stay.
TEST_P(CoverageBlend, EveryChannelAndCoverageMatchesTheFontsOwnBlend)
{
    constexpr int kSide = 256, kPitch = kSide + 3;
    std::vector<uint8_t> coverage(kSide * kSide + platform::kCoverageReadSlack);
    std::vector<uint32_t> under(size_t(kPitch) * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kPitch; ++x) {
            const uint32_t d = uint32_t(x) & 0xFF;
            under[size_t(y * kPitch + x)] = (uint32_t(y * kPitch + x) * 2654435761u & 0xFF000000u) | d << 16 |
                                            (d ^ 0x5A) << 8 | (255 - d);
        }
        for (int x = 0; x < kSide; ++x)
            coverage[size_t(y * kSide + x)] = uint8_t(y);
    }
    for (uint32_t s = 0; s < 256; s += 9) {
        const uint32_t rgb = s << 16 | ((s * 7 + 85) & 0xFF) << 8 | (255 - s);
        for (int width : {kSide, kSide - 1, kSide - 3, kSide - 5, kSide - 15}) {
            std::vector<uint32_t> drawn = under, expected = under;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < width; ++x)
                    expected[size_t(y * kPitch + x)] =
                        CoveredPixel(under[size_t(y * kPitch + x)], rgb, coverage[size_t(y * kSide + x)]);
            SurfaceArea::CoverageBlend()(drawn.data(), kPitch, coverage.data(), kSide, width, kSide, rgb);
            ASSERT_EQ(drawn, expected) << "colour " << std::hex << rgb << std::dec << ", width " << width;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, CoverageBlend, test::AllKernelForms());

} // namespace
