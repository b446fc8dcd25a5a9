#pragma once
// A rectangle of a locked surface image as 32-bit 0xAARRGGBB pixels, for drawing code that
// only works on such pixels and keeps their alpha (the system font's text): read from the
// surface when made, packed into it again by `WriteBack`. Pixels read back with alpha 255,
// and channels narrower than 8 bits with their low bits 0; packing keeps only the channels'
// bits, so reading and writing back clears the surface's other bits and changes nothing else.
//
// A 32-bit surface whose channels already lie where these pixels have them is not copied:
// its bits outside the channels are cleared at once, and the area is the surface itself
// (alpha bytes 0), so `WriteBack` has nothing left to do. The result is the same.
//
// The static conversions are the ones the surface image uses to fill its surface from its
// pixels and to read it back.

#include "framework/graphics/Rect.h"
#include "platform/SystemFont.h"

#include <cstdint>
#include <vector>

namespace Mivo {

class DDImage;
class NativeDisplay;
struct SurfaceLockDesc;

class SurfaceArea {
public:
    // `image` stays locked for the life of the area; `area` lies inside it.
    SurfaceArea(DDImage& image, const Rect& area);

    uint32_t* GetPixels() { return mPixels; }
    int GetWidth() const { return mArea.mWidth; }
    int GetHeight() const { return mArea.mHeight; }
    // Pixels from one row of the area to the next.
    int GetPitch() const { return mPitch; }
    void WriteBack() const;

    // The blend of text coverage on the row kernels: the same bytes as the system font's own
    // blend. Looked up once per text, as the kernels may be switched between draws.
    static platform::CoverageBlend CoverageBlend();

    // 8-bit channels to the surface's widths (the display's) and positions (the lock's masks).
    static uint32_t Pack(uint32_t argb, const NativeDisplay& format, const SurfaceLockDesc& lock);
    // Back to 8-bit channels, alpha 255.
    static uint32_t Unpack(uint32_t value, const NativeDisplay& format);
    // `area` of the locked surface into `pixels`, `pitch` pixels per row, and back.
    static void Read(const SurfaceLockDesc& lock, const NativeDisplay& format, const Rect& area, uint32_t* pixels,
                     int pitch);
    static void Write(const SurfaceLockDesc& lock, const NativeDisplay& format, const Rect& area,
                      const uint32_t* pixels, int pitch);

private:
    DDImage& mImage;
    Rect mArea;
    std::vector<uint32_t> mCopy;
    uint32_t* mPixels = nullptr;
    int mPitch = 0;
};

} // namespace Mivo
