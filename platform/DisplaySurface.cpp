#include "platform/DisplaySurface.h"

#include "platform/Clock.h"
#include "platform/SurfaceDrawLogInternal.h"
#include "platform/SurfaceRegion.h"
#include "platform/SurfaceWriteLogInternal.h"
#include "platform/sdl/SdlDisplay.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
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
    uint32_t value = 0;
    std::memcpy(&value, row + ptrdiff_t(x) * bytesPerPixel, size_t(bytesPerPixel));
    return value;
}

void WritePixel(uint8_t* row, int x, int bytesPerPixel, uint32_t value)
{
    std::memcpy(row + ptrdiff_t(x) * bytesPerPixel, &value, size_t(bytesPerPixel));
}

// 0xRRGGBB of a native pixel: each channel widened to 8 bits by repeating its top bits.
uint32_t ToRgb(uint32_t value, const PixelFormat& format)
{
    auto channel = [value](uint32_t mask) -> uint32_t {
        if (!mask)
            return 0;
        const int bits = std::popcount(mask);
        uint32_t v = (value & mask) >> std::countr_zero(mask);
        if (bits >= 8)
            return v >> (bits - 8);
        v <<= 8 - bits;
        return v | (v >> bits);
    };
    return channel(format.redMask) << 16 | channel(format.greenMask) << 8 | channel(format.blueMask);
}

// The native pixel of 0xRRGGBB: each channel cut to its mask's width.
uint32_t FromRgb(uint32_t rgb, const PixelFormat& format)
{
    auto channel = [](uint32_t value8, uint32_t mask) -> uint32_t {
        if (!mask)
            return 0;
        const int bits = std::popcount(mask);
        const uint32_t v = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
        return (v << std::countr_zero(mask)) & mask;
    };
    return channel(rgb >> 16 & 0xFF, format.redMask) | channel(rgb >> 8 & 0xFF, format.greenMask) |
           channel(rgb & 0xFF, format.blueMask);
}

bool Inside(const SurfaceRect& rect, int width, int height)
{
    return rect.left >= 0 && rect.top >= 0 && rect.right <= width && rect.bottom <= height && rect.left < rect.right &&
           rect.top < rect.bottom;
}

// Pixels of a surface while it is mapped.
struct PixelView {
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    PixelFormat format;
    const uint8_t* Row(int y) const { return bits + ptrdiff_t(y) * pitch; }
    uint8_t* Row(int y) { return bits + ptrdiff_t(y) * pitch; }
};

// Grows `rect` to hold `part`; an empty rectangle holds nothing.
void Unite(SurfaceRect& rect, const SurfaceRect& part)
{
    if (part.left >= part.right || part.top >= part.bottom)
        return;
    if (rect.left >= rect.right || rect.top >= rect.bottom) {
        rect = part;
        return;
    }
    rect = {std::min(rect.left, part.left), std::min(rect.top, part.top), std::max(rect.right, part.right),
            std::max(rect.bottom, part.bottom)};
}

// Nearest-pixel copy of `src` (in `from`) onto `dest` (in `to`), converting between formats
// through 8-bit channels; pixels whose native value lies in `key` are left out. The result
// is the part of `dest` whose pixels may have changed: a plain copy of equal rows leaves
// them alone, so a frame that did not change costs a comparison, not a copy.
SurfaceRect CopyPixels(PixelView& to, const SurfaceRect& dest, const PixelView& from, const SurfaceRect& src,
                       const ColorKey* key)
{
    const int inBytes = from.format.BytesPerPixel();
    const int outBytes = to.format.BytesPerPixel();
    const bool convert = !(from.format == to.format);
    const bool sameSize = dest.Width() == src.Width() && dest.Height() == src.Height();
    SurfaceRect changed;
    for (int y = 0; y < dest.Height(); ++y) {
        const uint8_t* in = from.Row(src.top + int(int64_t(y) * src.Height() / dest.Height()));
        uint8_t* out = to.Row(dest.top + y);
        if (sameSize && !key && !convert) {
            const size_t rowBytes = size_t(dest.Width()) * outBytes;
            uint8_t* first = out + ptrdiff_t(dest.left) * outBytes;
            const uint8_t* source = in + ptrdiff_t(src.left) * inBytes;
            if (std::memcmp(first, source, rowBytes) != 0) {
                std::memcpy(first, source, rowBytes);
                Unite(changed, {dest.left, dest.top + y, dest.right, dest.top + y + 1});
            }
            continue;
        }
        Unite(changed, {dest.left, dest.top + y, dest.right, dest.top + y + 1});
        for (int x = 0; x < dest.Width(); ++x) {
            const int sx = src.left + int(int64_t(x) * src.Width() / dest.Width());
            const uint32_t value = ReadPixel(in, sx, inBytes);
            if (key && value >= key->low && value <= key->high)
                continue;
            WritePixel(out, dest.left + x, outBytes, convert ? FromRgb(ToRgb(value, from.format), to.format) : value);
        }
    }
    return changed;
}

