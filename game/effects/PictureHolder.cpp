/*
 * Holds one picture pointer beside a flag that says whether to delete it. Both ways of setting a
 * picture release the old one first, and moving hands over pointer and flag together, so the
 * emptied source's destructor deletes nothing. The draw then reads the pointer and the source
 * rectangle.
 */
#include "game/effects/PictureHolder.h"

#include "framework/app/MivoAppBase.h"
#include "framework/images/Image.h"
#include "game/effects/ImageDrawing.h"

#include <utility>

namespace Mivo {

PictureHolder::PictureHolder(PictureHolder&& other) noexcept
    : mName(std::move(other.mName)), mImage(std::exchange(other.mImage, nullptr)), mSourceRect(other.mSourceRect),
      mOwnsImage(std::exchange(other.mOwnsImage, false))
{
}

PictureHolder& PictureHolder::operator=(PictureHolder&& other) noexcept
{
    // Without this test, self-assignment would delete the picture being kept.
    if (this != &other) {
        ReleaseImage();
        mName = std::move(other.mName);
        mImage = std::exchange(other.mImage, nullptr);
        mSourceRect = other.mSourceRect;
        mOwnsImage = std::exchange(other.mOwnsImage, false);
    }
    return *this;
}

void PictureHolder::SetImage(const std::string& name)
{
    ReleaseImage();
    mName = name;
    mImage = gMivoAppBase ? gMivoAppBase->GetImage(name, true) : nullptr;
    mOwnsImage = mImage != nullptr;
}

void PictureHolder::SetImagePtr(Image* image)
{
    ReleaseImage();
    mName.clear();
    // The flag stays false after ReleaseImage, which is what marks the picture as the caller's.
    mImage = image;
}

void PictureHolder::ReleaseImage()
{
    if (mOwnsImage)
        delete mImage;
    mImage = nullptr;
    mOwnsImage = false;
}

void PictureHolder::DrawPlaced(Graphics& g, float x, float y, bool centred, bool smooth) const
{
    const bool hasRect = mSourceRect.mWidth != 0;
    if (centred) {
        // Integer halves: a width of 5 shifts x by 2, not 2.5.
        x -= float(hasRect ? mSourceRect.mWidth / 2 : mImage->GetWidth() / 2);
        y -= float(hasRect ? mSourceRect.mHeight / 2 : mImage->GetHeight() / 2);
    }
    DrawImageAt(g, mImage, x, y, mSourceRect, smooth && DrawsIn3D());
}

} // namespace Mivo
