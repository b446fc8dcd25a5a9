#pragma once
// The pixel format of the screen: bit count, channel masks, and each channel's width and
// position. The display fills it from its primary surface; image conversions (the native
// premultiplied copy of a memory image) and the surface blitters read it to pack and unpack
// native pixels. Also builds the per-channel saturation tables that clamp additive blends.
//
// A plain value base of the display; read-only once the display is initialised, so any
// thread may read it while the display lock keeps the display alive.

#include <bit>
#include <cstdint>
#include <vector>

namespace Mivo {

class NativeDisplay {
public:
    NativeDisplay() = default;
    virtual ~NativeDisplay() = default;

    // Fills every field from the masks: shift = lowest set bit, bits = highest set bit -
    // shift + 1 (0 for an empty mask).
    void SetPixelFormat(int bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
    {
        mBitsPerPixel = bitsPerPixel;
        mRedMask = redMask;
        mGreenMask = greenMask;
        mBlueMask = blueMask;
        DescribeMask(redMask, mRedBits, mRedShift);
        DescribeMask(greenMask, mGreenBits, mGreenShift);
        DescribeMask(blueMask, mBlueBits, mBlueShift);
    }

    // The usual 32-bit 8-8-8 format (shifts 16, 8, 0), used where no display exists yet.
    static const NativeDisplay& Default32()
    {
        static const NativeDisplay format = [] {
            NativeDisplay display;
            display.SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
            return display;
        }();
        return format;
    }

    // A clamping table of 2n + 1 entries for a channel of `bits` bits, n = 2^bits - 1:
    // entry i = min(i, n), indexed with the sum of two channel values.
    static std::vector<int> BuildSaturationTable(int bits)
    {
        const int n = (1 << bits) - 1;
        std::vector<int> table(2 * n + 1);
        for (int i = 0; i <= 2 * n; ++i)
            table[i] = i < n ? i : n;
        return table;
    }

    int mBitsPerPixel = 0;
    uint32_t mRedMask = 0;
    uint32_t mGreenMask = 0;
    uint32_t mBlueMask = 0;
    int mRedBits = 0;
    int mGreenBits = 0;
    int mBlueBits = 0;
    int mRedShift = 0;
    int mGreenShift = 0;
    int mBlueShift = 0;

private:
    static void DescribeMask(uint32_t mask, int& bits, int& shift)
    {
        shift = mask ? std::countr_zero(mask) : 0;
        bits = mask ? 32 - std::countl_zero(mask) - shift : 0;
    }
};

} // namespace Mivo