// What every surface of this service shares: locking, the colour key, copies, the clipper.
// A surface's pixels are reached through `Map`, which a render target answers by reading
// its texture back.
class SurfaceBase : public DisplaySurface {
public:
    SurfaceBase(std::shared_ptr<ScreenState> screen, uint32_t caps, int width, int height, PixelFormat format)
        : mScreen(std::move(screen)), mCaps(caps), mWidth(width), mHeight(height), mFormat(format)
    {
    }

    ~SurfaceBase() override
    {
        if (mClipper)
            mClipper->Release();
    }

    HResult GetSurfaceDesc(SurfaceDesc& out) override
    {
        out.caps = mCaps;
        out.width = mWidth;
        out.height = mHeight;
        out.backBufferCount = 0;
        out.format = mFormat;
        out.pitch = Pitch();
        out.bits = nullptr;
        return DD_OK;
    }

    HResult GetPixelFormat(PixelFormat& out) override
    {
        out = mFormat;
        return DD_OK;
    }

    HResult Lock(SurfaceDesc& out, uint32_t flags) override
    {
        if (mLocked)
            return DDERR_SURFACEBUSY;
        if (const HResult failure = Backend().Fails(DisplayStep::Lock); Failed(failure))
            return failure;
        PixelView view;
        if (const HResult result = Map(view, !(flags & DDLOCK_READONLY)); Failed(result))
            return result;
        mLockedAt = SurfaceWriteLog::Now();
        if (!(flags & (DDLOCK_READONLY | DDLOCK_WRITESREPORTED)))
            Written(Whole());
        GetSurfaceDesc(out);
        out.pitch = view.pitch;
        out.bits = view.bits;
        mLocked = true;
        return DD_OK;
    }

    HResult Unlock() override
    {
        if (!mLocked)
            return DDERR_NOTLOCKED;
        mLocked = false;
        Unmap();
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
        auto* from = dynamic_cast<SurfaceBase*>(source);
        if (!from)
            return DDERR_INVALIDPARAMS;
        if (IsLost())
            return DDERR_SURFACELOST;
        if (mLocked || from->mLocked)
            return DDERR_SURFACEBUSY;
        SurfaceRect dest = destRect ? *destRect : SurfaceRect{0, 0, mWidth, mHeight};
        SurfaceRect src = sourceRect ? *sourceRect : SurfaceRect{0, 0, from->mWidth, from->mHeight};
        if (!Inside(src, from->mWidth, from->mHeight) || dest.left >= dest.right || dest.top >= dest.bottom)
            return DDERR_INVALIDRECT;
        // A window's clipper cuts away the part of the window off the screen, as it cuts the
        // parts other windows hide: a window partly or wholly off the screen is no failure.
        const bool onScreen = !(IsPrimary() && mClipper) || ClipToScreen(dest, src);
        if (onScreen && !Inside(dest, mWidth, mHeight))
            return DDERR_INVALIDRECT;
        const bool keyed = (flags & DDBLT_KEYSRC) != 0;
        if (keyed && !from->mHasColorKey)
            return DDERR_COLORKEYNOTSET;
        if (const HResult failure = Backend().Fails(DisplayStep::Blt); Failed(failure))
            return failure;
        if (!onScreen)
            return DD_OK;
        if (const HResult result = CopyFrom(dest, *from, src, keyed ? &from->mColorKey : nullptr); Failed(result))
            return result;
        if (IsPrimary())
            Show((flags & DDBLT_ATVBLANK) != 0);
        return DD_OK;
    }

    HResult Flip(DisplaySurface*, uint32_t) override { return DDERR_NOTFLIPPABLE; }

