// The image operations of the drawing context: each translates the position, picks the
// modulation colour, and hands the request to one blit of the destination image with the
// context's clip rectangle and draw mode. The pixel work belongs to the image classes.
//
// The checked forms (plain, cel and mirrored) draw nothing for a source rectangle past the
// image's right or bottom edge. The stretched, rotated, sub-pixel and matrix forms cut
// their source rectangle to the image instead; where the geometry is anchored to the
// rectangle (its corner or centre), the anchor moves with the cut so that the pixels that
// remain land where they would have.

#include "framework/common/Matrix3x3.h"
#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/DDImage.h"
#include "framework/images/Image.h"

namespace Mivo {

namespace {

Rect WholeImage(const Image* image)
{
    return Rect(0, 0, image->GetWidth(), image->GetHeight());
}

// The part of `src` inside the image; empty when none is.
Rect CutToImage(const Image* image, const Rect& src)
{
    return src.Intersection(WholeImage(image));
}

// The display's screen while drawing goes through the 3D renderer, which draws any matrix
// as cheaply as a plain blit.
bool Is3DScreen(Image* image)
{
    auto* surfaceImage = dynamic_cast<DDImage*>(image);
    return surfaceImage && surfaceImage->Is3DScreen();
}

bool IsEmpty(const Rect& r)
{
    return r.mWidth <= 0 || r.mHeight <= 0;
}

bool PastRightOrBottom(const Image* image, const Rect& src)
{
    // In 64 bits: a size read from a file may be anything.
    return (long long)src.mX + src.mWidth > image->GetWidth() || (long long)src.mY + src.mHeight > image->GetHeight();
}

} // namespace

// -- Plain and clipped blits --

void Graphics::DrawImage(Image* image, int x, int y)
{
    const int dx = ToDestX(x);
    const int dy = ToDestY(y);
    const Rect d = Rect(dx, dy, image->GetWidth(), image->GetHeight()).Intersection(mClipRect);
    if (d.mWidth < 1 || d.mHeight < 1)
        return;
    const Color tint = ImageTint();
    mDestImage->BlitAt(image, d.mX, d.mY, Rect(d.mX - dx, d.mY - dy, d.mWidth, d.mHeight), tint, mDrawMode);
}

bool Graphics::DrawImageCovers(Image* image, int x, int y, const Rect& area) const
{
    // Both rectangles go through the translation as the draws take them.
    const Rect picture(ToDestX(x), ToDestY(y), image->GetWidth(), image->GetHeight());
    const Rect covered(ToDestX(area.mX), ToDestY(area.mY), area.mWidth, area.mHeight);
    return mDrawMode == DRAWMODE_NORMAL && ImageTint() == Color::White &&
           picture.Intersection(covered) == covered && mDestImage->BlitCovers(image);
}

void Graphics::DrawImage(Image* image, int x, int y, const Rect& srcRect)
{
    DrawImageFlipped(image, x, y, srcRect, false);
}

void Graphics::DrawImageFlipped(Image* image, int x, int y, const Rect& srcRect, bool mirror)
{
    if (PastRightOrBottom(image, srcRect))
        return;
    const int dx = ToDestX(x);
    const int dy = ToDestY(y);
    const Rect d = Rect(dx, dy, srcRect.mWidth, srcRect.mHeight).Intersection(mClipRect);
    if (IsEmpty(d))
        return;
    const Color tint = ImageTint();
    if (mirror) {
        // The columns cut off on the left of the destination are the rightmost ones.
        const Rect src(srcRect.mX + srcRect.mWidth - (d.mX - dx) - d.mWidth, srcRect.mY + d.mY - dy, d.mWidth,
                       d.mHeight);
        mDestImage->BlitMirrored(image, d.mX, d.mY, src, tint, mDrawMode);
    } else {
        const Rect src(srcRect.mX + d.mX - dx, srcRect.mY + d.mY - dy, d.mWidth, d.mHeight);
        mDestImage->BlitAt(image, d.mX, d.mY, src, tint, mDrawMode);
    }
}

void Graphics::DrawImagePieces(Image* image, const BlitPiece* pieces, int count)
{
    mDestImage->BlitPieces(image, pieces, count, PieceFrame{mClipRect, mTransX, mTransY}, ImageTint(), mDrawMode);
}

// -- Stretched --

void Graphics::DrawImage(Image* image, const Rect& destRect, const Rect& srcRect)
{
    DrawImageFlipped(image, destRect, srcRect, false);
}

void Graphics::DrawImageFlipped(Image* image, const Rect& destRect, const Rect& srcRect, bool mirror)
{
    const Rect src = CutToImage(image, srcRect);
    if (IsEmpty(src))
        return;
    const Rect dest(ToDestX(destRect.mX), ToDestY(destRect.mY), destRect.mWidth, destRect.mHeight);
    const Color tint = ImageTint();
    if (mirror)
        mDestImage->BlitStretchedMirrored(image, dest, src, mClipRect, tint, mDrawMode, mCoarseStretch);
    else
        mDestImage->BlitStretched(image, dest, src, mClipRect, tint, mDrawMode, mCoarseStretch);
}

// -- Sub-pixel and rotated --

void Graphics::DrawImageSubpixel(Image* image, float x, float y)
{
    DrawImageSubpixel(image, x, y, WholeImage(image));
}

void Graphics::DrawImageSubpixel(Image* image, float x, float y, const Rect& srcRect)
{
    const Rect src = CutToImage(image, srcRect);
    if (IsEmpty(src))
        return;
    const Color tint = ImageTint();
    mDestImage->BlitAtSubpixel(image, x + mTransX + float(src.mX - srcRect.mX), y + mTransY + float(src.mY - srcRect.mY),
                               src, mClipRect, tint, mDrawMode);
}

void Graphics::DrawImageRotatedSubpixel(Image* image, float x, float y, double angle, float centerX, float centerY,
                                        const Rect* srcRect)
{
    const Rect whole = srcRect ? *srcRect : WholeImage(image);
    const Rect src = CutToImage(image, whole);
    if (IsEmpty(src))
        return;
    // The corner moves by the cut and the centre, measured from the corner, back by it.
    const float ox = float(src.mX - whole.mX);
    const float oy = float(src.mY - whole.mY);
    const Color tint = ImageTint();
    mDestImage->BlitRotated(image, x + mTransX + ox, y + mTransY + oy, src, mClipRect, tint, mDrawMode, angle,
                            centerX - ox, centerY - oy);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, const Rect* srcRect)
{
    const Rect src = srcRect ? *srcRect : WholeImage(image);
    DrawImageRotatedSubpixel(image, float(x), float(y), angle, float(src.mWidth / 2), float(src.mHeight / 2), srcRect);
}

void Graphics::DrawImageRotatedSubpixel(Image* image, float x, float y, double angle, const Rect* srcRect)
{
    const Rect src = srcRect ? *srcRect : WholeImage(image);
    DrawImageRotatedSubpixel(image, x, y, angle, float(src.mWidth) * 0.5f, float(src.mHeight) * 0.5f, srcRect);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, int centerX, int centerY,
                                const Rect* srcRect)
{
    DrawImageRotatedSubpixel(image, float(x), float(y), angle, float(centerX), float(centerY), srcRect);
}

// -- Matrix --

void Graphics::DrawImageWithMatrix(Image* image, const Matrix3x3& matrix, float x, float y)
{
    DrawImageWithMatrix(image, matrix, WholeImage(image), x, y);
}

void Graphics::DrawImageWithMatrix(Image* image, const Matrix3x3& matrix, const Rect& srcRect, float x, float y)
{
    const Rect src = CutToImage(image, srcRect);
    if (IsEmpty(src))
        return;
    // The matrix maps from the rectangle's centre: a cut moves the centre, and the position
    // follows it through the matrix's linear part.
    const float cx = float(src.mX - srcRect.mX) + float(src.mWidth - srcRect.mWidth) * 0.5f;
    const float cy = float(src.mY - srcRect.mY) + float(src.mHeight - srcRect.mHeight) * 0.5f;
    const float fx = x + mTransX + matrix.m[0][0] * cx + matrix.m[0][1] * cy;
    const float fy = y + mTransY + matrix.m[1][0] * cx + matrix.m[1][1] * cy;
    const Color tint = ImageTint();
    mDestImage->BlitTransformed(image, fx, fy, matrix, mClipRect, tint, mDrawMode, src, mSmoothFiltering);
}

// -- Cels --

void Graphics::DrawImageCell(Image* image, int x, int y, int column, int row)
{
    if (column < 0 || row < 0 || column >= image->mColumns || row >= image->mRows)
        return;
    DrawImage(image, x, y, image->GetCellRect(column, row));
}

void Graphics::DrawImageCell(Image* image, const Rect& destRect, int column, int row)
{
    if (column < 0 || row < 0 || column >= image->mColumns || row >= image->mRows)
        return;
    DrawImage(image, destRect, image->GetCellRect(column, row));
}

void Graphics::DrawImageAnimated(Image* image, int x, int y, int time)
{
    const int cel = image->mAnimation ? image->mAnimation->GetCel(time) : 0;
    const int columns = image->mColumns > 0 ? image->mColumns : 1;
    DrawImageCell(image, x, y, cel % columns, cel / columns);
}

// -- Nine-part frame --

void Graphics::DrawImageFrame(const Rect& destRect, Image* image)
{
    DrawImageFrame(WholeImage(image), destRect, image);
}

// The source is cut into thirds, the middle taking the remainder. Corners are drawn once,
// edges and the centre tiled, each run's last tile cut by a narrowed copy of the context.
void Graphics::DrawImageFrame(const Rect& srcRect, const Rect& destRect, Image* image)
{
    if (srcRect.mWidth <= 0 || srcRect.mHeight <= 0)
        return;
    const int sx = srcRect.mX, sy = srcRect.mY, sw = srcRect.mWidth, sh = srcRect.mHeight;
    const int dx = destRect.mX, dy = destRect.mY, dw = destRect.mWidth, dh = destRect.mHeight;
    const int cw = sw / 3, ch = sh / 3;
    const int mw = sw - 2 * cw, mh = sh - 2 * ch;

    DrawImage(image, dx, dy, Rect(sx, sy, cw, ch));
    DrawImage(image, dx + dw - cw, dy, Rect(sx + sw - cw, sy, cw, ch));
    DrawImage(image, dx, dy + dh - ch, Rect(sx, sy + sh - ch, cw, ch));
    DrawImage(image, dx + dw - cw, dy + dh - ch, Rect(sx + sw - cw, sy + sh - ch, cw, ch));

    const int columns = (dw - 2 * cw + mw - 1) / mw;
    const int rows = (dh - 2 * ch + mh - 1) / mh;

    Graphics horizontal(*this);
    horizontal.ClipRect(dx + cw, dy, dw - 2 * cw, dh);
    for (int i = 0; i < columns; ++i) {
        horizontal.DrawImage(image, dx + cw + i * mw, dy, Rect(sx + cw, sy, mw, ch));
        horizontal.DrawImage(image, dx + cw + i * mw, dy + dh - ch, Rect(sx + cw, sy + sh - ch, mw, ch));
    }

    Graphics vertical(*this);
    vertical.ClipRect(dx, dy + ch, dw, dh - 2 * ch);
    for (int j = 0; j < rows; ++j) {
        vertical.DrawImage(image, dx, dy + ch + j * mh, Rect(sx, sy + ch, cw, mh));
        vertical.DrawImage(image, dx + dw - cw, dy + ch + j * mh, Rect(sx + sw - cw, sy + ch, cw, mh));
    }

    Graphics centre(*this);
    centre.ClipRect(dx + cw, dy + ch, dw - 2 * cw, dh - 2 * ch);
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            centre.DrawImage(image, dx + cw + i * mw, dy + ch + j * mh, Rect(sx + cw, sy + ch, mw, mh));
}

// -- Plane transforms --
//
// The cheapest blit that shows the transform: the full matrix when it is complex, a
// rotation about the rectangle's centre, a mirror, a stretch, or a plain placement. (x, y)
// is where the rectangle's centre lands before the transform's own translations; the + 0.5
// puts a non-negative centre on the nearest whole pixel in the integer form.

namespace {

struct TransformPlacement {
    float hw, hh; // half the rectangle's size
    float px, py, qx, qy;
};

TransformPlacement PlacementOf(const PlaneTransform& t, const Rect& src)
{
    return {float(src.mWidth) * 0.5f, float(src.mHeight) * 0.5f, t.GetPreX(), t.GetPreY(), t.GetPostX(),
            t.GetPostY()};
}

// A scaled transform in either form: a pure mirror keeps the picture's size; any other
// factors stretch it about the centre (a negative width draws nothing once clipped).
void DrawImageScaled(Graphics& g, Image* image, const PlaneTransform& transform, const Rect& srcRect, float x, float y)
{
    const TransformPlacement p = PlacementOf(transform, srcRect);
    const float ax = transform.GetScaleX(), ay = transform.GetScaleY();
    if (ax == -1.0f && ay == 1.0f) {
        g.DrawImageFlipped(image, Graphics::ToPixel(x + (p.qx + p.px) - p.hw + 0.5f),
                           Graphics::ToPixel(y + (p.qy + p.py) - p.hh + 0.5f), srcRect, true);
        return;
    }
    const float sw = p.hw * ax, sh = p.hh * ay;
    const Rect dest(Graphics::ToPixel(x + p.qx - sw), Graphics::ToPixel(y + p.qy - sh), Graphics::ToPixel(2 * sw),
                    Graphics::ToPixel(2 * sh));
    g.DrawImageFlipped(image, dest, srcRect, ax == -1.0f);
}

} // namespace

void Graphics::DrawImageTransformed(Image* image, const PlaneTransform& transform, float x, float y)
{
    DrawImageTransformed(image, transform, WholeImage(image), x, y);
}

void Graphics::DrawImageTransformedSubpixel(Image* image, const PlaneTransform& transform, float x, float y)
{
    DrawImageTransformedSubpixel(image, transform, WholeImage(image), x, y);
}

void Graphics::DrawImageTransformed(Image* image, const PlaneTransform& transform, const Rect& srcRect, float x,
                                    float y)
{
    const TransformPlacement p = PlacementOf(transform, srcRect);
    if (transform.IsComplex()) {
        PlaneTransform copy = transform;
        DrawImageWithMatrix(image, copy.GetMatrix(), srcRect, x, y);
    } else if (transform.IsRotated()) {
        const float cx = p.hw - p.px, cy = p.hh - p.py;
        DrawImageRotated(image, ToPixel(x + p.qx - cx + 0.5f), ToPixel(y + p.qy - cy + 0.5f), transform.GetAngle(),
                         ToPixel(cx), ToPixel(cy), &srcRect);
    } else if (transform.IsScaled()) {
        DrawImageScaled(*this, image, transform, srcRect, x, y);
    } else {
        DrawImage(image, ToPixel(x + (p.qx + p.px) - p.hw + 0.5f), ToPixel(y + (p.qy + p.py) - p.hh + 0.5f), srcRect);
    }
}

void Graphics::DrawImageTransformedSubpixel(Image* image, const PlaneTransform& transform, const Rect& srcRect,
                                            float x, float y)
{
    const TransformPlacement p = PlacementOf(transform, srcRect);
    if (transform.IsComplex() || Is3DScreen(mDestImage)) {
        PlaneTransform copy = transform;
        DrawImageWithMatrix(image, copy.GetMatrix(), srcRect, x, y);
    } else if (transform.IsRotated()) {
        const float cx = p.hw - p.px, cy = p.hh - p.py;
        DrawImageRotatedSubpixel(image, x + p.qx - cx + 0.5f, y + p.qy - cy + 0.5f, transform.GetAngle(), cx, cy,
                                 &srcRect);
    } else if (transform.IsScaled()) {
        DrawImageScaled(*this, image, transform, srcRect, x, y);
    } else {
        DrawImageSubpixel(image, x + (p.qx + p.px) - p.hw + 0.5f, y + (p.qy + p.py) - p.hh + 0.5f, srcRect);
    }
}

} // namespace Mivo
