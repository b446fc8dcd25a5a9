#pragma once
// What a draw of one texel should leave on one pixel, worked out in floating point from the
// meaning of the draw rather than from the blitters' integer arithmetic: tests compare the
// blitters against it within a few units of rounding.

#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace Mivo::test {

inline double Channel(uint32_t argb, int shift)
{
    return double((argb >> shift) & 0xFF);
}

// Normal mode: the tinted texel composed once "over" the pixel, straight alpha. Additive
// mode: the texel, tinted and weighed by both alphas, added to the pixel, whose alpha stays.
inline uint32_t ReferenceDraw(uint32_t texel, uint32_t pixel, const Color& tint, int drawMode)
{
    const double tintAlpha = tint.GetAlpha() / 255.0;
    const double a = Channel(texel, 24) / 255.0 * tintAlpha;
    const double tints[3] = {tint.GetRed() / 255.0, tint.GetGreen() / 255.0, tint.GetBlue() / 255.0};
    const double da = Channel(pixel, 24) / 255.0;
    uint32_t out = 0;
    if (drawMode == DRAWMODE_ADDITIVE) {
        out = pixel & 0xFF000000;
        for (int c = 0; c < 3; ++c) {
            const int shift = 16 - 8 * c;
            const double sum = Channel(pixel, shift) + Channel(texel, shift) * tints[c] * a;
            out |= uint32_t(std::lround(std::min(sum, 255.0))) << shift;
        }
        return out;
    }
    const double outA = a + da * (1 - a);
    if (outA <= 0)
        return pixel;
    out = uint32_t(std::lround(outA * 255)) << 24;
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        const double value = (Channel(texel, shift) * tints[c] * a + Channel(pixel, shift) * da * (1 - a)) / outA;
        out |= uint32_t(std::lround(value)) << shift;
    }
    return out;
}

// A picture of `width` texels a row drawn onto `area`: each texel covers a `scale` x `scale`
// block, the columns reversed when `mirrored`.
struct PlacedTexels {
    const uint32_t* texels;
    int width;
    Rect area;
    int scale;
    bool mirrored;

    // What the draw should leave on pixel (x, y) that showed `background` before.
    uint32_t Expected(int x, int y, uint32_t background, const Color& tint, int drawMode) const
    {
        const int i = x - area.mX, j = y - area.mY;
        if (i < 0 || j < 0 || i >= area.mWidth || j >= area.mHeight)
            return background;
        const int column = mirrored ? width - 1 - i / scale : i / scale;
        return ReferenceDraw(texels[j / scale * width + column], background, tint, drawMode);
    }
};

// Whether two pixels agree within `tolerance` in every channel, alpha included.
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift <= 24; shift += 8) {
        const int difference = std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF));
        if (difference > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X, expected 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// The first pixel of `pixels` (rows `width` apart) that is not within `tolerance` of what
// `placed` should leave over `background`, as a text; empty when every pixel is.
inline std::string FirstMismatch(const uint32_t* pixels, int width, int height, const PlacedTexels& placed,
                                 uint32_t background, const Color& tint, int drawMode, int tolerance)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t expected = placed.Expected(x, y, background, tint, drawMode);
            if (const auto near = Near(pixels[y * width + x], expected, tolerance); !near)
                return "pixel " + std::to_string(x) + ", " + std::to_string(y) + ": " + near.message();
        }
    return "";
}

} // namespace Mivo::test
