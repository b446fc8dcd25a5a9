#pragma once
// The 3D renderer: draws on the display's draw surface through the platform's 3D device
// while 3D is on. The display owns it, initialises it at the end of its own `Init` and ends
// its scene at every presentation; `DDImage` calls the drawing entry points below for every
// operation whose destination is the screen image.
//
// Every source picture is drawn from its texture pieces (`ImageTextureSet`, TextureData.h),
// made on its first textured draw and uploaded again whenever its pixels change. Geometry
// is sent in screen coordinates; the device does no transformation or lighting.
//
// A failing device step is never fatal: it leaves the process-wide last error text, which
// turns 3D off at the display's next presentation; the application then re-creates the
// display in software.
//
// Ownership: owned by `DDInterface`; borrows the display's device, owns every image's
// texture set while the image is textured. Threads: drawing and initialisation on the main
// thread; the set of textured images is changed under the display lock.

#include "framework/common/CritSect.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace platform {
class DisplayDevice;
class DisplaySurface;
class Renderer3D;
class Texture3D;
}

namespace Mivo {

class DDInterface;
class ImageTextureSet;
class MivoAppBase;
class Matrix3x3;
class MemoryImage;
struct RasterVertex;

// A failing device result: records "step: error name" as the last error text and in the
// settings value "Test3D\\RuntimeError", and answers true. A non-negative result answers
// false.
bool D3DCheckResult(int32_t result, const char* step);

// The text of the last failed device step; empty while 3D works.
const std::string& LastD3DErrorText();
void ClearLastD3DErrorText();

class D3DInterface {
public:
    D3DInterface();
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;
    virtual ~D3DInterface();

    // Takes the display's device and draw surface, reads the device's texture limits and
    // formats and clears the target. False leaves the last error text set.
    bool Init(DDInterface* display);
    // The part of `Init` after the display's fields are taken: the device's renderer drawing
    // into the draw surface's render target.
    bool InitDevice(platform::DisplayDevice* device, platform::DisplaySurface* drawSurface);
    // Draws with `renderer` into `target` from now on; reads the limits and clears the target.
    bool AttachDevice(platform::Renderer3D* renderer, platform::Texture3D* target);
    // Ends an open scene, drops every texture set and lets go of the device.
    void Cleanup();

    // Opens the frame's scene unless one is open; false while the window is minimized or the
    // draw surface cannot be made the render target.
    bool EnsureSceneReady();
    // Closes the open scene (the display's presentation).
    void EndScene();
    bool IsInScene() const { return mInScene; }

    // -- Drawing entry points. Colours are packed into the vertices as 0xAARRGGBB. --
    void FillRectangle(const Rect& rect, const Color& color, int drawMode);
    void DrawLineSegment(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    // Nothing for fewer than three points; `clip` null draws unclipped.
    void FillConvexPolygon(const Point* points, int count, const Rect* clip, const Color& color, int drawMode,
                           int offsetX, int offsetY);
    void BlitAt(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                bool linearFilter);
    void BlitAtSubpixel(MemoryImage* image, float x, float y, const Rect& srcRect, const Rect& clip,
                        const Color& color, int drawMode);
    void BlitMirrored(MemoryImage* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
                      bool linearFilter);
    // The centre is relative to the source rectangle; the angle in radians.
    void BlitRotated(MemoryImage* image, float x, float y, const Rect& clip, const Color& color, int drawMode,
                     double angle, float centerX, float centerY, const Rect& srcRect);
    void BlitStretched(MemoryImage* image, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                       const Color& color, int drawMode, bool fast, bool mirror);
    // The source rectangle through `matrix`, then moved by (x, y); measured from the
    // rectangle's centre when `centered`. `clip` null draws unclipped.
    void BlitTransformed(MemoryImage* image, const Rect* clip, const Color& color, int drawMode,
                         const Rect& srcRect, const Matrix3x3& matrix, bool linearFilter, float x, float y,
                         bool centered);
    // `count` triangles of three vertices each, moved by (x, y); texture coordinates span
    // the whole picture from 0 to 1.
    void BlitTexturedTriangles(const RasterVertex* triangles, int count, const Color& color, int drawMode,
                               MemoryImage* image, float x, float y, bool linearFilter);

    // -- Texture pieces (TextureData.cpp). --

    // Makes or refreshes the image's pieces; true when it has valid pieces.
    bool PrepareTextures(MemoryImage* image);
    // Drops the image's texture set.
    void RemoveImageTextures(MemoryImage* image);
    // Copies the pieces back into `pixels` (the image's width x height words); false
    // without pieces or when they hold an older version of the pixels.
    bool RefreshTexture(MemoryImage* image, uint32_t* pixels);

    // Set when the draw surface could not be made the render target, cleared when it could.
    static bool sRenderTargetLost;

    platform::Renderer3D* GetDevice() const { return mDevice; }
    const std::set<MemoryImage*>& GetTexturedImages() const { return mTexturedImages; }

private:
    void SetBlendMode(int drawMode);
    void SetLinearFilter(bool on);
    // The common start of the textured entry points; false stops the drawing.
    bool BeginTextured(MemoryImage* image, int drawMode);
    // The lock of the textured-image set: the display lock.
    CritSect& ImageLock();
    // Releases the textures of images that died on another thread.
    void ReleaseOrphanedSets();

    DDInterface* mDisplay = nullptr;
    MivoAppBase* mApp = nullptr;
    int mWidth = 640;
    int mHeight = 480;
    platform::Renderer3D* mDevice = nullptr; // the display's, borrowed
    platform::Texture3D* mTarget = nullptr;  // the draw surface's render target
    bool mInScene = false;
    std::set<MemoryImage*> mTexturedImages;
    CritSect mOwnLock; // stands in for the display lock without a display
    std::thread::id mDrawingThread;
    std::vector<std::unique_ptr<ImageTextureSet>> mOrphanedSets;
};

} // namespace Mivo
