// The bonus panel on a live headless board in the committed content: the icons' places, the
// stage's bonus introduced on its first board, charging, which uses the board allows, and
// each kind pressed, armed and used through the board's mouse handlers with what it does to
// the field, the scores, the timer and the stored blocks.

#include "game/board/BonusLightning.h"
#include "game/board/BonusReplace.h"
#include "game/board/BonusUnlockDialog.h"
#include "game/board/BonusList.h"
#include "framework/common/Buffer.h"
#include "framework/resources/ResourceManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceId.h"
#include "game/shell/UILayout.h"
#include "tests/game/board/BoardBonusFixture.h"
#include "tests/support/GoldenImage.h"

namespace Mivo::test {
namespace {

using BoardBonusesTest = BoardBonusFixture;

// The board's "Bonuses" layout point is the centre of the plate, so half the picture's size is
// taken off to reach its top left corner, and the icons are measured from there. Kind 3, for
// example, must stand at left + 28 + 282 = left + 310.
TEST_F(BoardBonusesTest, TheIconsSitNinetyFourApartOnThePlate)
{
    const Point plate = mBoard->mLayout->RequirePoint("Bonuses");
    const int left = plate.mX - Res::IMAGE_MAIN_PLASHKA->GetWidth() / 2;
    const int top = plate.mY - Res::IMAGE_MAIN_PLASHKA->GetHeight() / 2;
    // This is an assertion and not an expectation because the loop below indexes the list by kind
    // with no bounds check.
    ASSERT_EQ(GetBonusList().size(), 8u);
    for (int kind = 0; kind < 8; ++kind) {
        EXPECT_EQ(Listed(kind).mKind, kind);
        EXPECT_EQ(Listed(kind).mX, float(left + 28 + 94 * kind));
        EXPECT_EQ(Listed(kind).mY, float(top + 11));
        EXPECT_EQ(Listed(kind).mListener, mBoard.get());
    }
}

// The panel as the player sees it: the hint, introduced, charging at 40 % (the bottom of its
// picture and the charge line over the print of it in the plate), the knife ready, the
// shuffle introduced but not offered on this board and the others not yet introduced (only
// their prints in the plate).
TEST_F(BoardBonusesTest, ThePanelShowsEachIntroducedBonusChargingAndReady)
{
    Play();
    // The icons as the game loads them; the program-wide list has its own back afterwards.
    ASSERT_TRUE(gGameApp->mResourceManager->LoadGroup("Bonuses"));
    ASSERT_TRUE(ExtractBonusesResources(gGameApp->mResourceManager));
    // The bonus list outlives this test, so the icon, size and cels of each entry are copied here
    // before the loaded pictures replace them.
    std::vector<std::tuple<Image*, float, float, std::array<Rect, 5>>> was;
    for (const Bonus* bonus : GetBonusList())
        was.emplace_back(bonus->mIcon, bonus->mWidth, bonus->mHeight, bonus->mCels);
    // Puts the saved pictures back in its destructor, so it also happens when a failed ASSERT
    // leaves the test early. It holds only a reference to the saved vector, which must therefore
    // be declared before it and outlive it.
    struct Restore {
        decltype(was)& saved;
        ~Restore()
        {
            for (size_t i = 0; i < saved.size(); ++i)
                std::tie(GetBonusList()[i]->mIcon, GetBonusList()[i]->mWidth, GetBonusList()[i]->mHeight,
                         GetBonusList()[i]->mCels) = saved[i];
        }
    } restore{was};
    // Only the icon is taken from a newly made bonus; the listed bonus keeps its own state and
    // listener. The cels are fitted after the icon is set because they depend on it.
    for (int kind = 0; kind < BONUS_KIND_COUNT; ++kind) {
        Listed(kind).mIcon = MakeBonus(kind)->mIcon;
        Listed(kind).FitCelsToIcon();
    }
    Bonus& hint = Listed(BONUS_HINT);
    ASSERT_FALSE(hint.mLocked);
    ASSERT_TRUE(hint.mAvailable);
    hint.SetCharge(0.4f * hint.mRequiredCharge);
    // Only the lock is opened and mAvailable is left as the board set it, which gives the state of
    // a bonus that is introduced but not offered here.
    Listed(BONUS_SHUFFLE).mLocked = false;
    Ready(BONUS_KNIFE);
    for (int i = 0; i < 30; ++i)
        mBoard->Update();

    const Sprite& plate = mBoard->mPanel;
    const int left = int(plate.mX) - Res::IMAGE_MAIN_PLASHKA->GetWidth() / 2;
    const int top = int(plate.mY) - Res::IMAGE_MAIN_PLASHKA->GetHeight() / 2;
    MemoryImage frame;
    frame.CreateBlank(Res::IMAGE_MAIN_PLASHKA->GetWidth(), Res::IMAGE_MAIN_PLASHKA->GetHeight());
    Graphics g(&frame);
    // An opaque ground goes under everything, so the see-through parts of the plate compare
    // against a fixed colour.
    g.SetColor(Color(40, 30, 24));
    g.FillRect(0, 0, frame.GetWidth(), frame.GetHeight());
    // The panel and the icons draw at screen positions. Shifting by the plate's top left corner
    // brings that corner to (0, 0) of a frame just as large as the plate.
    g.Translate(-left, -top);
    // The plate comes first, since the icons and the charge line lie on top of it.
    mBoard->mPanel.Draw(g, 255.0f);
    mBoard->DrawBonuses(g);
    ExpectMatchesGolden(frame, std::string(MIVO_TEST_DATA_DIR) + "/game/board/bonus_panel.png");
}

// Uses ShowNewGame and not Play, because Play closes the very window this test looks at. The
// stage's bonus must be both unlocked and offered, while the shuffle, which belongs to a later
// introduction, stays locked and not offered.
TEST_F(BoardBonusesTest, TheFirstBoardOfAStageIntroducesItsBonus)
{
    ShowNewGame();
    // The cast gives null both when no window is open and when another kind of window has this id,
    // so the one assertion below covers both.
    auto* dialog = dynamic_cast<BonusUnlockDialog*>(gGameApp->FindDialog(0));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetBonus()->mName, "Hint");
    EXPECT_NE(dialog->GetBonus(), &Listed(BONUS_HINT)) << "the window shows a bonus of its own";
    EXPECT_FALSE(Listed(BONUS_HINT).mLocked);
    EXPECT_TRUE(Listed(BONUS_HINT).mAvailable);
    EXPECT_TRUE(Listed(BONUS_SHUFFLE).mLocked);
    EXPECT_FALSE(Listed(BONUS_SHUFFLE).mAvailable);
    // The first window has to go, or the search after the second board would find it again.
    gGameApp->CloseDialog(0);

