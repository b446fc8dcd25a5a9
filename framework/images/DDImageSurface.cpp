#include "framework/images/DDImage.h"

#include "framework/graphics/DDInterface.h"
#include "framework/images/SurfaceArea.h"
#include "platform/DisplaySurface.h"

#include <algorithm>
#include <bit>
#include <vector>

// Moving a picture between the 32-bit pixels and the surface: the surface made from the
// pixels (with a colour key no visible pixel uses), the surface read back into pixels, and the
// coverage span fill written straight onto the surface.

namespace Mivo {

namespace {

// The surface value of a picture pixel.
class SurfacePacker {
public:
    SurfacePacker(const NativeDisplay& format, const SurfaceLockDesc& lock) : mFormat(format), mLock(lock) {}
    uint32_t operator()(uint32_t argb) const { return SurfaceArea::Pack(argb, mFormat, mLock); }

private:
    const NativeDisplay& mFormat;
    const SurfaceLockDesc& mLock;
};

template <typename Word>
Word* RowOf(const SurfaceLockDesc& lock, int y)
{
    return reinterpret_cast<Word*>(lock.mBits + ptrdiff_t(y) * lock.mPitch);
}

// One bit per surface value (16-bit surfaces: every value; 32-bit: the low 24 bits), scanned
// in groups of 32.
class UsedValues {
public:
    explicit UsedValues(uint32_t valueCount) : mGroups(valueCount / 32, 0u) {}

    void Add(uint32_t value) { mGroups[value >> 5] |= 1u << (value & 31); }

    // The lowest value no pixel uses, or `fallback` when every value is used.
    uint32_t LowestUnused(uint32_t fallback) const
    {
        for (size_t g = 0; g < mGroups.size(); ++g) {
            if (mGroups[g] != ~0u)
                return uint32_t(g * 32) + uint32_t(std::countr_one(mGroups[g]));
        }
        return fallback;
    }

