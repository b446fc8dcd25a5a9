// The board screen's answers to the chip field, the level timer, the slide-in, the reshuffle
// wave and the clearing fade: scoring, the removal pause, the start of play and its first
// tips, time up and the drop-out, the cleared board.

#include "game/board/BoardScreen.h"

#include "framework/widgets/WidgetManager.h"
#include "game/effects/DustEffect.h"
#include "game/effects/EffectChainDust.h"
#include "game/effects/EffectChangeRings.h"
#include "game/effects/EffectFlash.h"
#include "game/effects/EffectScaleItem.h"
#include "game/effects/EffectScene_t.h"
#include "game/effects/EffectSpinImage.h"
#include "game/effects/EffectZoomFade.h"
#include "game/effects/FloatingScoreEffect.h"
#include "game/meta/ItemCatalog.h"
#include "game/meta/SecretDialog.h"
#include "game/meta/SecretMapCatalogue.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceId.h"
#include "game/shell/Termins.h"
#include "game/shell/TipWindow.h"
#include "platform/CRandom.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace Mivo {

namespace {

// Compares cells only; whether the two runs hold the same item is for the caller to test.
bool SharesCell(const MatchGroup& a, const MatchGroup& b)
{
    for (const Point& cell : a.Cells)
        if (std::find(b.Cells.begin(), b.Cells.end(), cell) != b.Cells.end())
            return true;
    return false;
}

// "breakfigure1" to "breakfigure10" for the first ten waves, "megacross" for the eleventh,
// nothing after it.
std::string ChainSound(int chainCount)
{
    if (chainCount >= 1 && chainCount <= 10)
        return "breakfigure" + std::to_string(chainCount);
    // A count below 1 is silent too, and OnMatches skips the sound when the name is empty.
    return chainCount == 11 ? "megacross" : "";
}

// The colours a match scene's sparks take, one drawn at random per scene.
const Color kMatchColors[8] = {{255, 0, 0, 255},   {0, 255, 0, 255},    {0, 0, 255, 255},  {255, 0, 255, 255},
                               {0, 255, 255, 255}, {250, 253, 15, 255}, {15, 253, 26, 255}, {180, 8, 244, 255}};

// Every cell of every run once, the first run holding a cell giving its item.
std::vector<std::pair<Point, int>> DistinctCells(const std::vector<MatchGroup>& runs)
{
    std::vector<std::pair<Point, int>> cells;
    for (const MatchGroup& run : runs)
        for (const Point& cell : run.Cells)
            if (std::none_of(cells.begin(), cells.end(), [&](const auto& seen) { return seen.first == cell; }))
                cells.push_back({cell, run.ItemId});
    return cells;
}

} // namespace

// The even or odd count matters because the middle of 8 columns lies between two cells, while 7
// have a cell in the middle. Starting at column 0, they give column 4 with true and column 3 with
// false. The bounds are those last copied by MirrorFieldToBackground.
Point BoardScreen::ActiveMiddle() const
{
    const int col = mActiveBounds.firstCol + mActiveBounds.cols / 2;
    const int row = mActiveBounds.firstRow + mActiveBounds.rows / 2;
    return Point(mField.CellX(col, mActiveBounds.cols % 2 == 0), mField.CellY(row, mActiveBounds.rows % 2 == 0));
}

// The banner counts as an effect in mOverHud, so DropOutWhenQuiet waits for it to finish. The
// listener may be null when nothing follows the banner.
void BoardScreen::AddBanner(Image* picture, int growTicks, int fadeTicks, EffectListener* listener)
{
    const Point middle = ActiveMiddle();
    mOverHud.Add(new EffectZoomFade(picture, middle.mX, middle.mY, growTicks, listener, fadeTicks));
}

// A single flag, not a count: one release ends the hold whoever asked for it, even if several
// windows did.
void BoardScreen::HoldTimer(bool hold) { mTimer.Stopped = hold; }

