#pragma once
// The stage list: every stage of a game in play order, read from "data/stages.txt".
//
// Each section of the file is one stage, taken in the order of the section names compared
// without regard to case, so the names must sort in play order ("Stage01" ... "Stage15").
// A stage names the board layouts it plays, its level time, background, goals per item
// category, the prices that turn points into money, the bonus it introduces and the item and
// bonus sets its boards offer as the stage's goals fill. A stage's index in the list is the
// progress's stageIndex.
//
// One process-wide list, filled once when the logos end and read-only afterwards; tests may
// make lists of their own. Main thread (the shell fills it before the loading thread starts).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class IniFile;
class IniSection;

// The item ids a board deals from while the stage's progress lies in [minPercent, maxPercent].
struct StageItemSet {
    int32_t minPercent = 0;
    int32_t maxPercent = 0;
    std::vector<int32_t> itemIds;
};

// The bonus names a board offers while the progress lies in [minPercent, maxPercent].
struct StageBonusSet {
    int32_t minPercent = 0;
    int32_t maxPercent = 0;
    std::vector<std::string> bonusNames;
};

struct StageInfo {
    // Reads one section; missing numbers take their defaults, missing pieces read as 0.
    explicit StageInfo(const IniSection& section);
    StageInfo() = default;

    // The board layout to play for the stage's board counter: firstBoard + boardIndex mod the
    // range's length (truncating). An empty or reversed range plays firstBoard.
    int GetBoardNumber(int boardIndex) const;
    // A copy of the ids of the set chosen for `progress` points (see `ChooseSet`); empty when
    // the stage has no item set.
    std::vector<int32_t> PickItemSet(float progress) const;
    // Appends the names of the bonus set chosen for `progress`; nothing without a set.
    void PickBonusSet(float progress, std::vector<std::string>& out) const;
    // The goals' percentage for `progress`, truncated: progress / (sum of the three goals) x
    // 100; 0 when the goals sum to 0.
    int PercentOf(float progress) const;

    int32_t time = 30000;   // level time in 1/100 s (one per 10 ms update)
    std::vector<StageItemSet> itemSets;
    std::vector<StageBonusSet> bonusSets;
    std::string back;       // board background picture
    std::string secretMap;  // kept; nothing reads it
    int32_t drinkCount = 100;
    int32_t eatCount = 100;
    int32_t stuffCount = 100;
    int32_t stuffPrice = 5; // points per unit of money
    int32_t eatPrice = 5;
    int32_t drinkPrice = 5;
    int32_t firstBoard = 0;
    int32_t lastBoard = 0;
    std::string bonus;      // the bonus this stage introduces ("Pepper", "X2", ...)

private:
    // The index of the first set whose range holds the percentage of `progress`, else 0.
    template <typename Set>
    size_t ChooseSet(const std::vector<Set>& sets, float progress) const;
};

class StageList {
public:
    // The game's list, created empty on first use.
    static StageList& Instance();

    // Replaces the list with the stages of the file; an unreadable file gives an empty list.
    // Returns the number of stages.
    int Load(const std::string& path);
    // The same from a parsed file.
    int Load(IniFile& ini);
    void Clear() { mStages.clear(); }

    int Count() const { return int(mStages.size()); }
    bool IsEmpty() const { return mStages.empty(); }
    // The stage at `index`, held into the list: below 0 the first stage, past the end the
    // last. Null only for an empty list.
    const StageInfo* At(int index) const;
    // A stage that offers no item set, or -1 when every stage has one.
    int FindStageWithoutItems() const;

private:
    std::vector<std::unique_ptr<StageInfo>> mStages;
};

} // namespace Mivo
