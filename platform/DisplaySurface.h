#pragma once
// Display surfaces: the screen (a primary surface, optionally with one back buffer to flip)
// and off-screen surfaces that hold pictures in the screen's pixel format.
//
// The display device stands in for the machine's 2D display object. It has a cooperative
// level (normal for a window, exclusive for full screen), a display mode, the monitor's
// refresh rate, a beam position and vertical blank, and it creates surfaces and window
// clippers. Surfaces live in memory: 32-bit 8-8-8 by default, or 16-bit 5-6-5 / 5-5-5 when
// the back end's screen has that format. They lock to a pointer with a signed pitch, carry
// a source colour key, and copy between each other with `Blt` (optionally keyed and
// stretched, nearest pixel). Copying onto the primary or flipping it shows the picture in
// the window that owns the screen: the window of the primary's clipper, or the full-screen
// window of the cooperative level. A windowed primary spans the desktop, every screen of it,
// so that a window anywhere shows its picture; the part of a window off the desktop is not
// shown. Once the desktop's bounds change (a screen added, removed or moved), such a primary
// is lost: copies onto it fail with DDERR_SURFACELOST, and a new one must be made. A flip
// shows the new front at a vertical blank: the screen's presentation waits for it where it
// can (a renderer's vsync), or the flip waits on the simulated beam first.
//
// Memory surfaces record where they are written (see `GetWrittenSince`), and a plain copy
// (same size, no key) that repeats the last one onto a surface compares and copies only what
// was written on either surface since: presenting a frame that changed in a few places looks
// at those places only.
//
// Objects are reference counted: creators hand out one reference, `AddRef` takes another,
// `Release` drops one and deletes the object at zero. Results are the display's 32-bit
// result codes (framework/common/DirectXErrors names them): negative = failure.
//
// Back ends (DisplayBackend): memory only (MemoryDisplayBackend, which keeps the last
// presented frame; the test back end platform/test/TestDisplay.h adds padded pitches and
// failing steps), and SDL (platform/sdl/SdlDisplay.h), which also presents the frame
// through a streaming texture.
//
// Threads: any thread, one at a time per device; the caller's display lock serialises use.

#include "platform/Renderer3D.h"
#include "platform/WindowSystem.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

using HResult = int32_t;

constexpr bool Failed(HResult result) { return result < 0; }

// Result codes.
constexpr HResult DD_OK = 0;
constexpr HResult DDERR_GENERIC = HResult(0x80004005);
constexpr HResult DDERR_UNSUPPORTED = HResult(0x80004001);
constexpr HResult DDERR_OUTOFMEMORY = HResult(0x8007000E);
constexpr HResult DDERR_INVALIDPARAMS = HResult(0x80070057);
constexpr HResult DDERR_NOTINITIALIZED = HResult(0x800401F0);
constexpr HResult DDERR_INVALIDMODE = HResult(0x88760078);
constexpr HResult DDERR_INVALIDOBJECT = HResult(0x88760082);
constexpr HResult DDERR_INVALIDPIXELFORMAT = HResult(0x88760091);
constexpr HResult DDERR_INVALIDRECT = HResult(0x88760096);
constexpr HResult DDERR_NO3D = HResult(0x887600AA);
constexpr HResult DDERR_NOCOOPERATIVELEVELSET = HResult(0x887600D4);
constexpr HResult DDERR_NOEXCLUSIVEMODE = HResult(0x887600E1);
constexpr HResult DDERR_NOTFOUND = HResult(0x887600FF);
constexpr HResult DDERR_OUTOFVIDEOMEMORY = HResult(0x8876017C);
constexpr HResult DDERR_COLORKEYNOTSET = HResult(0x88760190);
constexpr HResult DDERR_SURFACEBUSY = HResult(0x887601AE);
constexpr HResult DDERR_CANTLOCKSURFACE = HResult(0x887601B3);
constexpr HResult DDERR_SURFACELOST = HResult(0x887601C2);
constexpr HResult DDERR_VERTICALBLANKINPROGRESS = HResult(0x88760219);
constexpr HResult DDERR_NOTFLIPPABLE = HResult(0x88760246);
constexpr HResult DDERR_PRIMARYSURFACEALREADYEXISTS = HResult(0x88760234);
constexpr HResult DDERR_NOTLOCKED = HResult(0x88760248);

