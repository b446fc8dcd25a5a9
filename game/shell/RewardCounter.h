#pragma once
// The reward counters: one per measured quantity (lines cleared, points in a time, ...),
// each with three levels. The board feeds a counter values and compares the level the value
// reaches with the level stored in the player's progress; the reward screen shows a reached
// level as the picture "images/rewards/" + name + (level + 1).
//
// Each level has a threshold, which the value must reach for `LevelOf`, and an activate
// threshold, which it must reach for `UpdateLevel` to store that level as reached. Unset
// thresholds are 1000000, out of reach of any real value. `RewardCounterMax` rates higher
// values better, `RewardCounterMin` lower ones (a time to solve a puzzle).
//
// Plain models: owned by the application, used on the main thread.

#include <array>
#include <string>

namespace Mivo {

// One of the application's counters: its name, the key of its thresholds in the section
// "Rewards" of the settings file (its activate thresholds are under key + "Activate"), and
// whether a lower value is better. The content checker reads the same table.
struct RewardCounterSpec {
    const char* name; // also the stem of the reward's pictures
    const char* key;
    bool lowerIsBetter;
};

// By index: the reward's number in the player's progress and on the reward screen.
inline constexpr std::array<RewardCounterSpec, 10> kRewardCounterSpecs = {{
    {"linescount", "LinesCount", false},
    {"bonus", "Bonus", false},
    {"scorespertime", "ScoresPer1", false},
    {"linespertime", "LinesPer30", false},
    {"sametype", "SameType", false},
    {"scoresperboard", "ScoresPerBoard", false},
    {"sametypeperboard", "SameTypePerBoard", false},
    {"bonusperboard", "BonusPerBoard", false},
    {"scoresperstage", "ScoresPerStage", false},
    {"puzzle", "Puzzle", true},
}};

class RewardCounter {
public:
    static constexpr int kLevels = 3;
    static constexpr int kUnset = 1000000;

    explicit RewardCounter(std::string name) : mName(std::move(name)) {}
    virtual ~RewardCounter() = default;

    // Stores the value; a reached level the value no longer holds is dropped to -1.
    virtual void SetValue(int value) = 0;
    // The best level the value reaches by the thresholds, or -1.
    virtual int LevelOf() = 0;
    // The best level the value reaches by the activate thresholds, stored as reached and
    // returned; -1, leaving the stored level alone, when it reaches none.
    virtual int UpdateLevel() = 0;
    // Level -1, value 0.
    virtual void Reset();

    // Sets the thresholds from the first three numbers of a comma-separated list, and the
    // activate thresholds from `activateList`; missing numbers leave their threshold as it
    // is, numbers after the third are ignored.
    void ReadThresholds(const std::string& thresholdList, const std::string& activateList);

    std::string mName;
    int mValue = 0;
    int mLevel = -1; // the reached level, -1 for none
    // The highest value given since the board last set it (the board sets 0 at its start);
    // only counters that rate higher values better raise it.
    int mBest = 0;
    std::array<int, kLevels> mThresholds{kUnset, kUnset, kUnset};
    std::array<int, kLevels> mActivate{kUnset, kUnset, kUnset};
};

// Higher is better: level i is reached at value >= threshold i.
class RewardCounterMax : public RewardCounter {
public:
    using RewardCounter::RewardCounter;

    // Also raises the best value; a reached level drops below its activate threshold.
    void SetValue(int value) override;
    int LevelOf() override;
    int UpdateLevel() override;
};

// Lower is better: level i holds while value <= threshold i. The thresholds fall from level
// 0 to 2, so that a lower value (a faster time) earns a higher level.
class RewardCounterMin : public RewardCounter {
public:
    using RewardCounter::RewardCounter;

    // A reached level drops once the value is above its threshold.
    void SetValue(int value) override;
    // The highest level whose threshold is at least the value. A value that only grows, as
    // a time that goes on being counted, can thus lower the level but never raise it.
    int LevelOf() override;
    // The first level with activate threshold <= value < threshold.
    int UpdateLevel() override;
};

} // namespace Mivo
