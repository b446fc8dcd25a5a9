// The application as the registry of images: the image set on the display's lock, the
// shared pictures, pictures read from files and copied, the display's facts that images
// read, and the colour conversions between RGB and HSL.
#include "framework/app/MivoAppBase.h"

#include "framework/graphics/D3DTester.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/DDImage.h"
#include "framework/images/ImageLib.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Mivo {

// The display exists from the first main window on, before the loading thread starts, so no
// thread holds the registry's own lock when the display's takes over.
CritSect& MivoAppBase::GetImageLock()
{
    return mDDInterface ? mDDInterface->mCritSect : ImageRegistry::GetImageLock();
}

bool MivoAppBase::IsHardwareRendering() const
{
    return mDDInterface && mDDInterface->mIs3D;
}

const NativeDisplay& MivoAppBase::GetNativeDisplay() const
{
    if (mDDInterface)
        return *mDDInterface;
    return ImageRegistry::GetNativeDisplay();
}

void MivoAppBase::DropTextureData(MemoryImage* image)
{
    if (mDDInterface)
        mDDInterface->RemoveImageTextures(image);
}

bool MivoAppBase::ReadBackTextures(MemoryImage* image, uint32_t* pixels)
{
    return mDDInterface && mDDInterface->mD3DInterface->RefreshTexture(image, pixels);
}

bool MivoAppBase::IsHardwareRenderingSupported() const
{
    return mDDInterface && mDDInterface->mD3DTester && mDDInterface->mD3DTester->GetFailureReason().empty();
}

bool MivoAppBase::IsHardwareRenderingRecommended() const
{
    return IsHardwareRenderingSupported() && mDDInterface->mD3DTester->GetWarning().empty();
}

void MivoAppBase::ReleaseUnusedSharedImages()
{
    std::lock_guard lock(GetImageLock());
    if (!mSharedImageCleanup)
        return;
    mSharedImages.ReleaseUnused();
    mSharedImageCleanup = false;
}

Image* MivoAppBase::GetImage(const std::string& fileName, bool updateAlphaFlags)
{
    std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageByExtension(fileName, true);
    if (!picture)
        return nullptr;
    auto* image = new DDImage(mDDInterface);
    image->mFilePath = fileName;
    image->SetPixels(picture->mBits, picture->mWidth, picture->mHeight, updateAlphaFlags);
    return image;
}

SharedImageHandle MivoAppBase::AcquireSharedImage(const std::string& fileName, const std::string& variant,
                                                  bool* created)
{
    // The file is read under the name as given: only the table's key ignores letter case.
    return mSharedImages.Acquire(fileName, variant, created, [&]() -> Image* {
        if (!fileName.empty() && fileName[0] == '!')
            return new DDImage(mDDInterface);
        return GetImage(fileName, false);
    });
}

Image* MivoAppBase::CopyImage(Image* image, const Rect& rect)
{
    auto* copy = new DDImage(mDDInterface);
    copy->CreateBlank(rect.mWidth, rect.mHeight);
    Graphics g(copy);
    g.DrawImage(image, -rect.mX, -rect.mY);
    copy->CopyCellLayout(*image);
    return copy;
}

Image* MivoAppBase::CopyImage(Image* image)
{
    return CopyImage(image, Rect(0, 0, image->mWidth, image->mHeight));
}

void MivoAppBase::SetVideoMemoryDraw(bool on)
{
    if (on == mVideoMemoryDraw)
        return;
    mVideoMemoryDraw = on;
    if (!mDDInterface)
        return;
    mDDInterface->SetVideoMemoryDraw(on);
    mWidgetManager->mScreenImage = mDDInterface->GetScreenImage();
    mWidgetManager->InvalidateAll();
}

uint32_t MivoAppBase::HSLToRGB(int hue, int saturation, int luminance)
{
    int v = luminance < 128 ? luminance * (saturation + 255) / 255
                            : luminance + saturation - luminance * saturation / 255;
    int m = 2 * luminance - v;
    int sextant = hue * 6 / 256;
    int fraction = (hue - sextant * 256 / 6) * 6;
    double vsf = (v - m) * fraction * (1.0 / 255);
    int mid1 = std::min(int(m + vsf), 255);
    int mid2 = std::max(int(v - vsf), 0);
    int r = 0, g = 0, b = 0;
    switch (sextant) {
    case 0: r = v, g = mid1, b = m; break;
    case 1: r = mid2, g = v, b = m; break;
    case 2: r = m, g = v, b = mid1; break;
    case 3: r = m, g = mid2, b = v; break;
    case 4: r = mid1, g = m, b = v; break;
    default: r = v, g = m, b = mid2; break;
    }
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

uint32_t MivoAppBase::RGBToHSL(int red, int green, int blue)
{
    int max = std::max({red, green, blue});
    int min = std::min({red, green, blue});
    int l = (max + min) / 2;
    int s = 0;
    int h = 0;
    if (max != min) {
        int delta = max - min;
        // A fully saturated colour (min 0) comes to 256: one byte holds at most 255.
        s = std::min(l <= 128 ? delta * 256 / (max + min) : delta * 256 / (512 - max - min), 255);
        int sixths = 0;
        if (red == max)
            sixths = green == min ? 5 * 256 + (max - blue) * 256 / delta : 1 * 256 - (max - green) * 256 / delta;
        else if (green == max)
            sixths = blue == min ? 1 * 256 + (max - red) * 256 / delta : 3 * 256 - (max - blue) * 256 / delta;
        else
            sixths = red == min ? 3 * 256 + (max - green) * 256 / delta : 5 * 256 - (max - red) * 256 / delta;
        // The hue is an angle: a full turn (pure red comes to 256) is 0 again.
        h = sixths / 6 % 256;
    }
    return 0xFF000000u | uint32_t(l) << 16 | uint32_t(s) << 8 | uint32_t(h);
}

} // namespace Mivo
