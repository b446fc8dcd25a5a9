/*
 * Fills the list of cutting rules from an ini file, one set per section, and hands them out by
 * index. The path overload parses the file and ends in the section loop, and an empty result
 * counts as a failed load.
 */
#include "game/meta/PuzzleSetList.h"

#include "game/meta/MetaInternal.h"
#include "game/shell/IniFile.h"

namespace Mivo {

PuzzleSetList& PuzzleSetList::Instance()
{
    static PuzzleSetList list;
    return list;
}

bool PuzzleSetList::Load(const std::string& path)
{
    return meta::LoadDataFile(*this, path, "Puzzles") && Count() > 0;
}

bool PuzzleSetList::Load(IniFile& ini)
{
    Clear();
    for (auto it = ini.FirstSection(); it != ini.EndSection(); it = IniFile::NextSection(it)) {
        const IniSection& section = IniFile::SectionOf(it);
        PuzzleSet set;
        set.rows = section.GetInt("Rows", 4);
        set.cols = section.GetInt("Cols", 4);
        set.rotate = section.GetInt("Rotate", 0) == 1;
        set.flip = section.GetInt("Flip", 0) == 1;
        mSets.push_back(set);
    }
    return !mSets.empty();
}

const PuzzleSet& PuzzleSetList::Get(int index) const
{
    static const PuzzleSet kDefaultSet;
    if (mSets.empty())
        return kDefaultSet;
    // Wraps large indexes: index 5 among 3 sets gives set 2.
    return mSets[uint32_t(index) % uint32_t(mSets.size())];
}

} // namespace Mivo
