#pragma once
// What the surface blitters read of a locked surface image: its lock descriptor as the
// target, and the display's channel widths, shifts and saturation tables with the screen's
// channel order as the format.

#include "framework/graphics/DisplayRGBOrder.h"
#include "framework/images/DDImage.h"
#include "framework/images/SurfaceBlitters.h"

namespace Mivo::SurfaceBlitters {

// Valid between the image's first `LockSurface` and its last `UnlockSurface`.
inline Target TargetOf(const DDImage& image)
{
    const SurfaceLockDesc& lock = image.GetLockDesc();
    Target target;
    target.mFirst = lock.mBits;
    target.mPitch = lock.mPitch;
    target.mBitCount = lock.mBitCount;
    target.mRedMask = lock.mRedMask;
    target.mGreenMask = lock.mGreenMask;
    target.mBlueMask = lock.mBlueMask;
    target.mWidth = image.GetWidth();
    target.mHeight = image.GetHeight();
    return target;
}

inline Format FormatOf(const DDImage& image)
{
    return MakeFormat(image.GetPixelFormat(), image.GetAddTable(0), image.GetAddTable(1), image.GetAddTable(2),
                      DisplayRGBOrder);
}

} // namespace Mivo::SurfaceBlitters