// Surface capabilities (SurfaceDesc::caps).
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 1u << 0; // the screen; its size is the display mode's
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 1u << 1;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 1u << 2;
constexpr uint32_t DDSCAPS_VIDEOMEMORY = 1u << 3;
// Off-screen: a render target of the device's 3D renderer (GetRenderTarget). The primary
// and its back buffer stay in memory with it; copies from a target read it back.
constexpr uint32_t DDSCAPS_3DDEVICE = 1u << 4;
constexpr uint32_t DDSCAPS_FLIP = 1u << 5;
constexpr uint32_t DDSCAPS_COMPLEX = 1u << 6;
constexpr uint32_t DDSCAPS_BACKBUFFER = 1u << 7; // the primary's attached back buffer

// Cooperative levels.
constexpr uint32_t DDSCL_NORMAL = 1u << 0;
constexpr uint32_t DDSCL_EXCLUSIVE = 1u << 1;
constexpr uint32_t DDSCL_FULLSCREEN = 1u << 2;

// Lock flags.
constexpr uint32_t DDLOCK_WAIT = 1u << 0;
constexpr uint32_t DDLOCK_READONLY = 1u << 1;
constexpr uint32_t DDLOCK_WRITEONLY = 1u << 2;
// The locker reports every area it writes with `ReportWritten`; a writing lock without it
// counts as a write of the whole surface.
constexpr uint32_t DDLOCK_WRITESREPORTED = 1u << 3;

// Blt flags.
constexpr uint32_t DDBLT_WAIT = 1u << 0;
constexpr uint32_t DDBLT_KEYSRC = 1u << 1; // source pixels equal to the source's colour key are skipped
constexpr uint32_t DDBLT_DDFX = 1u << 2;   // the effects record applies
// Onto a primary: shown at the vertical blank by the screen's presentation itself. Only for
// a screen whose `PresentWaitsForVSync` answers true; elsewhere the copy shows at once.
constexpr uint32_t DDBLT_ATVBLANK = 1u << 3;

// Blt effects (BltFx::effects).
constexpr uint32_t DDBLTFX_ARITHSTRETCHY = 1u << 0; // vertical stretching may interpolate

// Colour key kinds.
constexpr uint32_t DDCKEY_SRCBLT = 1u << 0;

// Flip and vertical blank flags.
constexpr uint32_t DDFLIP_WAIT = 1u << 0;
constexpr uint32_t DDWAITVB_BLOCKBEGIN = 1u << 0;

struct PixelFormat {
    int bitsPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;

    static constexpr PixelFormat Rgb888() { return {32, 0x00FF0000, 0x0000FF00, 0x000000FF}; }
    static constexpr PixelFormat Rgb565() { return {16, 0xF800, 0x07E0, 0x001F}; }
    static constexpr PixelFormat Rgb555() { return {16, 0x7C00, 0x03E0, 0x001F}; }
    int BytesPerPixel() const { return (bitsPerPixel + 7) / 8; }
    bool operator==(const PixelFormat&) const = default;
};

class SurfaceRegion;

// Left, top, right, bottom: right and bottom are outside.
struct SurfaceRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const SurfaceRect&) const = default;
};

// What to create, and what `GetSurfaceDesc` and `Lock` describe.
struct SurfaceDesc {
    uint32_t caps = 0;
    int width = 0; // ignored for the primary, which takes the display mode's size
    int height = 0;
    int backBufferCount = 0; // with DDSCAPS_FLIP | DDSCAPS_COMPLEX on the primary: 0 or 1
    // Filled by the surface: its pixel format (the screen's), the pitch in bytes (signed) and,
    // from `Lock`, the first pixel.
    PixelFormat format;
    int32_t pitch = 0;
    void* bits = nullptr;
};

struct ColorKey {
    uint32_t low = 0; // native pixel values; a pixel in low..high is transparent
    uint32_t high = 0;
};

struct BltFx {
    uint32_t effects = 0; // DDBLTFX_*
};

