#include "platform/DisplaySurface.h"

#include "platform/Clock.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace platform {

uint32_t DisplayObject::Release()
{
    const uint32_t left = --mReferences;
    if (left == 0)
        delete this;
    return left;
}

namespace {

// Largest side of a surface; bigger requests are refused as out of memory before allocating.
constexpr int kMaxSurfaceSide = 16384;

// What a device and the surfaces it made share: the primary presents through it.
struct ScreenState {
    DisplayBackend* backend = nullptr;
    WindowHandle window = 0; // of the cooperative level
    bool exclusive = false;
    bool modeSet = false;
    int modeWidth = 0;
    int modeHeight = 0;
    bool primaryExists = false;
    // Made on first use; outlives every surface, whose render targets belong to it.
    std::unique_ptr<Renderer3D> renderer;
    bool rendererTried = false;
};

class MemoryClipper final : public DisplayClipper {
public:
    HResult SetWindow(WindowHandle window) override
    {
        mWindow = window;
        return DD_OK;
    }
    WindowHandle GetWindow() const override { return mWindow; }

private:
    WindowHandle mWindow = 0;
};

uint32_t ReadPixel(const uint8_t* row, int x, int bytesPerPixel)
{
    if (bytesPerPixel == 2) {
        uint16_t value;
        std::memcpy(&value, row + x * 2, 2);
        return value;
    }
    uint32_t value;
    std::memcpy(&value, row + x * 4, 4);
    return value;
}

void WritePixel(uint8_t* row, int x, int bytesPerPixel, uint32_t value)
{
    if (bytesPerPixel == 2) {
        const uint16_t narrow = uint16_t(value);
        std::memcpy(row + x * 2, &narrow, 2);
    } else {
        std::memcpy(row + x * 4, &value, 4);
    }
}

bool Inside(const SurfaceRect& rect, int width, int height)
{
    return rect.left >= 0 && rect.top >= 0 && rect.right <= width && rect.bottom <= height && rect.left < rect.right &&
           rect.top < rect.bottom;
}

class MemorySurface final : public DisplaySurface {
public:
    MemorySurface(std::shared_ptr<ScreenState> screen, uint32_t caps, int width, int height, PixelFormat format,
                  int padding)
        : mScreen(std::move(screen)), mCaps(caps), mWidth(width), mHeight(height), mFormat(format),
          mPitch(width * format.BytesPerPixel() + padding), mPixels(size_t(mPitch) * size_t(height))
    {
    }

    ~MemorySurface() override
    {
        if (mBackBuffer)
            mBackBuffer->Release();
        if (mClipper)
            mClipper->Release();
        if (IsPrimary())
            mScreen->primaryExists = false;
    }

    void AttachBackBuffer(MemorySurface* backBuffer) { mBackBuffer = backBuffer; }

    HResult GetSurfaceDesc(SurfaceDesc& out) override
    {
        out.caps = mCaps;
        out.width = mWidth;
        out.height = mHeight;
        out.backBufferCount = mBackBuffer ? 1 : 0;
        out.format = mFormat;
        out.pitch = mPitch;
        out.bits = nullptr;
        return DD_OK;
    }

    HResult GetPixelFormat(PixelFormat& out) override
    {
        out = mFormat;
        return DD_OK;
    }

    HResult Lock(SurfaceDesc& out, uint32_t) override
    {
        if (mLocked)
            return DDERR_SURFACEBUSY;
        if (const HResult failure = mScreen->backend->Fails(DisplayStep::Lock); Failed(failure))
            return failure;
        GetSurfaceDesc(out);
        out.bits = mPixels.data();
        mLocked = true;
        return DD_OK;
    }

    HResult Unlock() override
    {
        if (!mLocked)
            return DDERR_NOTLOCKED;
        mLocked = false;
        return DD_OK;
    }

    HResult SetColorKey(uint32_t kind, const ColorKey& key) override
    {
        if (kind != DDCKEY_SRCBLT)
            return DDERR_INVALIDPARAMS;
        mColorKey = key;
        mHasColorKey = true;
        return DD_OK;
    }

