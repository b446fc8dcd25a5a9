#pragma once
// The image the application creates: a memory image that can also hold its picture on a
// display surface. Every drawing request picks one of three paths:
//   - the 3D renderer, when 3D is on and this image's surface is the display's draw surface
//     (the "3D screen");
//   - the memory image's software body, when the image's alpha content, a forced-memory flag
//     or 3D being on require it;
//   - the surface blitters, which write straight into the locked surface.
//
// One current copy of a picture: drawing on the surface frees the memory copies
// (`DropMemoryCopies`), drawing in memory releases the surface (`MarkPixelsChanged`), and only
// reading back (`GetPixels`) leaves both in step.
//
// The surface blitters are in DDImageBlit.cpp and the rotated and stretched surface blits in
// DDImageRotate.cpp; their pixel loops live in files of their own. They read the lock
// descriptor (`GetLockDesc`), the display's pixel format and add tables (`GetPixelFormat`,
// `GetAddTable`) and the flags below.
//
// Ownership: the image holds one reference on its surface, borrowed or not, and drops it on
// release and in the destructor. The display is not owned; it knows every DDImage through its
// image set. Threads: one thread draws on a given image at a time; the display lock is held
// while a surface is created and filled and while the image joins or leaves the image set.

#include "framework/images/MemoryImage.h"

#include <cstdint>
#include <span>

namespace platform {
class DisplaySurface;
}

namespace Mivo {

class DDInterface;
class D3DInterface;

// What the first `LockSurface` learnt of the surface; valid until the last `UnlockSurface`.
// Pixel (x, y) lies at mBits + y * mPitch bytes + x pixels.
struct SurfaceLockDesc {
    uint8_t* mBits = nullptr;
    int32_t mPitch = 0; // bytes between rows; may be negative
    int mBitCount = 0;
    uint32_t mRedMask = 0;
    uint32_t mGreenMask = 0;
    uint32_t mBlueMask = 0;
};

class DDImage : public MemoryImage {
public:
    // Joins the display's image set (`display` is never null); memory only, nothing locked.
    explicit DDImage(DDInterface* display);
    DDImage(const DDImage&) = delete;
    DDImage& operator=(const DDImage&) = delete;
    // Releases the surface without reading it back and leaves the image set.
    ~DDImage() override;

    // -- Drawing. No clipping: the caller passes shapes inside the image. --

