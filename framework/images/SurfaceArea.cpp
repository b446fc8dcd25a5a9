/*
 * Presents a rectangle of a surface as 32-bit pixels that can be changed and then put back. The
 * constructor points straight into the surface when its words already have the right layout, and
 * otherwise unpacks the area into mCopy. WriteBack packs that copy into the surface again, and has
 * nothing to do for the direct case. It asks the image for its lock description anew, so that must
 * still describe the same pixels.
 */
#include "framework/images/SurfaceArea.h"

#include "framework/graphics/NativeDisplay.h"
#include "framework/images/BlitKernelsInternal.h"
#include "framework/images/DDImage.h"

namespace Mivo {

namespace {

// The surface's pitch is in bytes, and the signed offset lets a negative pitch step backwards
// through memory.
template <typename Word>
Word* RowOf(const SurfaceLockDesc& lock, int y)
{
    return reinterpret_cast<Word*>(lock.mBits + ptrdiff_t(y) * lock.mPitch);
}

// Here `pitch` counts pixels, unlike the surface's own pitch in bytes.
template <typename Word>
void ReadWords(const SurfaceLockDesc& lock, const NativeDisplay& format, const Rect& area, uint32_t* pixels,
               int pitch)
{
    for (int y = 0; y < area.mHeight; ++y) {
        const Word* from = RowOf<Word>(lock, area.mY + y) + area.mX;
        uint32_t* to = pixels + ptrdiff_t(y) * pitch;
        for (int x = 0; x < area.mWidth; ++x)
            to[x] = SurfaceArea::Unpack(from[x], format);
    }
}

template <typename Word>
void WriteWords(const SurfaceLockDesc& lock, const NativeDisplay& format, const Rect& area, const uint32_t* pixels,
                int pitch)
{
    for (int y = 0; y < area.mHeight; ++y) {
        Word* to = RowOf<Word>(lock, area.mY + y) + area.mX;
        const uint32_t* from = pixels + ptrdiff_t(y) * pitch;
        for (int x = 0; x < area.mWidth; ++x)
            to[x] = Word(SurfaceArea::Pack(from[x], format, lock));
    }
}

// Whether the surface's words are 0x..RRGGBB pixels already: reading and packing them only
// clears their other bits.
bool HoldsPixelsInPlace(const SurfaceLockDesc& lock, const NativeDisplay& format)
{
    // The pitch must divide by 4 because the constructor turns it into a step in whole words.
    return lock.mBitCount == 32 && lock.mPitch > 0 && lock.mPitch % 4 == 0 && lock.mRedMask == 0xFF0000 &&
           lock.mGreenMask == 0xFF00 && lock.mBlueMask == 0xFF && format.mRedBits == 8 && format.mGreenBits == 8 &&
           format.mBlueBits == 8 && format.mRedShift == 16 && format.mGreenShift == 8 && format.mBlueShift == 0;
}

} // namespace

SurfaceArea::SurfaceArea(DDImage& image, const Rect& area) : mImage(image), mArea(area)
{
    const SurfaceLockDesc& lock = image.GetLockDesc();
    if (HoldsPixelsInPlace(lock, image.GetPixelFormat())) {
        mPitch = lock.mPitch / 4;
        mPixels = RowOf<uint32_t>(lock, area.mY) + area.mX;
        const uint32_t channels = lock.mRedMask | lock.mGreenMask | lock.mBlueMask;
        const BlitKernels::RowKernels& kernels = BlitKernels::Kernels();
        // The three masks join to 0xFFFFFF, so the top byte becomes 0 here, while unpacked pixels
        // carry 0xFF there.
        for (int y = 0; y < area.mHeight; ++y)
            kernels.mKeepBits(mPixels + ptrdiff_t(y) * mPitch, area.mWidth, channels);
        return;
    }
    mCopy.resize(size_t(area.mWidth) * size_t(area.mHeight));
    mPixels = mCopy.data();
    mPitch = area.mWidth;
    Read(lock, image.GetPixelFormat(), area, mPixels, mPitch);
}

void SurfaceArea::WriteBack() const
{
    // An empty copy means that the pixels were changed in place or the area was empty.
    if (!mCopy.empty())
        Write(mImage.GetLockDesc(), mImage.GetPixelFormat(), mArea, mPixels, mPitch);
}

platform::CoverageBlend SurfaceArea::CoverageBlend()
{
    return BlitKernels::Kernels().mCoverageRows;
}

uint32_t SurfaceArea::Pack(uint32_t argb, const NativeDisplay& format, const SurfaceLockDesc& lock)
{
    // Each mask cuts off the bits of higher channels that the shift leaves in. In a 5-6-5 format
    // with shifts 11, 5 and 0, 0xFFFF8040 gives 0xF800, 0x400 and 8, together 0xFC08.
    return (((argb >> (24 - format.mRedBits)) << format.mRedShift) & lock.mRedMask) |
           (((argb >> (16 - format.mGreenBits)) << format.mGreenShift) & lock.mGreenMask) |
           (((argb >> (8 - format.mBlueBits)) << format.mBlueShift) & lock.mBlueMask);
}

uint32_t SurfaceArea::Unpack(uint32_t value, const NativeDisplay& format)
{
    // The low bits lost in packing come back as 0: 0xFC08 in that 5-6-5 format becomes 0xFFF88040,
    // so full red returns as 0xF8.
    auto channel = [value](int shift, int bits) { return ((value >> shift) << (8 - bits)) & 0xFF; };
    return 0xFF000000 | (channel(format.mRedShift, format.mRedBits) << 16) |
           (channel(format.mGreenShift, format.mGreenBits) << 8) | channel(format.mBlueShift, format.mBlueBits);
}

void SurfaceArea::Read(const SurfaceLockDesc& lock, const NativeDisplay& format, const Rect& area, uint32_t* pixels,
                       int pitch)
{
    // With any other bit count `pixels` stays untouched.
    if (lock.mBitCount == 16)
        ReadWords<uint16_t>(lock, format, area, pixels, pitch);
    else if (lock.mBitCount == 32)
        ReadWords<uint32_t>(lock, format, area, pixels, pitch);
}

void SurfaceArea::Write(const SurfaceLockDesc& lock, const NativeDisplay& format, const Rect& area,
                        const uint32_t* pixels, int pitch)
{
    if (lock.mBitCount == 16)
        WriteWords<uint16_t>(lock, format, area, pixels, pitch);
    else if (lock.mBitCount == 32)
        WriteWords<uint32_t>(lock, format, area, pixels, pitch);
}

} // namespace Mivo
