/*
 * Rates one measured number against two lists of three limits and keeps the highest level earned
 * so far. ReadList fills both lists. SetValue can only take a stored level away, UpdateLevel is
 * what stores one, and LevelOf answers without changing anything.
 */
#include "game/shell/RewardCounter.h"

#include "game/shell/IniFile.h"
#include "library/StrParser_t.h"

#include <algorithm>
#include <vector>

namespace Mivo {

namespace {

void ReadList(const std::string& list, std::array<int, RewardCounter::kLevels>& out)
{
    std::vector<std::string> pieces;
    com_string::SplitString(list.c_str(), ',', pieces);
    for (size_t i = 0; i < pieces.size() && i < out.size(); ++i)
        out[i] = ParseIniInt(pieces[i]);
}

} // namespace

void RewardCounter::Reset()
{
    // The best value and both threshold lists survive a reset.
    mLevel = -1;
    mValue = 0;
}

void RewardCounter::ReadThresholds(const std::string& thresholdList, const std::string& activateList)
{
    ReadList(thresholdList, mThresholds);
    ReadList(activateList, mActivate);
}

void RewardCounterMax::SetValue(int value)
{
    mValue = value;
    mBest = std::max(mBest, value);
    if (mLevel >= 0 && value < mActivate[mLevel])
        mLevel = -1;
}

int RewardCounterMax::LevelOf()
{
    for (int i = kLevels - 1; i >= 0; --i)
        if (mValue >= mThresholds[i])
            return i;
    return -1;
}

int RewardCounterMax::UpdateLevel()
{
    for (int i = kLevels - 1; i >= 0; --i)
        if (mValue >= mActivate[i])
            return mLevel = i;
    return -1;
}

void RewardCounterMin::SetValue(int value)
{
    mValue = value;
    if (mLevel >= 0 && mThresholds[mLevel] < value)
        mLevel = -1;
}

int RewardCounterMin::LevelOf()
{
    for (int i = kLevels - 1; i >= 0; --i)
        if (mThresholds[i] >= mValue)
            return i;
    return -1;
}

int RewardCounterMin::UpdateLevel()
{
    // The upper bound is strict here but not in LevelOf. With thresholds 90, 60, 30 and activate
    // thresholds 60, 30, 0, a value of 60 stores level 0, while LevelOf gives 1.
    for (int i = 0; i < kLevels; ++i)
        if (mValue >= mActivate[i] && mValue < mThresholds[i])
            return mLevel = i;
    return -1;
}

} // namespace Mivo