// -- Scoring --

void BoardScreen::OnMatches(bool afterPlayerMove)
{
    UserManager& users = UserManager::Instance();
    const ProgressRecord* progress = users.GetProgress();
    std::vector<MatchGroup>& runs = mField.Groups;
    // Taken before crossing runs are erased, so a cross of two still counts as two lines.
    const int runCount = int(runs.size());
    // Waves that follow by themselves leave the streak alone, but they do restart the clock, so
    // the next move is timed from the last wave and not from the last move.
    if (afterPlayerMove)
        mQuickStreak = mSinceLastMove > kQuickWindow ? 0 : mQuickStreak + 1;
    mSinceLastMove = 0;
    if (gGameApp != nullptr) {
        // A match answers tip 0, so it is closed as if its button had been pressed, which marks it
        // shown and removes its arrow. Other tips are just closed.
        if (gGameApp->GetOpenTipId() == 0)
            OnDialogButtonClicked(TipWindow::kDialogId, 1);
        else
            gGameApp->CloseTipWindow(true);
    }
    HoldTimer(false);

    // Collected before the loop erases runs, so that the cells of joined runs still get their
    // dust.
    const std::vector<std::pair<Point, int>> distinctCells = DistinctCells(runs);
    std::vector<ScoredCell> scored;
    std::array<bool, 3> categoryScored{};
    bool featuredWave = false;
    for (size_t i = 0; i < runs.size(); ++i) {
        std::vector<size_t> crossing;
        std::vector<size_t> sameItem;
        // Looking only at later runs is enough, since earlier ones have already compared
        // themselves with this one.
        for (size_t j = i + 1; j < runs.size(); ++j) {
            if (!SharesCell(runs[i], runs[j]))
                continue;
            crossing.push_back(j);
            if (runs[j].ItemId == runs[i].ItemId)
                sameItem.push_back(j);
        }
        const bool doubled = !sameItem.empty();
        // The run itself goes last, so a cell it shares with a crossing run is first listed with
        // the crossing run's points, and the first entry is the one that is paid.
        sameItem.push_back(i);
        const float factor = doubled ? 2.0f : 1.0f;
        for (size_t g : sameItem) {
            const MatchGroup& run = runs[g];
            const ItemInfo* item = ItemCatalog::Instance().FindById(run.ItemId);
            // A run whose item is unknown falls into category 0 and has no price.
            const int category = item != nullptr ? item->type : 0;
            float value = item != nullptr ? float(item->price) : 0.0f;
            // The featured item adds 1.2 to the value in two steps. At price 10, a run of 4 gives
            // 2 x 11.2 = 22.4 points, which is cut to 22 per cell.
            if (run.ItemId == mFeaturedItemId) {
                value += 1.0f;
                featuredWave = true;
                mOverHud.Add(new EffectChangeRings({int(mFeaturedSprite.mX), int(mFeaturedSprite.mY)}, nullptr));
                value += 0.2f;
                SpawnMatchScene(run.CentreCol, run.CentreRow, true);
            }
            // The points are for each cell, not for the run. At price 10, a run of 3 pays 10 a
            // cell and a run of 5 pays 30; crossing runs of the same item pay double.
            float points = float(run.Length - 2) * value * factor;
            // The range test protects the array of three.
            if (afterPlayerMove && category >= 0 && category < 3)
                categoryScored[size_t(category)] = true;
            // Paid per run and before the doubling below, so the rating bonus itself is not
            // doubled.
            AddRatingBonus(category);
            if (mX2Ticks > 0)
                points *= 2;
            for (const Point& cell : run.Cells)
                scored.push_back({category, int32_t(points), cell.mX, cell.mY});
        }
        // Must come before the erasing, as sameItem holds positions in the list.
        if (afterPlayerMove && DrawsThroughHardware())
            for (size_t g : sameItem)
                SpawnMatchScene(runs[g].CentreCol, runs[g].CentreRow, false);
        // The joined runs go so that the outer loop does not score them again. Erasing from the
        // back keeps the remaining positions valid: with 2 and 4, removing 4 first leaves 2 in
        // place. All of them lie after i, so runs[i] does not move.
        if (doubled)
            for (auto j = crossing.rbegin(); j != crossing.rend(); ++j)
                runs.erase(runs.begin() + std::ptrdiff_t(*j));
        if (runs[i].Length == 3 && progress != nullptr && progress->stageIndex == 0 && progress->boardsPlayed == 0)
            ShowTip(14, mWidth / 2, mHeight / 3, false, true);
    }

    for (const auto& [cell, itemId] : distinctCells)
        mUnderChips.Add(new DustEffect({itemId, 0, mField.CellX(cell.mX, true), mField.CellY(cell.mY, true)}));

    std::set<std::pair<int, int>> seen;
    mLastScored.clear();
    int total = 0;
    for (const ScoredCell& cell : scored) {
        // A cell where runs cross appears more than once in the list; it is paid the first time
        // and skipped after that.
        if (!seen.insert({cell.x, cell.y}).second)
            continue;
        mLastScored.push_back(cell);
        mOverChips.Add(
            new FloatingScoreEffect({cell.category, cell.points, mField.CellX(cell.x, true), mField.CellY(cell.y, true)}));
        total += cell.points;
        // The same amount goes to the stage and board totals, the overall total, the bonuses and
        // the goal bar. AddRatingBonus makes the same four calls, so a new receiver of points
        // belongs in both places.
        users.AddStageBoardTotal(cell.category, float(cell.points));
        users.AddTotal(cell.category, float(cell.points));
        ChargeBonuses(cell.category, float(cell.points));
        mGoalBars.AddToSegment(cell.category, float(cell.points));
    }
    // Every wave adds its points, but lines are logged for the player's own moves only. New
    // entries go at the end, which SumRecent relies on.
    mPointsHistory.push_back({mBoardTicks, total});
    if (afterPlayerMove)
        mLinesHistory.push_back({mBoardTicks, runCount});
    // Any wave without the featured item breaks this streak, including one that follows by itself.
    // The count for the board is not lowered.
    if (featuredWave) {
        ++mFeaturedStreak;
        ++mFeaturedCount;
    } else {
        mFeaturedStreak = 0;
    }
    // Here only the player's moves matter: other waves neither extend nor break a category's
    // streak.
    for (size_t c = 0; afterPlayerMove && c < 3; ++c) {
        if (categoryScored[c]) {
            ++mCategoryStreak[c];
            ++mCategoryCount[c];
        } else {
            mCategoryStreak[c] = 0;
        }
    }
    MirrorFieldToBackground();
    // The chips are not removed here; the flag and the countdown put that off so that the effects
    // can be seen first.
    mRemovalDelay = kRemovalTicks;
    mRemovalPending = true;
    mHintIdle = 0;
    // Crossing runs go, so the first run is still the first.
    const MatchGroup& firstRun = runs.front();
    if (mField.ChainCount > 1)
        mOverHud.Add(new EffectFlash(mField.ChainCount, mField.CellX(firstRun.CentreCol, true),
                                     mField.CellY(firstRun.CentreRow, true)));
    // Shown halfway between the two swapped cells: at x 100 and 140 it stands at 120. Two runs
    // pass 1 to the effect, three pass 2.
    if (afterPlayerMove && runCount >= 2) {
        const int x = (mField.CellX(firstRun.SwapB.mX, true) + mField.CellX(firstRun.SwapA.mX, true)) / 2;
        const int y = (mField.CellY(firstRun.SwapB.mY, true) + mField.CellY(firstRun.SwapA.mY, true)) / 2;
        mOverHud.Add(new EffectSpinImage(x, y, runCount - 1));
    }
    const std::string sound = ChainSound(mField.ChainCount);
    if (!sound.empty())
        PlaySound(sound);
}

