/*
 * Finds or adds picture records under the registry's image lock, and has the caller that added a
 * record make its picture while later callers of the same key wait. Acquire takes the making lock
 * inside the image lock; nothing here nests them the other way round, which could deadlock.
 */
#include "framework/images/SharedImageTable.h"

#include "framework/common/Strings.h"
#include "framework/images/Image.h"
#include "framework/images/ImageRegistry.h"

namespace Mivo {

SharedImageHandle SharedImageTable::Acquire(const std::string& fileName, const std::string& variant, bool* created,
                                            const Maker& make)
{
    SharedImageHandle handle;
    bool isNew = false;
    {
        std::lock_guard lock(mRegistry.GetImageLock());
        auto [it, inserted] = mRecords.try_emplace(Key(StringToUpper(fileName), StringToUpper(variant)));
        // Counting the reference under the image lock keeps ReleaseUnused from erasing the record.
        // Map entries do not move, so the pointer survives later insertions.
        handle = &it->second;
        isNew = inserted;
        if (isNew) {
            // Marked before the image lock is left, so a caller that finds the record next
            // knows to wait.
            std::lock_guard making(mMakingLock);
            mMaking.insert(&it->second);
        }
    }
    if (created)
        *created = isNew;
    if (isNew)
        FinishMaking(handle.mSharedRecord, make());
    else
        WaitUntilMade(handle.mSharedRecord);
    return handle;
}

void SharedImageTable::FinishMaking(SharedImage* record, Image* image)
{
    {
        // The image is stored before the record leaves mMaking, so a woken waiter finds the final
        // result, which may be null.
        std::lock_guard lock(mRegistry.GetImageLock());
        record->mImage = image;
    }
    {
        std::lock_guard making(mMakingLock);
        mMaking.erase(record);
    }
    mMade.notify_all();
}

void SharedImageTable::WaitUntilMade(const SharedImage* record)
{
    std::unique_lock making(mMakingLock);
    // The wake-up reaches waiters of every key, so each checks its own record again.
    mMade.wait(making, [&] { return mMaking.count(record) == 0; });
}

void SharedImageTable::ReleaseUnused()
{
    std::lock_guard lock(mRegistry.GetImageLock());
    for (auto it = mRecords.begin(); it != mRecords.end();) {
        if (it->second.mRefCount.load() != 0) {
            ++it;
            continue;
        }
        delete it->second.mImage;
        it = mRecords.erase(it);
    }
}

void SharedImageTable::Clear()
{
    std::lock_guard lock(mRegistry.GetImageLock());
    for (auto& [key, record] : mRecords)
        delete record.mImage;
    mRecords.clear();
}

size_t SharedImageTable::GetCount()
{
    std::lock_guard lock(mRegistry.GetImageLock());
    return mRecords.size();
}

} // namespace Mivo
