#include "framework/images/DDImage.h"

#include "framework/images/SurfaceBlitTargetInternal.h"

// The surface image's software bodies: fills, lines, the antialiased line and the normal,
// additive and mirrored blits, written straight into the locked surface by the loops of
// SurfaceBlitters.h. Each body locks the surface around its work and answers false only when
// the lock fails. The video-memory screen is left alone by all but the antialiased line and
// the surface-to-surface copy.

namespace Mivo {

namespace {

using SurfaceBlitters::FormatOf;
using SurfaceBlitters::TargetOf;

// Holds one lock nesting for the length of a body.
class ScopedSurfaceLock {
public:
    explicit ScopedSurfaceLock(DDImage& image) : mImage(image), mLocked(image.LockSurface()) {}
    ~ScopedSurfaceLock()
    {
        if (mLocked)
            mImage.UnlockSurface();
    }
    ScopedSurfaceLock(const ScopedSurfaceLock&) = delete;
    ScopedSurfaceLock& operator=(const ScopedSurfaceLock&) = delete;
    explicit operator bool() const { return mLocked; }

private:
    DDImage& mImage;
    bool mLocked;
};

// The source's forms for a blit; `runs` is its alpha or additive run-length table.
SurfaceBlitters::Source SourceOf(MemoryImage& image, const uint32_t* native, const uint8_t* runs)
{
    SurfaceBlitters::Source source;
    source.mNative = native;
    source.mIndices = image.mPaletteColors ? image.mPaletteIndices : nullptr;
    source.mRuns = runs;
    source.mWidth = image.GetWidth();
    source.mHasTrans = image.mHasTrans;
    return source;
}

// Cuts the source rect to the source picture, so no texel outside it is read; the
// destination moves with the cut (from the right edge when mirrored). False when nothing
// is left.
bool CutToSource(const Image& source, int& x, int& y, Rect& srcRect, bool mirrored)
{
    const Rect inside = srcRect.Intersection(Rect(0, 0, source.GetWidth(), source.GetHeight()));
    if (inside.mWidth <= 0 || inside.mHeight <= 0)
        return false;
    x += mirrored ? (srcRect.mX + srcRect.mWidth) - (inside.mX + inside.mWidth) : inside.mX - srcRect.mX;
    y += inside.mY - srcRect.mY;
    srcRect = inside;
    return true;
}

// The run walks of the normal and the additive blit, after the source rect is cut.
void BlitRunsOnto(DDImage& dest, MemoryImage& image, int x, int y, Rect rect, const Color& color, bool mirrored)
{
    if (!CutToSource(image, x, y, rect, mirrored))
        return;
    const uint32_t* native = image.GetNativeData(dest.GetPixelFormat());
    const uint8_t* runs = image.GetAlphaRunLengths();
    SurfaceBlitters::BlitRuns(TargetOf(dest), SourceOf(image, native, runs), x, y, rect, color, mirrored);
}

void BlitAdditiveOnto(DDImage& dest, MemoryImage& image, int x, int y, Rect rect, const Color& color, bool mirrored)
{
    if (!CutToSource(image, x, y, rect, mirrored))
        return;
    image.UpdateAlphaFlags();
    const uint32_t* native = image.GetNativeData(dest.GetPixelFormat());
    const uint8_t* runs = image.GetAdditiveRunLengths(dest.GetPixelFormat());
    SurfaceBlitters::BlitAdditiveRuns(TargetOf(dest), FormatOf(dest), SourceOf(image, native, runs), x, y, rect,
                                      color, mirrored);
}

// The additive bodies, straight and mirrored: they nest a second lock around the walk, as
// they always have.
bool BlitAdditiveWalk(DDImage& dest, Image* source, int x, int y, const Rect& srcRect, const Color& color,
                      bool mirrored)
{
    source->mUsedAsBlitSource = true;
    ScopedSurfaceLock lock(dest);
    if (!lock)
        return false;
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image || dest.mVideoMemoryScreen)
        return true;
    ScopedSurfaceLock walk(dest);
    BlitAdditiveOnto(dest, *image, x, y, srcRect, color, mirrored);
    return true;
}

} // namespace

bool DDImage::FillRectangleNormal(const Rect& rect, const Color& color)
{
    ScopedSurfaceLock lock(*this);
    if (!lock)
        return false;
    if (!mVideoMemoryScreen)
        SurfaceBlitters::FillRectangleNormal(TargetOf(*this), rect, color);
    return true;
}

