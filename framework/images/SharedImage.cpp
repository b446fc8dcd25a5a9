#include "framework/images/SharedImage.h"

#include "framework/images/Image.h"
#include "framework/images/ImageRegistry.h"

namespace Mivo {

void SharedImageHandle::AddReference(SharedImage* record)
{
    if (record)
        record->mRefCount.fetch_add(1, std::memory_order_relaxed);
}

SharedImageHandle::SharedImageHandle(SharedImage* record) : mSharedRecord(record)
{
    AddReference(record);
}

SharedImageHandle::SharedImageHandle(const SharedImageHandle& other)
    : mSharedRecord(other.mSharedRecord), mPrivateImage(other.mPrivateImage)
{
    AddReference(mSharedRecord);
    if (other.mOwnsPrivateImage && other.mPrivateImage && !other.mPrivateKeeper)
        other.mPrivateKeeper.reset(other.mPrivateImage);
    mPrivateKeeper = other.mPrivateKeeper;
}

SharedImageHandle& SharedImageHandle::operator=(const SharedImageHandle& other)
{
    // The new reference is taken before the old one is dropped, so a handle assigned its own
    // record never lets the count touch 0 on the way.
    SharedImage* record = other.mSharedRecord;
    AddReference(record);
    Release();
    mSharedRecord = record;
    return *this;
}

SharedImageHandle& SharedImageHandle::operator=(SharedImage* record)
{
    AddReference(record);
    Release();
    mSharedRecord = record;
    return *this;
}

SharedImageHandle& SharedImageHandle::operator=(Image* image)
{
    // Releasing first would delete an owned picture that is then held again.
    if (image && image == mPrivateImage && !mSharedRecord)
        return *this;
    Release();
    mPrivateImage = image;
    return *this;
}

void SharedImageHandle::Release()
{
    if (mPrivateKeeper)
        mPrivateKeeper.reset();
    else if (mOwnsPrivateImage)
        delete mPrivateImage;
    mPrivateImage = nullptr;
    if (mSharedRecord && mSharedRecord->mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        ImageRegistry::GetGlobal()->mSharedImageCleanup.store(true);
    mSharedRecord = nullptr;
}

Image* SharedImageHandle::GetImage() const
{
    if (mPrivateImage)
        return mPrivateImage;
    return mSharedRecord ? mSharedRecord->mImage : nullptr;
}

Image* SharedImageHandle::GetSharedImage() const
{
    return mSharedRecord ? mSharedRecord->mImage : nullptr;
}

} // namespace Mivo
