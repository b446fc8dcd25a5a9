#include "framework/images/DDImage.h"

#include "framework/images/DrawnOpInternal.h"
#include "framework/images/SurfaceBlitTargetInternal.h"
#include "platform/SurfaceRegion.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

// The surface image's software bodies: fills, lines, the antialiased line and the normal,
// additive and mirrored blits, written straight into the locked surface by the loops of
// SurfaceBlitters.h. Each body locks the surface around its work and answers false only when
// the lock fails. The video-memory screen is left alone by all but the antialiased line and
// the surface-to-surface copy.

namespace Mivo {

namespace {

using SurfaceBlitters::FormatOf;
using SurfaceBlitters::TargetOf;

// Holds one lock nesting for the length of a body, which writes only inside `written`; a
// body named by `drawn` (see `DrawnOp`) writes there only what those words and the pixels
// it finds decide.
class ScopedSurfaceLock {
public:
    ScopedSurfaceLock(DDImage& image, const Rect& written, std::span<const uint64_t> drawn = {})
        : mImage(image), mLocked(image.LockSurface(written, drawn))
    {
    }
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

// A blit of `image`'s native words at (x, y), named once they are made (making them renews
// the id after a change of the pixels).
DrawnOp NameBlit(DrawnOp::Body body, const DDImage& dest, MemoryImage& image, int x, int y, const Rect& srcRect,
                 const Color& color)
{
    image.UpdateAlphaFlags();
    image.GetNativeData(dest.GetPixelFormat());
    return DrawnOp(body, Rect(x, y, srcRect.mWidth, srcRect.mHeight)).Add(srcRect).Add(color).Add(image);
}

// Every pixel a line from (x1, y1) to (x2, y2) may touch, antialiased or not.
Rect LineBounds(double x1, double y1, double x2, double y2)
{
    const int left = int(std::floor(std::min(x1, x2))) - 1, top = int(std::floor(std::min(y1, y2))) - 1;
    const int right = int(std::floor(std::max(x1, x2))) + 2, bottom = int(std::floor(std::max(y1, y2))) + 2;
    return Rect(left, top, right - left, bottom - top);
}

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
    const Rect written(x, y, srcRect.mWidth, srcRect.mHeight);
    auto* image = dynamic_cast<MemoryImage*>(source);
    std::optional<DrawnOp> drawn;
    if (image && !dest.mVideoMemoryScreen) {
        drawn = NameBlit(mirrored ? DrawnOp::kBlitMirroredAdditive : DrawnOp::kBlitAdditive, dest, *image, x, y,
                         srcRect, color);
    }
    ScopedSurfaceLock lock(dest, written, WordsOf(drawn));
    if (!lock)
        return false;
    if (!drawn)
        return true;
    ScopedSurfaceLock walk(dest, written, drawn->Words());
    BlitAdditiveOnto(dest, *image, x, y, srcRect, color, mirrored);
    return true;
}

} // namespace

bool DDImage::FillRectangleNormal(const Rect& rect, const Color& color)
{
    const DrawnOp drawn = DrawnOp(DrawnOp::kFill, rect).Add(color);
    ScopedSurfaceLock lock(*this, rect, mVideoMemoryScreen ? std::span<const uint64_t>() : drawn.Words());
    if (!lock)
        return false;
    if (!mVideoMemoryScreen)
        SurfaceBlitters::FillRectangleNormal(TargetOf(*this), rect, color);
    return true;
}

bool DDImage::FillRectangleAdditive(const Rect& rect, const Color& color)
{
    const DrawnOp drawn = DrawnOp(DrawnOp::kFillAdditive, rect).Add(color);
    ScopedSurfaceLock lock(*this, rect, mVideoMemoryScreen ? std::span<const uint64_t>() : drawn.Words());
    if (!lock)
        return false;
    if (!mVideoMemoryScreen)
        SurfaceBlitters::FillRectangleAdditive(TargetOf(*this), FormatOf(*this), rect, color);
    return true;
}

bool DDImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    ScopedSurfaceLock lock(*this, LineBounds(x1, y1, x2, y2));
    if (!lock)
        return false;
    if (!mVideoMemoryScreen)
        SurfaceBlitters::DrawLineNormal(TargetOf(*this), x1, y1, x2, y2, color);
    return true;
}

