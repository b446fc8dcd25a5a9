// Rectangle fills, one-pixel lines and the antialiased line on a locked surface.
//
// The normal fill and line convert the colour with rounding forms of their own (see
// `Scaled`, `ScaledPlusOne`, `Rounded`): the first and the last land a channel of 255 one step
// below the full mask, which the pictures drawn with them show. The translucent forms
// premultiply the colour once and add it to the weakened destination.

#include "framework/images/SurfaceBlitters.h"

#include "framework/graphics/NativeDisplay.h"
#include "framework/images/SurfacePixelInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <utility>

namespace Mivo::SurfaceBlitters {

using namespace Pixel;

namespace {

uint32_t ConvertEach(const Channels& ch, const Color& color, uint32_t (*form)(uint32_t c, uint32_t mask))
{
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c)
        out |= form(ChannelOf(color, c), ch.mMask[c]);
    return out;
}

uint32_t Scaled(uint32_t c, uint32_t m) { return ((c * m) >> 8) & m; }
uint32_t ScaledPlusOne(uint32_t c, uint32_t m) { return (((c + 1) * m) >> 8) & m; }
uint32_t Rounded(uint32_t c, uint32_t m) { return ((c * m + (m >> 1)) >> 8) & m; }

// Writes every pixel of `rect` as `pixel(old)`, row by row.
template <typename Word, typename PixelFn>
void ForEachInRect(const Target& target, const Rect& rect, PixelFn&& pixel)
{
    for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y) {
        Word* row = Row<Word>(target, y) + rect.mX;
        for (int i = 0; i < rect.mWidth; ++i)
            row[i] = Word(pixel(uint32_t(row[i])));
    }
}

// The translucent blend of a premultiplied colour `s` over d: s + d x (256 - a) / 256 per
// channel, each product biased by `bias(mask)` before the shift.
struct Weakened {
    uint32_t mS;
    uint32_t mInv;
    uint32_t mMask[3];
    uint32_t mBias[3];

    // Called once a pixel: inlined in every build, the instrumented ones too.
    [[gnu::always_inline]] uint32_t operator()(uint32_t d) const
    {
        uint32_t out = mS;
        for (int c = 0; c < 3; ++c)
            out += ((((d & mMask[c]) * mInv) + mBias[c]) >> 8) & mMask[c];
        return out;
    }
};

// The normal fill's translucent blend (16-bit: rounded up by the mask; 32-bit: truncated).
Weakened FillBlend(const Channels& ch, const Color& color, bool sixteen)
{
    const uint32_t a = AlphaOf(color);
    Weakened blend{0, 256 - a, {}, {}};
    for (int c = 0; c < 3; ++c) {
        const uint32_t m = ch.mMask[c];
        const uint32_t premultiplied = (a * ChannelOf(color, c) + (sixteen ? 128 : 127)) >> 8;
        blend.mS += ((m * (premultiplied + 1)) >> 8) & m;
        blend.mMask[c] = m;
        blend.mBias[c] = sixteen ? m : 0;
    }
    return blend;
}

// The normal line's translucent blend, one form for every layout.
Weakened LineBlend(const Channels& ch, const Color& color)
{
    const uint32_t a = AlphaOf(color);
    Weakened blend{0, 256 - a, {}, {}};
    for (int c = 0; c < 3; ++c) {
        const uint32_t m = ch.mMask[c];
        blend.mS += ((m * ((a * ChannelOf(color, c) + 128) >> 8) + (m >> 1)) >> 8) & m;
        blend.mMask[c] = m;
        blend.mBias[c] = m >> 1;
    }
    return blend;
}

// Adds a x c / 255, reduced to the channel's width, to every channel and saturates.
struct AddColor {
    Channels mCh;
    uint32_t mAmount[3];

    AddColor(const Target& target, const Format& format, const Color& color) : mCh(target, format)
    {
        for (int c = 0; c < 3; ++c)
            mAmount[c] = Modulator(color, c) >> (8 - mCh.mBits[c]);
    }
    uint32_t operator()(uint32_t d) const
    {
        return Saturate(mCh, [&](int c) { return mAmount[c] + ((d & mCh.mMask[c]) >> mCh.mShift[c]); });
    }
};

int Trunc(double v) { return int(v); }