// Pays ten times the menu or room rating, cut to a whole number: a rating of 0.35 gives 3 points
// and 0.05 gives none. These points are not part of the total that OnMatches writes to
// mPointsHistory.
void BoardScreen::AddRatingBonus(int category)
{
    UserManager& users = UserManager::Instance();
    int extra = 0;
    BarSegment* bar = nullptr;
    if (category == CATEGORY_DRINK || category == CATEGORY_EAT) {
        extra = int(users.GetMenuValue() * 10.0);
        bar = &mMenuBar;
    } else if (category == CATEGORY_STUFF) {
        extra = int(users.GetRoomValue() * 10.0);
        bar = &mRoomBar;
    }
    // This also covers the other categories, where extra is still 0 and bar is null, so bar can be
    // used below.
    if (extra <= 0)
        return;
    mOverChips.Add(new FloatingScoreEffect({category, extra, int(bar->X + 5.0), int(bar->Y + 235.0)}));
    bar->StartEndEffect();
    users.AddStageBoardTotal(category, float(extra));
    users.AddTotal(category, float(extra));
    ChargeBonuses(category, float(extra));
    mGoalBars.AddToSegment(category, float(extra));
}

void BoardScreen::SpawnMatchScene(int col, int row, bool featured)
{
    auto* scene = new EffectScene_t();
    scene->Load(featured ? "particles/itemdonebonus.ini" : "particles/doneitem.ini");
    // The 8 is the size of kMatchColors; change them together.
    const Color& color = kMatchColors[platform::CRand() % 8];
    // A scene without a first item keeps the colours it was loaded with.
    if (EffectItem_t* sparks = scene->GetItem(0))
        sparks->mColorGraph.AddKey(0, color, true);
    scene->SetPosition(float(mField.CellX(col, true)), float(mField.CellY(row, true)));
    mOverHud.Add(scene);
}