    // The same stage's next board: nothing to introduce.
    mBoard->StartBoard(true, false);
    // The state alone is not enough: play begins only when the timer has also left its countdown,
    // and an introduction would have had time to open by then.
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mState == BOARD_PLAYING && !mBoard->mTimer.CountDown; }, 5000));
    EXPECT_EQ(gGameApp->FindDialog(0), nullptr);
}

TEST_F(BoardBonusesTest, OnlyTheGoalCategoriesCharge)
{
    Play();
    Bonus& knife = Listed(BONUS_KNIFE);
    Bonus& shuffle = Listed(BONUS_SHUFFLE);
    // Both bonuses start 5 short of full. The calls with 1000 would fill them many times over if
    // they counted at all, while the last call with 5 fills them exactly.
    for (Bonus* bonus : {&knife, &shuffle}) {
        bonus->mAvailable = true;
        bonus->mLocked = false;
        bonus->SetCharge(bonus->mRequiredCharge - 5);
    }
    mBoard->ChargeBonuses(3, 1000);
    mBoard->ChargeBonuses(-1, 1000);
    EXPECT_EQ(knife.mCharge, knife.mRequiredCharge - 5);
    mBoard->ChargeBonuses(2, 5);
    // Charging only raises the number; the change to Ready is made by the board's next update.
    mBoard->Update();
    EXPECT_EQ(knife.mState, BONUS_READY);
    EXPECT_EQ(shuffle.mState, BONUS_READY);
}

