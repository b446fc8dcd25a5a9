/*
 * Draws plain shapes straight into the image's 32-bit pixels. Rectangles are cut to the image and
 * handed to the row kernels. Both line entry points first offer the line to FillAxisLine, which
 * turns a horizontal or vertical one into a rectangle; the rest go to the body for their draw
 * mode, so those bodies get ends that differ in both axes. Plain lines share one walk and differ
 * in the pixel function they pass it, while smooth lines and coverage spans blend by weight. The
 * line bodies leave MarkPixelsChanged to their callers.
 */
#include "framework/images/AdditiveTable.h"
#include "framework/images/BlitKernelsInternal.h"
#include "framework/images/MemoryImage.h"
#include "framework/images/PixelBlendInternal.h"

#include <algorithm>
#include <cmath>


// Software shape drawing of a memory image: rectangle fills, plain and antialiased lines and
// coverage spans. Callers clip; the bodies still keep every write inside the image.

namespace Mivo {

namespace {

uint32_t PackColor(const Color& c)
{
    return c.ToInt();
}

// The walk of a plain line: Bresenham along the major axis with a floating-point start.
// `withFraction` adds the start's minor fraction to the initial error (the normal line does,
// the additive one does not). Every pixel lies inside the end points' bounding box.
template <typename Plot>
void WalkLine(double x1, double y1, double x2, double y2, bool withFraction, Plot plot)
{
    const bool xMajor = std::fabs(x2 - x1) > std::fabs(y2 - y1);
    double startMajor = xMajor ? x1 : y1, startMinor = xMajor ? y1 : x1;
    double endMajor = xMajor ? x2 : y2, endMinor = xMajor ? y2 : x2;
    // The loop only counts upwards, so the ends are put in order along the major axis; the minor
    // axis may still run either way, which minorStep records.
    if (endMajor < startMajor) {
        std::swap(startMajor, endMajor);
        std::swap(startMinor, endMinor);
    }
    const double majorDelta = endMajor - startMajor;
    const double minorDelta = endMinor - startMinor;
    const int minorStep = minorDelta < 0 ? -1 : 1;
    const double absMinor = std::fabs(minorDelta);
    auto draw = [&](int major, int minor) { xMajor ? plot(major, minor) : plot(minor, major); };

    int minor = int(startMinor);
    draw(int(startMajor), minor);

    // The error is kept at twice its size to avoid halves. From (0,0) to (4,2) errInc is 4, errDec
    // is -4 and err starts at 0, so the minor axis steps at columns 2 and 4, giving (1,0), (2,1),
    // (3,1), (4,2).
    const int errInc = int(2 * absMinor);
    const int errDec = int(2 * (absMinor - majorDelta));
    int err = int(2 * absMinor - majorDelta);
    if (withFraction)
        err = int((startMinor - int(startMinor)) * errInc + err);
    const double minorLow = std::min(startMinor, endMinor), minorHigh = std::max(startMinor, endMinor);

    for (int c = int(startMajor + 1); c <= endMajor; ++c) {
        if (err > 0) {
            minor += minorStep;
            err += errDec;
            // Further steps would only move the minor position further out, so the whole walk ends
            // here rather than skipping one pixel.
            if (c < startMajor || c > endMajor || minor < minorLow || minor > minorHigh)
                return;
        } else {
            err += errInc;
        }
        draw(c, minor);
    }
}

} // namespace

void MemoryImage::FillRectangle(const Rect& rect, const Color& color, int)
{
    uint32_t* pixels = GetPixels();
    // The cut must come before the row pointer is formed: the kernels receive just a pointer, a
    // stride and a size, and an empty result must not reach them.
    const Rect area = rect.Intersection(Rect(0, 0, mWidth, mHeight));
    if (area.mWidth > 0 && area.mHeight > 0) {
        const uint32_t packed = PackColor(color);
        uint32_t* row = pixels + size_t(area.mY) * size_t(mWidth) + area.mX;
        // An opaque colour overwrites the pixels with no need to read them; any other is blended,
        // with colour and alpha passed apart.
        if (color.GetAlpha() == 255) {
            BlitKernels::Kernels().mFillRows(row, mWidth, area.mWidth, area.mHeight, packed);
        } else {
            BlitKernels::Kernels().mFillOverRows(row, mWidth, area.mWidth, area.mHeight, packed & 0xFFFFFF,
                                                 uint32_t(color.GetAlpha()) & 0xFF);
        }
    }
    MarkPixelsChanged();
}

// Writes zero to all four channels, alpha included, so the area becomes transparent instead of
// being blended with anything.
void MemoryImage::ClearRectangle(const Rect& rect)
{
    uint32_t* pixels = GetPixels();
    const Rect area = rect.Intersection(Rect(0, 0, mWidth, mHeight));
    if (area.mWidth > 0 && area.mHeight > 0)
        BlitKernels::Kernels().mFillRows(pixels + size_t(area.mY) * size_t(mWidth) + area.mX, mWidth, area.mWidth,
                                         area.mHeight, 0);
    MarkPixelsChanged();
}

// Returns true when it has drawn the line, and the caller must then stop. The comparisons are
// exact, so a line that is even slightly tilted is left to the walkers.
bool MemoryImage::FillAxisLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    // Horizontal and vertical lines are rectangles; that fill marks the change.
    if (y1 == y2) {
        // Both end pixels are included: x from 2.7 to 5.2 gives left 2, right 5 and a width of 4.
        // A single point becomes a 1 x 1 rectangle.
        const int left = int(std::min(x1, x2)), right = int(std::max(x1, x2));
        FillRectangle(Rect(left, int(y1), right - left + 1, int(y2 - y1 + 1)), color, drawMode);
        return true;
    }
    if (x1 == x2) {
        const int top = int(std::min(y1, y2)), bottom = int(std::max(y1, y2));
        FillRectangle(Rect(int(x1), top, int(x2 - x1 + 1), bottom - top + 1), color, drawMode);
        return true;
    }
    return false;
}