bool BoardScreen::DrawsThroughHardware() { return gMivoAppBase != nullptr && gMivoAppBase->IsHardwareRendering(); }

// Brings the background and the active bounds in line with the field, and ActiveMiddle depends on
// those bounds. Mind the argument order: the background takes row before column, the field column
// before row.
void BoardScreen::MirrorFieldToBackground()
{
    mActiveBounds = {mField.FirstCol, mField.FirstRow, mField.Width, mField.Height};
    for (int row = mField.FirstRow; row < mField.FirstRow + mField.Height; ++row)
        for (int col = mField.FirstCol; col < mField.FirstCol + mField.Width; ++col)
            mBackgroundCells.At(row, col).kind = mField.Cell(col, row).Layers;
}

// -- Simple field events --

void BoardScreen::OnWrongMove() { PlaySound("chipwrongmove"); }
void BoardScreen::OnSelect() { PlaySound("chipselect"); }
void BoardScreen::OnMove() { PlaySound("chipmove"); }
void BoardScreen::OnUnlock(ChipCell* cell)
{
    (void)cell;
    PlaySound("unlock");
}

void BoardScreen::OnMovesChanged()
{
    // The arrows point at possible moves, so they are renewed as soon as the moves change.
    RefreshHintArrows();
    UserManager::Instance().Save();
}

// -- No more moves --

void BoardScreen::OnNoMoreMoves()
{
    mHintArrow.reset();
    mHintIdle = 0;
    HoldTimer(true);
    mAppearWave.reset();
    DeleteSingleEffects();
    mAppearWave = std::make_unique<ChipAppearWave>(&mField, this);
    mField.Visible = false;
    mOverChips.Clear();
    AddBanner(Res::IMAGE_NO_MORE_MOVES, 100, 100, nullptr);
    PlaySound("nomoremoves");
}

// The field is hidden at this point, so the new chips do not appear before the wave brings them
// in.
void BoardScreen::OnWaveFadedOut() { mField.Fill(true); }

