#include "framework/images/DDImage.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/Matrix3x3.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/DDInterface.h"
#include "framework/images/DrawnOpInternal.h"
#include "framework/images/ImageRegistry.h"
#include "platform/DisplaySurface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

// The surface image: the choice of drawing path, lock nesting, the storage states and the
// operations that move the picture between memory and the surface. Making the surface from
// the pixels and reading it back are in DDImageSurface.cpp; the surface blitters in
// DDImageBlit.cpp and DDImageRotate.cpp.

namespace Mivo {

namespace {

template <typename T>
void FreeSurfaceArray(T*& array)
{
    delete[] array;
    array = nullptr;
}

// The display's application keeps the image set; a display made without one (tests) uses the
// process-wide registry.
ImageRegistry* RegistryOf(DDInterface* display)
{
    return display->mApp ? static_cast<ImageRegistry*>(display->mApp) : ImageRegistry::GetGlobal();
}

// The rasterizer's code for the locked surface's layout; 0 for a layout it cannot draw.
int RasterFormatOf(const SurfaceLockDesc& lock)
{
    if (lock.mBitCount == 32)
        return 0x888;
    if (lock.mBitCount != 16 || lock.mBlueMask != 0x1F)
        return 0;
    if (lock.mRedMask == 0xF800 && lock.mGreenMask == 0x7E0)
        return 0x565;
    if (lock.mRedMask == 0x7C00 && lock.mGreenMask == 0x3E0)
        return 0x555;
    return 0;
}

// The pixels a transformed blit of `srcRect` can reach inside `clip`: the box around its
// quad's corners, two pixels wider each way for filtering and rounding. All of `clip` when a
// corner is not a finite number.
Rect TransformedArea(float x, float y, const Matrix3x3& matrix, const Rect& srcRect, const Rect& clip)
{
    const float halfWidth = float(srcRect.mWidth) / 2, halfHeight = float(srcRect.mHeight) / 2;
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (const float u : {-halfWidth, halfWidth}) {
        for (const float v : {-halfHeight, halfHeight}) {
            const Vector3 corner = matrix.TransformVector(u, v, 1.0f);
            const double cx = double(corner.x) + x, cy = double(corner.y) + y;
            if (!std::isfinite(cx) || !std::isfinite(cy))
                return clip;
            left = std::min(left, cx);
            top = std::min(top, cy);
            right = std::max(right, cx);
            bottom = std::max(bottom, cy);
        }
    }
    const double areaLeft = std::max(std::floor(left) - 2, double(clip.mX));
    const double areaTop = std::max(std::floor(top) - 2, double(clip.mY));
    const double areaRight = std::min(std::ceil(right) + 2, double(clip.mX) + clip.mWidth);
    const double areaBottom = std::min(std::ceil(bottom) + 2, double(clip.mY) + clip.mHeight);
    if (areaRight <= areaLeft || areaBottom <= areaTop)
        return Rect(clip.mX, clip.mY, 0, 0);
    return Rect(int(areaLeft), int(areaTop), int(areaRight - areaLeft), int(areaBottom - areaTop));
}

// The box around a span list.
Rect SpanBounds(const Span* spans, int count)
{
    int left = spans[0].mX, top = spans[0].mY, right = left + spans[0].mWidth, bottom = top + 1;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, spans[i].mX);
        top = std::min(top, spans[i].mY);
        right = std::max(right, spans[i].mX + spans[i].mWidth);
        bottom = std::max(bottom, spans[i].mY + 1);
    }
    return Rect(left, top, right - left, bottom - top);
}

// Every lock of the surface reports what it writes (LockSurface).
constexpr uint32_t kWriteLock = platform::DDLOCK_WAIT | platform::DDLOCK_WRITESREPORTED;

platform::SurfaceRect ToSurfaceRect(const Rect& rect)
{
    return {rect.mX, rect.mY, rect.mX + rect.mWidth, rect.mY + rect.mHeight};
}

} // namespace

DDImage::DDImage(DDInterface* display) : MemoryImage(RegistryOf(display)), mDisplay(display)
{
    mDisplay->AddImage(this);
}