// A reference-counted object of this service.
class DisplayObject {
public:
    DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    uint32_t AddRef() { return ++mReferences; }
    // Deletes the object when the last reference goes; answers the references left.
    uint32_t Release();

protected:
    virtual ~DisplayObject() = default;

private:
    std::atomic<uint32_t> mReferences{1};
};

// Tells a primary surface which window shows it.
class DisplayClipper : public DisplayObject {
public:
    virtual HResult SetWindow(WindowHandle window) = 0;
    virtual WindowHandle GetWindow() const = 0;
};

class DisplaySurface : public DisplayObject {
public:
    virtual HResult GetSurfaceDesc(SurfaceDesc& out) = 0;
    virtual HResult GetPixelFormat(PixelFormat& out) = 0;

    // Locks the whole surface: `out` gets the format, the pitch and the first pixel, which
    // stay valid until `Unlock`. A locked surface refuses a second lock and blits
    // (DDERR_SURFACEBUSY).
    virtual HResult Lock(SurfaceDesc& out, uint32_t flags) = 0;
    virtual HResult Unlock() = 0; // DDERR_NOTLOCKED when not locked

    virtual HResult SetColorKey(uint32_t kind, const ColorKey& key) = 0;
    virtual HResult GetColorKey(uint32_t kind, ColorKey& out) = 0; // DDERR_COLORKEYNOTSET

    // Copies `sourceRect` of `source` (null rect = all of it) onto `destRect` of this surface
    // (null = all of it), scaling by nearest pixel when the sizes differ. With DDBLT_KEYSRC
    // the source's colour key pixels are left out. Rectangles must lie inside their
    // surfaces (DDERR_INVALIDRECT); a null source is DDERR_INVALIDPARAMS; a lost primary
    // answers DDERR_SURFACELOST.
    virtual HResult Blt(const SurfaceRect* destRect, DisplaySurface* source, const SurfaceRect* sourceRect,
                        uint32_t flags, const BltFx* fx) = 0;

    // Primary with a back buffer: exchanges the two and shows the new front.
    // `override` must be null or the back buffer.
    virtual HResult Flip(DisplaySurface* override, uint32_t flags) = 0;
    // The attached back buffer (DDSCAPS_BACKBUFFER), with a new reference.
    virtual HResult GetAttachedSurface(uint32_t caps, DisplaySurface** out) = 0;

    virtual HResult SetClipper(DisplayClipper* clipper) = 0;

    // The render target behind a DDSCAPS_3DDEVICE off-screen surface (A8R8G8B8, owned by
    // the device's renderer); null for memory surfaces.
    virtual Texture3D* GetRenderTarget() { return nullptr; }

    // -- What was written, for copies that redo only what changed since they last ran --

    // A mark of the writes so far, for `GetWrittenSince`. Taken under a lock, it comes before
    // the lock's writes.
    virtual uint64_t GetWriteMark() = 0;
    // Adds to `out` every area written since `mark`, a mark of this surface: by copies onto it,
    // flips, writing locks (all of the surface unless the locker reported its areas). False
    // when that is not known: the surface's record began after the mark, or it is a render
    // target, which its renderer writes unseen.
    virtual bool GetWrittenSince(uint64_t mark, SurfaceRegion& out) = 0;
    // Under a lock taken with DDLOCK_WRITESREPORTED: `area` is written before the unlock.
    virtual void ReportWritten(const SurfaceRect& area) = 0;
    // Like `ReportWritten`, for a drawing whose result in `area` depends only on what the
    // area held and on `op`: words that name the drawing and everything else it reads (a
    // picture by the id of its pixels, never by its address). A copy from this surface then
    // compares only where the drawings since the last cover differ from those before the
    // copy it repeats, not everything they wrote.
    virtual void ReportDrawn(const SurfaceRect& area, std::span<const uint64_t> op) = 0;
    // Every pixel was just set to what `op` names, whatever it held: a new frame of drawings
    // begins. Its writes are reported as usual.
    virtual void ReportCovered(std::span<const uint64_t> op) = 0;
};

