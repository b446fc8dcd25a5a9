// The board screen's dialogs: what it does when one of them closes, the reward check that
// opens the reward dialog, and the developer keys.

#include "game/board/BoardScreen.h"

#include "framework/widgets/WidgetManager.h"
#include "game/board/Bonus.h"
#include "game/board/BonusList.h"
#include "game/board/BonusUnlockDialog.h"
#include "game/effects/EffectBlinkColl.h"
#include "game/meta/PuzzleDialog.h"
#include "game/meta/RewardDialog.h"
#include "game/meta/SecretMapCatalogue.h"
#include "game/meta/StageList.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameMenuDialog.h"
#include "game/shell/NumberLabel.h"
#include "game/shell/RewardCounter.h"
#include "game/shell/TipWindow.h"

#include <algorithm>

namespace Mivo {

namespace {

// These ids are matched by the switch in OnDialogButtonClicked; kRecipeList is the list passed to
// FindOrAddItem when a finished puzzle yields its recipe.
constexpr int kSecretDialogId = 5;
constexpr int kMenuDialogId = 55;
constexpr int kRecipeList = 3;

// The counters the board feeds; counters 5 to 8 are judged only on a cleared board.
enum RewardIndex { QUICK, FEATURED, POINTS_IN_TIME, LINES_IN_TIME, CATEGORY, BOARD_POINTS, BOARD_CATEGORY,
                   // The order is fixed by use: a value is both the argument to GetRewardCounter
                   // and the index into rewardLevels, and CheckRewards finds the cleared-board
                   // counters by comparing with BOARD_POINTS.
                   BOARD_FEATURED, STAGE_POINTS, kBoardCounters };

// The entries of a (tick, amount) history from the newest back while within `window` ticks.
int SumRecent(const std::vector<std::pair<int32_t, int32_t>>& history, int now, int window)
{
    int sum = 0;
    for (auto it = history.rbegin(); it != history.rend() && now - it->first <= window; ++it)
        sum += it->second;
    return sum;
}

// Safe to dereference, as an array of three has a largest element.
int Largest(const std::array<int32_t, 3>& values) { return *std::max_element(values.begin(), values.end()); }

} // namespace

// Cases that break share the closing and focus lines at the bottom. Cases that return have closed
// the dialog themselves, because they go on to open another window, start a board or change the
// screen, and the focus must not be taken back afterwards. Whatever is read from a dialog through
// FindDialog is read before it is closed.
void BoardScreen::OnDialogButtonClicked(int dialogId, int buttonId)
{
    if (gGameApp == nullptr)
        return;
    UserManager& users = UserManager::Instance();
    ProgressRecord* progress = users.GetProgress();
    const SecretMapCatalogue& maps = SecretMapCatalogue::Instance();
    // The index can lie past the last map, for the developer's Up key raises it without a limit,
    // so it is tested before the catalogue is asked for a map.
    const bool mapKnown = progress != nullptr && progress->secretMapIndex >= 0 && progress->secretMapIndex < maps.Count();
    switch (dialogId) {
    case kSecretDialogId:
        mSecretOpen = false;
        // The last part leads straight into the puzzle. The shade, the held timer and a level end
        // that is waiting stay as they are on this path; the puzzle's own case below settles them.
        if (mapKnown && progress->secretPartsFound == int(maps.Get(progress->secretMapIndex).parts.size())) {
            gGameApp->FadeOutMusic();
            gGameApp->CloseDialog(dialogId);
            OpenPuzzle(maps.Get(progress->secretMapIndex));
            return;
        }
        FadeWindowShade();
        HoldTimer(false);
        EndLevelHeldBySecret(dialogId);
        return;
    case PuzzleDialog::kDialogId:
        PlayNextMusic();
        // OpenPuzzle took the board out of the widget manager, so it must go back in before
        // EndLevelHeldBySecret gives it the focus.
        gGameApp->mWidgetManager->AddWidget(this);
        FadeWindowShade();
        HoldTimer(false);
        if (mapKnown) {
            ProfileItem* recipe = users.FindOrAddItem(maps.Get(progress->secretMapIndex).recipe, kRecipeList);
            recipe->slot = progress->secretMapIndex;
            // Buttons 1 and 2 set or clear the placed mark; after another button the recipe keeps
            // the mark it had.
            if (buttonId == 1 || buttonId == 2)
                recipe->placed = buttonId == 1 ? 1 : 0;
        }
        EndLevelHeldBySecret(dialogId);
        return;
    case kPenaltyDialogId:
        // The amount comes from the dialog, which must still be open here. It is negated, so
        // AddMoney takes it away.
        users.AddMoney(-PenaltyAmount(gGameApp->FindDialog(kPenaltyDialogId)));
        if (progress != nullptr) {
            // Both numbers step back before the save and before StartBoard, so the failed board is
            // not counted as progress.
            progress->boardsPlayed -= 1;
            progress->boardIndex -= 1;
        }
        users.Save();
        gGameApp->CloseDialog(dialogId);
        StartBoard(true, false);
        // When StartBoard leaves no slide-in to wait for, the step that normally follows the slide
        // is taken at once.
        if (mState != BOARD_AWAY)
            OnSlideInFinished();
        gGameApp->mWidgetManager->SetFocus(this);
        return;
    case kLevelCompleteDialogId:
        HoldTimer(false);
        gGameApp->CloseTipWindow(false);
        mTick = 0;
        // A visit to the shop leaves for the room here, before the stage result is looked at, so
        // mState is not moved on.
        if (LevelCompleteUsedShop(gGameApp->FindDialog(kLevelCompleteDialogId))) {
            gGameApp->CloseDialog(dialogId);
            gGameApp->SwitchScreen(ScreenSwitch::kRoomFromBoard);
            return;
        }
        // mStageResult was set by OnBoardCleared when the board's goals were checked. A result
        // other than these two means there is no further stage, so the game flags are cleared and
        // saved.
        if (mStageResult == UserManager::STAGE_ADVANCED) {
            mState = BOARD_STAGE_PASSED;
            FadeWindowShade();
        } else if (mStageResult == UserManager::STAGE_SAME) {
            mState = BOARD_NEXT_BOARD;
            FadeWindowShade();
        } else {
            users.ClearGameFlags();
            users.Save();
            mState = BOARD_LAST_STAGE_DONE;
        }
        break;
    case RewardDialog::kDialogId:
        gGameApp->mWidgetManager->AddWidget(this);
        // A reward that interrupted the end of a level resumes it here. Passing false skips a
        // second goal check and a second reward check, so the level goes on to its vanishing chips
        // instead of opening this dialog again. A reward won during play just closes.
        if (mState == BOARD_CLEARED) {
            gGameApp->CloseDialog(dialogId);
            OnBoardCleared(false);
            gGameApp->mWidgetManager->SetFocus(this);
            return;
        }
        break;
    case kMenuDialogId: {
        // The count guards against fading a shade that was not put up for this window.
        if (mShadeCount > 0) {
            FadeShade();
            --mShadeCount;
        }
        auto* menu = dynamic_cast<GameMenuDialog*>(gGameApp->FindDialog(kMenuDialogId));
        // Read before closing, since the answer is stored in the dialog itself. If the cast fails,
        // the menu closes like a plain window.
        if (menu != nullptr && menu->mBackToMenu) {
            gGameApp->CloseDialog(dialogId);
            gGameApp->SwitchScreen(ScreenSwitch::kMainMenuFromBoard);
            return;
        }
        break;
    }
    case 103:
        if (mShadeCount > 0) {
            FadeShade();
            --mShadeCount;
        }
        break;
    case 305:
        FadeWindowShade();
        break;
    case 333:
        // With a saved board, closing this window is what starts play.
        if (users.IsBoardSaved())
            OnFieldReady();
        FadeWindowShade();
        break;
    case BonusUnlockDialog::kDialogId:
        UpdateUnderModalLayers(true);
        break;
    case TipWindow::kDialogId:
        // Undoes what OpenTipWindow did: the timer runs again and the tip flag drops. The
        // countdown keeps UpdateAutomaticTips quiet for a while, and the shown mark makes
        // TipWanted refuse this tip from now on.
        if (auto* tip = dynamic_cast<TipWindow*>(gGameApp->FindDialog(TipWindow::kDialogId))) {
            mTipOpen = false;
            mTipCountdown = kTipWait;
            if (progress != nullptr && tip->mTipId >= 0 && tip->mTipId < kTipCount)
                progress->tipShown[size_t(tip->mTipId)] = true;
            mTipArrow.reset();
            HoldTimer(false);
        }
        break;
    default:
        break;
    }
    gGameApp->CloseDialog(dialogId);
    gGameApp->mWidgetManager->SetFocus(this);
}

// The secret window or the puzzle after it closes; a board cleared under it now ends, with
// the window gone first so that the level's own windows open alone.
void BoardScreen::EndLevelHeldBySecret(int dialogId)
{
    // The focus is set before ShowLevelEnd, because that may open the reward dialog, which removes
    // the board and takes the focus for itself. The flag is cleared first so that the level ends
    // once.
    gGameApp->CloseDialog(dialogId);
    gGameApp->mWidgetManager->SetFocus(this);
    if (!mClearedWhileSecret)
        return;
    mClearedWhileSecret = false;
    ShowLevelEnd(true);
}

// -- Rewards --

bool BoardScreen::CheckRewards()
{
    ProgressRecord* progress = UserManager::Instance().GetProgress();
    if (gGameApp == nullptr || progress == nullptr)
        return false;
    auto feed = [](RewardCounter* counter, int value) {
        if (counter != nullptr)
            counter->SetValue(value);
    };
    UserManager& users = UserManager::Instance();
    // Moves shown by the hint bonus's arrows earn no play rewards.
    if (!mHintArrows) {
        feed(gGameApp->GetRewardCounter(QUICK), mQuickStreak);
        feed(gGameApp->GetRewardCounter(FEATURED), mFeaturedStreak);
        // Lines are summed over the last 3000 board ticks and points over 6000. With 2 lines at
        // tick 1000 and 3 at tick 3500, a check at 4200 gives 3, as the older entry is 3200 ticks
        // back.
        feed(gGameApp->GetRewardCounter(LINES_IN_TIME), SumRecent(mLinesHistory, mBoardTicks, 3000));
        feed(gGameApp->GetRewardCounter(POINTS_IN_TIME), SumRecent(mPointsHistory, mBoardTicks, 6000));
        feed(gGameApp->GetRewardCounter(CATEGORY), Largest(mCategoryStreak));
    }
    // These totals are fed even while the hint arrows are shown.
    feed(gGameApp->GetRewardCounter(BOARD_FEATURED), mFeaturedCount);
    feed(gGameApp->GetRewardCounter(BOARD_CATEGORY), Largest(mCategoryCount));
    feed(gGameApp->GetRewardCounter(BOARD_POINTS),
         int(users.GetBoardTotal(CATEGORY_DRINK) + users.GetBoardTotal(CATEGORY_STUFF) + users.GetBoardTotal(CATEGORY_EAT)));
    feed(gGameApp->GetRewardCounter(STAGE_POINTS),
         int(users.GetStageTotal(CATEGORY_DRINK) + users.GetStageTotal(CATEGORY_STUFF) + users.GetStageTotal(CATEGORY_EAT)));

    std::vector<std::pair<int, int>> reached;
    for (int i = 0; i < kBoardCounters; ++i) {
        RewardCounter* counter = gGameApp->GetRewardCounter(i);
        if (counter == nullptr || (i >= BOARD_POINTS && mState != BOARD_CLEARED))
            continue;
        const int level = counter->LevelOf();
        // A negative level means nothing is reached yet. A stored 0 with a new level 1 is a
        // reward; a stored 1 with level 1 has been given already.
        if (level < 0 || progress->rewardLevels[size_t(i)] >= level)
            continue;
        reached.push_back({i, level});
        // The counter and the value behind it are cleared together, or the next feed would bring
        // the old streak back. Board and stage totals are kept, and the stored level alone stops
        // them from being rewarded twice.
        counter->Reset();
        switch (i) {
        case QUICK: mQuickStreak = 0; break;
        case FEATURED: mFeaturedStreak = 0; break;
        case POINTS_IN_TIME: mPointsHistory.clear(); break;
        case LINES_IN_TIME: mLinesHistory.clear(); break;
        case CATEGORY: mCategoryStreak = {}; break;
        default: break;
        }
    }
    if (reached.empty())
        return false;
    for (const auto& [index, level] : reached)
        progress->rewardLevels[size_t(index)] = level;
    OpenRewardDialog(reached);
    return true;
}

// The board leaves the widget manager while this dialog covers it, and the dialog's case in
// OnDialogButtonClicked puts it back. Callers have checked gGameApp.
void BoardScreen::OpenRewardDialog(const std::vector<std::pair<int, int>>& rewards)
{
    auto* dialog = new RewardDialog();
    dialog->SetRewards(rewards);
    dialog->mDialogListener = this;
    dialog->Resize(0, 0, gGameApp->mWidth, gGameApp->mHeight);
    gGameApp->AddDialog(dialog);
    dialog->OnShow();
    gGameApp->mWidgetManager->RemoveWidget(this);
    gGameApp->mWidgetManager->SetFocus(dialog);
}

// Works like OpenRewardDialog, with the puzzle's case adding the board again. Setup receives the
// address of the map, and both callers pass an entry of the catalogue rather than a temporary.
void BoardScreen::OpenPuzzle(const SecretMapInfo& map)
{
    auto* puzzle = new PuzzleDialog();
    puzzle->Setup(&map);
    puzzle->mDialogListener = this;
    puzzle->Resize(0, 0, gGameApp->mWidth, gGameApp->mHeight);
    gGameApp->AddDialog(puzzle);
    puzzle->OnShow();
    gGameApp->mWidgetManager->RemoveWidget(this);
    gGameApp->mWidgetManager->SetFocus(puzzle);
}

// -- Developer keys --

void BoardScreen::StartBoardAt(int boardIndex)
{
    if (ProgressRecord* progress = UserManager::Instance().GetProgress())
        progress->boardIndex = boardIndex;
    StartBoard(true, true);
}

void BoardScreen::OnDeveloperKey(int keyCode)
{
    UserManager& users = UserManager::Instance();
    ProgressRecord* progress = users.GetProgress();
    if (progress == nullptr || gGameApp == nullptr)
        return;
    const bool numberPad = keyCode >= 0x61 && keyCode <= 0x69;
    // Meaningful only for keys that pass the test below: number pad 3 is 0x63, which gives 3.
    const int digit = numberPad ? keyCode - 0x60 : keyCode - '0';
    if ((keyCode >= '1' && keyCode <= '9') || numberPad) {
        // Stays within the current ten: with boardIndex 14, key 7 gives 6 + 10 = 16.
        StartBoardAt((digit - 1) + (progress->boardIndex / 10) * 10);
        const StageInfo* stage = StageList::Instance().At(digit - 1);
        // With Ctrl held, the key also jumps to that stage, fills its goals exactly and clears the
        // board at once. A digit without a stage just starts the board.
        if (gGameApp->mCtrlDown && stage != nullptr) {
            progress->stageIndex = digit - 1;
            progress->stageReached = digit - 1;
            mStage = stage;
            progress->stageTotals[CATEGORY_DRINK] = float(stage->drinkCount);
            progress->stageTotals[CATEGORY_EAT] = float(stage->eatCount);
            progress->stageTotals[CATEGORY_STUFF] = float(stage->stuffCount);
            OnBoardCleared(true);
        }
        return;
    }
    switch (keyCode) {
    case 0x26: // Up: the stage's goals are met and the secret map is done
        if (mStage != nullptr) {
            progress->stageTotals[CATEGORY_DRINK] = float(mStage->drinkCount);
            progress->stageTotals[CATEGORY_EAT] = float(mStage->eatCount);
            progress->stageTotals[CATEGORY_STUFF] = float(mStage->stuffCount);
        }
        // The next map starts with no parts. Past the last map, the range checks on the index turn
        // the secret features off.
        progress->secretMapIndex += 1;
        progress->secretPartsFound = 0;
        OnBoardCleared(true);
        break;
    case 0x74: StartBoard(true, true); break; // F5
    case 0x75: OnBoardCleared(true); break;   // F6
    case 0x72: OnTimeUp(); break;             // F3
    case 0x73: OnNoMoreMoves(); break;        // F4
    case 0x70: OnSecretFound(200, 200); break; // F1
    // Shows the first-level rewards of QUICK and LINES_IN_TIME without touching the counters or
    // the stored levels.
    case 0x76: OpenRewardDialog({{0, 0}, {3, 0}}); break; // F7
    case '0': StartBoardAt(-1); break;
    case 0x08: StartBoardAt(progress->boardIndex - 2); break; // Backspace
    case 'R': {
        // All counters take their level from the first one, capped at 2: if that holds 0, they all
        // become 1, including any that stood higher.
        const int32_t next = std::min(progress->rewardLevels[0] + 1, 2);
        progress->rewardLevels.fill(next);
        break;
    }
    case 0x78: // F9
        if (progress->secretMapIndex >= 0 && progress->secretMapIndex < SecretMapCatalogue::Instance().Count())
            OpenPuzzle(SecretMapCatalogue::Instance().Get(progress->secretMapIndex));
        break;
    case 'B':
        UnlockAllBonuses();
        break;
    case 'N': // every unlocked bonus one point short of charged
        for (Bonus* bonus : GetBonusList())
            if (!bonus->mLocked)
                bonus->SetCharge(bonus->mRequiredCharge - 1);
        break;
    case 0x2E: // Delete
        mOverChips.Add(new EffectBlinkColl(mFieldView));
        break;
    case 'M':
        users.AddMoney(1000);
        // The cast gives null for a missing label as well as for one of another type; the money is
        // added either way.
        if (auto* money = dynamic_cast<NumberLabel*>(mGoalLabels[3]))
            money->SetValue(users.GetMoney(), true);
        break;
    default:
        break;
    }
}

} // namespace Mivo