TEST_F(BoardBonusesTest, AnArmedBonusBlocksTheOthersAndMovingChipsBlockShuffleAndPepper)
{
    Play();
    Bonus& knife = Ready(BONUS_KNIFE);
    ClickIcon(knife);
    ASSERT_EQ(knife.mState, BONUS_ARMED);
    // While a bonus is armed the field takes no input of its own, so a press on a cell goes to the
    // bonus and does not pick up a chip.
    EXPECT_FALSE(mBoard->mField.InputEnabled);
    const Point cell = FreeChip();
    const int x = mBoard->mField.CellX(cell.mX, true), y = mBoard->mField.CellY(cell.mY, true);
    // The answer comes back through this reference. It starts as true, so the false expected below
    // must have been written by the call.
    bool ok = true;
    mBoard->CanApplyBonusAt(BONUS_LINEBREAK, ok, x, y);
    EXPECT_FALSE(ok);
    mBoard->MouseDown(x, y, -1); // a right press cancels
    EXPECT_EQ(knife.mState, BONUS_READY);
    EXPECT_TRUE(mBoard->mField.InputEnabled);

    // The flag still holds false from the refusal above, so true here shows that cancelling the
    // knife really lifted the block.
    mBoard->CanApplyBonusAt(BONUS_SHUFFLE, ok, 0, 0);
    EXPECT_TRUE(ok);
    mBoard->mField.Cell(cell.mX, cell.mY).MoveY = 1; // a chip on its way down
    for (int kind : {BONUS_SHUFFLE, BONUS_LIGHTNING}) {
        mBoard->CanApplyBonusAt(kind, ok, 0, 0);
        EXPECT_FALSE(ok) << kind;
    }
    // The offset was set by hand and no update ran in between, so setting it back to 0 leaves the
    // cell as it was.
    mBoard->mField.Cell(cell.mX, cell.mY).MoveY = 0;
}

TEST_F(BoardBonusesTest, TheKnifeCutsAChipForItsDoubledPriceAndOpensOneLockStep)
{
    Play();
    Bonus& hint = Listed(BONUS_HINT); // offered on this board: it shows what scoring charged
    const Point cell = FreeChip();
    ChipCell& chip = mBoard->mField.Cell(cell.mX, cell.mY);
    const int item = chip.ItemId;
    // The price is read before the cut, because afterwards the cell holds kRemovedItem and no
    // longer tells which item it had.
    const int price = ItemCatalog::Instance().FindById(item)->price;
    const float before = hint.mCharge;
    // Double score is switched on directly. The count runs down with the updates, and 100 is ample
    // for the single update made by Ready before the cut. With a price of 30 the hint must then
    // gain 60.
    mBoard->mX2Ticks = 100;
    Bonus& knife = Ready(BONUS_KNIFE);
    ClickIcon(knife);
    ClickCell(cell.mX, cell.mY);
    EXPECT_EQ(knife.mState, BONUS_CHARGING);
    EXPECT_EQ(knife.mUseCount, 1);
    EXPECT_EQ(chip.ItemId, kRemovedItem);
    EXPECT_FALSE(chip.ChipVisible);
    EXPECT_TRUE(mBoard->mRemovalPending);
    EXPECT_EQ(mBoard->mRemovalDelay, 130);
    EXPECT_FLOAT_EQ(hint.mCharge - before, float(2 * price));
    // The removed chip's pause and the fall that follows must end first; the second half needs a
    // field at rest to choose its cell from.
    ASSERT_TRUE(UpdateUntil([&] { return !mBoard->mRemovalPending && mBoard->mField.IsSettled(); }, 1000));

    // A double lock opens one step; the chip stays.
    const Point locked = FreeChip();
    ChipCell& lockCell = mBoard->mField.Cell(locked.mX, locked.mY);
    lockCell.LockKind = 3; // a double lock
    const int lockedItem = lockCell.ItemId;
    // Forgets the sounds of the first cut, so the count at the end belongs to the lock alone.
    ClearSounds();
    // Ready returns the same listed bonus each time, so the knife reference taken earlier stays
    // good.
    Ready(BONUS_KNIFE);
    ClickIcon(knife);
    ClickCell(locked.mX, locked.mY);
    EXPECT_EQ(lockCell.LockKind, 1);
    EXPECT_EQ(lockCell.ItemId, lockedItem);
    EXPECT_EQ(Heard("unlock"), 1);
}

