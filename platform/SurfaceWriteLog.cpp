#include "platform/SurfaceWriteLogInternal.h"

#include <atomic>

namespace platform {

namespace {

// Surfaces are made and written on the loading thread as well as the main one.
std::atomic<uint64_t> gWrites{0};

} // namespace

uint64_t SurfaceWriteLog::Now() { return gWrites.load(); }

void SurfaceWriteLog::RecordAll(const SurfaceRect& whole)
{
    mCount = 0;
    Record(whole);
}

void SurfaceWriteLog::Record(const SurfaceRect& area)
{
    const uint64_t number = ++gWrites;
    if (!mKept || area.left >= area.right || area.top >= area.bottom)
        return;
    // A write that overlaps or continues the last one, with no mark handed out between them,
    // joins that entry: a label drawn on its button, or the pieces of a frame, add nothing to
    // walk, and no mark can tell them apart.
    if (mCount > 0) {
        Entry& last = mRing[(size_t(mFirst) + size_t(mCount) - 1) % mRing.size()];
        if (last.number > mLastMark && Joins(last.area, area)) {
            last = {number, Bounds(last.area, area)};
            return;
        }
    }
    if (mCount == int(mRing.size()) && mCount < kEntries) {
        // Until the ring is full its oldest entry stays first, so it grows at the end.
        mRing.emplace_back();
    } else if (mCount == kEntries) {
        Entry& older = mRing[size_t(mFirst)];
        mFirst = (mFirst + 1) % kEntries;
        Entry& next = mRing[size_t(mFirst)];
        next.area = Bounds(older.area, next.area);
        --mCount;
    }
    mRing[(size_t(mFirst) + size_t(mCount)) % mRing.size()] = {number, area};
    ++mCount;
}

uint64_t SurfaceWriteLog::Mark()
{
    if (!mKept) {
        mKept = true;
        mStart = gWrites.load();
    }
    mLastMark = gWrites.load();
    return mLastMark;
}

bool SurfaceWriteLog::WrittenSince(uint64_t mark, SurfaceRegion& out) const
{
    if (!mKept || mark < mStart)
        return false;
    for (int i = mCount - 1; i >= 0; --i) {
        const Entry& entry = mRing[(size_t(mFirst) + size_t(i)) % mRing.size()];
        if (entry.number <= mark)
            break;
        out.Add(entry.area);
    }
    return true;
}

} // namespace platform
