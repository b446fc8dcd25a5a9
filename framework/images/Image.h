#pragma once
// The one image type of the framework: everything drawn, and everything drawn on, is an
// `Image`. The base holds what every picture has (file path, size, cel grid, optional
// animation timing) and declares the drawing operations through which `Graphics` reaches an
// image. The base implements only the rectangle outline and the span fill (through
// `FillRectangle`); every other operation does nothing here and is given a body by
// `MemoryImage` and the surface image.
//
// Ownership: an image owns its `ImageAnimation`. Operations take source images by pointer
// and never own them. Coordinates are destination pixels; a clip rectangle, where one is
// passed, already lies inside the destination, and image operations do no clipping of their
// own beyond that.
//
// Threads: images do no locking. Drawing happens on the main thread; images are created and
// deleted on the main and the loading thread.

#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "framework/images/ImageAnimation.h"

#include <memory>
#include <string>

namespace Mivo {

class Matrix3x3;
struct RasterVertex;

// A run of pixels from (mX, mY) to the right, as the polygon fill hands it to an image.
struct Span {
    int mY = 0;
    int mX = 0;
    int mWidth = 0;
};

// One rectangle of a source picture drawn at an integer position (`Image::BlitPieces`).
struct BlitPiece {
    int mX = 0, mY = 0; // where the corner of `mSrc` lands
    Rect mSrc;
    Rect mInk;          // inside `mSrc`; every texel of `mSrc` outside it has alpha 0
};

// Where `Image::BlitPieces` puts a run of pieces: the drawing context's translation and clip.
// A piece given at (x, y) lands at (int(float(x) + mOffsetX), int(float(y) + mOffsetY)), the
// context's own rounding, and only what lies inside `mClip` is drawn.
struct PieceFrame {
    Rect mClip; // inside the destination
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
};

class Image {
public:
    Image();
    // Copies size, cel grid and a deep copy of the animation; the path is not copied and the
    // blit-source flag starts false.
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    // Cel size: the image divided by the grid (integer division). A grid with fewer than one
    // row or column counts as one, so no call divides by zero.
    int GetCellWidth() const;
    int GetCellHeight() const;
    // The cel numbered row by row (cel mod columns, cel / columns); no range check.
    Rect GetCellRect(int cel) const;
    Rect GetCellRect(int column, int row) const;
    // Takes the other image's grid and a deep copy of its animation (none when it has none).
    void CopyCellLayout(const Image& other);

    // -- Drawing operations. The draw mode is 0 normal (blend) or 1 additive. --

    // Offers a polygon to an image that can fill it whole; false means "fill it by spans".
    virtual bool FillConvexPolygon(const Point* vertices, int count, const Rect& clip, const Color& color,
                                   int drawMode, int offsetX, int offsetY, bool convex);
    virtual void FillRectangle(const Rect& rect, const Color& color, int drawMode);
    // The (w + 1) x (h + 1) frame around columns x .. x + w and rows y .. y + h, by four
    // `FillRectangle` calls: top, bottom, left, right.
    virtual void OutlineRectangle(const Rect& rect, const Color& color, int drawMode);
    // Sets the rectangle to transparent black.
    virtual void ClearRectangle(const Rect& rect);
    virtual void DrawLineSegment(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    // Antialiased line.
    virtual void DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    // One `FillRectangle` of height 1 per span, in order.
    virtual void FillSpans(const Span* spans, int count, const Color& color, int drawMode);
    // Spans blended with a per-pixel coverage byte read at
    // coverage + (y - originY) * stride + (x - originX). `reserved` is not read.
    virtual void FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                       const unsigned char* coverage, int originX, int originY, int stride,
                                       int reserved);
    // Draws `srcRect` of `source` with its top-left corner at (x, y), modulated by `color`.
    virtual void BlitAt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    // True when `BlitAt` of `source` in normal mode with a white colour writes the source's
    // texels unchanged over the whole rectangle it draws, so that nothing drawn there before
    // shows. False by default: an image that cannot tell answers false.
    virtual bool BlitCovers(Image* source);
    virtual void BlitAtSubpixel(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                                const Color& color, int drawMode);
    // `angle` in radians; the centre is relative to the source rectangle's top-left corner.
    virtual void BlitRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                             const Color& color, int drawMode, double angle, float centerX, float centerY);
    // `fast` asks for nearest-pixel stretching instead of filtering.
    virtual void BlitStretched(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, int drawMode, bool fast);
    // The matrix maps points measured from the source rectangle's centre; the result is
    // offset by (x, y).
    virtual void BlitTransformed(Image* source, float x, float y, const Matrix3x3& matrix, const Rect& clip,
                                 const Color& color, int drawMode, const Rect& srcRect, bool linearFilter);
    // Three vertices per triangle.
    virtual void BlitTexturedTriangles(Image* source, const RasterVertex* vertices, int triangleCount,
                                       const Rect& clip, const Color& color, int drawMode, float offsetX,
                                       float offsetY, bool linearFilter);
    // Each piece placed and cut by the frame, as `BlitAt` draws the part of its source
    // rectangle inside the clip, in order; a piece whose source rectangle reaches past the
    // source's right or bottom edge draws nothing. In normal mode, where texels of alpha 0
    // leave their pixels as they are, an image may draw only each piece's ink, at the same
    // place. Here: one `BlitAt` per piece.
    virtual void BlitPieces(Image* source, const BlitPiece* pieces, int count, const PieceFrame& frame,
                            const Color& color, int drawMode);
    // Left-right mirrored.
    virtual void BlitMirrored(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    virtual void BlitStretchedMirrored(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                       const Color& color, int drawMode, bool fast);

    // Set by every blit that reads this image as its source.
    bool mUsedAsBlitSource = false;
    // The file the picture was loaded from; set by the image loader.
    std::string mFilePath;
    int mWidth = 0;
    int mHeight = 0;
    // The cel grid; the resource manager sets it from the manifest.
    int mRows = 1;
    int mColumns = 1;
    // Animation timing; null when the picture is not animated.
    std::unique_ptr<ImageAnimation> mAnimation;
};

} // namespace Mivo
