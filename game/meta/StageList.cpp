/*
 * Parses stage sections into records and picks boards, item sets and bonus sets from a stage's
 * progress. Progress points are first turned into a percentage of the summed goals, and that
 * percentage selects the first set whose range holds it. The list owns its stages and rebuilds
 * them all on each load, so pointers from `At` last only until the next load or clear.
 */
#include "game/meta/StageList.h"

#include "game/meta/MetaInternal.h"
#include "game/shell/IniFile.h"

#include <algorithm>

namespace Mivo {
namespace {

// Reads "<stem>0", "<stem>1", ... until the first missing number; each value is
// "min;max;a,b,c" and `add` turns the split third piece into the set's entries.
template <typename Set, typename Add>
void ReadSets(const IniSection& section, const char* stem, std::vector<Set>& sets, Add add)
{
    std::string value;
    for (int n = 0;; ++n) {
        std::string key = stem + std::to_string(n);
        // Numbering must have no gaps: with Items0, Items1 and Items3 present, only the first two
        // are read.
        if (!section.HasKey(key))
            return;
        section.GetString(key, "", value);
        std::vector<std::string> pieces = meta::SplitPieces(value, ';');
        Set set;
        // "0;50;3,7" gives the range 0 to 50 with the entries 3 and 7; without a third piece the
        // set is still added, with no entries.
        set.minPercent = meta::PieceToInt(pieces, 0);
        set.maxPercent = meta::PieceToInt(pieces, 1);
        if (pieces.size() > 2) {
            for (const std::string& entry : meta::SplitPieces(pieces[2], ','))
                add(set, entry);
        }
        sets.push_back(std::move(set));
    }
}

} // namespace

StageInfo::StageInfo(const IniSection& section)
{
    std::string text;
    section.GetString("Boards", "", text);
    std::vector<std::string> boards = meta::SplitPieces(text, ',');
    firstBoard = meta::PieceToInt(boards, 0);
    lastBoard = meta::PieceToInt(boards, 1);
    // Seconds in the file become hundredths, so the default 300 gives 30000.
    time = meta::TruncateToInt(double(section.GetFloat("Time", 300.0f)) * 100.0);
    section.GetString("Back", "", back);
    section.GetString("SecretMap", "", secretMap);
    drinkCount = section.GetInt("DrinkCount", 100);
    eatCount = section.GetInt("EatCount", 100);
    stuffCount = section.GetInt("StuffCount", 100);
    stuffPrice = section.GetInt("StuffPrice", 5);
    eatPrice = section.GetInt("EatPrice", 5);
    drinkPrice = section.GetInt("DrinkPrice", 5);
    section.GetString("Bonus", "", bonus);
    ReadSets(section, "Items", itemSets, [](StageItemSet& set, const std::string& id) {
        set.itemIds.push_back(meta::PieceToInt({id}, 0));
    });
    ReadSets(section, "Bonuses", bonusSets,
             [](StageBonusSet& set, const std::string& name) { set.bonusNames.push_back(name); });
}

int StageInfo::GetBoardNumber(int boardIndex) const
{
    // Computed in 64 bits so that far apart bounds can't overflow; both ends belong to the range.
    int64_t length = int64_t(lastBoard) - firstBoard + 1;
    if (length <= 0)
        return firstBoard;
    // For boards 5 to 8 the length is 4, so counter 6 leaves remainder 2 and plays board 7.
    return meta::TruncateToInt(double(firstBoard) + double(boardIndex % length));
}

int StageInfo::PercentOf(float progress) const
{
    // The first operand is widened, which makes the whole sum 64-bit. With goals of 100 each,
    // progress 150 gives 150 / 300 x 100 = 50.
    int64_t total = int64_t(drinkCount) + eatCount + stuffCount;
    if (total == 0)
        return 0;
    return meta::TruncateToInt(progress / float(total) * 100.0f);
}

template <typename Set>
size_t StageInfo::ChooseSet(const std::vector<Set>& sets, float progress) const
{
    int percent = PercentOf(progress);
    // Both ends are inclusive and the first match wins: with ranges 0 to 50 and 50 to 100, exactly
    // 50 percent takes the first set.
    auto found = std::find_if(sets.begin(), sets.end(), [percent](const Set& set) {
        return set.minPercent <= percent && percent <= set.maxPercent;
    });
    // Index 0 is also the answer when no range matches, so callers must rule out an empty list
    // before indexing.
    return found == sets.end() ? 0 : size_t(found - sets.begin());
}

std::vector<int32_t> StageInfo::PickItemSet(float progress) const
{
    if (itemSets.empty())
        return {};
    return itemSets[ChooseSet(itemSets, progress)].itemIds;
}

void StageInfo::PickBonusSet(float progress, std::vector<std::string>& out) const
{
    if (bonusSets.empty())
        return;
    const std::vector<std::string>& names = bonusSets[ChooseSet(bonusSets, progress)].bonusNames;
    out.insert(out.end(), names.begin(), names.end());
}

StageList& StageList::Instance()
{
    static StageList list;
    return list;
}

int StageList::Load(const std::string& path)
{
    meta::LoadDataFile(*this, path, "Stages");
    return Count();
}

int StageList::Load(IniFile& ini)
{
    Clear();
    for (auto it = ini.FirstSection(); it != ini.EndSection(); it = IniFile::NextSection(it))
        mStages.push_back(std::make_unique<StageInfo>(IniFile::SectionOf(it)));
    // The count includes each section, even one with no known keys, which becomes a stage of
    // defaults.
    return Count();
}

const StageInfo* StageList::At(int index) const
{
    // Must precede the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound.
    if (mStages.empty())
        return nullptr;
    // With 15 stages, index -3 gives stage 0 and index 20 gives stage 14.
    return mStages[size_t(std::clamp(index, 0, Count() - 1))].get();
}

int StageList::FindStageWithoutItems() const
{
    for (int i = 0; i < Count(); ++i) {
        // The lowest such index is returned, as the search stops at the first hit.
        if (mStages[size_t(i)]->itemSets.empty())
            return i;
    }
    return -1;
}

} // namespace Mivo