    HResult GetColorKey(uint32_t kind, ColorKey& out) override
    {
        if (kind != DDCKEY_SRCBLT)
            return DDERR_INVALIDPARAMS;
        if (!mHasColorKey)
            return DDERR_COLORKEYNOTSET;
        out = mColorKey;
        return DD_OK;
    }

    HResult Blt(const SurfaceRect* destRect, DisplaySurface* source, const SurfaceRect* sourceRect, uint32_t flags,
                const BltFx*) override
    {
        auto* from = dynamic_cast<MemorySurface*>(source);
        if (!from)
            return DDERR_INVALIDPARAMS;
        if (mLocked || from->mLocked)
            return DDERR_SURFACEBUSY;
        if (from->mFormat != mFormat)
            return DDERR_INVALIDPIXELFORMAT;
        const SurfaceRect dest = destRect ? *destRect : SurfaceRect{0, 0, mWidth, mHeight};
        const SurfaceRect src = sourceRect ? *sourceRect : SurfaceRect{0, 0, from->mWidth, from->mHeight};
        if (!Inside(dest, mWidth, mHeight) || !Inside(src, from->mWidth, from->mHeight))
            return DDERR_INVALIDRECT;
        if ((flags & DDBLT_KEYSRC) && !from->mHasColorKey)
            return DDERR_COLORKEYNOTSET;
        if (const HResult failure = mScreen->backend->Fails(DisplayStep::Blt); Failed(failure))
            return failure;
        Copy(dest, *from, src, (flags & DDBLT_KEYSRC) != 0);
        if (IsPrimary())
            Show();
        return DD_OK;
    }

    HResult Flip(DisplaySurface* override, uint32_t) override
    {
        if (!mBackBuffer || (override && override != mBackBuffer))
            return DDERR_NOTFLIPPABLE;
        if (mLocked || mBackBuffer->mLocked)
            return DDERR_SURFACEBUSY;
        if (const HResult failure = mScreen->backend->Fails(DisplayStep::Flip); Failed(failure))
            return failure;
        std::swap(mPixels, mBackBuffer->mPixels);
        Show();
        return DD_OK;
    }

    HResult GetAttachedSurface(uint32_t caps, DisplaySurface** out) override
    {
        *out = nullptr;
        if (const HResult failure = mScreen->backend->Fails(DisplayStep::AttachedSurface); Failed(failure))
            return failure;
        if (!mBackBuffer || (caps & ~mBackBuffer->mCaps) != 0)
            return DDERR_NOTFOUND;
        mBackBuffer->AddRef();
        *out = mBackBuffer;
        return DD_OK;
    }

    HResult SetClipper(DisplayClipper* clipper) override
    {
        if (clipper)
            clipper->AddRef();
        if (mClipper)
            mClipper->Release();
        mClipper = clipper;
        return DD_OK;
    }

    // Presents the primary: the window's client area of it in a window, all of it in full screen.
    void Show()
    {
        if (mScreen->exclusive) {
            mScreen->backend->Present(mScreen->window, mPixels.data(), mPitch, mFormat,
                                      SurfaceRect{0, 0, mWidth, mHeight});
            return;
        }
        const WindowHandle window = mClipper ? mClipper->GetWindow() : mScreen->window;
        if (!window)
            return;
        const ScreenRect client = ActiveWindowSystem().GetClientRect(window);
        const SurfaceRect area{std::max(client.left, 0), std::max(client.top, 0), std::min(client.right, mWidth),
                               std::min(client.bottom, mHeight)};
        if (area.left < area.right && area.top < area.bottom)
            mScreen->backend->Present(window, mPixels.data(), mPitch, mFormat, area);
    }

private:
    bool IsPrimary() const { return (mCaps & DDSCAPS_PRIMARYSURFACE) != 0; }
    const uint8_t* Row(int y) const { return mPixels.data() + ptrdiff_t(y) * mPitch; }
    uint8_t* Row(int y) { return mPixels.data() + ptrdiff_t(y) * mPitch; }

