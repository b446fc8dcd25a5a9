// The board's bonus panel: the eight bonuses of the program-wide list placed under the
// board, charged by scoring, driven and drawn each tick and frame, reached by the mouse, and
// what each use does to the chip field (the board's `BonusListener` side), with the effects
// a use starts: the knife, the pepper, the falling items, the change rings, the floating
// scores, the hint's flight and arrows, the freeze and the double score.

#include "game/board/BoardScreen.h"

#include "framework/common/Buffer.h"
#include "framework/images/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/BonusLightning.h"
#include "game/board/BonusLineBreak.h"
#include "game/board/BonusList.h"
#include "game/board/BonusReplace.h"
#include "game/board/BonusUnlockDialog.h"
#include "game/board/RandomInRange.h"
#include "game/effects/EffectChangeRings.h"
#include "game/effects/EffectHintBonus.h"
#include "game/effects/EffectItemToss.h"
#include "game/effects/EffectKnife.h"
#include "game/effects/EffectPepper.h"
#include "game/effects/FloatingScoreEffect.h"
#include "game/meta/ItemCatalog.h"
#include "game/meta/MetaScreenSupport.h"
#include "game/meta/StageList.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceId.h"
#include "game/shell/UILayout.h"
#include "library/Sound.h"

#include <algorithm>