void MemoryImage::DrawLineSegment(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (FillAxisLine(x1, y1, x2, y2, color, drawMode))
        return;
    if (drawMode == DRAWMODE_NORMAL)
        DrawLineNormal(x1, y1, x2, y2, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        DrawLineAdditive(x1, y1, x2, y2, color);
    MarkPixelsChanged();
}

void MemoryImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* pixels = GetPixels();
    const int alpha = color.GetAlpha() & 0xFF;
    const int channels[3] = {color.GetRed() & 0xFF, color.GetGreen() & 0xFF, color.GetBlue() & 0xFF};
    // The line is written opaque; the colour's share is rounded twice, as the format asks.
    uint32_t colorPart[3];
    // The share is the same for the whole line, so it is worked out once. With channel 255 and
    // alpha 128 the first rounding gives 128 and the second 127; at alpha 255 a channel of 255 is
    // stored as 254.
    for (int i = 0; i < 3; ++i) {
        const uint32_t c = uint32_t(channels[i]);
        colorPart[i] = alpha == 255 ? (c * 255 + 127) >> 8 : ((((c * alpha + 128) >> 8) * 255 + 127) >> 8);
    }
    const uint32_t keep = 256 - uint32_t(alpha);
    auto plot = [&](int x, int y) {
        // The test precedes the index, because a negative coordinate cast to size_t would become a
        // huge offset.
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        uint32_t& p = pixels[size_t(y) * size_t(mWidth) + size_t(x)];
        if (alpha == 255) {
            p = Blend::Pack(255, colorPart[0], colorPart[1], colorPart[2]);
            return;
        }
        // The old pixel counts by its colour alone; its alpha is ignored and replaced by 255. With
        // alpha 128, an old channel of 255 keeps 127.
        auto mix = [&](int i, int shift) { return colorPart[i] + ((((p >> shift) & 0xFF) * keep + 127) >> 8); };
        p = Blend::Pack(255, mix(0, 16), mix(1, 8), mix(2, 0));
    };
    WalkLine(x1, y1, x2, y2, true, plot);
}

void MemoryImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* pixels = GetPixels();
    const int alpha = color.GetAlpha() & 0xFF;
    // Scaling by alpha up front leaves one addition and one table lookup per pixel. Red 200 at
    // alpha 128 adds 100. A scaled channel is at most 255, so the table index never passes 510.
    const uint32_t red = uint32_t((color.GetRed() & 0xFF) * alpha / 255);
    const uint32_t green = uint32_t((color.GetGreen() & 0xFF) * alpha / 255);
    const uint32_t blue = uint32_t((color.GetBlue() & 0xFF) * alpha / 255);
    const AdditiveTable& t = kAdditiveTable;
    auto plot = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        uint32_t& p = pixels[size_t(y) * size_t(mWidth) + size_t(x)];
        p = Blend::Pack(255, t[((p >> 16) & 0xFF) + red], t[((p >> 8) & 0xFF) + green], t[(p & 0xFF) + blue]);
    };
    WalkLine(x1, y1, x2, y2, false, plot);
}

void MemoryImage::DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (FillAxisLine(x1, y1, x2, y2, color, drawMode))
        return;
    if (drawMode == DRAWMODE_NORMAL)
        DrawSmoothLineNormal(x1, y1, x2, y2, color);
    MarkPixelsChanged();
}