    // Nearest-pixel copy; a copy within one surface reads from a snapshot of the source.
    void Copy(const SurfaceRect& dest, const MemorySurface& from, const SurfaceRect& src, bool keyed)
    {
        const int bytes = mFormat.BytesPerPixel();
        std::vector<uint8_t> snapshot;
        const uint8_t* srcBase = from.mPixels.data();
        if (&from == this) {
            snapshot = mPixels;
            srcBase = snapshot.data();
        }
        const bool sameSize = dest.Width() == src.Width() && dest.Height() == src.Height();
        for (int y = 0; y < dest.Height(); ++y) {
            const int sy = src.top + int(int64_t(y) * src.Height() / dest.Height());
            const uint8_t* in = srcBase + ptrdiff_t(sy) * from.mPitch;
            uint8_t* out = Row(dest.top + y);
            if (sameSize && !keyed) {
                std::memcpy(out + dest.left * bytes, in + src.left * bytes, size_t(dest.Width()) * bytes);
                continue;
            }
            for (int x = 0; x < dest.Width(); ++x) {
                const int sx = src.left + int(int64_t(x) * src.Width() / dest.Width());
                const uint32_t value = ReadPixel(in, sx, bytes);
                if (keyed && value >= from.mColorKey.low && value <= from.mColorKey.high)
                    continue;
                WritePixel(out, dest.left + x, bytes, value);
            }
        }
    }

    std::shared_ptr<ScreenState> mScreen;
    uint32_t mCaps;
    int mWidth;
    int mHeight;
    PixelFormat mFormat;
    int32_t mPitch;
    std::vector<uint8_t> mPixels;
    bool mLocked = false;
    bool mHasColorKey = false;
    ColorKey mColorKey;
    MemorySurface* mBackBuffer = nullptr; // one reference held by the primary
    DisplayClipper* mClipper = nullptr;   // one reference held
};

class MemoryDevice final : public DisplayDevice {
public:
    explicit MemoryDevice(DisplayBackend& backend) : mScreen(std::make_shared<ScreenState>())
    {
        mScreen->backend = &backend;
    }

    ~MemoryDevice() override { LeaveExclusive(); }

    HResult SetCooperativeLevel(WindowHandle window, uint32_t flags) override
    {
        if (const HResult failure = Backend().Fails(DisplayStep::CooperativeLevel); Failed(failure))
            return failure;
        const bool exclusive = (flags & DDSCL_EXCLUSIVE) && (flags & DDSCL_FULLSCREEN);
        if (!exclusive)
            LeaveExclusive();
        mScreen->window = window;
        mScreen->exclusive = exclusive;
        return DD_OK;
    }

    HResult SetDisplayMode(int width, int height, int bitsPerPixel) override
    {
        if (!mScreen->exclusive)
            return DDERR_NOEXCLUSIVEMODE;
        if (width <= 0 || height <= 0 || (bitsPerPixel != 16 && bitsPerPixel != 32))
            return DDERR_INVALIDMODE;
        if (const HResult failure = Backend().Fails(DisplayStep::DisplayMode); Failed(failure))
            return failure;
        if (const HResult result = Backend().EnterFullScreen(mScreen->window, width, height, bitsPerPixel);
            Failed(result))
            return result;
        mScreen->modeSet = true;
        mScreen->modeWidth = width;
        mScreen->modeHeight = height;
        return DD_OK;
    }

    HResult RestoreDisplayMode() override
    {
        if (mScreen->modeSet)
            Backend().LeaveFullScreen();
        mScreen->modeSet = false;
        return DD_OK;
    }

    HResult CreateSurface(const SurfaceDesc& desc, DisplaySurface** out) override
    {
        *out = nullptr;
        if (desc.caps & DDSCAPS_PRIMARYSURFACE)
            return CreatePrimary(desc, out);
        if (desc.width <= 0 || desc.height <= 0)
            return DDERR_INVALIDPARAMS;
        if (desc.width > kMaxSurfaceSide || desc.height > kMaxSurfaceSide)
            return DDERR_OUTOFMEMORY;
        if (const HResult failure = Backend().Fails(DisplayStep::CreateSurface); Failed(failure))
            return failure;
        return Make(desc.caps, desc.width, desc.height, out);
    }