void BoardScreen::OnWaveFinished()
{
    mField.Visible = true;
    // The wave is set aside rather than destroyed, because this call comes from the wave and it
    // must outlive its own call.
    mRetiredWave = std::move(mAppearWave);
    mField.CheckCascade();
    mField.State = FieldState::Idle;
    HoldTimer(false);
    SpawnChainDust();
}

// Puts dust on the locked cells and on the first secret cell, with the sound played at most once:
// by the first locked cell, or by the secret one if nothing is locked. A negative position means
// there is no secret cell.
void BoardScreen::SpawnChainDust()
{
    std::vector<ChipCell*> locked;
    mField.CollectLockedCells(locked);
    for (size_t i = 0; i < locked.size(); ++i) {
        if (i == 0)
            PlaySound("chainappear");
        mOverHud.Add(new EffectChainDust(locked[i]->TargetX, locked[i]->TargetY));
    }
    const Point secret = mField.FindFirstSecretCell();
    if (secret.mX < 0 || secret.mY < 0)
        return;
    if (locked.empty())
        PlaySound("chainappear");
    mOverHud.Add(new EffectChainDust(secret.mX, secret.mY));
}

// -- Secret items --

void BoardScreen::OnSecretFound(float x, float y)
{
    ProgressRecord* progress = UserManager::Instance().GetProgress();
    const SecretMapCatalogue& maps = SecretMapCatalogue::Instance();
    if (progress == nullptr || progress->secretMapIndex < 0 || progress->secretMapIndex >= maps.Count())
        return;
    NewShade(150.0f);
    // While this is set, OnBoardCleared puts off the visible end of the level.
    mSecretOpen = true;
    HoldTimer(true);
    // Raised first and then copied, so the record and the snapshot agree: finding the second part
    // makes both 2.
    mSnapshot.secretPartsFound = ++progress->secretPartsFound;
    // A player who has found a part no longer needs the tip that points one out.
    progress->tipShown[3] = true;
    if (gGameApp == nullptr)
        return;
    auto* dialog = new SecretDialog(progress->secretPartsFound, maps.Get(progress->secretMapIndex), int(x), int(y));
    dialog->mDialogListener = this;
    gGameApp->AddDialog(dialog);
    gGameApp->mWidgetManager->SetFocus(dialog);
}

// -- The start of play --

void BoardScreen::OnSlideInFinished()
{
    mCellMover.reset();
    const float current = mTimer.Current;
    // The step is chosen so that the rewind takes kRewindTicks from any position: if that were
    // 100, a timer at 500 would go back 5 a tick.
    mTimer.Step = current / float(kRewindTicks);
    mTimer.Start(true, true);
    // Written back after Start, so that the rewind begins where the timer stood.
    mTimer.Current = current;
    mState = BOARD_PLAYING;
    mBackgroundCells.mVisible = true;
    // The field stays hidden while the scaling effect plays; OnFieldReady shows it.
    mField.Visible = false;
    mUnderChips.Add(new EffectScaleItem(mFieldView, &mScaleInDone));
}

void BoardScreen::OnFieldReady()
{
    mEyeLabel->SetVisible(true);
    SpawnChainDust();
    mField.Visible = true;
    UserManager& users = UserManager::Instance();
    users.SetGameFlags();
    users.Save();
    // Replaces the rewind settings: the timer now runs forward one unit a tick over the time left
    // for this board.
    mTimer.Total = float(mRemainingTicks);
    mTimer.Step = 1.0f;
    mTimer.Start(false, true);
    mState = BOARD_PLAYING;
    mTick = 0;
    // The first tips wait for this banner, whose listener leads to OnStartBannerDone.
    AddBanner(Res::IMAGE_GO, 70, 100, &mStartBannerDone);
    const ProgressRecord* progress = users.GetProgress();
    if (users.GetBoardIndex() == 0)
        PresentStageBonus();
    if (progress != nullptr)
        UnlockBonusesUpTo(progress->stageIndex);
}