// The display object: one per initialisation of the display.
class DisplayDevice : public DisplayObject {
public:
    // DDSCL_NORMAL with the window, or DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN with the full-screen
    // window.
    virtual HResult SetCooperativeLevel(WindowHandle window, uint32_t flags) = 0;
    // Switches the screen (exclusive level only): width x height at 16 or 32 bits per pixel.
    virtual HResult SetDisplayMode(int width, int height, int bitsPerPixel) = 0;
    virtual HResult RestoreDisplayMode() = 0;

    // The primary: at most one at a time (DDERR_GENERIC otherwise until it is released).
    virtual HResult CreateSurface(const SurfaceDesc& desc, DisplaySurface** out) = 0;
    virtual HResult CreateClipper(DisplayClipper** out) = 0;

    // Refresh rate in Hz; may answer 0 when unknown.
    virtual HResult GetMonitorFrequency(uint32_t& hz) = 0;
    // The line the beam is on; DDERR_VERTICALBLANKINPROGRESS during the vertical blank.
    virtual HResult GetScanLine(uint32_t& line) = 0;
    virtual HResult WaitForVerticalBlank(uint32_t flags) = 0;
    // True when a copy onto the primary with DDBLT_ATVBLANK, and a flip, will be shown at the
    // vertical blank by the screen's presentation itself (a renderer whose driver keeps
    // vsync), as far as the last presentation tells; false when the caller must time copies
    // against the beam (`GetScanLine`, `WaitForVerticalBlank`).
    virtual bool PresentWaitsForVSync() = 0;
    // Makes the primary (not the back buffer) the surface the desktop shows.
    virtual HResult FlipToGDISurface() = 0;

    // The 3D renderer on this device's screen, made on first use; null when there is none.
    // It lives as long as the device.
    virtual Renderer3D* GetRenderer3D() = 0;
};

// Steps a test back end can make fail.
enum class DisplayStep {
    CreateDevice,
    CooperativeLevel,
    DisplayMode,
    CreatePrimary,
    CreateSurface, // any surface other than the primary
    CreateClipper,
    AttachedSurface,
    Lock,
    Blt,
    Flip,
    MonitorFrequency,
    ScanLine,
    Count,
};

// One presentation of a primary in a window.
struct PresentedFrame {
    const void* pixels = nullptr; // the primary's first pixel
    int32_t pitch = 0;
    PixelFormat format;
    // What the window shows, in primary coordinates: its client area in windowed mode, which
    // may reach past the primary's edges; all of the primary in full screen.
    SurfaceRect picture;
    // The part of `picture` on the primary, never empty. Only it is shown, 1:1 at its own
    // place in the picture; the rest of the picture is off the desktop.
    SurfaceRect area;
    // Only this part (primary coordinates; empty when nothing) may differ from what the
    // primary held at its last presentation, so a back end that keeps the last picture
    // need look at no other pixels.
    SurfaceRect changed;
    // To be shown at the vertical blank by the back end itself; asked only where
    // `DisplayBackend::PresentWaitsForBlank` answered true.
    bool atBlank = false;
};