    HResult CreateClipper(DisplayClipper** out) override
    {
        *out = nullptr;
        if (const HResult failure = Backend().Fails(DisplayStep::CreateClipper); Failed(failure))
            return failure;
        *out = new MemoryClipper;
        return DD_OK;
    }

    HResult GetMonitorFrequency(uint32_t& hz) override
    {
        hz = 0;
        if (const HResult failure = Backend().Fails(DisplayStep::MonitorFrequency); Failed(failure))
            return failure;
        hz = Backend().GetRefreshRate();
        return DD_OK;
    }

    // The beam runs through the screen's lines and a blank of a twentieth of them once per
    // refresh period of the active clock.
    HResult GetScanLine(uint32_t& line) override
    {
        line = 0;
        if (const HResult failure = Backend().Fails(DisplayStep::ScanLine); Failed(failure))
            return failure;
        const int64_t lines = int64_t(Backend().GetScreenHeight()) * 21 / 20;
        const int64_t position = PhaseInPeriod() * lines / PeriodTicks();
        if (position >= Backend().GetScreenHeight())
            return DDERR_VERTICALBLANKINPROGRESS;
        line = uint32_t(position);
        return DD_OK;
    }

    HResult WaitForVerticalBlank(uint32_t) override
    {
        const int64_t remaining = PeriodTicks() - PhaseInPeriod();
        Sleep(uint32_t(remaining * 1000 / QueryPerformanceFrequency()));
        return DD_OK;
    }

    HResult FlipToGDISurface() override { return DD_OK; }

    Renderer3D* GetRenderer3D() override
    {
        if (!mScreen->rendererTried) {
            mScreen->rendererTried = true;
            mScreen->renderer = Backend().CreateRenderer3D(mScreen->window);
        }
        return mScreen->renderer.get();
    }

private:
    DisplayBackend& Backend() { return *mScreen->backend; }

    int64_t PeriodTicks()
    {
        const uint32_t hz = Backend().GetRefreshRate();
        return std::max<int64_t>(1, QueryPerformanceFrequency() / (hz ? hz : 60));
    }
    int64_t PhaseInPeriod() { return QueryPerformanceCounter() % PeriodTicks(); }

    void LeaveExclusive()
    {
        RestoreDisplayMode();
        mScreen->exclusive = false;
    }

    HResult CreatePrimary(const SurfaceDesc& desc, DisplaySurface** out)
    {
        if (mScreen->primaryExists)
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
        if (const HResult failure = Backend().Fails(DisplayStep::CreatePrimary); Failed(failure))
            return failure;
        const bool flipping = (desc.caps & DDSCAPS_FLIP) && desc.backBufferCount > 0;
        if (flipping && (desc.backBufferCount != 1 || !mScreen->exclusive))
            return DDERR_INVALIDPARAMS;
        const int width = mScreen->modeSet ? mScreen->modeWidth : Backend().GetScreenWidth();
        const int height = mScreen->modeSet ? mScreen->modeHeight : Backend().GetScreenHeight();
        DisplaySurface* primary = nullptr;
        if (const HResult result = Make(desc.caps, width, height, &primary); Failed(result))
            return result;
        if (flipping) {
            DisplaySurface* back = nullptr;
            const uint32_t backCaps = (desc.caps & ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP)) | DDSCAPS_BACKBUFFER;
            if (const HResult result = Make(backCaps, width, height, &back); Failed(result)) {
                primary->Release();
                return result;
            }
            static_cast<MemorySurface*>(primary)->AttachBackBuffer(static_cast<MemorySurface*>(back));
        }
        mScreen->primaryExists = true;
        *out = primary;
        return DD_OK;
    }

