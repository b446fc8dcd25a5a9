/*
 * Records the drawings made since a cover and compares two such records to find where their frames
 * may differ. The words of all drawings lie end to end in one vector, and each drawing keeps its
 * area and its slice of that vector.
 */
#include "platform/SurfaceDrawLogInternal.h"

#include <algorithm>

namespace platform {

void SurfaceDrawLog::Cover(const SurfaceRect& whole, std::span<const uint64_t> words)
{
    // Set before the call below, since Draw ignores everything while the log is unknown.
    mKnown = true;
    mWords.clear();
    mDrawings.clear();
    Draw(whole, words);
}

void SurfaceDrawLog::Draw(const SurfaceRect& area, std::span<const uint64_t> words)
{
    if (!mKnown)
        return;
    if (mWords.size() + words.size() > kWords) {
        Forget();
        return;
    }
    mDrawings.push_back({area, uint32_t(mWords.size()), uint32_t(words.size())});
    mWords.insert(mWords.end(), words.begin(), words.end());
}

void SurfaceDrawLog::Forget()
{
    mKnown = false;
    mWords.clear();
    mDrawings.clear();
}

bool SurfaceDrawLog::Same(const Drawing& mine, const SurfaceDrawLog& other, const Drawing& theirs) const
{
    // The counts are compared first, so the word comparison stays inside the other log's slice.
    return mine.area == theirs.area && mine.count == theirs.count &&
           std::equal(mWords.begin() + mine.first, mWords.begin() + mine.first + mine.count,
                      other.mWords.begin() + theirs.first);
}

bool SurfaceDrawLog::DiffersFrom(const SurfaceDrawLog& other, SurfaceRegion& out) const
{
    if (!mKnown || !other.mKnown)
        return false;
    const size_t mine = mDrawings.size();
    const size_t theirs = other.mDrawings.size();
    size_t begin = 0;
    while (begin < mine && begin < theirs && Same(mDrawings[begin], other, other.mDrawings[begin]))
        ++begin;
    size_t end = 0;
    // Limited to what the shared beginning left, so no drawing counts twice: A A against A gives
    // begin 1 and end 0, and the second A's area is added.
    while (end < mine - begin && end < theirs - begin &&
           Same(mDrawings[mine - 1 - end], other, other.mDrawings[theirs - 1 - end]))
        ++end;
    for (size_t i = begin; i < mine - end; ++i)
        out.Add(mDrawings[i].area);
    for (size_t i = begin; i < theirs - end; ++i)
        out.Add(other.mDrawings[i].area);
    return true;
}

} // namespace platform