DDImage::~DDImage()
{
    FreeSurface();
    mDisplay->RemoveImage(this);
}

// ---------------------------------------------------------------------------------------------
// What the paths and the blitters read of the display

bool DDImage::Is3DScreen() const
{
    return mDisplay->mIs3D && mSurface && mSurface == mDisplay->mDrawSurface;
}

bool DDImage::IsCursorArea() const
{
    return this == mDisplay->mOldCursorAreaImage || this == mDisplay->mNewCursorAreaImage;
}

bool DDImage::LacksSurface()
{
    return !mSurface && !CreateSurfaceFromPixels();
}

bool DDImage::TakesMemoryPath(bool colorKeyCounts) const
{
    return mForcedMemory || mHasAlpha || (mHasTrans && !(colorKeyCounts && mColorKeyTransparency)) ||
           mDisplay->mIs3D;
}

const NativeDisplay& DDImage::GetPixelFormat() const
{
    return *mDisplay;
}

const int* DDImage::GetAddTable(int channel) const
{
    switch (channel) {
    case 0:
        return mDisplay->mRedAddTable.data();
    case 1:
        return mDisplay->mGreenAddTable.data();
    default:
        return mDisplay->mBlueAddTable.data();
    }
}

D3DInterface* DDImage::GetD3D() const
{
    return mDisplay->mD3DInterface;
}

// ---------------------------------------------------------------------------------------------
// Drawing slots

bool DDImage::FillConvexPolygon(const Point* vertices, int count, const Rect& clip, const Color& color, int drawMode,
                                int offsetX, int offsetY, bool)
{
    if (!Is3DScreen())
        return false;
    GetD3D()->FillConvexPolygon(vertices, count, &clip, color, drawMode, offsetX, offsetY);
    return true;
}

void DDImage::FillRectangle(const Rect& rect, const Color& color, int drawMode)
{
    if (Is3DScreen()) {
        GetD3D()->FillRectangle(rect, color, drawMode);
        return;
    }
    UpdateAlphaFlags();
    if (TakesMemoryPath(true)) {
        if (GetPixels())
            MemoryImage::FillRectangle(rect, color, drawMode);
        return;
    }
    if (drawMode == DRAWMODE_NORMAL)
        FillRectangleNormal(rect, color);
    else
        FillRectangleAdditive(rect, color);
    DropMemoryCopies();
}

// The memory bodies need pixels: a picture held only by a surface that cannot be read back
// (the 3D screen, the video-memory screen, a failed lock) is left alone.
void DDImage::ClearRectangle(const Rect& rect)
{
    if (GetPixels())
        MemoryImage::ClearRectangle(rect);
}

void DDImage::DrawLineSegment(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    DrawLine(x1, y1, x2, y2, color, drawMode, false);
}