    HResult Make(uint32_t caps, int width, int height, DisplaySurface** out)
    {
        try {
            *out = new MemorySurface(mScreen, caps, width, height, Backend().GetScreenFormat(),
                                     Backend().GetPitchPadding());
        } catch (const std::bad_alloc&) {
            return DDERR_OUTOFMEMORY;
        }
        return DD_OK;
    }

    std::shared_ptr<ScreenState> mScreen;
};

} // namespace

HResult DisplayBackend::CreateDevice(DisplayDevice** out)
{
    *out = nullptr;
    if (const HResult failure = Fails(DisplayStep::CreateDevice); Failed(failure))
        return failure;
    *out = new MemoryDevice(*this);
    return DD_OK;
}

PixelFormat MemoryDisplayBackend::GetScreenFormat()
{
    if (!mFullScreen || mModeBitsPerPixel == mDesktopFormat.bitsPerPixel)
        return mDesktopFormat;
    return mModeBitsPerPixel == 16 ? PixelFormat::Rgb565() : PixelFormat::Rgb888();
}

int MemoryDisplayBackend::GetScreenWidth() { return mFullScreen ? mModeWidth : mDesktopWidth; }

int MemoryDisplayBackend::GetScreenHeight() { return mFullScreen ? mModeHeight : mDesktopHeight; }

HResult MemoryDisplayBackend::EnterFullScreen(WindowHandle window, int width, int height, int bitsPerPixel)
{
    mFullScreen = true;
    mFullScreenWindow = window;
    mModeWidth = width;
    mModeHeight = height;
    mModeBitsPerPixel = bitsPerPixel;
    return DD_OK;
}

void MemoryDisplayBackend::LeaveFullScreen()
{
    mFullScreen = false;
    mFullScreenWindow = 0;
}

namespace {

// 0xRRGGBB of a native pixel: each channel widened to 8 bits by repeating its top bits.
uint32_t ToRgb(uint32_t value, const PixelFormat& format)
{
    auto channel = [value](uint32_t mask) -> uint32_t {
        if (!mask)
            return 0;
        const int shift = std::countr_zero(mask);
        const int bits = std::popcount(mask);
        uint32_t v = (value & mask) >> shift;
        v <<= 8 - bits;
        return v | (v >> bits);
    };
    return channel(format.redMask) << 16 | channel(format.greenMask) << 8 | channel(format.blueMask);
}

} // namespace

void MemoryDisplayBackend::Present(WindowHandle window, const void* pixels, int32_t pitch, const PixelFormat& format,
                                   const SurfaceRect& area)
{
    mPresentedWidth = area.Width();
    mPresentedHeight = area.Height();
    mPresented.resize(size_t(mPresentedWidth) * size_t(mPresentedHeight));
    const int bytes = format.BytesPerPixel();
    for (int y = 0; y < mPresentedHeight; ++y) {
        const auto* row = static_cast<const uint8_t*>(pixels) + ptrdiff_t(area.top + y) * pitch;
        for (int x = 0; x < mPresentedWidth; ++x)
            mPresented[size_t(y) * mPresentedWidth + x] = ToRgb(ReadPixel(row, area.left + x, bytes), format);
    }
    mPresentedWindow = window;
    ++mPresentCount;
}

std::unique_ptr<Renderer3D> MemoryDisplayBackend::CreateRenderer3D(WindowHandle)
{
    return CreateSoftwareRenderer3D();
}

uint32_t MemoryDisplayBackend::GetPresentedPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mPresentedWidth || y >= mPresentedHeight)
        return 0;
    return mPresented[size_t(y) * mPresentedWidth + x];
}

namespace {

DisplayBackend* gActiveBackend = nullptr;

DisplayBackend& DefaultBackend()
{
    static MemoryDisplayBackend backend;
    return backend;
}

} // namespace

DisplayBackend& ActiveDisplayBackend() { return gActiveBackend ? *gActiveBackend : DefaultBackend(); }

void SetActiveDisplayBackend(DisplayBackend* backend) { gActiveBackend = backend; }

} // namespace platform