TEST_F(BoardBonusesTest, AKnifeOrReplaceOnACellWithoutAChipIsCancelled)
{
    Play();
    for (int kind : {BONUS_KNIFE, BONUS_REPLACE}) {
        for (int32_t empty : {kNoItem, kRemovedItem}) {
            const Point cell = FreeChip();
            ChipCell& target = mBoard->mField.Cell(cell.mX, cell.mY);
            const int item = target.ItemId;
            // The cell is picked while it still has its chip and is emptied only then, since
            // FreeChip would pass over an empty one. The item is put back at the end of each pass,
            // so all four combinations start from a whole field.
            target.ItemId = empty;
            Bonus& bonus = Ready(kind);
            ClickIcon(bonus);
            ClickCell(cell.mX, cell.mY);
            EXPECT_EQ(bonus.mState, BONUS_READY) << kind << " " << empty;
            // A Ready bonus holds no charge, as reaching Ready uses it up. Cancelling returns the
            // bonus itself and adds nothing to the number.
            EXPECT_EQ(bonus.mCharge, 0);
            EXPECT_EQ(target.ItemId, empty) << "an empty cell stays empty";
            EXPECT_TRUE(mBoard->mField.InputEnabled);
            target.ItemId = item;
        }
    }
}

TEST_F(BoardBonusesTest, TheReplaceTurnsEveryChipOfTheItemIntoTheChosenOne)
{
    Play();
    const Point cell = FreeChip();
    const int item = mBoard->mField.Cell(cell.mX, cell.mY).ItemId;
    auto& replace = static_cast<BonusReplace&>(Ready(BONUS_REPLACE));
    ClickIcon(replace);
    EXPECT_EQ(replace.mCandidates.size(), mBoard->mField.GetItemList().size());
    // The choice is set by hand to the first candidate that differs from the clicked item; with
    // candidates 4, 7, 9 and item 4 the index is 1. No update runs between this and the click, so
    // the choice cannot move on.
    replace.mCandidateIndex = int32_t(std::find_if(replace.mCandidates.begin(), replace.mCandidates.end(),
                                                   [&](int32_t c) { return c != item; }) -
                                      replace.mCandidates.begin());
    const int chosen = replace.ChosenItem();
    ClickCell(cell.mX, cell.mY);
    EXPECT_EQ(replace.mState, BONUS_CHARGING);
    // Runs the new items make are removed as a cascade; otherwise every chip changed.
    if (!mBoard->mRemovalPending) {
        std::vector<ChipCell*> left;
        mBoard->mField.CollectCellsWithItem(item, left);
        EXPECT_TRUE(left.empty());
        EXPECT_EQ(mBoard->mField.Cell(cell.mX, cell.mY).ItemId, chosen);
    }
}

TEST_F(BoardBonusesTest, TheLineBreakAndThePepperRemoveWithTheirPauses)
{
    Play();
    Bonus& lineBreak = Ready(BONUS_LINEBREAK);
    ClickIcon(lineBreak);
    const Point cell = FreeChip();
    // The highlight follows the pointer, so the mouse is placed over the cell without a press and
    // the updates then build it up.
    mBoard->MouseMove(mBoard->mField.CellX(cell.mX, true), mBoard->mField.CellY(cell.mY, true));
    for (int i = 0; i < 100; ++i)
        mBoard->Update(); // the column lights up
    EXPECT_GT(mBoard->mHighlightList.GetCount(), 0u);
    ClickCell(cell.mX, cell.mY);
    EXPECT_EQ(lineBreak.mState, BONUS_CHARGING);
    // The lit cells are dropped at the click itself, not when the removal's pause of 100 ends.
    EXPECT_EQ(mBoard->mHighlightList.GetCount(), 0u);
    EXPECT_TRUE(mBoard->mRemovalPending);
    EXPECT_EQ(mBoard->mRemovalDelay, 100);
    EXPECT_EQ(mBoard->mField.Cell(cell.mX, cell.mY).ItemId, kRemovedItem);
    // The pepper is refused while chips move, so the column must be refilled and at rest before it
    // is readied.
    ASSERT_TRUE(UpdateUntil([&] { return !mBoard->mRemovalPending && mBoard->mField.IsSettled(); }, 1000));

    auto& pepper = static_cast<BonusLightning&>(Ready(BONUS_LIGHTNING));
    ClickIcon(pepper);
    // The pepper needs no cell: the press on its icon starts it at once, and it picks between 8
    // and 10 target cells itself.
    EXPECT_EQ(pepper.mState, BONUS_RUNNING);
    EXPECT_GE(pepper.mTargetCells.size(), 8u);
    EXPECT_LE(pepper.mTargetCells.size(), 10u);
    EXPECT_TRUE(mBoard->AnyBonusRunning());
    ASSERT_TRUE(UpdateUntil([&] { return pepper.mState != BONUS_RUNNING; }, 2000));
    EXPECT_TRUE(mBoard->mRemovalPending);
    EXPECT_GE(mBoard->mRemovalDelay, 128); // set to 130 within the last update
}

