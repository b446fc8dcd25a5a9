// Rotated and sub-pixel blits of the memory image: a bilinear sampler in 16.16 fixed point
// walked along each destination row.
//
// Each row's visible span is worked out once with integer divisions, so that the sampler's
// 2 x 2 footprint stays inside the source rectangle, and is then stepped without any
// per-pixel bounds test. The eight variants (palette or 32-bit source, normal or additive,
// white or tinted colour) are one template, chosen once per call.

#include <algorithm>
#include <cmath>

#include "framework/images/AdditiveTable.h"
#include "framework/images/MemoryImage.h"

namespace Mivo {

namespace {

// Where the texels come from: the 32-bit pixels or the colour table through index bytes.
struct DirectTexels {
    const uint32_t* pixels;
    uint32_t At(size_t index) const { return pixels[index]; }
};
struct PaletteTexels {
    const uint8_t* indices;
    const uint32_t* colors;
    uint32_t At(size_t index) const { return colors[indices[index]]; }
};

// The four alpha-weighted texels around a 16.16 position. `a` is the summed weight
// (0..255), each S a channel sum of texel x weight (premultiplied, scale 255 x 255).
struct Sample {
    uint32_t a, r, g, b;
};

template <class Texels, bool kScaleByAlpha>
inline Sample BilinearSample(const Texels& texels, size_t rowBase, int stride, int32_t x, int32_t y,
                             uint32_t colorAlpha)
{
    size_t i00 = rowBase + size_t(y >> 16) * size_t(stride) + size_t(x >> 16);
    const uint32_t t[4] = {texels.At(i00), texels.At(i00 + 1), texels.At(i00 + stride), texels.At(i00 + stride + 1)};
    uint32_t fx = (uint32_t(x) & 0xFFFE) + 1;
    uint32_t fy = (uint32_t(y) & 0xFFFE) + 1;
    const uint32_t w[4] = {((65536 - fx) * (65536 - fy)) >> 16, (fx * (65536 - fy)) >> 16, ((65536 - fx) * fy) >> 16,
                           (fx * fy) >> 16};
    Sample s{0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        uint32_t aT = (w[k] * (t[k] >> 24)) >> 16;
        if constexpr (kScaleByAlpha)
            aT = (aT * colorAlpha) >> 8;
        s.a += aT;
        s.r += ((t[k] >> 16) & 0xFF) * aT;
        s.g += ((t[k] >> 8) & 0xFF) * aT;
        s.b += (t[k] & 0xFF) * aT;
    }
    return s;
}

struct RotateSetup {
    Color color;
    uint32_t kr, kg, kb; // additive tint factors: channel x alpha / 255
};

// Normal mode: the premultiplied sample composited over the destination and divided by the
// result's coverage; above 250 the pixel is simply replaced.
template <bool kWhite>
inline void ShadeNormal(uint32_t* p, const Sample& s, const RotateSetup& setup)
{
    uint32_t cr, cg, cb;
    if constexpr (kWhite) {
        cr = s.r >> 8;
        cg = s.g >> 8;
        cb = s.b >> 8;
    } else {
        cr = (s.r * uint32_t(setup.color.GetRed() + 1)) >> 16;
        cg = ((s.g >> 8) * uint32_t(setup.color.GetGreen() + 1)) >> 8;
        cb = ((s.b >> 8) * uint32_t(setup.color.GetBlue() + 1)) >> 8;
    }
    if (s.a > 250) {
        *p = 0xFF000000 | ((cr & 0xFF) << 16) | ((cg & 0xFF) << 8) | (cb & 0xFF);
        return;
    }
    uint32_t d = *p;
    uint32_t da = d >> 24;
    uint32_t inv = 256 - s.a;
    uint32_t coverage = 256 - (((256 - da) * inv) >> 8); // at least 1, since a >= 1
    uint32_t r = (((((d >> 16) & 0xFF) * da) >> 8) * inv + (cr << 8)) / coverage;
    uint32_t g = (((((d >> 8) & 0xFF) * da) >> 8) * inv + (cg << 8)) / coverage;
    uint32_t b = ((((d & 0xFF) * da) >> 8) * inv + (cb << 8)) / coverage;
    *p = ((coverage - 1) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

// Additive mode keeps the destination's alpha and saturates each channel.
template <bool kWhite>
inline void ShadeAdditive(uint32_t* p, const Sample& s, const RotateSetup& setup)
{
    uint32_t d = *p;
    uint32_t ar, ag, ab;
    if constexpr (kWhite) {
        ar = s.r >> 8;
        ag = s.g >> 8;
        ab = s.b >> 8;
    } else {
        ar = ((s.r >> 8) * setup.kr) >> 8;
        ag = (s.g * setup.kg) >> 16;
        ab = (s.b * setup.kb) >> 16;
    }
    // Colour channels are not clamped to 0..255, so the index is held inside the table.
    const AdditiveTable& t = kAdditiveTable;
    *p = (d & 0xFF000000) | (uint32_t(t[std::min<uint32_t>(((d >> 16) & 0xFF) + ar, 511)]) << 16) |
         (uint32_t(t[std::min<uint32_t>(((d >> 8) & 0xFF) + ag, 511)]) << 8) |
         t[std::min<uint32_t>((d & 0xFF) + ab, 511)];
}

// The span of one row that keeps the 2 x 2 footprint inside a size x size range along one
// axis, for a start position `pos` stepping by `step`. False when the row shows nothing.
bool CutSpan(int32_t pos, int32_t step, int size, int& first, int& last)
{
    int64_t limit = int64_t(size) * 65536;
    if (step <= -1) {
        if ((pos >> 16) < 0)
            return false;
        first = std::max<int64_t>(first, (limit - pos - 0x27FFF) / step);
        last = std::min<int64_t>(last, (0x7FFF - int64_t(pos)) / step);
    } else if (step >= 1) {
        if ((pos >> 16) >= size - 1)
            return false;
        first = std::max<int64_t>(first, (0x10000 - int64_t(pos)) / step);
        last = std::min<int64_t>(last, (limit - pos - 0x17FFF) / step);
    } else if (pos < 0 || pos >= int64_t(size - 1) * 65536) {
        return false;
    }
    return true;
}

// The downward cut of the vertical axis mirrors the horizontal one except for its last
// pixel, which stops where the position would turn negative.
bool CutSpanVertical(int32_t pos, int32_t step, int size, int& first, int& last)
{
    if (step <= -1) {
        if ((pos >> 16) < 0)
            return false;
        first = std::max<int64_t>(first, (int64_t(size) * 65536 - pos - 0x27FFF) / step);
        last = std::min<int64_t>(last, -(int64_t(pos) / step));
        return true;
    }
    return CutSpan(pos, step, size, first, last);
}

struct RotateGeometry {
    DoubleRect bounds;
    float x, y, cx, cy;
    double cosD, sinD;
    int32_t cosF, sinF;
    Rect src;
};

template <class Texels, bool kAdditive, bool kWhite>
void DrawRotatedRows(uint32_t* dest, int destWidth, const Texels& texels, int stride, const RotateGeometry& g,
                     const RotateSetup& setup)
{
    const int bx = int(g.bounds.mX);
    const int by = int(g.bounds.mY);
    const size_t srcBase = size_t(g.src.mY) * size_t(stride) + size_t(g.src.mX);
    const uint32_t colorAlpha = uint32_t(setup.color.GetAlpha());
    for (int r = 0; r < g.bounds.mHeight; ++r) {
        const int yd = by + r;
        const double dx = double(bx) - g.cx - g.x;
        const double dy = double(yd) - g.cy - g.y;
        int32_t sx = int32_t((g.cx + g.cosD * dx - g.sinD * dy) * 65536);
        int32_t sy = int32_t((g.cy + g.cosD * dy + g.sinD * dx) * 65536);
        int first = 0;
        int last = int(g.bounds.mWidth - 1);
        if (!CutSpan(sx, g.cosF, g.src.mWidth, first, last) || !CutSpanVertical(sy, g.sinF, g.src.mHeight, first, last))
            continue;
        if (first > last)
            continue;
        sx += first * g.cosF;
        sy += first * g.sinF;
        uint32_t* p = dest + size_t(yd) * size_t(destWidth) + size_t(bx + first);
        for (int i = first; i <= last; ++i, ++p, sx += g.cosF, sy += g.sinF) {
            Sample s = BilinearSample<Texels, !kAdditive && !kWhite>(texels, srcBase, stride, sx, sy, colorAlpha);
            if (s.a == 0)
                continue;
            if constexpr (kAdditive)
                ShadeAdditive<kWhite>(p, s, setup);
            else
                ShadeNormal<kWhite>(p, s, setup);
        }
    }
}

template <class Texels>
void DrawRotated(uint32_t* dest, int destWidth, const Texels& texels, int stride, const RotateGeometry& g,
                 const RotateSetup& setup, bool additive)
{
    bool white = setup.color == Color::White;
    if (additive) {
        if (white)
            DrawRotatedRows<Texels, true, true>(dest, destWidth, texels, stride, g, setup);
        else
            DrawRotatedRows<Texels, true, false>(dest, destWidth, texels, stride, g, setup);
    } else {
        if (white)
            DrawRotatedRows<Texels, false, true>(dest, destWidth, texels, stride, g, setup);
        else
            DrawRotatedRows<Texels, false, false>(dest, destWidth, texels, stride, g, setup);
    }
}

} // namespace

bool MemoryImage::ComputeRotatedBounds(float x, float y, const Rect& srcRect, const Rect& clip, double angle,
                                       float centerX, float centerY, DoubleRect& bounds)
{
    const float c = float(std::cos(angle));
    const float s = float(std::sin(angle));
    float minX = 10000000.0f, minY = 10000000.0f;
    float maxX = -10000000.0f, maxY = -10000000.0f;
    for (int corner = 0; corner < 4; ++corner) {
        float u = (corner & 1) ? float(srcRect.mWidth) : 0.0f;
        float v = (corner & 2) ? float(srcRect.mHeight) : 0.0f;
        float px = x + centerX + (u - centerX) * c + (v - centerY) * s;
        float py = y + centerY + (v - centerY) * c - (u - centerX) * s;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    DoubleRect all(minX, minY, double(maxX) - minX, double(maxY) - minY);
    bounds = all.Intersection(DoubleRect(clip.mX, clip.mY, clip.mWidth, clip.mHeight));
    return bounds.mWidth > 0 && bounds.mHeight > 0;
}

void MemoryImage::BlitAtSubpixel(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                                 const Color& color, int drawMode)
{
    BlitRotated(source, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::BlitRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                              const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    source->mUsedAsBlitSource = true;
    RotateGeometry g;
    const Rect inside = clip.Intersection(Rect(0, 0, mWidth, mHeight));
    if (!ComputeRotatedBounds(x, y, srcRect, inside, angle, centerX, centerY, g.bounds))
        return;
    auto* src = dynamic_cast<MemoryImage*>(source);
    if (!src)
        return;
    // A source rectangle reaching past the picture is cut to it; the cut part's offset moves
    // the position and the centre with it, so what remains lands where it would have.
    g.src = srcRect.Intersection(Rect(0, 0, src->mWidth, src->mHeight));
    const float offsetX = float(g.src.mX - srcRect.mX);
    const float offsetY = float(g.src.mY - srcRect.mY);
    g.x = x + offsetX;
    g.y = y + offsetY;
    g.cx = centerX - offsetX;
    g.cy = centerY - offsetY;
    g.cosD = std::cos(angle);
    g.sinD = std::sin(angle);
    g.cosF = int32_t(g.cosD * 65536);
    g.sinF = int32_t(g.sinD * 65536);

    uint32_t* dest = GetPixels();
    if (dest && g.src.mWidth > 0 && g.src.mHeight > 0) {
        RotateSetup setup{color, 0, 0, 0};
        setup.kr = uint32_t(color.GetRed() * color.GetAlpha() / 255);
        setup.kg = uint32_t(color.GetGreen() * color.GetAlpha() / 255);
        setup.kb = uint32_t(color.GetBlue() * color.GetAlpha() / 255);
        bool additive = drawMode == 1;
        if (src->mPaletteIndices && src->mPaletteColors)
            DrawRotated(dest, mWidth, PaletteTexels{src->mPaletteIndices, src->mPaletteColors}, src->mWidth, g, setup,
                        additive);
        else if (const uint32_t* pixels = src->GetPixels())
            DrawRotated(dest, mWidth, DirectTexels{pixels}, src->mWidth, g, setup, additive);
    }
    MarkPixelsChanged();
}

} // namespace Mivo