// Bresenham stepping seeded from double end points; `plot(x, y)` for every pixel.
template <typename Plot>
void StepLine(double x1, double y1, double x2, double y2, Plot&& plot)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const bool yMajor = std::abs(dx) <= std::abs(dy);
    // Major and minor coordinates of both ends, running from the smaller major coordinate.
    double majorStart = yMajor ? y1 : x1, minorStart = yMajor ? x1 : y1;
    double majorEnd = yMajor ? y2 : x2, minorEnd = yMajor ? x2 : y2;
    if (majorEnd < majorStart) {
        std::swap(majorStart, majorEnd);
        std::swap(minorStart, minorEnd);
    }
    const double u = majorEnd - majorStart, v = std::abs(minorEnd - minorStart);
    const int step = minorEnd < minorStart ? -1 : 1;
    const int a = Trunc(2 * v), b = Trunc(2 * v - 2 * u);
    int minor = Trunc(minorStart);
    int error = Trunc((minorStart - minor) * a + Trunc(2 * v - u));
    const double minorLow = std::min(minorStart, minorEnd), minorHigh = std::max(minorStart, minorEnd);
    auto put = [&](int major, int minorAt) { yMajor ? plot(minorAt, major) : plot(major, minorAt); };

    put(Trunc(majorStart), minor);
    for (int k = Trunc(majorStart) + 1; k <= majorEnd; ++k) {
        if (error <= 0) {
            error += a;
        } else {
            minor += step;
            if (minor < minorLow || minor > minorHigh)
                return;
            error += b;
        }
        put(k, minor);
    }
}

template <typename Word, typename PixelFn>
void DrawSteppedLine(const Target& target, double x1, double y1, double x2, double y2, PixelFn&& pixel)
{
    StepLine(x1, y1, x2, y2, [&](int x, int y) {
        Word* p = Row<Word>(target, y) + x;
        *p = Word(pixel(uint32_t(*p)));
    });
}

// The antialiased line's blend of a colour at weight w (0..255) into one pixel, per layout.
template <typename L>
struct SmoothBlend {
    uint32_t mColor;
    Channels mCh;

    uint32_t operator()(uint32_t d, uint32_t w) const
    {
        if constexpr (std::is_same_v<L, Layout32>) {
            const uint32_t rb = ((mColor & 0xFF00FF) * w + (d & 0xFF00FF) * (256 - w)) >> 8 & 0xFF00FF;
            const uint32_t g = ((mColor & 0xFF00) * w + (d & 0xFF00) * (256 - w)) >> 8 & 0xFF00;
            return rb | g;
        } else if constexpr (SpreadLayout<L>) {
            using S = typename L::SpreadT;
            return Scale5<S>(mColor, w >> 3) + Scale5<S>(d, (256 - w) >> 3);
        } else {
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c)
                out |= (((mColor & mCh.mMask[c]) * w) + ((d & mCh.mMask[c]) * (256 - w))) >> 8 & mCh.mMask[c];
            return out;
        }
    }
};

// Wu-style stepping with a 16.16 accumulator; `plot(x, y, w)` gets each pixel's weight.
template <typename Plot>
void StepSmoothLine(const Target& target, double x1, double y1, double x2, double y2, Plot&& plot)
{
    double xs = x1, ys = y1, xe = x2, ye = y2;
    // Ends in the same row start from the upper one too: the accumulator only grows, so a
    // line that rose from its start would hand its weight to the row below.
    if (Trunc(y2) < Trunc(y1) || (Trunc(y2) == Trunc(y1) && y2 < y1)) {
        std::swap(xs, xe);
        std::swap(ys, ye);
    }
    int x = Trunc(xs), y = Trunc(ys);
    const int ix = Trunc(xe) - x, iy = Trunc(ye) - y;
    const bool yMajor = std::abs(ix) < iy;
    const int xStep = ix < 0 ? -1 : 1;
    const int length = yMajor ? iy : std::abs(ix);
    int32_t accumulator = int32_t(std::abs(ys - y) * std::abs(xs - x) * 65536);

    plot(x, y, 255 - ((accumulator >> 8) & 0xFF));
    if (length > 1) {
        const double slope = yMajor ? std::abs(xe - xs) / (ye - ys) * 65536 : (ye - ys) / std::abs(xe - xs) * 65536;
        const int32_t slopeStep = int32_t(slope);
        for (int i = 0; i < length - 1; ++i) {
            const int32_t sum = accumulator + slopeStep;
            accumulator = sum;
            if (sum >= 0x10000) {
                (yMajor ? x : y) += yMajor ? xStep : 1;
                accumulator = sum & 0xFFFF;
            }
            (yMajor ? y : x) += yMajor ? 1 : xStep;
            const uint32_t f = uint32_t(sum >> 8) & 0xFF;
            plot(x, y, 255 - f);
            const int nx = yMajor ? x + xStep : x, ny = yMajor ? y : y + 1;
            if (nx >= 0 && nx < target.mWidth && ny >= 0 && ny < target.mHeight)
                plot(nx, ny, f);
        }
    }
    plot(Trunc(xe), Trunc(ye), 255 - ((accumulator >> 8) & 0xFF));
}

} // namespace