bool DDImage::FillRectangleAdditive(const Rect& rect, const Color& color)
{
    ScopedSurfaceLock lock(*this);
    if (!lock)
        return false;
    if (!mVideoMemoryScreen)
        SurfaceBlitters::FillRectangleAdditive(TargetOf(*this), FormatOf(*this), rect, color);
    return true;
}

bool DDImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    ScopedSurfaceLock lock(*this);
    if (!lock)
        return false;
    if (!mVideoMemoryScreen)
        SurfaceBlitters::DrawLineNormal(TargetOf(*this), x1, y1, x2, y2, color);
    return true;
}

bool DDImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    ScopedSurfaceLock lock(*this);
    if (!lock)
        return false;
    if (!mVideoMemoryScreen)
        SurfaceBlitters::DrawLineAdditive(TargetOf(*this), FormatOf(*this), x1, y1, x2, y2, color);
    return true;
}

// Also on the video-memory screen: antialiased lines are drawn there in software.
bool DDImage::DrawSmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    ScopedSurfaceLock lock(*this);
    if (!lock)
        return false;
    SurfaceBlitters::DrawSmoothLineNormal(TargetOf(*this), x1, y1, x2, y2, color);
    return true;
}

bool DDImage::DrawSmoothLineAdditive(double, double, double, double, const Color&)
{
    return true;
}

// A picture that changes often is blended from its colours: no native copy is made.
bool DDImage::BlendsColors(const MemoryImage& source) const
{
    const auto* surfaceSource = dynamic_cast<const DDImage*>(&source);
    return source.mVolatile && !(surfaceSource && surfaceSource->HasSurface()) && !mVideoMemoryScreen;
}

// The display copies between surfaces, unless that would pull a picture out of video memory
// onto a system-memory surface; other pictures are copied row by row, except onto the
// video-memory screen.
DDImage::OpaqueCopy DDImage::OpaqueCopyOf(const MemoryImage& source) const
{
    const auto* surfaceSource = dynamic_cast<const DDImage*>(&source);
    if (surfaceSource && surfaceSource->HasSurface() && !(!mWantVideoMemory && surfaceSource->mWantVideoMemory))
        return OpaqueCopy::Surfaces;
    return mVideoMemoryScreen ? OpaqueCopy::None : OpaqueCopy::Rows;
}

bool DDImage::BlitNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    source->mUsedAsBlitSource = true;
    ScopedSurfaceLock lock(*this);
    if (!lock)
        return false;
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image)
        return true;
    image->UpdateAlphaFlags();
    const bool white = color == Color::White;
    if (white && BlendsColors(*image)) {
        Rect rect = srcRect;
        if (CutToSource(*image, x, y, rect, false)) {
            SurfaceBlitters::Source colors = SourceOf(*image, nullptr, nullptr);
            colors.mColors = colors.mIndices ? image->mPaletteColors : image->GetPixels();
            SurfaceBlitters::BlitBlendColors(TargetOf(*this), FormatOf(*this), colors, x, y, rect);
        }
        return true;
    }
    if (white && !image->mHasAlpha) {
        Rect rect = srcRect;
        switch (OpaqueCopyOf(*image)) {
        case OpaqueCopy::Surfaces:
            CopyFromSurface(static_cast<DDImage*>(image), Rect(x, y, srcRect.mWidth, srcRect.mHeight), srcRect);
            break;
        case OpaqueCopy::Rows:
            if (CutToSource(*image, x, y, rect, false)) {
                const uint32_t* native = image->GetNativeData(GetPixelFormat());
                SurfaceBlitters::BlitCopy(TargetOf(*this), SourceOf(*image, native, nullptr), x, y, rect);
            }
            break;
        case OpaqueCopy::None:
            break;
        }
        return true;
    }
    if (!mVideoMemoryScreen)
        BlitRunsOnto(*this, *image, x, y, srcRect, color, false);
    return true;
}

bool DDImage::BlitAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    return BlitAdditiveWalk(*this, source, x, y, srcRect, color, false);
}

// Mirrored blits have no copy paths: opaque runs of the walk are copies already.
bool DDImage::BlitMirroredNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    source->mUsedAsBlitSource = true;
    ScopedSurfaceLock lock(*this);
    if (!lock)
        return false;
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (image && !mVideoMemoryScreen) {
        image->UpdateAlphaFlags();
        BlitRunsOnto(*this, *image, x, y, srcRect, color, true);
    }
    return true;
}

bool DDImage::BlitMirroredAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    return BlitAdditiveWalk(*this, source, x, y, srcRect, color, true);
}

} // namespace Mivo
