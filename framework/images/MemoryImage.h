#pragma once
// A picture held in memory as 32-bit 0xAARRGGBB words, row-major, no row padding, plus the
// forms the blitters use: a 256-colour palette form, a premultiplied copy in the display's
// pixel format (native data; an opaque picture on an 8-8-8 display needs no copy, its pixels
// are that form), alpha and additive run-length tables, cached alpha flags, and the 3D
// layer's texture pieces.
//
// `mBits` is the master form: every drawing changes it and ends with `MarkPixelsChanged`,
// which drops the derived forms; they are rebuilt on demand. `ReleasePixels` lets the
// picture live in another form until `GetPixels` rebuilds the pixels.
//
// Ownership: the image owns every buffer. It registers with an `ImageRegistry` (the
// application) for its whole life. Threads: no locking of its own; drawing runs on the main
// thread, creation and deletion also on the loading thread.
//
// The shape drawing and the normal and additive blits are in MemoryImageDraw.cpp and
// MemoryImageBlit.cpp; the rotated, stretched and transformed blits in their own files.

#include "framework/graphics/DoubleRect.h"
#include "framework/images/Image.h"

#include <cstdint>
#include <memory>

namespace Mivo {

namespace BlitKernels {
struct PaletteTermsCache;
}

class ImageRegistry;
class NativeDisplay;
class ImageTextureSet;

// Texture formats the resource manifest may ask for ("minsubdivide", "a4r4g4b4", "a8r8g8b8").
enum ImageTextureFlags : uint32_t {
    TEXTURE_MIN_SUBDIVIDE = 1,
    TEXTURE_A4R4G4B4 = 4,
    TEXTURE_A8R8G8B8 = 8,
};

// The word written after the last pixel of every pixel buffer; filtered reads one word past
// the end land on it.
constexpr uint32_t kPixelGuardWord = 0x4BEEFADE;

// Fills `table` (256 words) with the distinct colours of `pixels` in order of first
// appearance and `indices` (width x height bytes) with each pixel's entry. False at the
// 257th distinct colour. Entries past the colours found are not written.
bool BuildExactPalette(const uint32_t* pixels, int width, int height, uint8_t* indices, uint32_t* table);

class MemoryImage : public Image {
public:
    // Registers with the global registry, or with `registry`.
    MemoryImage();
    explicit MemoryImage(ImageRegistry* registry);
    // Deep copy of every memory form but the textures; a copy of a released picture gets
    // pixels. Registers with the same registry.
    MemoryImage(const MemoryImage& other);
    MemoryImage& operator=(const MemoryImage&) = delete;
    ~MemoryImage() override;

    // -- Drawing (MemoryImageDraw.cpp). No clipping: the caller passes shapes inside. --
    void FillRectangle(const Rect& rect, const Color& color, int drawMode) override;
    void ClearRectangle(const Rect& rect) override;
    void DrawLineSegment(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                               const unsigned char* coverage, int originX, int originY, int stride,
                               int reserved) override;

    // -- Blits (MemoryImageBlit.cpp). The destination rectangle must lie inside this image;
    //    the source rectangle is cut to the source before any texel is read. --
    void BlitAt(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BlitNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color);
    void BlitAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color);
    // In normal mode only the ink of each piece is drawn; additive pieces are whole.
    void BlitPieces(Image* source, const BlitPiece* pieces, int count, const PieceFrame& frame, const Color& color,
                    int drawMode) override;