    HResult GetAttachedSurface(uint32_t, DisplaySurface** out) override
    {
        *out = nullptr;
        if (const HResult failure = Backend().Fails(DisplayStep::AttachedSurface); Failed(failure))
            return failure;
        return DDERR_NOTFOUND;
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

    uint64_t GetWriteMark() override
    {
        const uint64_t mark = mWrites.Mark();
        return mLocked ? std::min(mark, mLockedAt) : mark;
    }

    bool GetWrittenSince(uint64_t mark, SurfaceRegion& out) override { return mWrites.WrittenSince(mark, out); }

    void ReportWritten(const SurfaceRect& area) override { Written(Intersect(area, Whole())); }

    void ReportDrawn(const SurfaceRect& area, std::span<const uint64_t> op) override
    {
        const SurfaceRect inside = Intersect(area, Whole());
        Logged(inside);
        mDrawn.Draw(inside, op);
    }

    void ReportCovered(std::span<const uint64_t> op) override { mDrawn.Cover(Whole(), op); }

protected:
    virtual HResult Map(PixelView& view, bool write) = 0;
    virtual void Unmap() = 0;
    virtual int32_t Pitch() const = 0;

    DisplayBackend& Backend() const { return *mScreen->backend; }
    bool IsPrimary() const { return (mCaps & DDSCAPS_PRIMARYSURFACE) != 0; }

    // A windowed primary spans the desktop's bounds as they were when it was made. Once they
    // change (a screen added, removed or moved), it no longer reaches every screen: it is
    // lost for good, as a screen's surfaces are when its mode changes, and the display must
    // be made again.
    bool IsLost()
    {
        if (mSpansDesktop && !mLost) {
            const ScreenRect desktop = Backend().GetDesktopBounds();
            mLost = desktop.right != mWidth || desktop.bottom != mHeight;
        }
        return mLost;
    }
    SurfaceRect Whole() const { return {0, 0, mWidth, mHeight}; }

    // Every write to the pixels goes through here or `ReportDrawn`: `area` may differ from
    // the last presentation (the primary's) and from what earlier copies left.
    void Written(const SurfaceRect& area)
    {
        Logged(area);
        mDrawn.Forget();
    }

    void Logged(const SurfaceRect& area)
    {
        Unite(mChanged, area);
        if (area == Whole())
            mWrites.RecordAll(area);
        else
            mWrites.Record(area);
    }

    // Cuts a non-empty `dest` to the screen and `src` in proportion; false when nothing of
    // `dest` is on the screen.
    bool ClipToScreen(SurfaceRect& dest, SurfaceRect& src) const
    {
        const SurfaceRect on{std::max(dest.left, 0), std::max(dest.top, 0), std::min(dest.right, mWidth),
                             std::min(dest.bottom, mHeight)};
        if (on.left >= on.right || on.top >= on.bottom)
            return false;
        if (on == dest)
            return true;
        const auto across = [&](int x) { return src.left + (x - dest.left) * src.Width() / dest.Width(); };
        const auto down = [&](int y) { return src.top + (y - dest.top) * src.Height() / dest.Height(); };
        const SurfaceRect part{across(on.left), down(on.top), std::max(across(on.right), across(on.left) + 1),
                               std::max(down(on.bottom), down(on.top) + 1)};
        dest = on;
        src = part;
        return true;
    }

    // Presents the primary: all of it in full screen; in a window, the window's client area,
    // of which only the part on the primary (the desktop) is shown.
    void Show(bool atBlank)
    {
        PixelView view;
        if (Failed(Map(view, false)))
            return;
        PresentedFrame frame;
        frame.pixels = view.bits;
        frame.pitch = view.pitch;
        frame.format = mFormat;
        frame.changed = mChanged;
        frame.atBlank = atBlank;
        WindowHandle window = mScreen->window;
        if (mScreen->exclusive) {
            frame.picture = frame.area = Whole();
        } else if ((window = mClipper ? mClipper->GetWindow() : mScreen->window)) {
            const ScreenRect client = ActiveWindowSystem().GetClientRect(window);
            frame.picture = {client.left, client.top, client.right, client.bottom};
            frame.area = Intersect(frame.picture, Whole());
        }
        if (window && frame.area.left < frame.area.right && frame.area.top < frame.area.bottom)
            Backend().Present(window, frame);
        mChanged = {};
        Unmap();
    }

    std::shared_ptr<ScreenState> mScreen;
    uint32_t mCaps;
    int mWidth;
    int mHeight;
    PixelFormat mFormat;
    bool mLocked = false;
    uint64_t mLockedAt = 0; // the write count when the lock was taken
    bool mSpansDesktop = false; // a windowed primary, of the desktop's size
    bool mLost = false;
    SurfaceRect mChanged;   // what may differ from the last presentation (the primary's)

private:
    // The last plain copy onto this surface, with both surfaces' write marks after it: where
    // neither surface was written since, `dest` still holds what `src` of `source` holds. The
    // source is only compared, never reached through: a surface made later at its address
    // has no record of writes from before its marks.
    struct PlainCopy {
        const SurfaceBase* source = nullptr;
        SurfaceRect src;
        SurfaceRect dest;
        uint64_t sourceMark = 0;
        uint64_t destMark = 0;
    };

    HResult CopyFrom(const SurfaceRect& dest, SurfaceBase& from, const SurfaceRect& src, const ColorKey* key)
    {
        PixelView out;
        if (const HResult result = Map(out, true); Failed(result))
            return result;
        if (&from == this) {
            // A copy within one surface reads a snapshot, so overlapping areas come out whole.
            std::vector<uint8_t> snapshot(size_t(std::abs(out.pitch)) * size_t(mHeight));
            for (int y = 0; y < mHeight; ++y)
                std::memcpy(snapshot.data() + size_t(y) * std::abs(out.pitch), out.Row(y), size_t(std::abs(out.pitch)));
            const PixelView in{snapshot.data(), std::abs(out.pitch), mFormat};
            Written(CopyPixels(out, dest, in, src, key));
            Unmap();
            return DD_OK;
        }
        PixelView in;
        if (const HResult result = from.Map(in, false); Failed(result)) {
            Unmap();
            return result;
        }
        const bool plain = !key && dest.Width() == src.Width() && dest.Height() == src.Height() &&
                           from.mFormat == mFormat;
        SurfaceRegion redo(dest);
        if (plain && RepeatsLastCopy(from, src, dest, redo)) {
            for (const SurfaceRect& area : redo) {
                Written(CopyPixels(out, area, in, Offset(area, src.left - dest.left, src.top - dest.top), nullptr));
            }
        } else {
            Written(CopyPixels(out, dest, in, src, key));
        }
        if (plain) {
            mLastCopy = PlainCopy{&from, src, dest, from.GetWriteMark(), GetWriteMark()};
            mLastCopyDrawn = from.mDrawn;
        }
        from.Unmap();
        Unmap();
        return DD_OK;
    }

    // True when the copy repeats the last plain copy onto this surface: `redo` (bounded by
    // `dest`) then gets what this surface had written over since and where the source may
    // have changed, in this surface's coordinates. Where the source's drawings since its last
    // cover are known, as they were at the last copy, only where they differ can it have
    // changed; otherwise wherever it was written.
    bool RepeatsLastCopy(SurfaceBase& from, const SurfaceRect& src, const SurfaceRect& dest, SurfaceRegion& redo)
    {
        if (!mLastCopy || mLastCopy->source != &from || !(mLastCopy->src == src) || !(mLastCopy->dest == dest))
            return false;
        SurfaceRegion inSource(src);
        const bool changed = from.mDrawn.DiffersFrom(mLastCopyDrawn, inSource) ||
                             from.GetWrittenSince(mLastCopy->sourceMark, inSource);
        if (!changed || !GetWrittenSince(mLastCopy->destMark, redo))
            return false;
        for (const SurfaceRect& area : inSource)
            redo.Add(Offset(area, dest.left - src.left, dest.top - src.top));
        return true;
    }

    bool mHasColorKey = false;
    ColorKey mColorKey;
    DisplayClipper* mClipper = nullptr; // one reference held
    SurfaceWriteLog mWrites;
    SurfaceDrawLog mDrawn;
    std::optional<PlainCopy> mLastCopy;
    SurfaceDrawLog mLastCopyDrawn; // the source's drawings at the last plain copy
};

class MemorySurface final : public SurfaceBase {
public:
    MemorySurface(std::shared_ptr<ScreenState> screen, uint32_t caps, int width, int height, PixelFormat format,
                  int padding)
        : SurfaceBase(std::move(screen), caps, width, height, format),
          mPitch(width * format.BytesPerPixel() + padding), mPixels(size_t(mPitch) * size_t(height))
    {
        // Whatever an earlier primary left in the window, a new one shows all of its first
        // frame: its zero pixels are not known to be shown there.
        if (IsPrimary())
            mChanged = Whole();
    }

