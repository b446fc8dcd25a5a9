/*
 * Draws shapes and image blits through the platform's 3D renderer. Init or AttachDevice supplies
 * the device and its render target; after that a drawing call opens a scene on demand, sets the
 * drawing state and submits vertices, until EndScene closes the scene. The subpixel, mirrored,
 * stretched and rotated blits build a matrix and end in BlitTransformed. Texture sets hang on the
 * images themselves, and mTexturedImages remembers which images have one so that Cleanup can free
 * them.
 */
#include "framework/graphics/D3DInterface.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/DirectXErrors.h"
#include "framework/common/Matrix3x3.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/TextureData.h"
#include "framework/images/MemoryImage.h"
#include "framework/raster/Rasterizer.h"
#include "platform/DisplaySurface.h"

#include <thread>

namespace Mivo {

using platform::Primitive3D;
using platform::Vertex3D;

namespace {

constexpr int32_t kNoInterface = int32_t(0x80004002);

std::string gLastD3DErrorText;
// Mirrors the device's filter setting, so that SetLinearFilter can skip calls that change nothing.
bool gLinearFilter = false;
// Where a failed step is also recorded; the application of the renderer's display.
MivoAppBase* gErrorApp = nullptr;

} // namespace

bool D3DInterface::sRenderTargetLost = false;

// True means failure, so callers leave when it returns true. Zero and positive results count as
// success and keep the last error text as it was.
bool D3DCheckResult(int32_t result, const char* step)
{
    if (result >= 0)
        return false;
    gLastD3DErrorText = std::string(step) + ": " + GetDirectXErrorString(uint32_t(result));
    if (gErrorApp)
        gErrorApp->WriteRegistryText("Test3D\\RuntimeError", gLastD3DErrorText);
    return true;
}

const std::string& LastD3DErrorText() { return gLastD3DErrorText; }

void ClearLastD3DErrorText() { gLastD3DErrorText.clear(); }

D3DInterface::D3DInterface() { GetTextureLimits() = TextureLimits{}; }

D3DInterface::~D3DInterface()
{
    Cleanup();
    // Another renderer's Init may have pointed gErrorApp elsewhere, so it is cleared only when it
    // still names this one's application.
    if (gErrorApp == mApp)
        gErrorApp = nullptr;
}

bool D3DInterface::Init(DDInterface* display)
{
    ClearLastD3DErrorText();
    mDisplay = display;
    mApp = display->mApp;
    gErrorApp = mApp;
    mWidth = display->mWidth;
    mHeight = display->mHeight;
    return InitDevice(display->mDD7, display->mDrawSurface);
}

bool D3DInterface::InitDevice(platform::DisplayDevice* device, platform::DisplaySurface* drawSurface)
{
    platform::Texture3D* target = drawSurface ? drawSurface->GetRenderTarget() : nullptr;
    if (!target) {
        D3DCheckResult(kNoInterface, "Query DrawSurface");
        return false;
    }
    platform::Renderer3D* renderer = device ? device->GetRenderer3D() : nullptr;
    if (!renderer) {
        D3DCheckResult(kNoInterface, "QueryInterface IID_IDirect3D7");
        return false;
    }
    return AttachDevice(renderer, target);
}

// The fields are stored only once the renderer accepts the target, so a failure leaves them as
// they were. The calling thread becomes the drawing thread, which RemoveImageTextures compares
// against.
bool D3DInterface::AttachDevice(platform::Renderer3D* renderer, platform::Texture3D* target)
{
    if (D3DCheckResult(renderer->SetRenderTarget(target), "CreateDevice IID_IDirect3DHALDevice"))
        return false;
    mDevice = renderer;
    mTarget = target;
    mDrawingThread = std::this_thread::get_id();
    SetTextureLimits(renderer->GetCaps());
    renderer->Clear(0xFF000000);
    return true;
}

// The scene ends first because EndScene needs the device. The loop deletes the sets directly,
// since RemoveImageTextures would erase from the container being walked. Clearing each image's
// pointer lets a later draw build a new set.
void D3DInterface::Cleanup()
{
    if (mInScene) {
        EndScene();
        ClearLastD3DErrorText();
    }
    for (MemoryImage* image : mTexturedImages) {
        delete image->mTextureSet;
        image->mTextureSet = nullptr;
    }
    mTexturedImages.clear();
    ReleaseOrphanedSets();
    mDevice = nullptr;
    mTarget = nullptr;
}

// A minimised application is refused even while a scene is open. Otherwise the first draw opens
// the scene and later ones reuse it. Each opening sets the target again, which refreshes
// sRenderTargetLost either way.
bool D3DInterface::EnsureSceneReady()
{
    if (mApp && mApp->mSizeMinimized)
        return false;
    if (mInScene)
        return true;
    if (!mDevice)
        return false;
    ReleaseOrphanedSets();
    sRenderTargetLost = mDevice->SetRenderTarget(mTarget) < 0;
    if (sRenderTargetLost)
        return false;
    mDevice->BeginScene();
    mDevice->SetBlend(platform::Blend3D::Normal);
    mDevice->SetLinearFilter(false);
    mDevice->SetTexture(nullptr);
    mInScene = true;
    // Matches the filter just set on the device; left at true, a later SetLinearFilter(true) would
    // be skipped and the blit drawn unfiltered.
    gLinearFilter = false;
    return true;
}

void D3DInterface::EndScene()
{
    if (!mInScene)
        return;
    mDevice->EndScene();
    mInScene = false;
}

void D3DInterface::SetBlendMode(int drawMode)
{
    mDevice->SetBlend(drawMode == DRAWMODE_ADDITIVE ? platform::Blend3D::Additive : platform::Blend3D::Normal);
}

void D3DInterface::SetLinearFilter(bool on)
{
    if (on == gLinearFilter)
        return;
    // On failure the remembered value stays, so the next call tries again.
    if (D3DCheckResult(mDevice->SetLinearFilter(on), on ? "SetTextureStageState LINEAR" : "SetTextureStageState Point"))
        return;
    gLinearFilter = on;
}

// The scene comes first, because opening it resets the blend and texture. After a true result,
// image->mTextureSet is non-null and has a format, which the blits rely on.
bool D3DInterface::BeginTextured(MemoryImage* image, int drawMode)
{
    if (!EnsureSceneReady() || !PrepareTextures(image))
        return false;
    SetBlendMode(drawMode);
    return true;
}

// -- Untextured shapes --

void D3DInterface::FillRectangle(const Rect& rect, const Color& color, int drawMode)
{
    if (!EnsureSceneReady())
        return;
    SetBlendMode(drawMode);
    if (D3DCheckResult(mDevice->SetTexture(nullptr), "SetTexture NULL"))
        return;
    const uint32_t c = color.ToInt();
    // Shifted by half a unit so that the edges fall between whole coordinates: x 10 with width 4
    // spans 9.5 to 13.5 and encloses 10 to 13.
    const float x0 = float(rect.mX) - 0.5f, y0 = float(rect.mY) - 0.5f;
    const float x1 = x0 + float(rect.mWidth), y1 = y0 + float(rect.mHeight);
    const Vertex3D quad[4] = {{x0, y0, c}, {x0, y1, c}, {x1, y0, c}, {x1, y1, c}};
    D3DCheckResult(mDevice->Draw(Primitive3D::TriangleStrip, quad, 4), "DrawPrimitive (Rect)");
}

void D3DInterface::DrawLineSegment(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (!EnsureSceneReady())
        return;
    SetBlendMode(drawMode);
    if (D3DCheckResult(mDevice->SetTexture(nullptr), "SetTexture NULL"))
        return;
    const uint32_t c = color.ToInt();
    const Vertex3D line[3] = {
        {float(x1), float(y1), c}, {float(x2), float(y2), c}, {float(x2 + 0.5), float(y2 + 0.5), c}};
    D3DCheckResult(mDevice->Draw(Primitive3D::LineStrip, line, 3), "DrawPrimitive (Line)");
}

void D3DInterface::FillConvexPolygon(const Point* points, int count, const Rect* clip, const Color& color,
                                     int drawMode, int offsetX, int offsetY)
{
    if (count < 3 || !EnsureSceneReady())
        return;
    SetBlendMode(drawMode);
    if (D3DCheckResult(mDevice->SetTexture(nullptr), "SetTexture NULL"))
        return;
    ClipVertexList polygon;
    const uint32_t c = color.ToInt();
    // The offset is added before clipping, so the clip rectangle is in target coordinates, not in
    // those of the points.
    for (int i = 0; i < count; ++i)
        polygon.Add({float(points[i].mX + offsetX), float(points[i].mY + offsetY), c});
    if (!clip) {
        D3DCheckResult(mDevice->Draw(Primitive3D::TriangleFan, polygon.Data(), polygon.Size()),
                       "DrawPrimitive (FillPoly)");
        return;
    }
    ClipVertexList clipped;
    ClipToRect(polygon.Data(), polygon.Size(), *clip, clipped);
    // Clipping can leave nothing, or too few corners for a triangle.
    if (clipped.Size() > 2)
        D3DCheckResult(mDevice->Draw(Primitive3D::TriangleFan, clipped.Data(), clipped.Size()),
                       "DrawPrimitive (Tri) 2");
}

// -- Blits --

void D3DInterface::BlitAt(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                          bool linearFilter)
{
    if (!BeginTextured(image, drawMode))
        return;
    // Comes after BeginTextured, because opening a scene switches the filter off.
    SetLinearFilter(linearFilter);
    image->mTextureSet->BlitPieces(*mDevice, x, y, srcRect, color.ToInt());
}

void D3DInterface::BlitTransformed(MemoryImage* image, const Rect* clip, const Color& color, int drawMode,
                                   const Rect& srcRect, const Matrix3x3& matrix, bool linearFilter, float x, float y,
                                   bool centered)
{
    if (!BeginTextured(image, drawMode))
        return;
    SetLinearFilter(linearFilter);
    image->mTextureSet->BlitPiecesTransformed(*mDevice, clip, color.ToInt(), srcRect, matrix, x, y, centered);
}

void D3DInterface::BlitAtSubpixel(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect& clip,
                                  const Color& color, int drawMode)
{
    Matrix3x3 matrix;
    matrix.Translate(x, y);
    BlitTransformed(image, &clip, color, drawMode, srcRect, matrix, true, 0.0f, 0.0f, false);
}

void D3DInterface::BlitMirrored(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color,
                                int drawMode, bool linearFilter)
{
    Matrix3x3 matrix;
    // The steps apply in order. With a width of 10 the left edge goes 0, -10, 10 and the right
    // edge 10, 0, 0, so the image flips within its own width before moving to x, y.
    matrix.Translate(-float(srcRect.mWidth), 0.0f);
    matrix.Scale(-1.0f, 1.0f);
    matrix.Translate(x, y);
    BlitTransformed(image, nullptr, color, drawMode, srcRect, matrix, linearFilter, 0.0f, 0.0f, false);
}

void D3DInterface::BlitStretched(MemoryImage* image, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                 const Color& color, int drawMode, bool fast, bool mirror)
{
    // The source must not be empty, since its size divides. Going from 32 to 64 wide gives 2, or
    // -2 when mirrored: the left edge then goes 0, -32, 64 and ends at the destination's right
    // edge.
    float scaleX = float(destRect.mWidth) / float(srcRect.mWidth);
    const float scaleY = float(destRect.mHeight) / float(srcRect.mHeight);
    Matrix3x3 matrix;
    if (mirror) {
        matrix.Translate(-float(srcRect.mWidth), 0.0f);
        scaleX = -scaleX;
    }
    matrix.Scale(scaleX, scaleY);
    matrix.Translate(float(destRect.mX), float(destRect.mY));
    BlitTransformed(image, &clip, color, drawMode, srcRect, matrix, !fast, 0.0f, 0.0f, false);
}

void D3DInterface::BlitRotated(MemoryImage* image, float x, float y, const Rect& clip, const Color& color,
                               int drawMode, double angle, float centerX, float centerY, const Rect& srcRect)
{
    Matrix3x3 matrix;
    // The pivot is moved to the origin, the turn made there and the pivot put back. It is relative
    // to the drawing position, so it lands at (x + centerX, y + centerY).
    matrix.Translate(-centerX, -centerY);
    matrix.Rotate(float(angle));
    matrix.Translate(centerX + x, centerY + y);
    BlitTransformed(image, &clip, color, drawMode, srcRect, matrix, true, 0.0f, 0.0f, false);
}

void D3DInterface::BlitTexturedTriangles(const RasterVertex* triangles, int count, const Color& color, int drawMode,
                                         MemoryImage* image, float x, float y, bool linearFilter)
{
    if (!BeginTextured(image, drawMode))
        return;
    SetLinearFilter(linearFilter);
    image->mTextureSet->BlitPiecesTriangles(*mDevice, triangles, count, color.ToInt(), x, y);
}

// -- Texture sets --

bool D3DInterface::PrepareTextures(MemoryImage* image)
{
    if (!mDevice)
        return false;
    const bool isNew = !image->mTextureSet;
    const bool releasePixels = image->mReleaseBits;
    if (isNew) {
        image->mTextureSet = new ImageTextureSet;
        LockGuard lock(ImageLock());
        mTexturedImages.insert(image);
    }
    ImageTextureSet& set = *image->mTextureSet;
    // Built when there are no textures yet or the last attempt made none, and again when the size,
    // change count or flags differ from those recorded.
    if (set.mFormat == 0 || set.mWidth != image->GetWidth() || set.mHeight != image->GetHeight() ||
        set.mChangeCount != image->mChangeCount || set.mTextureFlags != image->mTextureFlags)
        set.CreateTextures(*mDevice, *image);
    // The pixels may go only after CreateTextures has been given the image.
    if (isNew && releasePixels)
        image->ReleasePixels();
    return set.mFormat != 0;
}

void D3DInterface::RemoveImageTextures(MemoryImage* image)
{
    if (!image->mTextureSet)
        return;
    // Declared before the lock, so on the drawing thread the set is destroyed after the lock is
    // released. On another thread it has been moved away by then and nothing is destroyed here.
    std::unique_ptr<ImageTextureSet> set(image->mTextureSet);
    image->mTextureSet = nullptr;
    LockGuard lock(ImageLock());
    mTexturedImages.erase(image);
    // The device is the main thread's: an image that dies on the loading thread leaves its
    // textures for the main thread to release.
    if (std::this_thread::get_id() != mDrawingThread)
        mOrphanedSets.push_back(std::move(set));
}

void D3DInterface::ReleaseOrphanedSets()
{
    LockGuard lock(ImageLock());
    mOrphanedSets.clear();
}

bool D3DInterface::RefreshTexture(MemoryImage* image, uint32_t* pixels)
{
    ImageTextureSet* set = image->mTextureSet;
    // A set still being made holds no pixels yet.
    if (!set || set->mFormat == 0 || set->mChangeCount != image->mChangeCount)
        return false;
    // The textures can stand in for the image's pixels only while both carry the same change
    // count, as checked above.
    return set->ReadBack(pixels);
}

// With a display its lock is used, so both exclude each other; a renderer attached without one
// falls back to its own.
CritSect& D3DInterface::ImageLock() { return mDisplay ? mDisplay->mCritSect : mOwnLock; }

} // namespace Mivo
