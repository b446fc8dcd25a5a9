#pragma once
// The two dialogs that end a board, as the board screen sees them: the level-complete dialog
// (id 15, StageCompleteDialog.h), which may send the player to the shop, and the penalty
// dialog (id 8, PenaltyDialog.h) after the time ran out, whose amount the board takes from
// the money. The board opens them through these functions and reads their results back from
// the open dialog of that id.
//
// The application owns an added dialog. Main thread only.

#include "game/shell/GameDialog.h"

#include <cstdint>

namespace Mivo {

class DialogListener;
struct StageInfo;

// What the level-complete dialog is shown of the board's start, in this order.
struct BoardSnapshot {
    int32_t money = 0;
    int32_t secretMapIndex = 0;
    int32_t secretPartsFound = 0;
    int32_t boardsPlayed = 0;
    int32_t stageIndex = 0;
};

constexpr int kLevelCompleteDialogId = 15;
constexpr int kPenaltyDialogId = 8;

// Made from "UI/LevelComplete.txt" with the snapshot and the stage; the Shop button stays only
// with `shopButton`. When `listener` is the board screen, the dialog pays for the time left
// on its clock (or shows what the board credited already), runs the clock out and sets its
// money label. Not yet added to the application.
GameDialog* MakeLevelCompleteDialog(const BoardSnapshot& snapshot, const StageInfo* stage, bool shopButton,
                                    DialogListener* listener);
// True when `dialog` (the one of id 15) was closed by its Shop button.
bool LevelCompleteUsedShop(Dialog* dialog);

// Made from "UI/penalty.txt". Not yet added to the application.
GameDialog* MakePenaltyDialog(DialogListener* listener);
// The money the player loses: the amount `dialog` (the one of id 8) shows; 0 without one.
int PenaltyAmount(Dialog* dialog);

} // namespace Mivo