    // The lowest unused value of the highest group that has one, or `fallback`.
    uint32_t LowestUnusedOfLastGroup(uint32_t fallback) const
    {
        uint32_t key = fallback;
        for (size_t g = 0; g < mGroups.size(); ++g) {
            if (mGroups[g] != ~0u)
                key = uint32_t(g * 32) + uint32_t(std::countr_one(mGroups[g]));
        }
        return key;
    }

private:
    std::vector<uint32_t> mGroups;
};

// The key a transparent pixel is written as: the first transparent pixel's value, unless an
// opaque pixel shares it (or no pixel is transparent), in which case a value no visible pixel
// uses. 16-bit surfaces compare packed values, 32-bit surfaces the low 24 bits of the pixel.
uint32_t ChooseColorKey(const uint32_t* pixels, size_t count, bool sixteenBit, const SurfacePacker& pack)
{
    auto valueOf = [&](uint32_t argb) { return sixteenBit ? pack(argb) : argb & 0xFFFFFF; };
    size_t first = 0;
    while (first < count && (pixels[first] >> 24) == 255)
        ++first;
    const bool anyTransparent = first < count;
    const uint32_t key = anyTransparent ? (sixteenBit ? pack(pixels[first]) : pixels[first]) : 0;
    bool collides = !anyTransparent;
    for (size_t i = 0; i < count && !collides; ++i)
        collides = (pixels[i] >> 24) == 255 && valueOf(pixels[i]) == (key & (sixteenBit ? 0xFFFF : 0xFFFFFF));
    if (!collides)
        return key;
    UsedValues used(sixteenBit ? 1u << 16 : 1u << 24);
    for (size_t i = 0; i < count; ++i) {
        if ((pixels[i] >> 24) > 0)
            used.Add(valueOf(pixels[i]));
    }
    return sixteenBit ? used.LowestUnusedOfLastGroup(key) : used.LowestUnused(key);
}

template <typename Word>
void WritePixels(const SurfaceLockDesc& lock, const uint32_t* pixels, int width, int height,
                 const SurfacePacker& pack, bool keyed, uint32_t key)
{
    for (int y = 0; y < height; ++y) {
        Word* row = RowOf<Word>(lock, y);
        const uint32_t* from = pixels + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            row[x] = Word(keyed && (from[x] >> 24) < 255 ? key : pack(from[x]));
    }
}

// Each channel moves from the surface pixel towards the colour by the weight e (0..255).
template <typename Word>
void FillCoverageSpans(const SurfaceLockDesc& lock, int width, int height, const Span* spans, int count,
                       uint32_t colorPixel, uint32_t alpha, const unsigned char* coverage, int originX,
                       int originY, int stride)
{
    const uint32_t masks[3] = {lock.mRedMask, lock.mGreenMask, lock.mBlueMask};
    for (int s = 0; s < count; ++s) {
        const Span& span = spans[s];
        if (span.mY < 0 || span.mY >= height)
            continue;
        const int left = std::max(span.mX, 0), right = std::min(span.mX + span.mWidth, width);
        Word* row = RowOf<Word>(lock, span.mY);
        const ptrdiff_t rowStart = ptrdiff_t(span.mY - originY) * stride - originX;
        for (int x = left; x < right; ++x) {
            const uint32_t e = ((uint32_t(coverage[rowStart + x]) + 1) * alpha) >> 8;
            const uint32_t d = row[x];
            uint32_t result = 0;
            for (uint32_t m : masks)
                result |= ((((d & m) * (256 - e)) + ((colorPixel & m) * e)) >> 8) & m;
            row[x] = Word(result);
        }
    }
}

} // namespace

bool DDImage::CreateSurfaceFromPixels()
{
    if (mSurface)
        return true;
    UpdateAlphaFlags();
    if (mHasAlpha)
        return false;
    mWantSurface = true;
    const uint32_t* pixels = mBits ? mBits : GetPixels();

    platform::SurfaceDesc desc;
    desc.caps = mWantVideoMemory ? platform::DDSCAPS_VIDEOMEMORY : platform::DDSCAPS_SYSTEMMEMORY;
    desc.width = mWidth;
    desc.height = mHeight;
    LockGuard lock(mDisplay->mCritSect);
    if (platform::Failed(mDisplay->CreateSurface(desc, &mSurface)) || !mSurface || !LockSurface())
        return false;
    FillSurfaceFromPixels(pixels);
    UnlockSurface();
    return true;
}

void DDImage::FillSurfaceFromPixels(const uint32_t* pixels)
{
    const SurfacePacker pack(GetPixelFormat(), mLockDesc);
    const bool sixteenBit = mLockDesc.mBitCount == 16;
    const bool keyed = mHasTrans && mBits;
    uint32_t key = 0;
    if (keyed) {
        key = mColorKeyTransparency ? pack(pixels[0])
                                    : ChooseColorKey(pixels, size_t(mWidth) * size_t(mHeight), sixteenBit, pack);
        mSurface->SetColorKey(platform::DDCKEY_SRCBLT, platform::ColorKey{key, key});
    }
    if (sixteenBit)
        WritePixels<uint16_t>(mLockDesc, pixels, mWidth, mHeight, pack, keyed, key);
    else if (mLockDesc.mBitCount == 32)
        WritePixels<uint32_t>(mLockDesc, pixels, mWidth, mHeight, pack, keyed, key);
}

uint32_t* DDImage::GetPixels()
{
    if (mBits || !mSurface)
        return MemoryImage::GetPixels();
    if (mVideoMemoryScreen || !LockSurface(Rect()))
        return nullptr;
    AllocateBits();
    SurfaceArea::Read(mLockDesc, GetPixelFormat(), Rect(0, 0, mWidth, mHeight), mBits, mWidth);
    UnlockSurface();
    return mBits;
}

void DDImage::FillCoverageOnSurface(const Span* spans, int count, const Color& color,
                                    const unsigned char* coverage, int originX, int originY, int stride)
{
    auto scaled = [](int channel, uint32_t mask) { return ((uint32_t(channel & 0xFF) * mask) >> 8) & mask; };
    const uint32_t colorPixel = scaled(color.GetRed(), mLockDesc.mRedMask) |
                                scaled(color.GetGreen(), mLockDesc.mGreenMask) |
                                scaled(color.GetBlue(), mLockDesc.mBlueMask);
    const uint32_t alpha = uint32_t(color.GetAlpha() & 0xFF);
    if (mLockDesc.mBitCount == 16) {
        FillCoverageSpans<uint16_t>(mLockDesc, mWidth, mHeight, spans, count, colorPixel, alpha, coverage, originX,
                                    originY, stride);
    } else if (mLockDesc.mBitCount == 32) {
        FillCoverageSpans<uint32_t>(mLockDesc, mWidth, mHeight, spans, count, colorPixel, alpha, coverage, originX,
                                    originY, stride);
    }
}

} // namespace Mivo
