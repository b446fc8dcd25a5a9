/*
 * Keeps a small set of rectangles that covers everything added, and supplies the rectangle
 * arithmetic for it. Adding clips the new rectangle to the optional bounds, grows it by swallowing
 * held ones, and stores the result last. Right and bottom edges are exclusive.
 */
#include "platform/SurfaceRegion.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

bool IsEmpty(const SurfaceRect& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

int64_t Area(const SurfaceRect& rect) { return int64_t(rect.Width()) * rect.Height(); }

bool Contains(const SurfaceRect& outer, const SurfaceRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

} // namespace

bool Joins(const SurfaceRect& a, const SurfaceRect& b)
{
    // Spans 0..10 and 10..20 across, both 5 high, have a box of 100 = 50 + 50 and join; with
    // heights 5 and 4 the box is 100 against 90, so they stay apart.
    return !IsEmpty(Intersect(a, b)) || Area(Bounds(a, b)) == Area(a) + Area(b);
}

SurfaceRect Intersect(const SurfaceRect& a, const SurfaceRect& b)
{
    const SurfaceRect part{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                           std::min(a.bottom, b.bottom)};
    return IsEmpty(part) ? SurfaceRect{} : part;
}

SurfaceRect Bounds(const SurfaceRect& a, const SurfaceRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

SurfaceRect Offset(const SurfaceRect& rect, int dx, int dy)
{
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

void SurfaceRegion::Add(const SurfaceRect& rect)
{
    SurfaceRect joined = mBounded ? Intersect(rect, mBounds) : rect;
    if (IsEmpty(joined))
        return;
    // A bounding box may reach rectangles its parts did not: joining repeats until none does.
    for (int i = 0; i < mCount;) {
        if (Contains(mRects[size_t(i)], joined))
            return;
        if (Joins(mRects[size_t(i)], joined)) {
            joined = Bounds(mRects[size_t(i)], joined);
            Remove(i);
            // The grown rectangle may now reach ones already passed, so the scan starts over.
            i = 0;
            continue;
        }
        ++i;
        // Reached when no held rectangle joins and no slot is free: merging with one frees a slot,
        // and the larger box is then checked against the rest.
        if (i == mCount && mCount == kMaxRects) {
            int best = 0;
            int64_t bestGrowth = INT64_MAX;
            for (int j = 0; j < mCount; ++j) {
                const int64_t growth = Area(Bounds(mRects[size_t(j)], joined)) - Area(mRects[size_t(j)]);
                if (growth < bestGrowth) {
                    best = j;
                    bestGrowth = growth;
                }
            }
            joined = Bounds(mRects[size_t(best)], joined);
            Remove(best);
            i = 0;
        }
    }
    mRects[size_t(mCount++)] = joined;
}

void SurfaceRegion::Remove(int index)
{
    // The order of the rectangles carries no meaning, so the last one fills the gap.
    mRects[size_t(index)] = mRects[size_t(mCount - 1)];
    --mCount;
}

} // namespace platform