namespace Mivo {

namespace {

// Icon positions are offsets from the plate's top left corner: the left edges lie at 28, 122, 216
// and so on, 94 apart, all 11 below the plate's top.
constexpr int kIconSpacing = 94;
constexpr int kIconLeft = 28;
constexpr int kIconTop = 11;
constexpr int kKnifePause = 130;
constexpr int kLineBreakPause = 100;
constexpr int kLightningPause = 130;
// 30 seconds at 100 ticks a second.
constexpr int kX2Ticks = 3000;
// The Lightning burns RandomInRange(8, 11) cells: 8 to 10.
constexpr int kLightningFewest = 8;
constexpr int kLightningBound = 11;

// The order in which scoring charges the bonuses, which is not the list's.
constexpr BonusKind kChargeOrder[] = {BONUS_HINT, BONUS_LINEBREAK, BONUS_LIGHTNING, BONUS_SHUFFLE,
                                      BONUS_REPLACE, BONUS_X2,   BONUS_KNIFE,     BONUS_TIMER};

// A bonus's kind is also its index in the list, so the list must keep the order of `BonusKind`. An
// index out of range gives null; `OnBonusUsed` and `OnBonusApplied` use the result without a test
// and count on each of their kinds being listed.
Bonus* ListedBonus(int kind)
{
    std::vector<Bonus*>& list = GetBonusList();
    return kind >= 0 && kind < int(list.size()) ? list[size_t(kind)] : nullptr;
}

// One tick of a single effect, deleted once done; true in the tick it went.
template <typename E>
bool TickUntilDone(std::unique_ptr<E>& effect)
{
    // An empty pointer answers false, so the caller sees true once per effect. The effect is
    // deleted after its `Update` has returned, not from inside it.
    if (!effect)
        return false;
    effect->Update();
    if (!effect->IsDone())
        return false;
    effect.reset();
    return true;
}

// A copy of the possible moves as they are now. Later changes of the field do not reach it, which
// is why `RefreshHintArrows` builds a new one.
std::vector<EffectMove> HintMoves(const ChipField& field)
{
    std::vector<EffectMove> moves;
    moves.reserve(field.PossibleMoves.size());
    for (const PossibleMove& move : field.PossibleMoves)
        moves.push_back({move.Col1, move.Row1, move.Col2, move.Row2});
    return moves;
}

} // namespace

// -- The list on the panel --

void BoardScreen::SetUpBonuses()
{
    // The list has to be filled before the loop below can place it. Each bonus then keeps pointers
    // to this board, its field and its highlight list, so the bonuses may be driven only while
    // this board exists.
    FillBonusList();
    const Point at = mLayout->RequirePoint("Bonuses");
    // A missing plate picture counts as 0 by 0, which lays the icons out from the "Bonuses" point
    // itself.
    const int plateWidth = Res::IMAGE_MAIN_PLASHKA != nullptr ? Res::IMAGE_MAIN_PLASHKA->GetWidth() : 0;
    const int plateHeight = Res::IMAGE_MAIN_PLASHKA != nullptr ? Res::IMAGE_MAIN_PLASHKA->GetHeight() : 0;
    std::vector<Bonus*>& list = GetBonusList();
    for (size_t i = 0; i < list.size(); ++i) {
        Bonus& bonus = *list[i];
        // The point is the plate's middle, so half its size leads back to the corner. With the
        // point at x 400 and a plate 800 wide, icon 0 stands at 400 - 400 + 0 + 28 = 28 and icon 2
        // at 216.
        bonus.mX = float(at.mX - plateWidth / 2 + kIconSpacing * int(i) + kIconLeft);
        bonus.mY = float(at.mY - plateHeight / 2 + kIconTop);
        bonus.FitCelsToIcon();
        bonus.mListener = this;
        bonus.mAvailable = false;
        bonus.mField = &mField;
        bonus.mHighlights = &mHighlightList;
    }
}

void BoardScreen::ChargeBonuses(int category, float amount)
{
    if (category < 0 || category > 2)
        return;
    // The amount is not shared out: a chip worth 50 offers 50 to each available bonus.
    for (BonusKind kind : kChargeOrder) {
        Bonus* bonus = ListedBonus(kind);
        if (bonus != nullptr && bonus->mAvailable)
            bonus->AddCharge(amount);
    }
}

// Sets the availability of the whole list anew, so nothing carries over from the last board.
// Without a stage no name is offered and every bonus becomes unavailable.
void BoardScreen::ChooseBonuses()
{
    std::vector<std::string> offered;
    if (mStage != nullptr) {
        // Half of the stage's three counts together: 10, 20 and 30 give 30.
        const float half = 0.5f * float(mStage->drinkCount + mStage->eatCount + mStage->stuffCount);
        mStage->PickBonusSet(half, offered);
    }
    for (Bonus* bonus : GetBonusList())
        bonus->mAvailable = std::find(offered.begin(), offered.end(), bonus->mName) != offered.end();
}

void BoardScreen::StartChargingBonuses()
{
    for (Bonus* bonus : GetBonusList())
        bonus->StartCharging();
    // None is armed any more, also one the new board no longer offers: the field takes input.
    mField.InputEnabled = true;
    // A freeze of the last board gives its timer back before the board's effects go.
    EndFreeze();
}

// The last stage is included, and a negative index unlocks nothing. Locks are only opened here,
// never closed, so repeated calls do no harm. Stages that are missing or name no known bonus are
// passed over.
void BoardScreen::UnlockBonusesUpTo(int stageIndex)
{
    for (int stage = 0; stage <= stageIndex; ++stage) {
        const StageInfo* info = StageList::Instance().At(stage);
        if (Bonus* bonus = info != nullptr ? FindBonusByName(info->bonus) : nullptr)
            bonus->mLocked = false;
    }
}

void BoardScreen::PresentStageBonus()
{
    // A bonus that is already unlocked ends the call, so the same stage does not present its bonus
    // twice.
    Bonus* bonus = mStage != nullptr ? FindBonusByName(mStage->bonus) : nullptr;
    if (bonus == nullptr || !bonus->mLocked)
        return;
    // Unlocked before the window is made: the player gets the bonus even when there is no
    // application to show it.
    bonus->mLocked = false;
    if (gGameApp == nullptr)
        return;
    auto* dialog = new BonusUnlockDialog();
    // The window gets a bonus of its own of the same kind; the one on the panel keeps its place,
    // charge and listener.
    dialog->SetBonus(MakeBonus(bonus->mKind));
    dialog->mDialogListener = this;
    gGameApp->AddDialog(dialog);
    gGameApp->mWidgetManager->SetFocus(dialog);
    // Play waits for the player to read about the new bonus: the board stands still under
    // the window until it has gone (`OnDialogButtonClicked`).
    UpdateUnderModalLayers(false);
}

// Leaves the charges as they are. The offer lasts until `ChooseBonuses` next runs, the unlocking
// until `ResetBonusesForNewGame`.
void BoardScreen::UnlockAllBonuses()
{
    for (Bonus* bonus : GetBonusList()) {
        bonus->mAvailable = true;
        bonus->mLocked = false;
    }
}

// A bonus that is already running is left to finish; only the armed state is called off.
void BoardScreen::CancelArmedBonuses()
{
    for (Bonus* bonus : GetBonusList()) {
        if (bonus->mAvailable && bonus->mState == BONUS_ARMED)
            bonus->Cancel();
    }
}

bool BoardScreen::AnyBonusRunning() const
{
    const std::vector<Bonus*>& list = GetBonusList();
    return std::any_of(list.begin(), list.end(), [](const Bonus* bonus) {
        return bonus->mAvailable && !bonus->mLocked && bonus->mState == BONUS_RUNNING;
    });
}

// -- Per tick, frame and draw --

void BoardScreen::UpdateBonuses()
{
    // Locked bonuses get no ticks, frames or mouse events, though `DrawBonuses` still calls on
    // them to draw.
    for (Bonus* bonus : GetBonusList()) {
        if (!bonus->mLocked)
            bonus->Update();
    }
}

void BoardScreen::UpdateBonusEffects()
{
    // The result is not needed: the effect gives the timer back through `mFreezeHold`.
    TickUntilDone(mFreezeEffect);
    // Whatever the double score charged while it ran is dropped with it.
    if (TickUntilDone(mX2Effect))
        OnX2Ended();
    TickUntilDone(mHintArrows);
}

void BoardScreen::UpdateSmoothBonusEffects(float frameTime)
{
    if (mX2Effect)
        mX2Effect->UpdateSmooth(frameTime);
    if (mFreezeEffect)
        mFreezeEffect->UpdateSmooth(frameTime);
}

void BoardScreen::UpdateSmoothBonuses(float frameTime)
{
    for (Bonus* bonus : GetBonusList()) {
        if (!bonus->mLocked)
            bonus->UpdateSmooth(frameTime);
    }
}

void BoardScreen::DrawBonuses(Graphics& g)
{
    const std::vector<Bonus*>& list = GetBonusList();
    for (Bonus* bonus : list) {
        // Handed over before each draw, so that the icons fade together with the HUD when the
        // player looks behind the board.
        bonus->mAlpha = float(HudAlpha());
        bonus->Draw(g);
    }
    // The hints lie over every icon.
    for (Bonus* bonus : list)
        bonus->DrawCursorHint(g);
}

void BoardScreen::DrawBonusEffects(Graphics& g, int alpha)
{
    // The double score is drawn first, so the freeze lies over it where they meet.
    if (mX2Effect)
        mX2Effect->Draw(g, float(alpha));
    if (mFreezeEffect)
        mFreezeEffect->Draw(g, float(alpha));
}

void BoardScreen::DrawHintArrows(Graphics& g, int alpha)
{
    if (mHintArrows)
        mHintArrows->DrawEffectSlots(g, float(alpha));
}

// -- The mouse --

void BoardScreen::BonusMouseMove(int x, int y)
{
    bool overIcon = false;
    bool armed = false;
    // The first icon that takes the move ends the search for an icon, but the loop goes on,
    // because a bonus further down the list may be the armed one.
    for (Bonus* bonus : GetBonusList()) {
        if (bonus->mLocked)
            continue;
        armed = armed || bonus->mState == BONUS_ARMED;
        if (!overIcon)
            overIcon = bonus->MouseMove(x, y);
    }
    // An armed bonus owns the cursor.
    if (armed || gMivoAppBase == nullptr)
        return;
    gMivoAppBase->SetCursorImage(0, overIcon ? Res::IMAGE_CUSTOM_HAND : Res::IMAGE_CUSTOM_POINTER);
    gMivoAppBase->UpdateCursor();
}

void BoardScreen::BonusMouseDown(int x, int y)
{
    // The press goes to all unlocked bonuses wherever it falls, not just to the icon under it: an
    // armed bonus has to hear of presses on the board. The last argument is the click count.
    for (Bonus* bonus : GetBonusList()) {
        if (!bonus->mLocked)
            bonus->MouseDown(x, y, 1);
    }
}

void BoardScreen::BonusMouseUp(int x, int y)
{
    for (Bonus* bonus : GetBonusList()) {
        if (!bonus->mLocked)
            bonus->MouseUp(x, y, 1);
    }
}

// -- The bonuses' reports --

void BoardScreen::SetPointerCursor(Image* cursor)
{
    // Without a picture the cursor stays as it was.
    if (gMivoAppBase != nullptr && cursor != nullptr)
        gMivoAppBase->SetCursorImage(0, cursor);
}

void BoardScreen::OnBonusArmed(int kind, Image* cursor)
{
    // While a bonus is armed a press on the board reaches only the bonuses.
    mField.InputEnabled = false;
    SetPointerCursor(cursor);
    // The items to choose from are read afresh at each arming, so they match what lies on the
    // field at that moment.
    if (kind == BONUS_REPLACE)
        static_cast<BonusReplace*>(ListedBonus(kind))->mCandidates = mField.GetItemList();
    if (kind == BONUS_KNIFE)
        PlaySound("bonuses/knife");
    else if (kind == BONUS_LINEBREAK)
        PlaySound("bonuses/toaster");
    else if (kind == BONUS_REPLACE)
        PlaySound("bonuses/recolor");
}

// The kind is not looked up, so the board's own -1 is handled like any other.
void BoardScreen::OnBonusCancelled(int kind)
{
    (void)kind;
    mField.InputEnabled = true;
    SetPointerCursor(Res::IMAGE_CUSTOM_POINTER);
}

void BoardScreen::OnBonusCharged(int kind)
{
    (void)kind;
    // Two bonuses filling at once sound once.
    if (!Sound::IsPlaying(mBonusSound))
        mBonusSound = PlayBaseSound("bonuses/bonuscomplete");
}

void BoardScreen::CanApplyBonusAt(int kind, bool& ok, int x, int y)
{
    ok = false;
    for (const Bonus* bonus : GetBonusList()) {
        // The asking kind is left out of the test, or an armed bonus would block itself. With the
        // knife armed, a question about the shuffle is answered no, while one about the knife goes
        // on to the check of its cell.
        if (bonus->mKind != kind && !bonus->mLocked && bonus->mState == BONUS_ARMED)
            return;
    }
    // Bonuses aimed at a cell need an active one at the given position. Shuffle and lightning work
    // on the field as a whole and wait until it has settled. The others do not depend on the
    // chips' state.
    switch (kind) {
    case BONUS_KNIFE:
    case BONUS_LINEBREAK:
    case BONUS_REPLACE:
        ok = mField.IsActiveAt(x, y);
        break;
    case BONUS_SHUFFLE:
    case BONUS_LIGHTNING:
        ok = mField.IsSettled();
        break;
    default:
        ok = true;
        break;
    }
}

void BoardScreen::SetBonusCursor(int kind, Image* cursor, int variant)
{
    (void)kind, (void)variant;
    SetPointerCursor(cursor);
}

// The first half of a use: sounds, targets and flights start here, while `OnBonusApplied` makes
// the lasting change to the field. A kind without a case, such as the knife, does no more than
// hide the label.
void BoardScreen::OnBonusUsed(int kind, int x, int y)
{
    (void)x, (void)y;
    if (mEyeLabel != nullptr)
        mEyeLabel->SetVisible(false);
    switch (kind) {
    case BONUS_SHUFFLE:
        ListedBonus(kind)->mField = &mField;
        // The pairs wait in the field until `OnBonusApplied` applies them and shows the chips
        // again. The chips stay hidden in between, so each shuffle used must also come to be
        // applied.
        mField.BuildShufflePairs();
        mField.SetChipsVisible(false);
        PlaySound("bonuses/shufflebonus");
        break;
    case BONUS_LINEBREAK:
        PlaySound("bonuses/toasterbonus");
        break;
    case BONUS_HINT: {
        const Bonus& hint = *ListedBonus(kind);
        // Whole-number halves: a field 8 wide starting at column 0 aims at column 4, and so does
        // one 9 wide.
        const int toX = mField.CellX(mField.FirstCol + mField.Width / 2, true);
        const int toY = mField.CellY(mField.FirstRow + mField.Height / 2, true);
        // The flight starts at the middle of the hint's icon. Its end calls `OnHintArrived`
        // through `mHintDone`, and the lasting arrows are made there.
        mOverHud.Add(new EffectHintBonus(int(hint.mX + hint.mWidth * 0.5f), int(hint.mY + hint.mHeight * 0.5f), toX,
                                         toY, HintMoves(mField), &mHintDone));
        PlaySound("bonuses/hintbonus");
        break;
    }
    case BONUS_TIMER:
        PlaySound("bonuses/timerbonus");
        break;
    case BONUS_LIGHTNING: {
        auto* lightning = static_cast<BonusLightning*>(ListedBonus(kind));
        // The cells are chosen at the start of the use and kept in the bonus, so that
        // `ApplyLightning` later burns these same cells.
        mField.PickTargetCells(lightning->mTargetCells, RandomInRange(kLightningFewest, kLightningBound));
        lightning->mFieldRect = Rect(mField.CellX(mField.FirstCol, true), mField.CellY(mField.FirstRow, true),
                                     mField.Width * ChipField::kCellSize, mField.Height * ChipField::kCellSize);
        PlaySound("bonuses/pepperbonus");
        break;
    }
    case BONUS_REPLACE:
        PlaySound("bonuses/recolorbonus");
        break;
    case BONUS_X2:
        PlaySound("bonuses/x2bonus");
        break;
    default:
        break;
    }
}

void BoardScreen::OnBonusApplied(int kind)
{
    // Arming took the field's input away; it comes back here for each kind, before the change is
    // made.
    mField.InputEnabled = true;
    Bonus* bonus = ListedBonus(kind);
    switch (kind) {
    case BONUS_KNIFE:
        ApplyKnife(*bonus);
        break;
    case BONUS_SHUFFLE:
        mField.ApplyShufflePairs();
        mField.SetChipsVisible(true);
        break;
    case BONUS_LINEBREAK:
        ApplyLineBreak(*bonus);
        break;
    case BONUS_TIMER: {
        // A freeze replaced while it holds the timer leaves it held for the new one.
        const int timerX = int(mTimer.X), timerY = int(mTimer.Y);
        // The timer is not stopped here. The effect does that through `mFreezeHold` once its
        // fliers have arrived, so the level's time runs on until then.
        mFreezeEffect = std::make_unique<EffectFreezeTime>(timerX, timerY, int(bonus->mX + bonus->mWidth * 0.5f),
                                                           int(bonus->mY + bonus->mHeight * 0.5f), timerX, timerY,
                                                           &mFreezeHold, mTimer.HandAngle);
        break;
    }
    case BONUS_LIGHTNING:
        ApplyLightning(*bonus);
        break;
    case BONUS_REPLACE:
        ApplyReplace(*bonus);
        break;
    case BONUS_X2:
        // Set, not added: a second use while the first still runs starts again at 3000 ticks.
        // `ScoreBonusChip` doubles its points while this is above 0.
        mX2Ticks = kX2Ticks;
        mX2Effect = std::make_unique<EffectX2>(mX2Start.mX, mX2Start.mY, mX2End.mX, mX2End.mY, &mX2Done);
        break;
    default:
        break;
    }
    SetPointerCursor(Res::IMAGE_CUSTOM_POINTER);
}

// One run can lead here twice, through `mX2Done` and from `UpdateBonusEffects`. Setting both
// values to 0 again changes nothing, so keep this free of steps that must happen once.
void BoardScreen::OnX2Ended()
{
    if (Bonus* x2 = ListedBonus(BONUS_X2)) {
        x2->mCharge = 0;
        x2->mPercent = 0;
    }
}

void BoardScreen::OnHintArrived()
{
    // The arrows take the moves of this moment, not those the flight set out with, since the field
    // may have changed on the way.
    mHintArrows = std::make_unique<EffectHintArrows>();
    RefreshHintArrows();
}

void BoardScreen::RefreshHintArrows()
{
    if (mHintArrows)
        mHintArrows->SetHints(HintMoves(mField), mFieldView);
}

void BoardScreen::EndFreeze()
{
    // Only a freeze whose fliers have arrived holds the timer.
    if (mFreezeEffect && mFreezeEffect->mState != 0 && !mFreezeEffect->IsDone())
        ReleaseTimer();
    mFreezeEffect.reset();
}

void BoardScreen::ReleaseTimer() { HoldTimer(false); }

int BoardScreen::HoldTimer()
{
    // Read before the hold, which would otherwise hide the answer: 1 means that the timer already
    // stood still.
    const int wasHeld = mTimer.Stopped ? 1 : 0;
    HoldTimer(true);
    return wasHeld;
}

// -- What a use does to the field --

void BoardScreen::ApplyKnife(Bonus& knife)
{
    ChipCell* cell = mField.CellAt(knife.mTargetX, knife.mTargetY);
    mHighlightList.Clear();
    // A cell without a chip (empty below a lock, or removed and waiting) has nothing to cut.
    if (cell == nullptr || cell->ItemId < 0) {
        knife.Cancel();
        return;
    }
    // A locked cell costs the knife one step of the lock: its chip stays and earns no points.
    // Nothing is removed, so the field collapses at once instead of waiting for the pause.
    if (cell->LockKind != 0) {
        cell->StepLock();
        mField.RefreshLockImage(cell);
        OnUnlock(cell);
        mField.Collapse();
        return;
    }
    cell->ChipVisible = false;
    PlaySound("bonuses/knife2");
    mOverHud.Add(new EffectKnife(ScoreRecord{cell->ItemId, 0, int(cell->X), int(cell->Y)}));
    mRemovalDelay = kKnifePause;
    mRemovalPending = true;
    // The points are looked up by the cell's item, so this has to come before the item is
    // overwritten below.
    ScoreBonusChip(*cell);
    cell->ItemId = kRemovedItem;
    // One layer goes with the chip, down to 0 at the least: 2 becomes 1, and 0 stays 0. The
    // background is refreshed afterwards so that it shows the new count.
    cell->Layers = std::max(cell->Layers - 1, 0);
    MirrorFieldToBackground();
}

void BoardScreen::ApplyLineBreak(Bonus& lineBreak)
{
    mHighlightList.Clear();
    std::vector<Point> line;
    // Orientation 1 takes the row through the target; any other value takes the column.
    const bool row = static_cast<BonusLineBreak&>(lineBreak).mOrientation == 1;
    mField.GetLine(lineBreak.mTargetX, lineBreak.mTargetY, row, line);
    if (line.empty()) {
        lineBreak.Cancel();
        return;
    }
    mField.MakeGroupFromCells(line);
    // Scoring reads the items of the group's cells, so it runs before `MarkMatched` deals with the
    // group.
    ScoreBonusRemoval(true, kLineBreakPause);
    mField.MarkMatched();
}

void BoardScreen::ApplyLightning(Bonus& bonus)
{
    auto& lightning = static_cast<BonusLightning&>(bonus);
    mField.MakeGroupFromCells(lightning.mTargetCells);
    if (lightning.mTargetCells.empty()) {
        lightning.Cancel();
        return;
    }
    for (const Point& at : lightning.mTargetCells)
        mField.Cell(at.mX, at.mY).ChipVisible = false;
    PlaySound("bonuses/pepper2");
    // With false, locked cells are scored too, unlike in the line break.
    ScoreBonusRemoval(false, kLightningPause);
    mField.MarkMatched();
}

void BoardScreen::ApplyReplace(Bonus& bonus)
{
    auto& replace = static_cast<BonusReplace&>(bonus);
    ChipCell* cell = mField.CellAt(replace.mTargetX, replace.mTargetY);
    // Empty cells stay empty: only a chip's item is replaced.
    if (cell == nullptr || cell->ItemId < 0 || replace.ChosenItem() < 0) {
        replace.Cancel();
        return;
    }
    mHighlightList.Clear();
    std::vector<ChipCell*> changed;
    // Collected before the replacement: afterwards the changed cells could not be told from those
    // that held the chosen item all along. When item 3 becomes item 5, the rings belong on the
    // former 3s only.
    mField.CollectCellsWithItem(cell->ItemId, changed);
    mField.ReplaceItem(cell->ItemId, replace.ChosenItem());
    // A flat list, x then y for each cell, so two changed cells give four numbers.
    std::vector<int> points;
    for (const ChipCell* at : changed) {
        if (at->ItemId >= 0) {
            points.push_back(int(at->X));
            points.push_back(int(at->Y));
        }
    }
    if (!points.empty())
        mOverHud.Add(new EffectChangeRings(points, nullptr));
}

void BoardScreen::ScoreBonusRemoval(bool lineBreak, int pause)
{
    for (const MatchGroup& group : mField.Groups) {
        for (const Point& at : group.Cells) {
            const ChipCell& cell = mField.Cell(at.mX, at.mY);
            // Cells without a chip earn nothing. In a line of eight with one empty and two locked
            // cells, the line break scores five.
            if (cell.ItemId < 0 || (lineBreak && (cell.LockKind != 0 || cell.JustUnlocked)))
                continue;
            const ScoreRecord record{cell.ItemId, 0, mField.CellX(at.mX, true), mField.CellY(at.mY, true)};
            if (lineBreak)
                mOverHud.Add(new EffectItemToss(record));
            else
                mOverHud.Add(new EffectPepper(record));
            ScoreBonusChip(cell);
        }
    }
    // The fall is scheduled even when each cell was skipped, so the board still goes through its
    // removal step.
    mRemovalDelay = pause;
    MirrorFieldToBackground();
    mRemovalPending = true;
}

void BoardScreen::ScoreBonusChip(const ChipCell& cell)
{
    const ItemInfo* item = ItemCatalog::Instance().FindById(cell.ItemId);
    if (item == nullptr)
        return;
    // The doubled value goes everywhere below: a chip priced 25 counts as 50 in the floating
    // score, both of the player's totals, the bonus charges and the goal bar.
    const int points = mX2Ticks > 0 ? 2 * item->price : item->price;
    mOverChips.Add(new FloatingScoreEffect(ScoreRecord{0, points, cell.TargetX, cell.TargetY}));
    UserManager& users = UserManager::Instance();
    users.AddStageBoardTotal(item->type, float(points));
    users.AddTotal(item->type, float(points));
    ChargeBonuses(item->type, float(points));
    mGoalBars.AddToSegment(item->type, float(points));
}

// -- The stored blocks --

void BoardScreen::SaveField(Buffer& buffer) { mField.Save(buffer); }

bool BoardScreen::LoadField(Buffer& buffer) { return mField.Load(buffer); }

void BoardScreen::SaveBonuses(Buffer& buffer)
{
    // No count or name is written between the blocks, so `LoadBonuses` has to read them in the
    // same list order. Reordering the list, or changing one bonus's `Save` without its `Load`,
    // would shift the blocks after it.
    for (const Bonus* bonus : GetBonusList())
        bonus->Save(buffer);
}

void BoardScreen::LoadBonuses(Buffer& buffer)
{
    for (Bonus* bonus : GetBonusList())
        bonus->Load(buffer);
}

void BoardScreen::ResetBonusesForNewGame()
{
    // Locks and offers are withdrawn for the whole list; `UnlockBonusesUpTo` or
    // `PresentStageBonus` opens the locks again, and `ChooseBonuses` makes the next offer.
    for (Bonus* bonus : GetBonusList()) {
        bonus->mLocked = true;
        bonus->mAvailable = false;
        bonus->mUseCount = 0;
        bonus->SetCharge(0);
        bonus->StartCharging();
    }
}

} // namespace Mivo
