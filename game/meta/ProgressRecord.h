#pragma once
// The records of one player: `UserRecord` (name and volumes) and its `ProgressRecord`, the
// game state every screen reads and changes through `UserManager`.
//
// A progress holds the points per item category (whole game, current stage, current board),
// where the game stands (stage, board, flags of a game under way), tips seen, the secret-map
// progress, the room and menu ratings, the reward levels, five lists of things owned and the
// money. `UserManager::ResetProgress` gives a record its new-game values; a new record starts
// that way. The profile files (`UserManager::WriteUser`) store every field but stageReached.
//
// Records are plain values owned by `UserManager`, used on the main thread.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Mivo {

// The category of an item ("Type" of the item catalogue) and the index of the totals.
// Only Drink, Eat and Stuff have stage goals.
enum ItemCategory {
    CATEGORY_DRINK = 0,
    CATEGORY_EAT = 1,
    CATEGORY_STUFF = 2,
    NUM_CATEGORIES = 5,
};

// The five item lists of a progress. Lists 2 and 4 are kept and saved but nothing fills them.
enum ProfileList {
    LIST_FURNITURE = 0, // shop items bought for the rooms, named as in the shop catalogue
    LIST_DISHES = 1,    // menu entries bought
    LIST_RECIPES = 3,   // recipes collected from secret maps
    NUM_PROFILE_LISTS = 5,
};

// One thing owned, named as its catalogue names it.
struct ProfileItem {
    std::string name;
    bool flagA = true;  // kept and saved; nothing reads it
    bool flagB = false; // kept and saved; nothing reads it
    int32_t placed = 0; // 1 while in use: standing in its room, on the menu, collected
    // Dishes: the menu cell slot; Recipes: the secret map it came from. Files keep 8 bits.
    int32_t slot = -1;
};

constexpr int kTipCount = 32;
constexpr int kRewardCount = 10;

struct ProgressRecord {
    ProgressRecord();

    std::array<float, NUM_CATEGORIES> lifetimeTotals{};
    std::array<float, NUM_CATEGORIES> stageTotals{};
    std::array<float, NUM_CATEGORIES> boardTotals{};
    uint32_t reserved1 = 0;     // not reset by a new game; the board screen clears it
    int32_t stageIndex = -1;    // index into the stage list, -1 before the first board
    int32_t reserved2 = 0;      // bytes 0 and 1 hold the two shop flags below
    int32_t boardsPlayed = -1;
    bool gameRunning = false;   // a game is under way
    bool boardSaved = false;    // the board in progress is stored with the profile
    int32_t boardTime = 0;      // the level timer of the board in progress, 1/100 s
    int32_t reserved3 = 0;
    bool tipsEnabled = true;
    std::array<bool, kTipCount> tipShown{};
    int32_t secretPartsFound = 0;
    int32_t secretMapIndex = 0;
    int32_t boardIndex = -1;    // board counter within the stage
    int32_t stageReached = 0;   // not stored: a read sets it to stageIndex
    float roomValue = 0;
    float menuValue = 0;
    std::array<int32_t, kRewardCount> rewardLevels{};
    std::array<std::vector<ProfileItem>, NUM_PROFILE_LISTS> itemLists;
    int32_t money = 0;          // never below 0
    std::vector<int32_t> extraValues;
    // The chip field's block of a stored board as read, kept while no board is registered
    // with `UserManager` to take it (see `SavedBoardHost`); empty otherwise.
    std::vector<uint8_t> storedFieldBlock;

    // The level-complete dialog's first-completion flag and the flag beside it; they live
    // in bytes 0 and 1 of reserved2, so a new game clears them.
    bool IsShopIntroduced() const { return ReservedByte(0) != 0; }
    void SetShopIntroduced(bool on) { SetReservedByte(0, on); }
    bool IsShopFollowUp() const { return ReservedByte(1) != 0; }
    void SetShopFollowUp(bool on) { SetReservedByte(1, on); }

private:
    int ReservedByte(int index) const { return int(uint32_t(reserved2) >> (8 * index) & 0xFF); }
    void SetReservedByte(int index, bool on);
};

struct UserRecord {
    float sfxVolume = 0.85f;
    float musicVolume = 0.4f;
    std::wstring name;
    ProgressRecord progress;
};

} // namespace Mivo