void BoardScreen::OnStartBannerDone()
{
    const ProgressRecord* progress = UserManager::Instance().GetProgress();
    if (progress == nullptr)
        return;
    // An empty move list has no move to point at: tip 0 waits for a later board. The arrow
    // goes with the tip window only, as closing that window is what removes it.
    if (!progress->tipShown[0] && !mField.PossibleMoves.empty()) {
        // The tip window is placed by the upper of the move's two cells, while the arrow runs from
        // one cell to the other.
        const PossibleMove& move = mField.PossibleMoves.back();
        if (ShowTip(0, move.X2, std::min(move.Y1, move.Y2), true, true))
            AttachTipArrow(std::make_unique<TipArrow>(move.X1, move.Y1, move.X2, move.Y2));
    }
    // ShowTip sets mTipOpen even for a tip that has to wait, so this test keeps a second tip from
    // being asked for.
    if (!progress->tipShown[3] && !mTipOpen) {
        const Point cell = mField.FindFirstSecretCell();
        if (cell.mX > 0 && cell.mY > 0)
            ShowTip(3, cell.mX, cell.mY, true, true);
    }
    if (!mTipOpen) {
        const Point cell = mField.FindFirstLockedCell();
        if (cell.mX >= 0 && cell.mY >= 0)
            ShowTip(3, cell.mX, cell.mY, true, true);
    }
}

// -- Tips --

bool BoardScreen::TipWanted(int tipId) const
{
    const ProgressRecord* progress = UserManager::Instance().GetProgress();
    return progress != nullptr && gGameApp != nullptr && progress->tipsEnabled && tipId >= 0 && tipId < kTipCount &&
           !progress->tipShown[size_t(tipId)];
}

// The tip window is itself a dialog, so it is allowed for: one dialog that is the tip gives false,
// and one dialog without a tip, or two with it, gives true.
bool BoardScreen::OtherWindowOpen() const
{
    return gGameApp != nullptr && gGameApp->CountDialogs() > (gGameApp->IsTipWindowOpen() ? 1 : 0);
}

// True means the tip is open or waiting; false means it was refused. There is room for one waiting
// tip, and while it waits further requests are refused.
bool BoardScreen::ShowTip(int tipId, int x, int y, bool arrowFlag, bool closeFlag)
{
    if (!TipWanted(tipId) || mWaitingTip)
        return false;
    if (OtherWindowOpen()) {
        mWaitingTip = WaitingTip{tipId, x, y, arrowFlag, closeFlag, nullptr};
        // Set although no window is open yet, so that the automatic tips hold back. The timer is
        // not stopped until the tip really opens.
        mTipOpen = true;
        return true;
    }
    OpenTipWindow(tipId, x, y, arrowFlag, closeFlag);
    return true;
}

// The old tip is closed first, so that its closing cannot undo the hold set here. Callers have
// gone through TipWanted, so gGameApp is not null.
void BoardScreen::OpenTipWindow(int tipId, int x, int y, bool arrowFlag, bool closeFlag)
{
    gGameApp->CloseTipWindow(false);
    auto* tip = new TipWindow(Termins::Instance().Lookup(GetTipName(tipId)));
    HoldTimer(true);
    mTipOpen = true;
    tip->mDialogListener = this;
    tip->mArrowShown = arrowFlag;
    tip->mPlaySound = closeFlag;
    tip->PlaceNear(x, y);
    // The closing case in OnDialogButtonClicked uses this id to mark the tip as shown.
    tip->mTipId = tipId;
    gGameApp->AddDialog(tip);
}

