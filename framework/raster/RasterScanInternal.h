#pragma once
// The scan conversion shared by every drawing variant, as one template over a pixel shader.
//
// A shader supplies:
//   using Pixel = uint32_t or uint16_t;     the destination word
//   static constexpr bool kTextured;        interpolate u and v
//   static constexpr bool kColored;         interpolate alpha, red, green, blue
//   static constexpr bool kFiltered;        start u and v half a texel early
//   void operator()(Pixel* p, const RasterInterpolants& q) const;
// The shader's flags are compile-time constants, so the span loop holds no flag test.
//
// Fixed point: vertices arrive in 16.16. Each division is one 64-bit reciprocal 2^48 / d
// per triangle and per part; everything per pixel is 32-bit additions. The fill rule is
// top-left: pixel (c, r) is drawn when ceil(top.y) <= r < ceil(bot.y) and
// ceil(xLeft(r)) <= c < ceil(xRight(r)), with the edges evaluated at y = r, so two triangles
// sharing an edge never both draw a pixel on it.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "framework/raster/RasterizerInternal.h"

namespace Mivo {

// Interpolated quantities: 0 u, 1 v, 2 alpha, 3 red, 4 green, 5 blue.
struct RasterInterpolants {
    int32_t q[6];
};

namespace RasterScan {

constexpr int64_t kOne48 = int64_t(1) << 48;

// 64-bit products wrap like the hardware multiply instead of being undefined: a sliver
// thinner than a pixel can overflow them, and the span clamp below keeps that harmless.
inline int64_t Mul(int64_t a, int64_t b)
{
    return int64_t(uint64_t(a) * uint64_t(b));
}
inline int32_t High32(int64_t p)
{
    return int32_t(uint64_t(p) >> 32);
}
inline int32_t Low32(int64_t p)
{
    return int32_t(uint32_t(uint64_t(p)));
}
inline int32_t Add(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) + uint32_t(b));
}
inline int32_t Field(const RasterFixedVertex& v, int i)
{
    switch (i) {
    case 0: return v.u;
    case 1: return v.v;
    case 2: return v.alpha;
    case 3: return v.red;
    case 4: return v.green;
    default: return v.blue;
    }
}

// One edge walked row by row: x and the interpolants along it.
struct Edge {
    int32_t x;
    int32_t slope;
};

template <class Shader>
struct Scanner {
    static constexpr int kFirst = Shader::kTextured ? 0 : 2;
    static constexpr int kLast = Shader::kColored ? 6 : 2;

    const Shader& shader;
    uint8_t* dest;
    uint32_t pitch;
    const RasterClipBounds& clip;

    int32_t longSlope[6];  // per row along the long edge
    int32_t longQ[6];      // along the long edge at the current row
    int32_t dqdx[6];       // per column
    Edge longEdge;
    bool longIsLeft;

    void Span(int row, int32_t xShort)
    {
        if (row < clip.top || row >= clip.bottom)
            return;
        int64_t left = longIsLeft ? longEdge.x : xShort;
        int64_t right = longIsLeft ? xShort : longEdge.x;
        int64_t startCol = (left + 0xFFFF) >> 16;
        int64_t endCol = (right + 0xFFFF) >> 16;
        startCol = std::max<int64_t>(startCol, clip.left);
        endCol = std::min<int64_t>(endCol, clip.right);
        if (endCol <= startCol)
            return;
        // Start values are measured from the long edge, also when it is on the right.
        int32_t offset = Low32((startCol << 16) - longEdge.x);
        RasterInterpolants q;
        for (int i = kFirst; i < kLast; ++i)
            q.q[i] = Add(longQ[i], Low32(Mul(dqdx[i], offset) >> 16));
        if constexpr (Shader::kFiltered) {
            q.q[0] = Add(q.q[0], -0x8000);
            q.q[1] = Add(q.q[1], -0x8000);
        }
        // Rows are whole destination words apart: the pitch's low bits are ignored.
        using Pixel = typename Shader::Pixel;
        ptrdiff_t rowBytes = ptrdiff_t(pitch & ~uint32_t(sizeof(Pixel) - 1));
        Pixel* p = reinterpret_cast<Pixel*>(dest + row * rowBytes) + startCol;
        Pixel* end = p + (endCol - startCol);
        for (; p < end; ++p) {
            shader(p, q);
            for (int i = kFirst; i < kLast; ++i)
                q.q[i] = Add(q.q[i], dqdx[i]);
        }
    }

