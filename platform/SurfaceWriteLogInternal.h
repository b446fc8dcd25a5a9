#pragma once
// What a memory surface remembers of the writes to its pixels, so that a copy from it, or
// onto it, can redo only what was written since it last ran.
//
// Every write takes a number of one process-wide count; a mark is the count at a moment, and
// the areas written since a mark are those of the entries numbered after it. Marks never
// repeat, so a mark taken on a surface that is gone can never be read as recent by a surface
// made later at the same address: that surface's log begins after it.
//
// The log costs nothing until someone takes a mark, and grows with the writes that follow
// up to the last `kEntries`; an older write is not forgotten but joined to the next one, so
// what the log answers may hold more than was written, never less. A write of the whole
// surface replaces every entry, and a write that joins the last one renews that entry.

#include "platform/SurfaceRegion.h"

#include <cstdint>
#include <vector>

namespace platform {

class SurfaceWriteLog {
public:
    static constexpr int kEntries = 256;

    // The count now: a mark that this log may not have begun by.
    static uint64_t Now();

    void Record(const SurfaceRect& area);
    // A write of all of `whole`, the surface: the entries before it no longer matter.
    void RecordAll(const SurfaceRect& whole);
    // Starts keeping entries when not yet kept.
    uint64_t Mark();
    // Adds the areas written after `mark` to `out`; false when the log began after `mark`.
    bool WrittenSince(uint64_t mark, SurfaceRegion& out) const;

private:
    struct Entry {
        uint64_t number = 0; // of the last write it holds
        SurfaceRect area;
    };

    bool mKept = false;
    uint64_t mStart = 0;
    uint64_t mLastMark = 0; // the last mark handed out
    std::vector<Entry> mRing; // up to kEntries
    int mFirst = 0;           // the oldest entry
    int mCount = 0;
};

} // namespace platform
