#include "framework/images/DDImage.h"

#include "framework/graphics/D3DInterface.h"
#include "framework/images/SurfaceBlitTargetInternal.h"

#include <cmath>

// Rotated, stretched and mirrored-stretched blits of the surface image. Each picks the 3D
// renderer on the 3D screen, the memory body where this image's alpha content requires it,
// the display's copy for an untinted stretch between surfaces, and otherwise the loops of
// SurfaceBlitters.h on the locked surface. Rotation always filters; stretches on the
// surface take the nearest pixel, and a filtered stretch is filtered once into a temporary
// image of the clipped size and drawn with the ordinary blit.

namespace Mivo {

namespace {

using SurfaceBlitters::FormatOf;
using SurfaceBlitters::TargetOf;

Rect Bounds(const Image& image) { return Rect(0, 0, image.GetWidth(), image.GetHeight()); }

// The whole pixels `area` reaches into.
Rect OuterRect(const DoubleRect& area)
{
    const int left = int(std::floor(area.mX)), top = int(std::floor(area.mY));
    return Rect(left, top, int(std::ceil(area.mX + area.mWidth)) - left, int(std::ceil(area.mY + area.mHeight)) - top);
}

void StretchNearestOnSurface(DDImage& target, MemoryImage* image, const Rect& dest, const DoubleRect& from,
                              const Color& color, int drawMode, bool mirrored)
{
    if (!image) {
        target.DropMemoryCopies();
        return;
    }
    // Nearest-pixel stepping reads every position it reaches, so an area reaching past the
    // picture draws nothing rather than reading outside it.
    if (from.mX < 0 || from.mY < 0 || from.mX + from.mWidth > image->GetWidth() ||
        from.mY + from.mHeight > image->GetHeight())
        return;
    image->UpdateAlphaFlags();
    SurfaceBlitters::Source native;
    native.mNative = image->GetNativeData(target.GetPixelFormat());
    native.mIndices = image->mPaletteColors ? image->mPaletteIndices : nullptr;
    native.mWidth = image->GetWidth();
    if (!target.LockSurface(dest))
        return;
    SurfaceBlitters::BlitStretched(TargetOf(target), FormatOf(target), native, dest, from, color,
                                   drawMode == DRAWMODE_ADDITIVE, mirrored);
    target.UnlockSurface();
    target.DropMemoryCopies();
}

void StretchFilteredOnSurface(DDImage& target, MemoryImage* image, const Rect& dest, const DoubleRect& from,
                              const Color& color, int drawMode)
{
    if (image) {
        MemoryImage filtered(target.GetRegistry());
        filtered.CreateBlank(dest.mWidth, dest.mHeight);
        const Rect whole(0, 0, dest.mWidth, dest.mHeight);
        filtered.StretchFiltered(image, whole, from, Color::White, DRAWMODE_NORMAL);
        target.BlitAt(&filtered, dest.mX, dest.mY, whole, color, drawMode);
    }
    target.DropMemoryCopies();
}

} // namespace

void DDImage::BlitRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                          int drawMode, double angle, float centerX, float centerY)
{
    source->mUsedAsBlitSource = true;
    if (mVideoMemoryScreen)
        return;
    UpdateAlphaFlags();
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (Is3DScreen()) {
        if (image && GetD3D())
            GetD3D()->BlitRotated(image, x, y, clip, color, drawMode, angle, centerX, centerY, srcRect);
        return;
    }
    if (TakesMemoryPath(true)) {
        MemoryImage::BlitRotated(source, x, y, srcRect, clip, color, drawMode, angle, centerX, centerY);
        return;
    }
    DoubleRect area;
    if (!ComputeRotatedBounds(x, y, srcRect, clip.Intersection(Bounds(*this)), angle, centerX, centerY, area))
        return;
    if (!image) {
        DropMemoryCopies();
        return;
    }
    image->UpdateAlphaFlags();
    // A source rect reaching past the picture is cut to it; the position and the centre move
    // with the cut, so what remains lands where it would have.
    const Rect src = srcRect.Intersection(Bounds(*image));
    if (src.mWidth <= 0 || src.mHeight <= 0)
        return;
    const float offsetX = float(src.mX - srcRect.mX), offsetY = float(src.mY - srcRect.mY);
    SurfaceBlitters::Source texels;
    texels.mIndices = image->mPaletteColors ? image->mPaletteIndices : nullptr;
    texels.mColors = texels.mIndices ? image->mPaletteColors : image->GetPixels();
    texels.mWidth = image->GetWidth();
    if (!texels.mColors || !LockSurface(OuterRect(area)))
        return;
    SurfaceBlitters::BlitRotated(TargetOf(*this), FormatOf(*this), texels, src, area, x + offsetX, y + offsetY,
                                 centerX - offsetX, centerY - offsetY, angle, color, drawMode == DRAWMODE_ADDITIVE);
    UnlockSurface();
    DropMemoryCopies();
}

void DDImage::BlitStretched(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                            const Color& color, int drawMode, bool fast)
{
    source->mUsedAsBlitSource = true;
    UpdateAlphaFlags();
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (Is3DScreen()) {
        if (image && GetD3D())
            GetD3D()->BlitStretched(image, destRect, srcRect, clip, color, drawMode, fast, false);
        return;
    }
    if (!fast && TakesMemoryPath(false)) {
        MemoryImage::BlitStretched(source, destRect, srcRect, clip, color, drawMode, false);
        return;
    }
    DoubleRect from;
    Rect dest;
    if (!ClipStretchRects(srcRect, clip.Intersection(Bounds(*this)), destRect, from, dest))
        return;
    if (fast && LacksSurface()) {
        if (GetPixels())
            MemoryImage::BlitStretched(source, destRect, srcRect, clip, color, drawMode, true);
        return;
    }
    if (!fast) {
        StretchFilteredOnSurface(*this, image, dest, from, color, drawMode);
        return;
    }
    auto* surfaceSource = dynamic_cast<DDImage*>(source);
    if (surfaceSource && color == Color::White && drawMode == DRAWMODE_NORMAL && !surfaceSource->mHasAlpha &&
        surfaceSource->GetSurface()) {
        // The display scales untinted copies between surfaces itself.
        const int left = int(from.mX), top = int(from.mY);
        const Rect sourceArea(left, top, int(from.mX + from.mWidth) - left, int(from.mY + from.mHeight) - top);
        if (CopyFromSurface(surfaceSource, dest, sourceArea))
            DropMemoryCopies();
        return;
    }
    StretchNearestOnSurface(*this, image, dest, from, color, drawMode, false);
}

void DDImage::BlitStretchedMirrored(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                    const Color& color, int drawMode, bool fast)
{
    source->mUsedAsBlitSource = true;
    UpdateAlphaFlags();
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (Is3DScreen()) {
        if (image && GetD3D())
            GetD3D()->BlitStretched(image, destRect, srcRect, clip, color, drawMode, fast, true);
        return;
    }
    const Rect dest = destRect.Intersection(clip.Intersection(Bounds(*this)));
    DoubleRect from;
    if (!MapMirroredStretchSource(destRect, srcRect, dest, from))
        return;
    if (LacksSurface()) {
        if (GetPixels())
            MemoryImage::BlitStretchedMirrored(source, destRect, srcRect, clip, color, drawMode, fast);
        return;
    }
    StretchNearestOnSurface(*this, image, dest, from, color, drawMode, true);
}

} // namespace Mivo