    ~MemorySurface() override
    {
        if (mBackBuffer)
            mBackBuffer->Release();
        if (IsPrimary())
            mScreen->primaryExists = false;
    }

    void AttachBackBuffer(MemorySurface* backBuffer) { mBackBuffer = backBuffer; }
    void SpanDesktop() { mSpansDesktop = true; }

    HResult GetSurfaceDesc(SurfaceDesc& out) override
    {
        SurfaceBase::GetSurfaceDesc(out);
        out.backBufferCount = mBackBuffer ? 1 : 0;
        return DD_OK;
    }

    HResult Flip(DisplaySurface* override, uint32_t) override
    {
        if (!mBackBuffer || (override && override != mBackBuffer))
            return DDERR_NOTFLIPPABLE;
        if (mLocked || mBackBuffer->mLocked)
            return DDERR_SURFACEBUSY;
        if (const HResult failure = Backend().Fails(DisplayStep::Flip); Failed(failure))
            return failure;
        // The new front shows at a vertical blank: the presentation's own, or the simulated
        // beam's where the screen cannot wait for one.
        const bool atBlank = Backend().PresentWaitsForBlank(mScreen->window);
        if (!atBlank)
            Backend().WaitForVerticalBlank();
        std::swap(mPixels, mBackBuffer->mPixels);
        Written(Whole());
        mBackBuffer->Written(Whole());
        Show(atBlank);
        return DD_OK;
    }

