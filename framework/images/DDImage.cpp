#include "framework/images/DDImage.h"

#include "framework/graphics/DDInterface.h"
#include "framework/images/ImageRegistry.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

// The surface image: the choice of drawing path, the surface made from the pixels and read
// back into them, lock nesting and the storage states. The surface blitters themselves are
// in DDImageBlit.cpp and DDImageRotate.cpp.

namespace Mivo {

namespace {

bool IsOpaqueWhite(const Color& color)
{
    return color == Color::White;
}

template <typename T>
void FreeArray(T*& array)
{
    delete[] array;
    array = nullptr;
}

// The display hooks the image relies on; wired to the display once its surfaces exist.
ImageRegistry* RegistryOf(DDInterface*)
{
    return ImageRegistry::GetGlobal();
}

} // namespace

DDImage::DDImage(DDInterface* display) : MemoryImage(RegistryOf(display)), mDisplay(display) {}

DDImage::~DDImage()
{
    FreeSurface();
}

// ---------------------------------------------------------------------------------------------
// Path choice

bool DDImage::Is3DScreen() const
{
    return false;
}

bool DDImage::IsCursorArea() const
{
    return false;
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

const int* DDImage::GetAddTable(int) const
{
    return nullptr;
}

D3DInterface* DDImage::GetD3D() const
{
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Drawing slots

bool DDImage::FillConvexPolygon(const Point*, int, const Rect&, const Color&, int, int, int, bool)
{
    return false;
}

void DDImage::FillRectangle(const Rect& rect, const Color& color, int drawMode)
{
    UpdateAlphaFlags();
    if (TakesMemoryPath(true)) {
        MemoryImage::FillRectangle(rect, color, drawMode);
        return;
    }
    if (drawMode == DRAWMODE_NORMAL)
        FillRectangleNormal(rect, color);
    else
        FillRectangleAdditive(rect, color);
    DropMemoryCopies();
}

void DDImage::DrawLineSegment(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (TakesMemoryPath(false)) {
        MemoryImage::DrawLineSegment(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (FillAxisLine(x1, y1, x2, y2, color, drawMode))
        return;
    UpdateAlphaFlags();
    if (drawMode == DRAWMODE_NORMAL)
        DrawLineNormal(x1, y1, x2, y2, color);
    else
        DrawLineAdditive(x1, y1, x2, y2, color);
    DropMemoryCopies();
}

void DDImage::DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (TakesMemoryPath(false)) {
        MemoryImage::DrawLineSegment(x1, y1, x2, y2, color, drawMode);
        return;
    }
    if (FillAxisLine(x1, y1, x2, y2, color, drawMode))
        return;
    UpdateAlphaFlags();
    if (drawMode == DRAWMODE_NORMAL)
        DrawSmoothLineNormal(x1, y1, x2, y2, color);
    else
        DrawSmoothLineAdditive(x1, y1, x2, y2, color);
    DropMemoryCopies();
}

void DDImage::FillSpansWithCoverage(const Span*, int, const Color&, int, const unsigned char*, int, int, int, int)
{
}

void DDImage::BlitAt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    source->mUsedAsBlitSource = true;
    UpdateAlphaFlags();
    if (mForcedMemory || mHasAlpha || (mHasTrans && !mColorKeyTransparency) || (mDisplay->mIs3D && !IsCursorArea())) {
        source->mUsedAsBlitSource = true;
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

void DDImage::BlitAtSubpixel(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                             const Color& color, int drawMode)
{
    source->mUsedAsBlitSource = true;
    BlitRotated(source, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void DDImage::BlitTransformed(Image*, float, float, const Matrix3x3&, const Rect&, const Color&, int, const Rect&,
                              bool)
{
}

void DDImage::BlitTexturedTriangles(Image*, const RasterVertex*, int, const Rect&, const Color&, int, float, float,
                                    bool)
{
}

void DDImage::BlitMirrored(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    source->mUsedAsBlitSource = true;
    UpdateAlphaFlags();
    if (drawMode == DRAWMODE_NORMAL)
        BlitMirroredNormal(source, x, y, srcRect, color);
    else
        BlitMirroredAdditive(source, x, y, srcRect, color);
    DropMemoryCopies();
}

// ---------------------------------------------------------------------------------------------
// Surface

bool DDImage::CreateSurfaceFromPixels()
{
    return mSurface != nullptr;
}

void DDImage::FillSurfaceFromPixels(const uint32_t*) {}

bool DDImage::LockSurface()
{
    return false;
}

bool DDImage::UnlockSurface()
{
    return false;
}

void DDImage::SetSurface(platform::DisplaySurface*)
{
    mBorrowedSurface = true;
    mVideoMemoryScreen = false;
}

bool DDImage::CopyFromSurface(DDImage*, const Rect&, const Rect&)
{
    return false;
}

void DDImage::FreeSurface()
{
    mSurface = nullptr;
    mLockCount = 0;
}

platform::DisplaySurface* DDImage::GetSurface()
{
    CreateSurfaceFromPixels();
    return mSurface;
}

bool DDImage::ApplyColorKey()
{
    return CreateSurfaceFromPixels();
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

void DDImage::DropMemoryCopies()
{
    if (!mSurface)
        return;
    FreeArray(mBits);
    FreeArray(mNativeAlpha);
    FreeArray(mRLAdditive);
    FreeArray(mRLAlpha);
    FreeArray(mPaletteColors);
    FreeArray(mPaletteIndices);
}

uint32_t* DDImage::GetPixels()
{
    if (mBits || !mSurface)
        return MemoryImage::GetPixels();
    return nullptr;
}

void DDImage::ReleasePixels()
{
    if (mBorrowedSurface)
        return;
    mReleaseBits = true;
    UpdateAlphaFlags();
    if (mOwnerApp->IsHardwareRendering()) {
        ReleaseSurface();
        MemoryImage::ReleasePixels();
        return;
    }
    if (mWantSurface && CreateSurfaceFromPixels()) {
        FreeArray(mBits);
        FreeArray(mPaletteIndices);
        FreeArray(mPaletteColors);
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
    FreeArray(mBits);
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