// A machine's screen: what the device reports and where the primary's picture goes.
class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    // A new device for the screen of `window` (its 3D renderer draws with the window's), or a
    // failure result.
    HResult CreateDevice(DisplayDevice** out, WindowHandle window = 0);

    // The screen's format and size (the desktop, or the full-screen mode while set).
    virtual PixelFormat GetScreenFormat() = 0;
    virtual int GetScreenWidth() = 0;
    virtual int GetScreenHeight() = 0;
    virtual uint32_t GetRefreshRate() = 0; // 0 when unknown

    // Full screen on `window` at width x height, or back. By default the picture is scaled to
    // the desktop; after `SetModeSwitch(true)` the screen itself is switched to the closest
    // mode it has (falling back to scaling when it cannot switch).
    virtual HResult EnterFullScreen(WindowHandle window, int width, int height, int bitsPerPixel) = 0;
    virtual void LeaveFullScreen() = 0;
    // Whether the next full screen switches the screen's mode; off by default.
    virtual void SetModeSwitch(bool on) = 0;

    // Where windows can be: from (0, 0) to the far right and bottom edges of every screen of
    // the desktop. A windowed primary has this size, and is lost once it changes; it is asked
    // at every copy onto one, so it must be cheap. By default the screen's size.
    virtual ScreenRect GetDesktopBounds();

    // Shows part of a primary's pixels in `window` (see `PresentedFrame`).
    virtual void Present(WindowHandle window, const PresentedFrame& frame) = 0;
    // Whether a presentation in `window` asked to come at the vertical blank
    // (`PresentedFrame::atBlank`) would wait for the blank itself, as far as the last
    // presentation there tells. False by default: the caller then times it against the
    // simulated beam and presents it at once.
    virtual bool PresentWaitsForBlank(WindowHandle window);

    // A 3D renderer for the screen of `window`; null when the machine has none.
    virtual std::unique_ptr<Renderer3D> CreateRenderer3D(WindowHandle window) = 0;
    // True when the first drawing of such a renderer loads a driver into this process that
    // stays for the process's life (the machine's OpenGL): a device made only to be tested
    // is then better made in a process of its own. False by default.
    virtual bool Renderer3DLoadsDriver() { return false; }

    // The beam's line; DDERR_VERTICALBLANKINPROGRESS during the vertical blank. By default the
    // beam runs through the screen's lines and a blank of a twentieth of them once per
    // refresh period of the active clock.
    virtual HResult GetScanLine(uint32_t& line);
    // Blocks until the next vertical blank begins.
    virtual HResult WaitForVerticalBlank();

    // Extra bytes at the end of every row of new surfaces (0 normally).
    virtual int GetPitchPadding() { return 0; }
    // A failure result for a step, or DD_OK.
    virtual HResult Fails(DisplayStep) { return DD_OK; }
};

// A screen in memory: a fixed desktop size, format and refresh rate, and the last frame
// presented, readable afterwards.
class MemoryDisplayBackend : public DisplayBackend {
public:
    PixelFormat GetScreenFormat() override;
    int GetScreenWidth() override;
    int GetScreenHeight() override;
    uint32_t GetRefreshRate() override { return mRefreshRate; }
    HResult EnterFullScreen(WindowHandle window, int width, int height, int bitsPerPixel) override;
    void LeaveFullScreen() override;
    void SetModeSwitch(bool on) override { mModeSwitch = on; }
    ScreenRect GetDesktopBounds() override;
    void Present(WindowHandle window, const PresentedFrame& frame) override;
    // SDL's software renderer drawing into memory.
    std::unique_ptr<Renderer3D> CreateRenderer3D(WindowHandle window) override;

    // What the window showed at the last presentation, as 0xRRGGBB: the picture, 0 where it
    // was off the desktop and outside it.
    uint32_t GetPresentedPixel(int x, int y) const;
    int GetPresentedWidth() const { return mPresentedWidth; }
    int GetPresentedHeight() const { return mPresentedHeight; }

    PixelFormat mDesktopFormat = PixelFormat::Rgb888();
    int mDesktopWidth = 1024; // the first screen, at (0, 0)
    int mDesktopHeight = 768;
    std::vector<ScreenRect> mOtherScreens; // beside the first, in desktop coordinates
    uint32_t mRefreshRate = 60;
    // Full-screen state: the mode and its window, while set, and whether entering it switches
    // the screen's mode (the memory screen only remembers it).
    bool mModeSwitch = false;
    bool mFullScreen = false;
    WindowHandle mFullScreenWindow = 0;
    int mModeWidth = 0;
    int mModeHeight = 0;
    int mModeBitsPerPixel = 0;
    int mPresentCount = 0;
    WindowHandle mPresentedWindow = 0;

protected:
    std::vector<uint8_t> mPresented; // native pixels in mPresentedFormat, rows without padding
    PixelFormat mPresentedFormat;
    int mPresentedWidth = 0;
    int mPresentedHeight = 0;
};

// The back end of the screen: the SDL display unless a test installed another;
// `SetActiveDisplayBackend(nullptr)` restores it. Swapped only while no device exists.
DisplayBackend& ActiveDisplayBackend();
void SetActiveDisplayBackend(DisplayBackend* backend);

} // namespace platform