TEST_F(BoardBonusesTest, TheTimerHoldsTheClockAndTheDoubleScoreLastsThreeThousandTicks)
{
    Play();
    Bonus& timer = Ready(BONUS_TIMER);
    ClickIcon(timer);
    ASSERT_NE(mBoard->mFreezeEffect, nullptr);
    EXPECT_FALSE(mBoard->mTimer.Stopped) << "the clock runs until the sparks reach it";
    // State 1 is reached when the sparks arrive, and the clock stops in that same step. The exact
    // comparison after 400 updates then shows that it stands still and is not merely slowed.
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mFreezeEffect->mState == 1; }, 600));
    EXPECT_TRUE(mBoard->mTimer.Stopped);
    const float held = mBoard->mTimer.Current;
    for (int i = 0; i < 400; ++i)
        mBoard->Update();
    EXPECT_EQ(mBoard->mTimer.Current, held);
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mFreezeEffect == nullptr; }, 800));
    EXPECT_FALSE(mBoard->mTimer.Stopped);

    // The charge is dropped when the double score's carrier arrives and again when its
    // labels have gone, so nothing charged meanwhile is left.
    Bonus& x2 = Ready(BONUS_X2);
    ClickIcon(x2);
    // The doubling counts from the press and does not wait for the carrier. The use is not added
    // to mUseCount, unlike a knife's or a hint's.
    EXPECT_EQ(mBoard->mX2Ticks, 3000);
    EXPECT_EQ(x2.mUseCount, 0);
    ASSERT_NE(mBoard->mX2Effect, nullptr);
    // Half a charge is put in by hand before each of the two moments that should drop it, so a
    // zero afterwards proves the drop and not just that nothing was scored.
    x2.SetCharge(x2.mRequiredCharge / 2);
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mX2Effect->mState == 1; }, 600));
    EXPECT_EQ(x2.mCharge, 0);
    x2.SetCharge(x2.mRequiredCharge / 2);
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mX2Ticks == 0; }, 3100));
    // The effect outlives the count: its labels still have to leave after mX2Ticks reaches 0, and
    // only then is the second charge dropped.
    ASSERT_TRUE(UpdateUntil([&] { return mBoard->mX2Effect == nullptr; }, 800));
    EXPECT_EQ(x2.mCharge, 0);
    EXPECT_EQ(x2.mPercent, 0);
}

TEST_F(BoardBonusesTest, TheShuffleAndTheHintPlayThroughAndTheBlocksRoundTrip)
{
    Play();
    Bonus& shuffle = Ready(BONUS_SHUFFLE);
    ClickIcon(shuffle);
    EXPECT_EQ(shuffle.mState, BONUS_RUNNING);
    ASSERT_TRUE(UpdateUntil([&] { return shuffle.mState == BONUS_CHARGING; }, 2000));
    EXPECT_TRUE(mBoard->mField.Cell(FreeChip().mX, FreeChip().mY).ChipVisible);

    Bonus& hint = Ready(BONUS_HINT);
    ClickIcon(hint);
    EXPECT_EQ(hint.mUseCount, 1);

    Buffer stored;
    mBoard->SaveBonuses(stored);
    // The stored form is one block of fixed size for each bonus, so its length does not depend on
    // the bonuses' states.
    EXPECT_EQ(stored.GetByteLength(), kBonusCount * kBonusBlockBytes);
    // Both values are changed after saving, so they can only be right at the end if loading wrote
    // them back.
    hint.mUseCount = 9;
    hint.mLocked = true;
    mBoard->LoadBonuses(stored);
    EXPECT_EQ(hint.mUseCount, 1);
    EXPECT_FALSE(hint.mLocked);
}

} // namespace
} // namespace Mivo::test
