#pragma once
// An area of a surface as a few rectangles, for the copies that redo only what was written
// since they last ran (DisplaySurface::GetWrittenSince). It may hold more than was added,
// never less: a rectangle that overlaps or continues a held one joins it into their bounding
// box, and once `kMaxRects` are held the new one joins the rectangle whose bounding box with
// it grows least. The rectangles held never overlap, so nothing is copied twice.

#include "platform/DisplaySurface.h"

#include <array>

namespace platform {

class SurfaceRegion {
public:
    static constexpr int kMaxRects = 8;

    // A region of all that is added.
    SurfaceRegion() = default;
    // A region of what is added inside `bounds` only.
    explicit SurfaceRegion(const SurfaceRect& bounds) : mBounds(bounds), mBounded(true) {}

    // Empty rectangles are ignored.
    void Add(const SurfaceRect& rect);
    void Clear() { mCount = 0; }
    bool Empty() const { return mCount == 0; }
    int Count() const { return mCount; }
    const SurfaceRect* begin() const { return mRects.data(); }
    const SurfaceRect* end() const { return mRects.data() + mCount; }

private:
    void Remove(int index);

    std::array<SurfaceRect, kMaxRects> mRects{};
    int mCount = 0;
    SurfaceRect mBounds;
    bool mBounded = false;
};

// The part of `a` inside `b`; empty (all zero) when they do not overlap.
SurfaceRect Intersect(const SurfaceRect& a, const SurfaceRect& b);
// Overlapping, or side by side along a whole edge: their bounding box holds nothing more.
bool Joins(const SurfaceRect& a, const SurfaceRect& b);
// The smallest rectangle holding both of two non-empty rectangles.
SurfaceRect Bounds(const SurfaceRect& a, const SurfaceRect& b);
// `rect` moved by (dx, dy).
SurfaceRect Offset(const SurfaceRect& rect, int dx, int dy);

} // namespace platform