    void StepLong()
    {
        longEdge.x = Add(longEdge.x, longEdge.slope);
        for (int i = kFirst; i < kLast; ++i)
            longQ[i] = Add(longQ[i], longSlope[i]);
    }

    void Part(int rowFrom, int rowTo, int32_t xShort, int32_t shortSlope)
    {
        for (int row = rowFrom; row < rowTo; ++row) {
            Span(row, xShort);
            StepLong();
            xShort = Add(xShort, shortSlope);
        }
    }

    void Draw(const RasterFixedVertex* v)
    {
        const RasterFixedVertex* top = &v[0];
        const RasterFixedVertex* mid = &v[1];
        const RasterFixedVertex* bot = &v[2];
        if (top->y > mid->y)
            std::swap(top, mid);
        if (mid->y > bot->y)
            std::swap(mid, bot);
        if (top->y > mid->y)
            std::swap(top, mid);

        int yStart = int((int64_t(top->y) + 0xFFFF) >> 16);
        int yMid = int((int64_t(mid->y) + 0xFFFF) >> 16);
        int yEnd = int((int64_t(bot->y) + 0xFFFF) >> 16);
        if (yStart == yEnd)
            return;

        int64_t inv = kOne48 / (int64_t(bot->y) - top->y);
        longEdge.slope = High32(Mul(int64_t(bot->x) - top->x, inv));
        int64_t dy = int64_t(mid->y) - top->y;
        int32_t xLongAtMid = Add(top->x, Low32(Mul(longEdge.slope, dy) >> 16));
        if (mid->x == xLongAtMid)
            return;

        int64_t pre = (int64_t(yStart) << 16) - top->y;
        longEdge.x = Add(top->x, Low32(Mul(longEdge.slope, pre) >> 16));
        int64_t invW = kOne48 / (int64_t(mid->x) - xLongAtMid);
        for (int i = kFirst; i < kLast; ++i) {
            int32_t t = Field(*top, i);
            longSlope[i] = High32(Mul(int64_t(Field(*bot, i)) - t, inv));
            longQ[i] = Add(t, Low32(Mul(longSlope[i], pre) >> 16));
            int64_t diff = int64_t(Field(*mid, i)) - (Mul(longSlope[i], dy) >> 16) - t;
            dqdx[i] = High32(Mul(diff, invW));
        }
        longIsLeft = xLongAtMid < mid->x;

        if (yMid > yStart) {
            int32_t slope = High32(Mul(int64_t(mid->x) - top->x, kOne48 / dy));
            int32_t xShort = Add(top->x, Low32(Mul(slope, pre) >> 16));
            Part(yStart, yMid, xShort, slope);
        }
        if (yEnd > yMid) {
            int32_t slope = High32(Mul(int64_t(bot->x) - mid->x, kOne48 / (int64_t(bot->y) - mid->y)));
            int32_t xShort = Add(mid->x, Low32(Mul(slope, (int64_t(yMid) << 16) - mid->y) >> 16));
            Part(yMid, yEnd, xShort, slope);
        }
    }
};

// Draws one triangle through `shader`.
template <class Shader>
void Scan(const Shader& shader, const RasterFixedVertex* vertices, void* destPixels, uint32_t destPitch,
          const RasterClipBounds& clip)
{
    Scanner<Shader> scanner{shader, static_cast<uint8_t*>(destPixels), destPitch, clip, {}, {}, {}, {}, false};
    scanner.Draw(vertices);
}

} // namespace RasterScan

} // namespace Mivo
