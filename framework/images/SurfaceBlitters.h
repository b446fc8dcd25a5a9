#pragma once
// Software bodies that draw straight into a locked surface of 32 bits or of 16 bits (5-6-5,
// 5-5-5 or any other masks): rectangle fills, lines, antialiased lines, blits and mirrored
// blits in normal and additive forms, and the rotated and stretched blits. Every call picks
// one loop for its combination of surface layout, colour case (opaque white or tinted) and
// source kind (palettized or 32-bit) before the scan, so the inner loops test nothing but a
// run's class or a stretched pixel's skip rule.
//
// The bodies know nothing of images: the surface image hands in its lock (first pixel,
// signed pitch, masks), the display's channel widths, shifts and saturation tables, and the
// source's native words, colours and run lengths. They do no clipping: every pixel they touch
// must lie inside the surface (the antialiased line alone checks its neighbour pixels). A
// surface whose bit count is neither 16 nor 32 is left alone.
//
// Arithmetic is on 32-bit unsigned words and exact to the bit: pictures drawn on a surface
// must come out the same on every machine, so no formula here may be "simplified".
// Threads: no state; one thread at a time draws on a given surface.

#include "framework/graphics/Color.h"
#include "framework/graphics/DoubleRect.h"
#include "framework/graphics/Rect.h"

#include <cstdint>

namespace Mivo {

class NativeDisplay;

namespace SurfaceBlitters {

// A locked surface: pixel (x, y) is at mFirst + y x (mPitch / bytes per pixel) pixels + x,
// the division rounding toward zero. The size bounds the antialiased line's neighbours.
struct Target {
    void* mFirst = nullptr;
    int32_t mPitch = 0; // bytes, negative for a bottom-up surface
    int mBitCount = 0;
    uint32_t mRedMask = 0;
    uint32_t mGreenMask = 0;
    uint32_t mBlueMask = 0;
    int mWidth = 0;
    int mHeight = 0;
};

// What the display supplies: each channel's width and position (red, green, blue), its
// saturation table (entry i = min(i, 2^bits - 1), 2 x (2^bits - 1) + 1 entries) and whether
// the screen's masks put red above green above blue.
struct Format {
    int mBits[3] = {8, 8, 8};
    int mShifts[3] = {16, 8, 0};
    const int* mAddTables[3] = {nullptr, nullptr, nullptr};
    bool mRGBOrder = true;
};

// The channel widths and shifts of `display` with the given saturation tables.
Format MakeFormat(const NativeDisplay& display, const int* redTable, const int* greenTable, const int* blueTable,
                  bool rgbOrder);

// A blit source as the blits read it. `mNative` holds the premultiplied words in the
// display's format (alpha byte on top): one per colour entry when `mIndices` is set, else one
// per pixel. `mColors` holds ARGB words the same way (colour table or pixels). `mRuns` is
// the run-length table the call needs (alpha runs for normal blits, additive runs for
// additive ones). Rows are `mWidth` pixels apart.
struct Source {
    const uint32_t* mNative = nullptr;
    const uint32_t* mColors = nullptr;
    const uint8_t* mIndices = nullptr;
    const uint8_t* mRuns = nullptr;
    int mWidth = 0;
    bool mHasTrans = false;
};

// -- Fills and lines (SurfaceBlitters.cpp) --

// Alpha-blended rectangle; an opaque colour is written without reading the surface.
void FillRectangleNormal(const Target& target, const Rect& rect, const Color& color);
// Each channel raised by alpha x channel / 255 and saturated.
void FillRectangleAdditive(const Target& target, const Format& format, const Rect& rect, const Color& color);
// One-pixel lines stepped from the double end points.
void DrawLineNormal(const Target& target, double x1, double y1, double x2, double y2, const Color& color);
void DrawLineAdditive(const Target& target, const Format& format, double x1, double y1, double x2, double y2,
                      const Color& color);
// Antialiased line two pixels wide; neighbour pixels outside the surface are not written.
void DrawSmoothLineNormal(const Target& target, double x1, double y1, double x2, double y2, const Color& color);

// -- Blits (SurfaceBlitImage.cpp). `srcRect` lies inside the source, (x, y) places its
//    top-left corner; `mirrored` puts source column sx + i at x + w - 1 - i. --

// Blends the source's colours straight onto the surface, transparent pixels included (a
// source whose pixels change often has no native data worth keeping). Colour white only.
void BlitBlendColors(const Target& target, const Format& format, const Source& source, int x, int y,
                     const Rect& srcRect);
// Copies the native words; with `mHasTrans`, words of alpha 0 are skipped. Colour white only.
void BlitCopy(const Target& target, const Source& source, int x, int y, const Rect& srcRect);
// Walks the alpha runs: transparent runs skipped, opaque runs copied or scaled by the colour,
// partial runs blended.
void BlitRuns(const Target& target, const Source& source, int x, int y, const Rect& srcRect, const Color& color,
              bool mirrored);
// Walks the additive runs: black runs skipped, the others added with saturation.
void BlitAdditiveRuns(const Target& target, const Format& format, const Source& source, int x, int y,
                      const Rect& srcRect, const Color& color, bool mirrored);

// -- Rotated and stretched blits (SurfaceRotate.cpp) --

// Bilinear rotated blit of `srcRect` (its colours in `source.mColors`, through `mIndices`
// when palettized), the rect's point (cx, cy) landing on (x + cx, y + cy). `area` is the
// clipped bounding box of the rotated rect; every pixel of it whose 2 x 2 source
// neighbourhood lies inside the rect is written.
void BlitRotated(const Target& target, const Format& format, const Source& source, const Rect& srcRect,
                 const DoubleRect& area, float x, float y, float cx, float cy, double angle, const Color& color,
                 bool additive);
// Nearest-pixel stretch of the source area `from` (source coordinates, 16.16 stepping) onto
// `dest`, right to left when `mirrored`. Reads `source.mNative`.
void BlitStretched(const Target& target, const Format& format, const Source& source, const Rect& dest,
                   const DoubleRect& from, const Color& color, bool additive, bool mirrored);

} // namespace SurfaceBlitters
} // namespace Mivo
