#pragma once
// The pieces of the bevelled frame around a board: per direction (the corner, edge and half
// edge pieces of `BevelPiece`) lists of source rectangles in an outer and an inner picture,
// with the offsets at which a piece sits against its cell's corner. "data/bevels.txt" holds
// one set per section; the board picks the set of the current restaurant.
//
// The global list owns its sets; it is filled once on the loading thread (after the game's
// pictures are extracted) and emptied at exit. Reading a set is safe from any thread once
// loading is done; drawing happens on the main thread.

#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"

#include <string>
#include <vector>

namespace Mivo {

class Image;

constexpr int kBevelDirections = 12;

class BevelSet {
public:
    // `IMAGE_OUTBOX1` / `IMAGE_INBOX1` as loaded when the set is made (may be null).
    BevelSet();

    // The piece (`direction` 0..11, `variant`) of the outer picture: a variant without its
    // own rectangle uses the first, likewise for the offset ((0, 0) when the direction has
    // none). False, nothing written, when the direction has no rectangle.
    bool GetOutPiece(int direction, int variant, Rect& rect, int& dx, int& dy) const;
    // The same on the inner picture's lists.
    bool GetInPiece(int direction, int variant, Rect& rect, int& dx, int& dy) const;

    Image* mOutImage; // not owned
    Image* mInImage;  // not owned
    std::string mName;
    std::vector<Rect> mOutRects[kBevelDirections];
    std::vector<Rect> mInRects[kBevelDirections];
    std::vector<Point> mOutOffsets[kBevelDirections];
    std::vector<Point> mInOffsets[kBevelDirections];
};

// Every set in reading order (section names in the file's case-blind order).
std::vector<BevelSet*>& BevelSetList();
// Appends one set per section of the file. False, the list unchanged, when the file cannot
// be read or holds no section.
bool LoadBevelSets(const std::string& path);
// Deletes every set and empties the list.
void DestroyBevelSets();
// The set at `index` mod the list's size; null for an empty list.
BevelSet* GetBevelSet(int index);

} // namespace Mivo