void MemoryImage::DrawSmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    uint32_t* pixels = GetPixels();
    int ix1 = int(x1), iy1 = int(y1), ix2 = int(x2), iy2 = int(y2);
    // Rows are walked downwards only; a line leaning left is handled by xStep, with its x distance
    // made positive.
    if (iy1 > iy2) {
        std::swap(ix1, ix2);
        std::swap(iy1, iy2);
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int dxi = ix2 - ix1;
    const int dyi = iy2 - iy1;
    double dxf = x2 - x1;
    const double dyf = y2 - y1;
    int xStep = 1;
    if (dxi < 0) {
        dxi = -dxi;
        dxf = -dxf;
        xStep = -1;
    }

    const uint32_t rgb = PackColor(color) & 0xFFFFFF;
    // Adding one lets the shift by 8 stand in for a division by 255: a weight of 255 yields
    // exactly the colour's alpha, and an alpha of 0 yields 0.
    const uint32_t alphaPlusOne = uint32_t(color.GetAlpha() & 0xFF) + 1;
    auto plot = [&](int x, int y, uint32_t weight) {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        uint32_t& p = pixels[size_t(y) * size_t(mWidth) + size_t(x)];
        p = Blend::Over(rgb, (weight * alphaPlusOne) >> 8, p);
    };

    // 16.16 fraction of the minor axis; read as unsigned, so a negative slope wraps and steps.
    uint32_t acc = uint32_t(int(std::fabs(x1 - ix1) * std::fabs(y1 - iy1) * 65536));
    // The top eight bits of the fraction split each step between two neighbouring pixels, with
    // weights that add up to 255: 0x8000 gives 127 to the nearer and 128 to the next.
    auto fraction = [&] { return (acc >> 8) & 255; };
    plot(ix1, iy1, 255 - fraction());

    int x = ix1, y = iy1;
    if (dxi >= dyi) {
        if (dxi > 1) {
            // More than one whole column between the ends guarantees a non-zero divisor. A line
            // from (0,0) to (4,2) has a slope of 32768, half a row per column.
            const uint32_t slope = uint32_t(int(dyf / dxf * 65536));
            // Just the columns between the ends are walked, since both end pixels are plotted
            // outside the loop and would otherwise be blended twice.
            for (int i = 0; i < dxi - 1; ++i) {
                acc += slope;
                if (acc >= 0x10000) {
                    acc &= 0xFFFF;
                    ++y;
                }
                x += xStep;
                plot(x, y, 255 - fraction());
                if (y < mHeight - 1)
                    plot(x, y + 1, fraction());
            }
        }
    } else if (dyi > 1) {
        const uint32_t slope = uint32_t(int(dxf / dyf * 65536));
        for (int i = 0; i < dyi - 1; ++i) {
            acc += slope;
            if (acc >= 0x10000) {
                acc &= 0xFFFF;
                x += xStep;
            }
            ++y;
            plot(x, y, 255 - fraction());
            // The second pixel lies on the side the line is heading for, so it follows xStep; the
            // column-wise branch can always use y + 1.
            plot(x + xStep, y, fraction());
        }
    }
    plot(ix2, iy2, 255 - fraction());
}

// Blends one colour through a coverage map of one byte per pixel, whose first byte belongs to
// pixel (originX, originY) and whose rows are stride bytes apart.
void MemoryImage::FillSpansWithCoverage(const Span* spans, int count, const Color& color, int,
                                        const unsigned char* coverage, int originX, int originY, int stride, int)
{
    uint32_t* pixels = GetPixels();
    const uint32_t rgb = PackColor(color) & 0xFFFFFF;
    const uint32_t alpha = uint32_t(color.GetAlpha() & 0xFF);
    for (int s = 0; s < count; ++s) {
        const Span& span = spans[s];
        if (span.mY < 0 || span.mY >= mHeight)
            continue;
        // With origin (10,5) and stride 8, a span starting at (12,6) begins at byte 10. The map
        // must cover the span's full width, as bytes are read even for columns outside the image.
        const unsigned char* cov = coverage + (span.mY - originY) * stride + (span.mX - originX);
        uint32_t* row = pixels + size_t(span.mY) * size_t(mWidth);
        for (int i = 0; i < span.mWidth; ++i) {
            const int x = span.mX + i;
            // Full coverage of 255 gives back the colour's own alpha, while zero coverage gives 0
            // and leaves the pixel untouched.
            const uint32_t a = (alpha * (uint32_t(cov[i]) + 1)) >> 8;
            if (a > 0 && x >= 0 && x < mWidth)
                row[x] = Blend::Over(rgb, a, row[x]);
        }
    }
    MarkPixelsChanged();
}

} // namespace Mivo