    // -- Rotated, stretched and transformed blits (their own files). --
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
    // Mirrored blits: the source turned left to right, then tinted and drawn in either mode
    // like the straight forms.
    void BlitMirrored(Image* source, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BlitStretchedMirrored(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, int drawMode, bool fast) override;

    // -- Storage forms and derived data (MemoryImage.cpp). --

    // Premultiplied copy in `display`'s pixel format, the source alpha kept in the top byte:
    // 256 words for a palettized picture (index with `mPaletteIndices`), else one per pixel.
    // Cached until the pixels change. An opaque picture on a display of 0x??RRGGBB pixels is
    // its own native form: the pixels themselves come back, not a copy of them.
    virtual uint32_t* GetNativeData(const NativeDisplay& display);
    // Whether the native data is the pixel buffer itself (see `GetNativeData`).
    bool NativeSharesPixels() const { return mNativeAlpha && mNativeAlpha == mBits; }
    // Names the native data made last: a new value of one process-wide count each time native
    // data is made (or copied with the image), never reused; 0 before the first. A blit that
    // keeps it knows later whether the words it would copy are still the ones it copied.
    uint64_t GetNativeDataId() const { return mNativeDataId; }
    // One byte per pixel: pixels from it to the end of its run of transparent, opaque or
    // partial pixels within the row, capped at 255. Cached.
    virtual uint8_t* GetAlphaRunLengths();
    // Like the alpha table, with runs of black and non-black native colour.
    virtual uint8_t* GetAdditiveRunLengths(const NativeDisplay& display);
    // What the untinted additive blit of a source with partial alpha adds per texel: each
    // colour channel x its texel's alpha >> 8, alpha byte 0. 256 words for a palettized
    // picture (index with `mPaletteIndices`), else one per pixel. Cached until the pixels
    // change or the picture changes form.
    const uint32_t* GetAdditiveAmounts();
    // Marks the pixels releasable and frees them once another copy holds the picture (native
    // data that is the pixels themselves is none).
    virtual void ReleasePixels();
    // Frees native data and both run-length tables; rebuilds the pixels first when no master
    // form would remain.
    virtual void FreeDerivedData();
    // Asks the registry to drop the image's textures.
    virtual void FreeTextures();
    // Always true; an image with another copy of its picture may answer otherwise.
    virtual bool FreeAllDerived();
    // Palettizes and releases again as `mPalettized` and `mReleaseBits` ask. False: a memory
    // image makes no surface.
    virtual bool ReapplyStorageOptions();
    // The pixels changed: count the change, mark the alpha flags stale, drop derived data.
    virtual void MarkPixelsChanged();
    // Recomputes `mHasTrans` and `mHasAlpha` when stale and not forced.
    virtual void UpdateAlphaFlags();
    // Frees the native data and the additive run lengths (they depend on the display).
    virtual void FreeNativeData();
    // Every pixel 0.
    virtual void ClearPixels();
    // Replaces the picture with a copy of `words` (width x height); nothing when `words` is
    // this image's own buffer.
    virtual void SetPixels(const uint32_t* words, int width, int height, bool updateAlphaFlags);
    // New size; the next `GetPixels` gives zeros.
    virtual void CreateBlank(int width, int height);
    // The 32-bit pixels, rebuilt from the palette, native data or textures when missing
    // (transparent black when nothing holds the picture). A buffer always comes back,
    // followed by the guard word.
    virtual uint32_t* GetPixels();
    // Fixes the alpha flags for good.
    virtual void ForceAlphaFlags(bool hasTrans, bool hasAlpha);
    void SetVolatile(bool isVolatile) { mVolatile = isVolatile; }
    // Converts to palette form when the picture has at most 256 colours.
    virtual bool ConvertToPalette();
    // The smallest rectangle inside `area` (cut to the picture) that holds every texel whose
    // alpha is not 0; 0 x 0 when there is none. Reads the palette form when there is one.
    Rect CoveredBounds(const Rect& area);

    ImageRegistry* GetRegistry() const { return mOwnerApp; }

    uint32_t* mBits = nullptr; // made by AllocateBits and freed by FreeBits only
    int mChangeCount = 0;
    ImageTextureSet* mTextureSet = nullptr; // owned by the 3D layer
    uint32_t mTextureFlags = 0;
    uint32_t* mPaletteColors = nullptr;
    uint8_t* mPaletteIndices = nullptr;
    bool mForced = false;
    bool mHasTrans = false;
    bool mHasAlpha = false;
    bool mVolatile = false;
    bool mReleaseBits = false;
    bool mPalettized = false;
    uint32_t* mNativeAlpha = nullptr; // may be mBits itself: see GetNativeData
    uint8_t* mRLAlpha = nullptr;
    uint8_t* mRLAdditive = nullptr;
    uint32_t* mAddAmounts = nullptr; // see GetAdditiveAmounts
    bool mAlphaFlagsStale = false;
    ImageRegistry* mOwnerApp = nullptr;

    // -- Helpers of the rotated, stretched and transformed blits. --
    static bool ComputeRotatedBounds(float x, float y, const Rect& srcRect, const Rect& clip, double angle,
                                     float centerX, float centerY, DoubleRect& bounds);
    static bool ClipStretchRects(const Rect& srcRect, const Rect& clip, const Rect& destRect,
                                 DoubleRect& clippedSrc, Rect& clippedDest);
    // The source area of a mirrored stretch that lands on the clipped destination `clipped`:
    // the cut is measured from the destination's right edge. False when it is empty.
    static bool MapMirroredStretchSource(const Rect& destRect, const Rect& srcRect, const Rect& clipped,
                                         DoubleRect& source);
    // Nearest-pixel and area-filtered stretches of `srcRect` onto `destRect` (inside this
    // image), modulated by `color` and drawn in `drawMode`.
    void StretchFast(MemoryImage* source, const Rect& destRect, const DoubleRect& srcRect, const Color& color,
                     int drawMode);
    void StretchFiltered(MemoryImage* source, const Rect& destRect, const DoubleRect& srcRect, const Color& color,
                         int drawMode);
    static void RasterizeTransformedQuad(MemoryImage* source, float x, float y, const Matrix3x3& matrix,
                                         const Rect& clip, const Color& color, int drawMode, const Rect& srcRect,
                                         void* pixels, int pitch, int formatCode, bool linearFilter);
    static void RasterizeTriangleList(MemoryImage* source, const RasterVertex* vertices, int triangleCount,
                                      const Rect& clip, const Color& color, int drawMode, void* pixels,
                                      int pitch, int formatCode, float offsetX, float offsetY,
                                      bool linearFilter);

protected:
    // Stretches (`fast`: nearest texels, else area-filtered) the source area `from` into a
    // picture of `dest`'s size, turns it left to right when `mirrored`, and draws it at
    // `dest`'s corner with `DrawPicture`.
    void DrawStretchedPicture(MemoryImage* source, const Rect& dest, const DoubleRect& from, const Color& color,
                              int drawMode, bool fast, bool mirrored);
    // The whole of `picture` at (x, y) by the normal or the additive blit.
    void DrawPicture(MemoryImage& picture, int x, int y, const Color& color, int drawMode);
    // What the last general blits of this palettized picture took from its colour table
    // (MemoryImageBlit.cpp), kept for the next blits in those colours; dropped with the palette.
    std::unique_ptr<BlitKernels::PaletteTermsCache> mPaletteTerms;

    // Turns the pixels left to right.
    void MirrorRows();
    // Draws a horizontal or vertical line as a rectangle fill; false for any other line.
    bool FillAxisLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    void DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    void DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    void DrawSmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color);

    // Frees the palette form and what was derived from it.
    void FreePalette();
    // Frees the native data, or only lets go of it when it shares the pixels.
    void FreeNativeArray();
    // `mBits` for mWidth x mHeight pixels and the guard word, starting on a 64-byte cache
    // line so that the wide registers of a full-width row never straddle two lines; and its
    // release.
    void AllocateBits();
    void FreeBits();

private:
    void RebuildFromNative(const NativeDisplay& display);
    // Whether the premultiplied form in `display`'s format is exactly the pixels: counted
    // opaque, not palettized, and 8-bit channels where the pixel words keep them.
    bool PixelsAreNative(const NativeDisplay& display) const;

    uint64_t mNativeDataId = 0;
};

} // namespace Mivo