void BoardScreen::ShowWaitingTip()
{
    if (!mWaitingTip || OtherWindowOpen())
        return;
    // Taken out of its slot before opening, as a filled slot would make FollowTipWindow and
    // AttachTipArrow treat the tip as still waiting.
    WaitingTip tip = std::move(*mWaitingTip);
    mWaitingTip.reset();
    mTipOpen = false;
    // Asked again, because the tip may have been shown or tips switched off during the wait. The
    // flag is already down, so a dropped tip does not block later ones.
    if (!TipWanted(tip.tipId))
        return;
    OpenTipWindow(tip.tipId, tip.x, tip.y, tip.arrowFlag, tip.closeFlag);
    // A waiting tip without an arrow brings null, which also removes an old arrow.
    mTipArrow = std::move(tip.arrow);
}

// Call this right after ShowTip has returned true: the arrow then joins the tip wherever it is,
// open or waiting.
void BoardScreen::AttachTipArrow(std::unique_ptr<TipArrow> arrow)
{
    if (mWaitingTip)
        mWaitingTip->arrow = std::move(arrow);
    else
        mTipArrow = std::move(arrow);
}

// Catches a tip window that went away without its button, as CloseTipWindow does, and drops the
// flag and the arrow. A waiting tip is left alone, since its flag is set without a window.
void BoardScreen::FollowTipWindow()
{
    if (!mTipOpen || mWaitingTip || (gGameApp != nullptr && gGameApp->IsTipWindowOpen()))
        return;
    mTipOpen = false;
    mTipArrow.reset();
}

void BoardScreen::UpdateAutomaticTips()
{
    const ProgressRecord* progress = UserManager::Instance().GetProgress();
    // The countdown must have run below zero before another automatic tip may appear.
    if (progress == nullptr || mTipCountdown >= 0)
        return;
    // Tested anew before each tip, so once one has opened or started waiting the later ones fail.
    // The order below is therefore their priority.
    auto ready = [&](int tip) {
        return !progress->tipShown[size_t(tip)] && !mTipOpen && (gGameApp == nullptr || !gGameApp->IsTipWindowOpen());
    };
    const bool firstStage = progress->stageIndex == 0;
    // On the first stage this needs one board already played and tick 3001 or later; tip 1 at the
    // end needs two boards and tick 6001.
    if (ready(2) && mTick > 3000 && firstStage && progress->boardsPlayed >= 1)
        ShowTip(2, int(mFeaturedSprite.mX), int(mFeaturedSprite.mY), true, true);
    if (ready(5) && mTick > 50) {
        const Point cell = mField.FindFirstDoubleCell();
        if (cell.mX >= 0 && cell.mY >= 0)
            ShowTip(5, cell.mX, cell.mY, true, true);
    }
    if (ready(4) && mTick > 50) {
        const Point cell = mField.FindFirstLockedCell();
        if (cell.mX >= 0 && cell.mY >= 0)
            ShowTip(4, cell.mX, cell.mY, true, true);
    }
    if (ready(1) && mTick > 6000 && firstStage && progress->boardsPlayed >= 2)
        ShowTip(1, int(mTimer.X), int(mTimer.Y), true, true);
}

// -- Time --

void BoardScreen::OnTimerTick(float fraction)
{
    // The rewind at the start of a board also moves the timer, and must not set off the warning.
    // The warning starts at fraction 0.8.
    if (mTimer.CountDown || mState != BOARD_PLAYING || fraction < 0.8f)
        return;
    // The sound repeats every 100 ticks, while the flag below is set on each call.
    if (mTick % 100 == 0)
        PlaySound("tiktak1");
    mTimeRunningOut = true;
}

void BoardScreen::OnTimeUp()
{
    // The state changes below, so a second call for the same board does nothing.
    if (mTimer.CountDown || mState != BOARD_PLAYING)
        return;
    mHintArrow.reset();
    mHintIdle = 0;
    // The chips do not fall yet; DropOutWhenQuiet starts that once the running effects are over.
    mDropPending = true;
    UserManager::Instance().SaveBoardFinished();
    mState = BOARD_TIME_UP;
    PlaySound("timeup");
    DeleteSingleEffects();
    mOverChips.Clear();
    AddBanner(Res::IMAGE_TIME_IS_OVER, 100, 50, nullptr);
    CancelArmedBonuses();
}

