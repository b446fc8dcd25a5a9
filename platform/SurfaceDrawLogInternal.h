#pragma once
// What was drawn on a memory surface since it was last covered whole, drawing by drawing,
// so that two frames drawn on it can be compared without reading their pixels.
//
// A drawing is known by its area and its words: after it, the pixels of its area depend only
// on what they held before and on the words, which name everything else the drawing reads.
// A cover sets every pixel whatever it held. So where two logs both begin with a cover, a
// pixel differs between the frames they drew only if a drawing that is not common to both
// touched it: the common drawings are those of the longest shared beginning and end.
//
// A write that is not a known drawing makes the log unknown until the next cover. The log
// keeps at most `kWords` words; more also make it unknown.

#include "platform/SurfaceRegion.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class SurfaceDrawLog {
public:
    static constexpr size_t kWords = size_t(1) << 16;

    void Cover(const SurfaceRect& whole, std::span<const uint64_t> words);
    void Draw(const SurfaceRect& area, std::span<const uint64_t> words);
    void Forget();

    // Adds to `out` every area where the frame drawn by this log may differ from the one
    // drawn by `other`; false when either log is unknown.
    bool DiffersFrom(const SurfaceDrawLog& other, SurfaceRegion& out) const;

private:
    struct Drawing {
        SurfaceRect area;
        uint32_t first = 0; // in mWords
        uint32_t count = 0;
    };

    bool Same(const Drawing& mine, const SurfaceDrawLog& other, const Drawing& theirs) const;

    bool mKnown = false;
    std::vector<uint64_t> mWords;
    std::vector<Drawing> mDrawings;
};

} // namespace platform