    // True when the 3D renderer filled the polygon; false asks the caller to fill spans.
    bool FillConvexPolygon(const Point* vertices, int count, const Rect& clip, const Color& color, int drawMode,
                           int offsetX, int offsetY, bool convex) override;
    void FillRectangle(const Rect& rect, const Color& color, int drawMode) override;
    // Nothing when the pixels cannot be had (see `GetPixels`).
    void ClearRectangle(const Rect& rect) override;
    void DrawLineSegment(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    // The span list is read, never changed.
    void FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                               const unsigned char* coverage, int originX, int originY, int stride,
                               int reserved) override;
    void BlitAt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    // True for an opaque source (no texel of alpha below 255) that the surface path copies:
    // never on the 3D screen or on the memory path.
    bool BlitCovers(Image* source) override;
    // One `BlitAt` per piece, each on the surface or in memory as it decides.
    void BlitPieces(Image* source, const BlitPiece* pieces, int count, const PieceFrame& frame, const Color& color,
                    int drawMode) override;
    void BlitAtSubpixel(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                        int drawMode) override;
    void BlitRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                     int drawMode, double angle, float centerX, float centerY) override;
    void BlitStretched(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                       const Color& color, int drawMode, bool fast) override;
    void BlitTransformed(Image* source, float x, float y, const Matrix3x3& matrix, const Rect& clip,
                         const Color& color, int drawMode, const Rect& srcRect, bool linearFilter) override;
    void BlitTexturedTriangles(Image* source, const RasterVertex* vertices, int triangleCount, const Rect& clip,
                               const Color& color, int drawMode, float offsetX, float offsetY,
                               bool linearFilter) override;
    void BlitMirrored(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BlitStretchedMirrored(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, int drawMode, bool fast) override;

    // -- Storage (overrides of the memory image's). --

    // Without a borrowed surface: the surface becomes the only copy when one is wanted and
    // can be made, else the memory body decides.
    void ReleasePixels() override;
    // Reads back and releases the surface too; true (nothing done) for a borrowed surface.
    bool FreeAllDerived() override;
    // Palettizes and releases as the flags ask, then makes the surface when one is wanted;
    // true when a surface was made.
    bool ReapplyStorageOptions() override;
    // The memory copy changed: the surface is released without reading back.
    void MarkPixelsChanged() override;
    // Nothing while a surface exists (the pixels may be gone).
    void UpdateAlphaFlags() override;
    void FreeNativeData() override;
    // Keeps the alpha flags, unlike the memory body.
    void CreateBlank(int width, int height) override;
    // The pixels, read back from the surface when the image has none (alpha 255). Null when
    // the surface cannot be locked or is the video-memory screen.
    uint32_t* GetPixels() override;
    // Releases the surface once the palette holds the picture.
    bool ConvertToPalette() override;

    // -- Added slots. --

    // Moves the surface to video or system memory: reads back and releases it, to be made
    // again in the chosen memory by the next surface operation.
    virtual void SetVideoMemory(bool videoMemory);
    // Makes the surface; false when it cannot be made.
    virtual bool ApplyColorKey();

    // Surface blitters (DDImageBlit.cpp). Each makes and locks the surface, draws, unlocks;
    // false when the lock fails.
    virtual bool FillRectangleNormal(const Rect& rect, const Color& color);
    virtual bool FillRectangleAdditive(const Rect& rect, const Color& color);
    virtual bool BlitNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color);
    virtual bool BlitAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color);
    virtual bool DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    virtual bool DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    virtual bool DrawSmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    // Draws nothing: antialiased lines have no additive form on surfaces.
    virtual bool DrawSmoothLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    virtual bool BlitMirroredNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color);
    virtual bool BlitMirroredAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color);

    // Locks nest: the first lock fills the lock descriptor (making the surface when missing),
    // the last unlock releases it. Both answer false for the 3D screen, which is never locked.
    // A lock may write anywhere on the surface.
    virtual bool LockSurface();
    // A lock that writes only inside `written` (an empty rect: reads only). The surface is told,
    // so that copies from it and onto it redo only what was written; with `drawn`, the words
    // that name the drawing (`platform::DisplaySurface::ReportDrawn`).
    bool LockSurface(const Rect& written, std::span<const uint64_t> drawn = {});
    virtual bool UnlockSurface();
    // Adopts a surface the caller owns (the screen, the cursor areas, a screenshot): takes a
    // reference and the surface's size. The image must hold no surface yet.
    virtual void SetSurface(platform::DisplaySurface* surface);

    // True when the image has a surface afterwards. Images with partial alpha get none.
    bool CreateSurfaceFromPixels();
    // Reads back when no memory copy exists, then lets go of the surface.
    void ReleaseSurface();
    // With a surface: frees every memory form, leaving the surface the only copy. Without one
    // it does nothing, so it never frees the only copy of a picture.
    void DropMemoryCopies();
    // The surface, made first when missing; null when it cannot be made.
    platform::DisplaySurface* GetSurface();

    // -- What the blitters read. --

    DDInterface* GetDisplay() const { return mDisplay; }
    bool HasSurface() const { return mSurface != nullptr; }
    const SurfaceLockDesc& GetLockDesc() const { return mLockDesc; }
    int GetLockCount() const { return mLockCount; }
    // 3D on and this image's surface is the display's draw surface.
    bool Is3DScreen() const;
    // The display's screen pixel format (bit counts and shifts per channel).
    const NativeDisplay& GetPixelFormat() const;
    // Saturating add table of channel 0 red, 1 green, 2 blue: entry i = min(i, 2^bits - 1).
    const int* GetAddTable(int channel) const;
    // The display's 3D renderer; null without 3D.
    D3DInterface* GetD3D() const;

    // Set by the display on its screen image while screen drawing goes to video memory.
    bool mVideoMemoryScreen = false;
    // The surface is to live in video memory (else system memory).
    bool mWantVideoMemory = false;
    // Transparency carried by a key equal to the top-left pixel; nothing sets it.
    bool mColorKeyTransparency = false;
    // The picture is to live on a surface: `ReapplyStorageOptions` remakes it and
    // `ReleasePixels` keeps it.
    bool mWantSurface = false;
    // Every operation that has a memory path takes it; nothing sets it.
    bool mForcedMemory = false;

