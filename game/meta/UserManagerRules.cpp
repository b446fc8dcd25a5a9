// The rules that move a game on: new game, board start, board cleared.
#include "game/meta/UserManager.h"

#include "game/meta/BoardLayouts.h"
#include "game/meta/MetaInternal.h"
#include "game/meta/PuzzleSetList.h"
#include "game/meta/SavedBoardHost.h"
#include "game/meta/SecretMapCatalogue.h"
#include "game/meta/StageList.h"

#include <algorithm>

namespace Mivo {
namespace {

// Entering these stages opens a new restaurant: its ratings and money start from nothing.
bool OpensRestaurant(int stageIndex)
{
    // Indexes count from 0, so these are the sixth and eleventh stages. CheckStageGoals places the
    // furniture one index earlier, at 4 and 9, so the two sets of numbers have to change together.
    return stageIndex == 5 || stageIndex == 10;
}

// The current secret map is complete: the next one starts.
void AdvanceSecretMapWhenComplete(ProgressRecord& progress, bool onlyBehindStage)
{
    const SecretMapCatalogue& maps = SecretMapCatalogue::Instance();
    if (maps.Count() == 0)
        return;
    const SecretMapInfo& map = maps.Get(progress.secretMapIndex);
    if (progress.secretPartsFound != int(map.parts.size()))
        return;
    if (onlyBehindStage && progress.secretMapIndex >= progress.stageIndex)
        return;
    progress.secretMapIndex += 1;
    progress.secretPartsFound = 0;
}

} // namespace

void UserManager::ResetProgress(ProgressRecord& progress)
{
    // The assignment below puts each field back to its default, so the one value that must outlive
    // a new game is carried across by hand.
    uint32_t reserved1 = progress.reserved1;
    progress = ProgressRecord();
    progress.reserved1 = reserved1;
}

// Returns the first problem found, or an empty string when the data can be played; NewGame relies
// on empty meaning success.
std::string UserManager::CheckGameData()
{
    const StageList& stages = StageList::Instance();
    if (stages.IsEmpty())
        return "The game data holds no stages (data/stages.txt).";
    // The index found counts from 0 and the message from 1, so index 0 is reported as stage 1.
    if (int stage = stages.FindStageWithoutItems(); stage >= 0)
        return "Stage " + std::to_string(stage + 1) + " of data/stages.txt offers no items (\"Items0\").";
    if (BoardLayouts::Instance().Count() == 0)
        return "The game data holds no board layouts (data/boards.dat).";
    if (SecretMapCatalogue::Instance().Count() == 0)
        return "The game data holds no secret maps (data/secretmaps.txt).";
    if (PuzzleSetList::Instance().Count() == 0)
        return "The game data holds no puzzle sets (data/puzzles.txt).";
    return {};
}

bool UserManager::NewGame(std::string* problem)
{
    ProgressRecord* progress = GetProgress();
    std::string reason = progress ? CheckGameData() : "There is no current player.";
    // Written on success too, which clears an older message in the caller's string.
    if (problem)
        *problem = reason;
    // Refusing before the reset leaves the player's existing progress untouched.
    if (!reason.empty()) {
        meta::Log("Profiles: no new game: " + reason);
        return false;
    }
    ResetProgress(*progress);
    PlaceFurniture({"wall100", "table102", "stoika100"});
    if (mBoardHost)
        mBoardHost->ResetBonusesForNewGame();
    return true;
}

void UserManager::PlaceFurniture(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (ProfileItem* item = FindOrAddItem(name, LIST_FURNITURE))
            item->placed = 1;
    }
}

// A total equal to its goal is enough, and a goal of 0 is met from the start. Without a stage at
// the index the goals count as not met.
bool UserManager::GoalsMet(const ProgressRecord& progress) const
{
    const StageInfo* stage = StageList::Instance().At(progress.stageIndex);
    return stage && progress.stageTotals[CATEGORY_DRINK] >= float(stage->drinkCount) &&
           progress.stageTotals[CATEGORY_EAT] >= float(stage->eatCount) &&
           progress.stageTotals[CATEGORY_STUFF] >= float(stage->stuffCount);
}

UserManager::StageResult UserManager::NextBoard()
{
    ProgressRecord* progress = GetProgress();
    const int stageCount = StageList::Instance().Count();
    if (!progress || stageCount == 0)
        return STAGE_SAME;
    // A profile from a longer stage list plays on in the last stage there is.
    progress->stageIndex = std::clamp(progress->stageIndex, 0, stageCount - 1);
    // Unsigned addition wraps at the top of the range, where a signed one would be undefined
    // behaviour.
    progress->boardsPlayed = int32_t(uint32_t(progress->boardsPlayed) + 1);
    const int layouts = BoardLayouts::Instance().Count();
    // Layouts repeat in a cycle: with 3 of them index 2 is followed by 0. The test for none avoids
    // a modulo by zero.
    progress->boardIndex = layouts > 0 ? int32_t((uint32_t(progress->boardIndex) + 1) % uint32_t(layouts)) : 0;
    // Taken before the totals are cleared and the stage index moves, since the answer depends on
    // both.
    const bool met = GoalsMet(*progress);
    AdvanceSecretMapWhenComplete(*progress, true);
    if (!met)
        return STAGE_SAME;
    ResetStageGoalTotals();
    // Meeting the goals lifts the stage limit, so a complete map that the first call held back
    // moves on now. If that call already advanced, the part count is 0 and a map with parts stays.
    AdvanceSecretMapWhenComplete(*progress, false);
    // One above the index of the stage just cleared: finishing index 4 stores 5. The last stage
    // stores the stage count, while `stageIndex` itself stays on it.
    progress->stageReached = progress->stageIndex + 1;
    if (progress->stageIndex + 1 >= stageCount) {
        ClearGameFlags();
        return STAGE_ALL_DONE;
    }
    progress->stageIndex += 1;
    progress->boardIndex = 0;
    // Tests the index already raised, so the values are cleared on entering the stage, not on
    // leaving it.
    if (OpensRestaurant(progress->stageIndex)) {
        progress->roomValue = 0;
        progress->menuValue = 0;
        progress->money = 0;
    }
    return STAGE_ADVANCED;
}

// Gives the outcome of the goals without moving the stage index, the board index or the totals;
// that step is left to NextBoard.
UserManager::StageResult UserManager::CheckStageGoals()
{
    ProgressRecord* progress = GetProgress();
    if (!progress || !GoalsMet(*progress))
        return STAGE_SAME;
    const int stage = std::clamp(progress->stageIndex, 0, StageList::Instance().Count() - 1);
    if (stage + 1 >= StageList::Instance().Count()) {
        ClearGameFlags();
        return STAGE_ALL_DONE;
    }
    if (stage == 4)
        PlaceFurniture({"wall200", "table200", "stoika202"});
    else if (stage == 9)
        PlaceFurniture({"wall302", "table302", "stoika302", "vase300"});
    return STAGE_ADVANCED;
}

} // namespace Mivo