bool DDImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    ScopedSurfaceLock lock(*this, LineBounds(x1, y1, x2, y2));
    if (!lock)
        return false;
    if (!mVideoMemoryScreen)
        SurfaceBlitters::DrawLineAdditive(TargetOf(*this), FormatOf(*this), x1, y1, x2, y2, color);
    return true;
}

// Also on the video-memory screen: antialiased lines are drawn there in software.
bool DDImage::DrawSmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    ScopedSurfaceLock lock(*this, LineBounds(x1, y1, x2, y2));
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
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (image) {
        image->UpdateAlphaFlags();
        int left = x, top = y;
        Rect cut = srcRect;
        if (CutToSource(*image, left, top, cut, false) && CopiesCovering(*image, left, top, cut, color))
            return CopyCovering(*image, cut);
    }
    const bool white = color == Color::White;
    // Named when drawn from the native words: by the row copy or the run walk.
    std::optional<DrawnOp> drawn;
    if (image && !mVideoMemoryScreen && !(white && BlendsColors(*image)) &&
        !(white && !image->mHasAlpha && OpaqueCopyOf(*image) != OpaqueCopy::Rows))
        drawn = NameBlit(DrawnOp::kBlit, *this, *image, x, y, srcRect, color);
    ScopedSurfaceLock lock(*this, Rect(x, y, srcRect.mWidth, srcRect.mHeight), WordsOf(drawn));
    if (!lock)
        return false;
    if (!image)
        return true;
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

bool DDImage::CopiesCovering(const MemoryImage& source, int x, int y, const Rect& srcRect, const Color& color) const
{
    return color == Color::White && !source.mHasTrans && !source.mHasAlpha && !BlendsColors(source) &&
           OpaqueCopyOf(source) == OpaqueCopy::Rows && x == 0 && y == 0 && srcRect.mWidth == mWidth &&
           srcRect.mHeight == mHeight;
}

// The same native words copied over the whole surface from the same part of the picture
// only have to restore what was written over them since the last such copy: the rest of the
// surface still holds them. Anything the surface cannot account for (another picture or
// part, changed words, a write it does not know the place of) copies everything. The
// surface then learns that a frame of drawings begins, unless a lock from before is held,
// whose holder may write on after it.
bool DDImage::CopyCovering(MemoryImage& source, const Rect& srcRect)
{
    const uint32_t* native = source.GetNativeData(GetPixelFormat());
    const bool alone = mLockCount == 0;
    {
        ScopedSurfaceLock lock(*this, Rect());
        if (!lock)
            return false;
        platform::SurfaceRegion overdrawn({0, 0, mWidth, mHeight});
        const bool again = mLastCovering.nativeDataId == source.GetNativeDataId() &&
                           mLastCovering.srcRect == srcRect && mLastCovering.surface == mSurface &&
                           mSurface->GetWrittenSince(mLastCovering.mark, overdrawn);
        if (!again)
            overdrawn.Add({0, 0, mWidth, mHeight});
        for (const platform::SurfaceRect& area : overdrawn) {
            const Rect part(area.left, area.top, area.Width(), area.Height());
            ScopedSurfaceLock written(*this, part);
            SurfaceBlitters::BlitCopy(TargetOf(*this), SourceOf(source, native, nullptr), part.mX, part.mY,
                                      Rect(srcRect.mX + part.mX, srcRect.mY + part.mY, part.mWidth, part.mHeight));
        }
    }
    // Marked once unlocked: a mark taken under the lock would come before the copy.
    mLastCovering = {source.GetNativeDataId(), srcRect, mSurface, mSurface->GetWriteMark()};
    if (alone)
        mSurface->ReportCovered(DrawnOp(DrawnOp::kCover, srcRect).Add(source).Words());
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
    auto* image = dynamic_cast<MemoryImage*>(source);
    std::optional<DrawnOp> drawn;
    if (image && !mVideoMemoryScreen)
        drawn = NameBlit(DrawnOp::kBlitMirrored, *this, *image, x, y, srcRect, color);
    ScopedSurfaceLock lock(*this, Rect(x, y, srcRect.mWidth, srcRect.mHeight), WordsOf(drawn));
    if (!lock)
        return false;
    if (drawn)
        BlitRunsOnto(*this, *image, x, y, srcRect, color, true);
    return true;
}

bool DDImage::BlitMirroredAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color)
{
    return BlitAdditiveWalk(*this, source, x, y, srcRect, color, true);
}

} // namespace Mivo