protected:
    // The memory path of the drawing slots: forced, partial alpha, transparency (unless a
    // colour key carries it and `colorKeyCounts`), or 3D on. The flags are read as they stand.
    bool TakesMemoryPath(bool colorKeyCounts) const;
    // Lets the surface blitter copy `srcRect` of `source`'s surface onto `destRect` of this
    // image's surface, scaling when the sizes differ, keyed when the source has transparency.
    // A locked image is unlocked around the copy; false when either surface is missing or the
    // relock fails.
    bool CopyFromSurface(DDImage* source, const Rect& destRect, const Rect& srcRect);
    // True when the picture has no surface and none can be made (partial alpha, or the display
    // refuses one): the slots that have no memory path of their own then draw in memory, so
    // that the draw is not lost.
    bool LacksSurface();

    DDInterface* mDisplay;
    platform::DisplaySurface* mSurface = nullptr;
    bool mBorrowedSurface = false;
    int mLockCount = 0;
    SurfaceLockDesc mLockDesc;

private:
    // How `BlitNormal` copies an untinted picture without partial alpha (DDImageBlit.cpp).
    enum class OpaqueCopy { None, Surfaces, Rows };

    // The last opaque picture copied row by row over the whole surface (`CopyCovering`): its
    // native data, the part of it copied, and the surface's write mark after the copy.
    struct CoveringCopy {
        uint64_t nativeDataId = 0;
        Rect srcRect;
        const platform::DisplaySurface* surface = nullptr;
        uint64_t mark = 0;
    };
    CoveringCopy mLastCovering;

    // `BlitAt` draws in memory (the 3D screen aside).
    bool BlitsInMemory() const;
    // True when `BlitNormal` of `source` (cut to it, at (x, y)) is a row copy of an opaque
    // picture over the whole surface.
    bool CopiesCovering(const MemoryImage& source, int x, int y, const Rect& srcRect, const Color& color) const;
    // That copy; false when the lock fails.
    bool CopyCovering(MemoryImage& source, const Rect& srcRect);
    // An untinted picture that changes often is blended from its colours (DDImageBlit.cpp).
    bool BlendsColors(const MemoryImage& source) const;
    OpaqueCopy OpaqueCopyOf(const MemoryImage& source) const;
    bool HasMemoryCopy() const;
    void ReadBackIfNoMemoryCopy();
    // Lets go of the surface (unlocking it first) without reading it back.
    void FreeSurface();
    // Writes the pixels into the locked surface, transparent ones as the colour key.
    void FillSurfaceFromPixels(const uint32_t* pixels);
    bool IsCursorArea() const;
    // Both line slots: the path choice, then a plain or an antialiased line on the surface.
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode, bool smooth);
    void BlitAtOn3DScreen(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    void FillCoverageThrough3D(const Span* spans, int count, const Color& color, int drawMode,
                               const unsigned char* coverage, int originX, int originY, int stride, int reserved);
    void FillCoverageOnSurface(const Span* spans, int count, const Color& color, const unsigned char* coverage,
                               int originX, int originY, int stride);
};

} // namespace Mivo
