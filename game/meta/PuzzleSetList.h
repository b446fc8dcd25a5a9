#pragma once
// The puzzle sets, read from "data/puzzles.txt": how the picture puzzle cuts a postcard into
// tiles ("Rows" x "Cols", default 4 x 4) and whether tiles may come rotated ("Rotate" = 1) or
// flipped ("Flip" = 1). A secret map names its set by index.
//
// One section per set, in the order of the section names compared without regard to case.
// One process-wide list, filled once on the loading thread and read-only afterwards.

#include <cstdint>
#include <string>
#include <vector>

namespace Mivo {

class IniFile;

struct PuzzleSet {
    int32_t rows = 4;
    int32_t cols = 4;
    bool rotate = false;
    bool flip = false;
};

class PuzzleSetList {
public:
    static PuzzleSetList& Instance();

    // Replaces the list with the file's sets; true when at least one set was read.
    bool Load(const std::string& path);
    bool Load(IniFile& ini);
    void Clear() { mSets.clear(); }

    int Count() const { return int(mSets.size()); }
    // The set at `index` modulo the count, the index taken as unsigned; an empty list gives
    // the default 4 x 4 set.
    const PuzzleSet& Get(int index) const;

private:
    std::vector<PuzzleSet> mSets;
};

} // namespace Mivo