    HResult GetAttachedSurface(uint32_t caps, DisplaySurface** out) override
    {
        *out = nullptr;
        if (const HResult failure = Backend().Fails(DisplayStep::AttachedSurface); Failed(failure))
            return failure;
        if (!mBackBuffer || (caps & ~mBackBuffer->mCaps) != 0)
            return DDERR_NOTFOUND;
        mBackBuffer->AddRef();
        *out = mBackBuffer;
        return DD_OK;
    }

protected:
    HResult Map(PixelView& view, bool) override
    {
        view = {mPixels.data(), mPitch, mFormat};
        return DD_OK;
    }
    void Unmap() override {}
    int32_t Pitch() const override { return mPitch; }

private:
    int32_t mPitch;
    std::vector<uint8_t> mPixels;
    MemorySurface* mBackBuffer = nullptr; // one reference held by the primary
};

// An off-screen surface for 3D drawing: a render target of the device's renderer. Its
// pixels are the target's, read back (and sent again after writing) while mapped.
class TargetSurface final : public SurfaceBase {
public:
    TargetSurface(std::shared_ptr<ScreenState> screen, uint32_t caps, std::unique_ptr<Texture3D> target)
        : SurfaceBase(std::move(screen), caps, target->Width(), target->Height(), PixelFormat::Rgb888()),
          mTarget(std::move(target))
    {
    }

    Texture3D* GetRenderTarget() override { return mTarget.get(); }
    bool GetWrittenSince(uint64_t, SurfaceRegion&) override { return false; }
    void ReportCovered(std::span<const uint64_t>) override {} // its renderer draws unseen

protected:
    HResult Map(PixelView& view, bool write) override
    {
        void* texels = nullptr;
        int pitch = 0;
        if (const HResult result = mTarget->Lock(&texels, &pitch, !write); Failed(result))
            return result;
        view = {static_cast<uint8_t*>(texels), pitch, mFormat};
        return DD_OK;
    }
    void Unmap() override { mTarget->Unlock(); }
    int32_t Pitch() const override { return mWidth * 4; }

private:
    std::unique_ptr<Texture3D> mTarget;
};

class MemoryDevice final : public DisplayDevice {
public:
    MemoryDevice(DisplayBackend& backend, WindowHandle window) : mScreen(std::make_shared<ScreenState>())
    {
        mScreen->backend = &backend;
        mScreen->window = window;
    }

    // Render targets must be gone by now: the renderer that owns them goes with the device.
    ~MemoryDevice() override
    {
        LeaveExclusive();
        mScreen->renderer.reset();
    }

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
        if (desc.caps & DDSCAPS_3DDEVICE)
            return MakeTarget(desc, out);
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

    HResult GetScanLine(uint32_t& line) override
    {
        line = 0;
        if (const HResult failure = Backend().Fails(DisplayStep::ScanLine); Failed(failure))
            return failure;
        return Backend().GetScanLine(line);
    }

    HResult WaitForVerticalBlank(uint32_t) override { return Backend().WaitForVerticalBlank(); }

    bool PresentWaitsForVSync() override { return Backend().PresentWaitsForBlank(mScreen->window); }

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
        // A windowed primary spans every screen, so that a window on any of them is shown.
        const ScreenRect desktop = Backend().GetDesktopBounds();
        const int width = mScreen->modeSet ? mScreen->modeWidth : desktop.right;
        const int height = mScreen->modeSet ? mScreen->modeHeight : desktop.bottom;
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
        if (!mScreen->modeSet)
            static_cast<MemorySurface*>(primary)->SpanDesktop();
        mScreen->primaryExists = true;
        *out = primary;
        return DD_OK;
    }