// Waits for running bonuses, the effects under the chips and those over the display, which include
// the banner from OnTimeUp. The flag is cleared before the drop, so it happens once.
void BoardScreen::DropOutWhenQuiet()
{
    if (!mDropPending || AnyBonusRunning() || mUnderChips.GetCount() != 0 || mOverHud.GetCount() != 0)
        return;
    mDropPending = false;
    OnBonusCancelled(-1);
    mField.DropOut();
}

// Closing this dialog takes the penalty and starts the board again, in its case in
// OnDialogButtonClicked.
void BoardScreen::OnDroppedOut()
{
    if (gGameApp == nullptr)
        return;
    GameDialog* penalty = MakePenaltyDialog(this);
    gGameApp->AddDialog(penalty);
    gGameApp->mWidgetManager->SetFocus(penalty);
}

// -- A cleared board --

void BoardScreen::OnBoardCleared(bool checkGoals)
{
    UserManager& users = UserManager::Instance();
    mState = BOARD_CLEARED;
    users.SaveBoardFinished();
    // The dialog counts the money up from what the player had before the level paid.
    if (!mCreditedEarnings)
        mSnapshot.money = users.GetMoney();
    if (checkGoals)
        mStageResult = int(users.CheckStageGoals());
    // The run that cleared the board also found a secret piece: what the player sees of the
    // level's end follows once its window has closed.
    if (mSecretOpen && checkGoals) {
        mClearedWhileSecret = true;
        PayLevelWithTheWin();
        return;
    }
    users.Save();
    ShowLevelEnd(checkGoals);
}

// The stored earnings double as the mark that they were paid, so this can be called from both the
// secret and the reward path and pays once.
void BoardScreen::PayLevelWithTheWin()
{
    if (mCreditedEarnings)
        return;
    mCreditedEarnings = ComputeLevelEarnings(mStage, &mTimer);
    CreditLevelEarnings(*mCreditedEarnings);
    UserManager::Instance().Save();
}

// Rewards come before the closing effects. If a reward dialog opens, the level is paid and the
// rest waits until OnBoardCleared(false) comes back here.
void BoardScreen::ShowLevelEnd(bool checkRewards)
{
    mHintArrow.reset();
    mHintIdle = 0;
    DeleteSingleEffects();
    mOverChips.Clear();
    // With false CheckRewards is not even called, which keeps the return from the reward dialog
    // from opening another.
    if (checkRewards && CheckRewards()) {
        PayLevelWithTheWin();
        return;
    }
    mVanishEffect = std::make_unique<ChipVanishEffect>(&mField, this);
    mField.Visible = false;
    mBackgroundCells.mVisible = false;
    // A drop-out still pending from the timer must not start on a cleared board.
    mDropPending = false;
    mFrame.StartFade(255.0f, 1.0f, -2.55f);
    PlaySound("LevelComplete");
    AddBanner(Res::IMAGE_LEVEL_COMPLETE, 100, 100, nullptr);
    CancelArmedBonuses();
}

void BoardScreen::OnVanishFinished()
{
    // Set aside instead of destroyed, as this call comes from the effect, and its listener is
    // removed so that it cannot report again.
    mRetiredVanish = std::move(mVanishEffect);
    mRetiredVanish->Listener = nullptr;
    mTimer.Step = 0;
    if (gGameApp == nullptr)
        return;
    // The snapshot still holds the money from before the level was paid, which is where the
    // dialog's count starts.
    GameDialog* complete = MakeLevelCompleteDialog(mSnapshot, mStage, mStageResult == 1, this);
    gGameApp->AddDialog(complete);
    gGameApp->mWidgetManager->SetFocus(complete);
}

} // namespace Mivo