Format MakeFormat(const NativeDisplay& display, const int* redTable, const int* greenTable, const int* blueTable,
                  bool rgbOrder)
{
    Format format;
    format.mBits[0] = display.mRedBits;
    format.mBits[1] = display.mGreenBits;
    format.mBits[2] = display.mBlueBits;
    format.mShifts[0] = display.mRedShift;
    format.mShifts[1] = display.mGreenShift;
    format.mShifts[2] = display.mBlueShift;
    format.mAddTables[0] = redTable;
    format.mAddTables[1] = greenTable;
    format.mAddTables[2] = blueTable;
    format.mRGBOrder = rgbOrder;
    return format;
}

void FillRectangleNormal(const Target& target, const Rect& rect, const Color& color)
{
    const Channels ch(target);
    WithLayout(target, false, [&]<typename L>(L) {
        using Word = typename L::Word;
        const bool sixteen = sizeof(Word) == 2;
        if (AlphaOf(color) == 255) {
            const Word value = Word(ConvertEach(ch, color, sixteen ? ScaledPlusOne : Scaled));
            for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y)
                std::fill_n(Row<Word>(target, y) + rect.mX, rect.mWidth, value);
        } else {
            ForEachInRect<Word>(target, rect, FillBlend(ch, color, sixteen));
        }
    });
}

void FillRectangleAdditive(const Target& target, const Format& format, const Rect& rect, const Color& color)
{
    const AddColor add(target, format, color);
    WithLayout(target, false, [&]<typename L>(L) { ForEachInRect<typename L::Word>(target, rect, add); });
}

void DrawLineNormal(const Target& target, double x1, double y1, double x2, double y2, const Color& color)
{
    const Channels ch(target);
    WithLayout(target, false, [&]<typename L>(L) {
        using Word = typename L::Word;
        if (AlphaOf(color) == 255) {
            const uint32_t value = ConvertEach(ch, color, Rounded);
            DrawSteppedLine<Word>(target, x1, y1, x2, y2, [=](uint32_t) { return value; });
        } else {
            DrawSteppedLine<Word>(target, x1, y1, x2, y2, LineBlend(ch, color));
        }
    });
}

void DrawLineAdditive(const Target& target, const Format& format, double x1, double y1, double x2, double y2,
                      const Color& color)
{
    const AddColor add(target, format, color);
    WithLayout(target, false,
               [&]<typename L>(L) { DrawSteppedLine<typename L::Word>(target, x1, y1, x2, y2, add); });
}

void DrawSmoothLineNormal(const Target& target, double x1, double y1, double x2, double y2, const Color& color)
{
    const Channels ch(target);
    const uint32_t alpha = AlphaOf(color);
    const uint32_t converted = ConvertEach(ch, color, Scaled);
    WithLayout(target, true, [&]<typename L>(L) {
        using Word = typename L::Word;
        const SmoothBlend<L> blend{converted, ch};
        auto write = [&](int x, int y, uint32_t w) {
            Word* p = Row<Word>(target, y) + x;
            *p = Word(blend(uint32_t(*p), w));
        };
        if (alpha == 255)
            StepSmoothLine(target, x1, y1, x2, y2, write);
        else
            StepSmoothLine(target, x1, y1, x2, y2,
                           [&](int x, int y, uint32_t w) { write(x, y, ((alpha + 1) * w) >> 8); });
    });
}

} // namespace Mivo::SurfaceBlitters