    HResult MakeTarget(const SurfaceDesc& desc, DisplaySurface** out)
    {
        Renderer3D* renderer = GetRenderer3D();
        if (!renderer)
            return DDERR_NO3D;
        std::unique_ptr<Texture3D> target;
        if (const HResult result = renderer->CreateTexture(desc.width, desc.height, kTexA8R8G8B8, true, &target);
            Failed(result))
            return result;
        *out = new TargetSurface(mScreen, desc.caps, std::move(target));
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

int64_t RefreshPeriodTicks(uint32_t hz)
{
    return std::max<int64_t>(1, QueryPerformanceFrequency() / (hz ? hz : 60));
}

} // namespace

HResult DisplayBackend::GetScanLine(uint32_t& line)
{
    const int height = GetScreenHeight();
    const int64_t period = RefreshPeriodTicks(GetRefreshRate());
    const int64_t position = QueryPerformanceCounter() % period * (int64_t(height) * 21 / 20) / period;
    if (position >= height)
        return DDERR_VERTICALBLANKINPROGRESS;
    line = uint32_t(position);
    return DD_OK;
}

HResult DisplayBackend::WaitForVerticalBlank()
{
    const int64_t period = RefreshPeriodTicks(GetRefreshRate());
    const int64_t remaining = period - QueryPerformanceCounter() % period;
    Sleep(uint32_t(remaining * 1000 / QueryPerformanceFrequency()));
    return DD_OK;
}

bool DisplayBackend::PresentWaitsForBlank(WindowHandle)
{
    return false;
}

ScreenRect DisplayBackend::GetDesktopBounds()
{
    return {0, 0, GetScreenWidth(), GetScreenHeight()};
}

HResult DisplayBackend::CreateDevice(DisplayDevice** out, WindowHandle window)
{
    *out = nullptr;
    if (const HResult failure = Fails(DisplayStep::CreateDevice); Failed(failure))
        return failure;
    *out = new MemoryDevice(*this, window);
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

ScreenRect MemoryDisplayBackend::GetDesktopBounds()
{
    ScreenRect bounds = DisplayBackend::GetDesktopBounds();
    for (const ScreenRect& screen : mOtherScreens) {
        bounds.right = std::max(bounds.right, screen.right);
        bounds.bottom = std::max(bounds.bottom, screen.bottom);
    }
    return bounds;
}

// The memory screen keeps whole pictures, so it copies all of the area whatever changed;
// the part of the picture off the desktop stays black.
void MemoryDisplayBackend::Present(WindowHandle window, const PresentedFrame& frame)
{
    const int bytes = frame.format.BytesPerPixel();
    mPresentedWidth = frame.picture.Width();
    mPresentedHeight = frame.picture.Height();
    mPresentedFormat = frame.format;
    const size_t pictureRow = size_t(mPresentedWidth) * size_t(bytes);
    if (frame.area == frame.picture)
        mPresented.resize(pictureRow * size_t(mPresentedHeight));
    else
        mPresented.assign(pictureRow * size_t(mPresentedHeight), 0);
    const size_t areaRow = size_t(frame.area.Width()) * size_t(bytes);
    const size_t offset = size_t(frame.area.left - frame.picture.left) * size_t(bytes);
    for (int y = frame.area.top; y < frame.area.bottom; ++y) {
        const auto* row = static_cast<const uint8_t*>(frame.pixels) + ptrdiff_t(y) * frame.pitch;
        std::memcpy(mPresented.data() + pictureRow * size_t(y - frame.picture.top) + offset,
                    row + ptrdiff_t(frame.area.left) * bytes, areaRow);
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
    const int bytes = mPresentedFormat.BytesPerPixel();
    const uint8_t* row = mPresented.data() + size_t(y) * size_t(mPresentedWidth) * size_t(bytes);
    return ToRgb(ReadPixel(row, x, bytes), mPresentedFormat);
}

namespace {

DisplayBackend* gActiveBackend = nullptr;

} // namespace

DisplayBackend& ActiveDisplayBackend() { return gActiveBackend ? *gActiveBackend : SdlDisplayInstance(); }

void SetActiveDisplayBackend(DisplayBackend* backend) { gActiveBackend = backend; }

} // namespace platform
