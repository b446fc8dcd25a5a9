/*
 * Builds the two end-of-board dialogs and reads their results back, so that callers need only the
 * base dialog type. The makers return a new dialog with its listener set; the readers cast back to
 * the concrete type and give a neutral answer for anything else.
 */
#include "game/board/BoardDialogs.h"

#include "game/board/BoardScreen.h"
#include "game/shell/PenaltyDialog.h"
#include "game/shell/StageCompleteDialog.h"

namespace Mivo {

namespace {

constexpr int kMoneyLabel = 3; // of the board's goal labels

} // namespace

GameDialog* MakeLevelCompleteDialog(const BoardSnapshot& snapshot, const StageInfo* stage, bool shopButton,
                                    DialogListener* listener)
{
    const StageCompleteRecord record{snapshot.money, snapshot.secretMapIndex, snapshot.secretPartsFound};
    StageCompleteBoard board;
    // Any other listener, or null, fails the cast and leaves `board` at its defaults. For the
    // board screen the dialog receives pointers to the timer and label, which remain the screen's.
    if (auto* screen = dynamic_cast<BoardScreen*>(listener)) {
        board.timer = &screen->mTimer;
        // The timer's position is relative to the screen, so the screen's own is added: 100 and
        // 20.7 give 120.
        board.clock = Point(screen->mX + int(screen->mTimer.X), screen->mY + int(screen->mTimer.Y));
        board.moneyLabel = screen->mGoalLabels[kMoneyLabel];
        board.credited = screen->mCreditedEarnings;
    }
    auto* dialog = new StageCompleteDialog("UI/LevelComplete.txt", record, stage, board);
    dialog->SetShopButton(shopButton);
    dialog->mDialogListener = listener;
    return dialog;
}

bool LevelCompleteUsedShop(Dialog* dialog)
{
    auto* complete = dynamic_cast<StageCompleteDialog*>(dialog);
    // The cast also yields null for a null `dialog`, so callers may pass a failed lookup straight
    // in.
    return complete != nullptr && complete->mShopChosen;
}

GameDialog* MakePenaltyDialog(DialogListener* listener)
{
    auto* dialog = new PenaltyDialog();
    dialog->mDialogListener = listener;
    return dialog;
}

int PenaltyAmount(Dialog* dialog)
{
    auto* penalty = dynamic_cast<PenaltyDialog*>(dialog);
    return penalty != nullptr ? penalty->mAmount : 0;
}

} // namespace Mivo