// The 3D renderer and the memory body draw antialiased lines as plain lines.
void DDImage::DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    DrawLine(x1, y1, x2, y2, color, drawMode, true);
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode, bool smooth)
{
    if (Is3DScreen()) {
        GetD3D()->DrawLineSegment(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (TakesMemoryPath(false)) {
        if (GetPixels())
            MemoryImage::DrawLineSegment(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (FillAxisLine(x1, y1, x2, y2, color, drawMode))
        return;
    UpdateAlphaFlags();
    const bool additive = drawMode != DRAWMODE_NORMAL;
    if (smooth)
        additive ? DrawSmoothLineAdditive(x1, y1, x2, y2, color) : DrawSmoothLineNormal(x1, y1, x2, y2, color);
    else
        additive ? DrawLineAdditive(x1, y1, x2, y2, color) : DrawLineNormal(x1, y1, x2, y2, color);
    DropMemoryCopies();
}

void DDImage::FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                    const unsigned char* coverage, int originX, int originY, int stride,
                                    int reserved)
{
    if (count <= 0)
        return;
    if (Is3DScreen()) {
        FillCoverageThrough3D(spans, count, color, drawMode, coverage, originX, originY, stride, reserved);
        return;
    }
    if (LacksSurface()) {
        if (GetPixels())
            MemoryImage::FillSpansWithCoverage(spans, count, color, drawMode, coverage, originX, originY, stride,
                                               reserved);
        return;
    }
    if (!LockSurface(SpanBounds(spans, count)))
        return;
    FillCoverageOnSurface(spans, count, color, coverage, originX, originY, stride);
    UnlockSurface();
    DropMemoryCopies();
}

// The renderer has no coverage fill: the spans are filled into a picture of their bounding
// box, which is then blitted. The caller's spans are copied before being moved to the box.
void DDImage::FillCoverageThrough3D(const Span* spans, int count, const Color& color, int drawMode,
                                    const unsigned char* coverage, int originX, int originY, int stride,
                                    int reserved)
{
    const Rect bounds = SpanBounds(spans, count);
    const int left = bounds.mX, top = bounds.mY, width = bounds.mWidth, height = bounds.mHeight;
    std::vector<Span> rebased(spans, spans + count);
    for (Span& span : rebased) {
        span.mX -= left;
        span.mY -= top;
    }
    MemoryImage box(mOwnerApp);
    box.mWidth = width;
    box.mHeight = height;
    box.mHasTrans = true;
    box.mHasAlpha = true;
    box.MarkPixelsChanged();
    box.FillSpansWithCoverage(rebased.data(), count, color, drawMode, coverage, originX - left, originY - top,
                              stride, reserved);
    BlitAt(&box, left, top, Rect(0, 0, width, height), Color::White, drawMode);
}

void DDImage::BlitAt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    source->mUsedAsBlitSource = true;
    if (Is3DScreen()) {
        BlitAtOn3DScreen(source, x, y, srcRect, color, drawMode);
        return;
    }
    UpdateAlphaFlags();
    if (BlitsInMemory()) {
        source->mUsedAsBlitSource = true;
        if (!GetPixels())
            return;
        if (drawMode == DRAWMODE_NORMAL)
            MemoryImage::BlitNormal(source, x, y, srcRect, color);
        else
            MemoryImage::BlitAdditive(source, x, y, srcRect, color);
        return;
    }
    if (drawMode == DRAWMODE_NORMAL)
        BlitNormal(source, x, y, srcRect, color);
    else
        BlitAdditive(source, x, y, srcRect, color);
    DropMemoryCopies();
}

// The cursor areas are drawn by the software cursor, which runs on surfaces even with 3D on.
bool DDImage::BlitsInMemory() const
{
    return mForcedMemory || mHasAlpha || (mHasTrans && !mColorKeyTransparency) || (mDisplay->mIs3D && !IsCursorArea());
}

bool DDImage::BlitCovers(Image* source)
{
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (image == nullptr || Is3DScreen())
        return false;
    UpdateAlphaFlags();
    image->UpdateAlphaFlags();
    return !BlitsInMemory() && !image->mHasTrans && !image->mHasAlpha && !BlendsColors(*image) &&
           OpaqueCopyOf(*image) != OpaqueCopy::None;
}

void DDImage::BlitPieces(Image* source, const BlitPiece* pieces, int count, const PieceFrame& frame,
                         const Color& color, int drawMode)
{
    Image::BlitPieces(source, pieces, count, frame, color, drawMode);
}

// Opaque untinted pictures that already live on a surface are copied by the surface blitter;
// everything else goes through the renderer.
void DDImage::BlitAtOn3DScreen(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    DDImage* surfaceSource = dynamic_cast<DDImage*>(source);
    if (surfaceSource && surfaceSource->HasSurface() && drawMode == DRAWMODE_NORMAL && color == Color::White &&
        !surfaceSource->mHasAlpha) {
        CopyFromSurface(surfaceSource, Rect(x, y, srcRect.mWidth, srcRect.mHeight), srcRect);
        return;
    }
    if (MemoryImage* memorySource = dynamic_cast<MemoryImage*>(source))
        GetD3D()->BlitAt(memorySource, float(x), float(y), srcRect, color, drawMode, false);
}

void DDImage::BlitAtSubpixel(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                             const Color& color, int drawMode)
{
    source->mUsedAsBlitSource = true;
    if (!Is3DScreen()) {
        BlitRotated(source, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
        return;
    }
    MemoryImage* memorySource = dynamic_cast<MemoryImage*>(source);
    if (!memorySource)
        return;
    const DoubleRect drawn = DoubleRect(x, y, srcRect.mWidth, srcRect.mHeight)
                                 .Intersection(DoubleRect(clip.mX, clip.mY, clip.mWidth, clip.mHeight));
    if (drawn.mWidth <= 0.0 || drawn.mHeight <= 0.0)
        return;
    if (drawn.mWidth == srcRect.mWidth && drawn.mHeight == srcRect.mHeight)
        GetD3D()->BlitAt(memorySource, x, y, srcRect, color, drawMode, true);
    else
        GetD3D()->BlitAtSubpixel(memorySource, x, y, srcRect, clip, color, drawMode);
}

void DDImage::BlitTransformed(Image* source, float x, float y, const Matrix3x3& matrix, const Rect& clip,
                              const Color& color, int drawMode, const Rect& srcRect, bool linearFilter)
{
    source->mUsedAsBlitSource = true;
    MemoryImage* memorySource = dynamic_cast<MemoryImage*>(source);
    if (!memorySource)
        return;
    if (Is3DScreen()) {
        GetD3D()->BlitTransformed(memorySource, &clip, color, drawMode, srcRect, matrix, linearFilter, x, y, true);
        return;
    }
    if (LacksSurface()) {
        MemoryImage::BlitTransformed(source, x, y, matrix, clip, color, drawMode, srcRect, linearFilter);
        return;
    }
    // Drawn only inside the area it reports, so that a copy of the surface need look no further.
    const Rect area = TransformedArea(x, y, matrix, srcRect, clip.Intersection(Rect(0, 0, mWidth, mHeight)));
    // The rasterizer reads the source's pixels; they are named by the id of its native words,
    // made for the name unless that would read a surface back (a picture drawn on as it is
    // shown would be read back every frame): such a blit goes unnamed.
    const auto* surfaceSource = dynamic_cast<const DDImage*>(memorySource);
    std::optional<DrawnOp> drawn;
    if (memorySource->mNativeAlpha || !(surfaceSource && surfaceSource->HasSurface())) {
        memorySource->GetNativeData(GetPixelFormat());
        drawn.emplace(DrawnOp::kBlitTransformed, area);
        drawn->Add(srcRect).Add(color).Add(*memorySource).Add(x, y);
        drawn->Add(uint64_t(drawMode) << 1 | uint64_t(linearFilter));
        for (const auto& row : matrix.m)
            drawn->Add(row[0], row[1]).Add(row[2], 0.0f);
    }
    if (!LockSurface(area, WordsOf(drawn)))
        return;
    if (const int format = RasterFormatOf(mLockDesc)) {
        RasterizeTransformedQuad(memorySource, x, y, matrix, area, color, drawMode, srcRect, mLockDesc.mBits,
                                 mLockDesc.mPitch, format, linearFilter);
    }
    UnlockSurface();
    DropMemoryCopies();
}

void DDImage::BlitTexturedTriangles(Image* source, const RasterVertex* vertices, int triangleCount, const Rect& clip,
                                    const Color& color, int drawMode, float offsetX, float offsetY,
                                    bool linearFilter)
{
    source->mUsedAsBlitSource = true;
    MemoryImage* memorySource = dynamic_cast<MemoryImage*>(source);
    if (!memorySource)
        return;
    if (Is3DScreen()) {
        GetD3D()->BlitTexturedTriangles(vertices, triangleCount, color, drawMode, memorySource, offsetX, offsetY,
                                        linearFilter);
        return;
    }
    if (LacksSurface()) {
        MemoryImage::BlitTexturedTriangles(source, vertices, triangleCount, clip, color, drawMode, offsetX, offsetY,
                                           linearFilter);
        return;
    }
    if (!LockSurface(clip))
        return;
    if (const int format = RasterFormatOf(mLockDesc)) {
        RasterizeTriangleList(memorySource, vertices, triangleCount, clip.Intersection(Rect(0, 0, mWidth, mHeight)),
                              color, drawMode, mLockDesc.mBits, mLockDesc.mPitch, format, offsetX, offsetY,
                              linearFilter);
    }
    UnlockSurface();
    DropMemoryCopies();
}

void DDImage::BlitMirrored(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    source->mUsedAsBlitSource = true;
    if (Is3DScreen()) {
        if (MemoryImage* memorySource = dynamic_cast<MemoryImage*>(source))
            GetD3D()->BlitMirrored(memorySource, float(x), float(y), srcRect, color, drawMode, false);
        return;
    }
    if (LacksSurface()) {
        if (GetPixels())
            MemoryImage::BlitMirrored(source, x, y, srcRect, color, drawMode);
        return;
    }
    UpdateAlphaFlags();
    if (drawMode == DRAWMODE_NORMAL)
        BlitMirroredNormal(source, x, y, srcRect, color);
    else
        BlitMirroredAdditive(source, x, y, srcRect, color);
    DropMemoryCopies();
}

// ---------------------------------------------------------------------------------------------
// Surface handling

bool DDImage::LockSurface()
{
    return LockSurface(Rect(0, 0, mWidth, mHeight));
}

bool DDImage::LockSurface(const Rect& written, std::span<const uint64_t> drawn)
{
    if (Is3DScreen())
        return false;
    if (mLockCount == 0) {
        mLockDesc = SurfaceLockDesc();
        if (!mSurface && !CreateSurfaceFromPixels())
            return false;
        platform::SurfaceDesc locked;
        if (!mSurface || platform::Failed(mSurface->Lock(locked, kWriteLock)))
            return false;
        mLockDesc.mBits = static_cast<uint8_t*>(locked.bits);
        mLockDesc.mPitch = locked.pitch;
        mLockDesc.mBitCount = locked.format.bitsPerPixel;
        mLockDesc.mRedMask = locked.format.redMask;
        mLockDesc.mGreenMask = locked.format.greenMask;
        mLockDesc.mBlueMask = locked.format.blueMask;
    }
    ++mLockCount;
    const Rect inside = written.Intersection(Rect(0, 0, mWidth, mHeight));
    if (inside.mWidth <= 0 || inside.mHeight <= 0)
        return true;
    if (drawn.empty())
        mSurface->ReportWritten(ToSurfaceRect(inside));
    else
        mSurface->ReportDrawn(ToSurfaceRect(inside), drawn);
    return true;
}

// An unlock without a matching lock is ignored (false).
bool DDImage::UnlockSurface()
{
    if (Is3DScreen() || mLockCount == 0)
        return false;
    if (--mLockCount == 0)
        mSurface->Unlock();
    return true;
}

// A surface already held is let go first, so that its reference is not leaked.
void DDImage::SetSurface(platform::DisplaySurface* surface)
{
    FreeSurface();
    mBorrowedSurface = true;
    mSurface = surface;
    mSurface->AddRef();
    platform::SurfaceDesc desc;
    mSurface->GetSurfaceDesc(desc);
    mWidth = desc.width;
    mHeight = desc.height;
    mVideoMemoryScreen = false;
}

bool DDImage::CopyFromSurface(DDImage* source, const Rect& destRect, const Rect& srcRect)
{
    platform::DisplaySurface* from = source->GetSurface();
    platform::DisplaySurface* to = GetSurface();
    if (!from || !to)
        return false;
    const bool locked = mLockCount > 0;
    if (locked)
        mSurface->Unlock();
    const platform::SurfaceRect dest = ToSurfaceRect(destRect);
    const platform::SurfaceRect src = ToSurfaceRect(srcRect);
    const uint32_t flags = platform::DDBLT_WAIT | (source->mHasTrans ? platform::DDBLT_KEYSRC : 0u);
    to->Blt(&dest, from, &src, flags, nullptr);
    if (!locked)
        return true;
    platform::SurfaceDesc relocked;
    if (platform::Failed(to->Lock(relocked, kWriteLock))) {
        // The surface is no longer locked: the outstanding unlocks must not unlock it again.
        mLockCount = 0;
        mLockDesc = SurfaceLockDesc();
        return false;
    }
    mLockDesc.mBits = static_cast<uint8_t*>(relocked.bits);
    mLockDesc.mPitch = relocked.pitch;
    return true;
}

// Releasing a locked surface unlocks it first, so no lock outlives the reference.
void DDImage::FreeSurface()
{
    if (!mSurface)
        return;
    if (mLockCount > 0)
        mSurface->Unlock();
    mLockCount = 0;
    mLockDesc = SurfaceLockDesc();
    mSurface->Release();
    mSurface = nullptr;
}

platform::DisplaySurface* DDImage::GetSurface()
{
    CreateSurfaceFromPixels();
    return mSurface;
}

bool DDImage::ApplyColorKey()
{
    if (!CreateSurfaceFromPixels())
        return false;
    if (!mHasTrans || !mColorKeyTransparency || mVideoMemoryScreen || !LockSurface(Rect()))
        return true;
    const uint32_t first = mLockDesc.mBitCount == 16 ? *reinterpret_cast<const uint16_t*>(mLockDesc.mBits)
                                                     : *reinterpret_cast<const uint32_t*>(mLockDesc.mBits);
    mSurface->SetColorKey(platform::DDCKEY_SRCBLT, platform::ColorKey{first, first});
    UnlockSurface();
    return true;
}

void DDImage::SetVideoMemory(bool videoMemory)
{
    if (videoMemory == mWantVideoMemory)
        return;
    mWantVideoMemory = videoMemory;
    GetPixels();
    FreeSurface();
}

// ---------------------------------------------------------------------------------------------
// Storage

bool DDImage::HasMemoryCopy() const
{
    return mPaletteColors || mBits || mTextureSet;
}

void DDImage::ReadBackIfNoMemoryCopy()
{
    if (!HasMemoryCopy())
        GetPixels();
}

void DDImage::ReleaseSurface()
{
    if (!mSurface)
        return;
    ReadBackIfNoMemoryCopy();
    FreeSurface();
}

// Textures are dropped too: they would otherwise count as a current memory copy of a picture
// the surface has moved past.
void DDImage::DropMemoryCopies()
{
    if (!mSurface)
        return;
    FreeBits();
    FreeNativeArray();
    FreeSurfaceArray(mRLAdditive);
    FreeSurfaceArray(mRLAlpha);
    FreePalette();
    if (mTextureSet)
        FreeTextures();
}

void DDImage::ReleasePixels()
{
    if (mBorrowedSurface)
        return;
    mReleaseBits = true;
    UpdateAlphaFlags();
    if (mOwnerApp->IsHardwareRendering()) {
        // The texture set is the other copy.
        ReleaseSurface();
        MemoryImage::ReleasePixels();
        return;
    }
    if (mWantSurface && CreateSurfaceFromPixels()) {
        FreeBits();
        FreeSurfaceArray(mPaletteIndices);
        FreeSurfaceArray(mPaletteColors);
        return;
    }
    MemoryImage::ReleasePixels();
}

bool DDImage::FreeAllDerived()
{
    if (mBorrowedSurface)
        return true;
    FreeDerivedData();
    FreeTextures();
    ReleaseSurface();
    return true;
}

bool DDImage::ReapplyStorageOptions()
{
    if (mPalettized)
        ConvertToPalette();
    if (mReleaseBits)
        ReleasePixels();
    return mWantSurface && CreateSurfaceFromPixels();
}

void DDImage::MarkPixelsChanged()
{
    MemoryImage::MarkPixelsChanged();
    FreeSurface();
}

// The flags describe the memory picture, which may be gone while a surface exists.
void DDImage::UpdateAlphaFlags()
{
    if (mSurface)
        return;
    MemoryImage::UpdateAlphaFlags();
}

void DDImage::FreeNativeData()
{
    if (mBorrowedSurface)
        return;
    MemoryImage::FreeNativeData();
    ReleaseSurface();
}

void DDImage::CreateBlank(int width, int height)
{
    FreeBits();
    mWidth = width;
    mHeight = height;
    MarkPixelsChanged();
}

bool DDImage::ConvertToPalette()
{
    const bool converted = MemoryImage::ConvertToPalette();
    if (converted && mSurface)
        FreeSurface();
    return converted;
}

} // namespace Mivo
