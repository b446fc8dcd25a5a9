// The eight bonus kinds on a small field the tests lay out, with a listener standing in for
// the board: what each sets up, the armed cursors and highlights of the targeted kinds, the
// charged spin of the Timer, the Shuffle's flights and the Lightning's six flights.

#include "game/board/BonusHint.h"
#include "game/board/BonusKnife.h"
#include "game/board/BonusLightning.h"
#include "game/board/BonusLineBreak.h"
#include "game/board/BonusReplace.h"
#include "game/board/BonusShuffle.h"
#include "game/board/BonusTimer.h"
#include "game/board/BonusX2.h"

#include "framework/app/MivoAppBase.h"
#include "game/effects/EffectList.h"
#include "game/effects/EffectScene_t.h"
#include "game/effects/ImageParticle.h"
#include "game/effects/PathAnimSprite.h"
#include "game/shell/ResourceId.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/BonusTestSupport.h"
#include "tests/game/effects/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Mivo {
namespace {

using Log = std::vector<std::string>;

// The icons sit below the field: (100, 600), 80 x 80.
constexpr int IconX = 120;
// Together with IconX this is a point 20 pixels inside the icon's top-left corner. An instant kind
// reports the pressed point as its place of use, hence the 120,620 in the expected logs.
constexpr int IconY = 620;

// The bonuses are locals of the test bodies, so they are gone before the fixture's images,
// listener and highlight list that they point to.
class BonusKindsTest : public test::BoardTest {
protected:
    BonusKindsTest()
    {
        // Six columns by four rows, each row shifted so that no two neighbours are equal. Every
        // item occurs twice in a row and so eight times in all, which is the count the Replace
        // test relies on.
        test::LayOut(field, {
                                "012012",
                                "120120",
                                "201201",
                                "012012",
                            });
    }
    // The Res pointers are global and some tests aim them at this fixture's own images. They are
    // reset here, before those members are destroyed, so that no later test finds a dangling
    // cursor image.
    ~BonusKindsTest() override { Res::IMAGE_CUSTOM_POINTER = Res::IMAGE_BONUS_BREAKLINECURV = Res::IMAGE_BONUS_BREAKLINECURH = nullptr; }

    // Placed under the field, on it, charged to Ready (with its charged show: `SetCharge`
    // would set the percentage and skip it).
    void Prepare(Bonus& bonus)
    {
        bonus.mIcon = &icon;
        bonus.FitCelsToIcon();
        bonus.mX = 100;
        bonus.mY = 600;
        bonus.mAvailable = true;
        bonus.mLocked = false;
        // The listener, field and highlights are connected before the charge, because the update
        // below already runs the bonus with them.
        bonus.mListener = &bonusListener;
        bonus.mField = &field;
        bonus.mHighlights = &highlights;
        // Adding the charge only fills the bonus; the update after it makes it Ready and starts
        // the charged show. That update also moves the show one step, which the Timer test has to
        // count.
        bonus.AddCharge(bonus.mRequiredCharge);
        bonus.Update();
        // Empties the log, so that the first entry a test reads comes from its own actions.
        bonusListener.Take();
    }

    // Pressed and released on its icon.
    void Arm(Bonus& bonus)
    {
        // For a targeted kind this ends in the armed state. An instant kind goes straight on to
        // its use within the same two calls, so whatever the use reads must be set up before Arm.
        bonus.MouseDown(IconX, IconY, 1);
        bonus.MouseUp(IconX, IconY, 1);
    }

    // One step is a logic update followed by one smooth frame of length 1. The tick counts in the
    // tests are counts of these pairs.
    static void Tick(Bonus& bonus, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            bonus.Update();
            bonus.UpdateSmooth(1.0f);
        }
    }

    test::PlainImage icon{80, 80};
    // The three cursor images are alike in size; the tests tell them apart by address alone,
    // through the listener's lastCursor.
    test::PlainImage pointer{16, 16}, vertical{16, 16}, horizontal{16, 16};
    test::RecordingBonusListener bonusListener;
    EffectList highlights{true};
};

TEST_F(BonusKindsTest, EachKindTakesItsNameChargeKeyAndUse)
{
    // The required charge is read from the settings while a bonus is constructed, so the values
    // must be written before the eight objects below exist.
    IniSection& settings = GetSettingsFile().GetSection("Bonuses");
    // The keys stand in the order of the kind numbers, so key i gets 100 + i: LineBreak, kind 2,
    // must come out with 102. A key can differ from the bonus's name, as KillOne does from Knife
    // and Lightning from Pepper.
    const char* keys[] = {"KillOne", "Shuffle", "LineBreak", "Hint", "Timer", "Lightning", "Replace", "X2"};
    for (int i = 0; i < 8; ++i)
        settings.Set(keys[i], std::to_string(100 + i));
    BonusKnife knife;
    BonusShuffle shuffle;
    BonusLineBreak lineBreak;
    BonusHint hint;
    BonusTimer timer;
    BonusLightning lightning;
    BonusReplace replace;
    BonusX2 x2;
    const struct {
        Bonus& bonus;
        std::string name;
        // In this table the two flags are always opposites: a kind that needs a target cell has a
        // cursor hint, and a kind used at once has none.
        bool instant, hinted;
    } cases[] = {
        {knife, "Knife", false, true},     {shuffle, "Shuffle", true, false}, {lineBreak, "LineBreak", false, true},
        {hint, "Hint", true, false},       {timer, "Timer", true, false},     {lightning, "Pepper", true, false},
        {replace, "Replace", false, true}, {x2, "X2", true, false},
    };
    for (int kind = 0; kind < 8; ++kind) {
        const auto& c = cases[kind];
        EXPECT_EQ(c.bonus.mKind, kind);
        EXPECT_EQ(c.bonus.mName, c.name);
        EXPECT_EQ(c.bonus.mInstantUse, c.instant) << c.name;
        EXPECT_EQ(c.bonus.mRequiredCharge, 100 + kind) << c.name;
        EXPECT_EQ(!c.bonus.mCursorHint.empty(), c.hinted) << c.name;
    }
    // Leaves 600 under every key, so that bonuses built later from the same settings do not pick
    // up 100 to 107.
    for (const char* key : keys)
        settings.Set(key, "600");
}

TEST_F(BonusKindsTest, TheKnifeBlinksTheChipUnderTheCursorOnly)
{
    BonusKnife knife;
    Prepare(knife);
    knife.MouseMove(test::CentreX(1), test::CentreY(1)); // not armed: nothing lit
    EXPECT_EQ(highlights.GetCount(), 0u);
    Arm(knife);
    // The first number of a log entry is the kind, here 0 for the Knife. Take also empties the
    // log, so each check sees only what happened since the last one.
    EXPECT_EQ(bonusListener.Take(), Log{"Armed 0"});
    knife.MouseMove(test::CentreX(1), test::CentreY(1));
    ASSERT_EQ(highlights.GetCount(), 1u);
    // The address is remembered to show that a move within one chip keeps the running effect
    // instead of starting a new blink.
    const Effect* first = highlights.GetEffect(0);
    knife.MouseMove(test::CentreX(1) + 10, test::CentreY(1)); // the same chip: kept
    EXPECT_EQ(highlights.GetEffect(0), first);
    knife.MouseMove(test::CentreX(2), test::CentreY(1));
    // Still one effect after moving to the next chip: the old highlight has to go when the new one
    // comes.
    ASSERT_EQ(highlights.GetCount(), 1u);
    EXPECT_EQ(knife.mHovered, &field.Cell(2, 1));
    knife.MouseMove(test::CentreX(9), test::CentreY(1)); // off the field
    EXPECT_EQ(highlights.GetCount(), 0u);
    EXPECT_EQ(knife.mHovered, nullptr);
    // Lights a chip again, so that the cancel has a highlight to clear.
    knife.MouseMove(test::CentreX(0), test::CentreY(0));
    knife.Cancel(); // a cancel clears the highlight too
    EXPECT_EQ(highlights.GetCount(), 0u);
}

TEST_F(BonusKindsTest, TheLineBreakTurnsFromColumnToRowEveryHundredUpdates)
{
    // The cursor images are set before arming, because arming already reports a cursor, the plain
    // pointer.
    Res::IMAGE_CUSTOM_POINTER = &pointer;
    Res::IMAGE_BONUS_BREAKLINECURV = &vertical;
    Res::IMAGE_BONUS_BREAKLINECURH = &horizontal;
    BonusLineBreak lineBreak;
    Prepare(lineBreak);
    Arm(lineBreak);
    EXPECT_EQ(bonusListener.Take(), Log{"Armed 2"});
    EXPECT_EQ(bonusListener.lastCursor, &pointer);
    lineBreak.MouseMove(test::CentreX(2), test::CentreY(1));
    // Neither arming nor moving over a chip lights a line. That waits for the first turn, on the
    // 100th update.
    Tick(lineBreak, 99);
    EXPECT_TRUE(bonusListener.Take().empty());
    EXPECT_EQ(highlights.GetCount(), 0u);
    Tick(lineBreak);
    // The second number is the orientation: 0 for the column after 100 updates, 1 for the row
    // after 200.
    EXPECT_EQ(bonusListener.Take(), Log{"Cursor 2 0"});
    EXPECT_EQ(bonusListener.lastCursor, &vertical);
    EXPECT_EQ(highlights.GetCount(), 4u); // the column of four rows
    Tick(lineBreak, 100);
    EXPECT_EQ(bonusListener.Take(), Log{"Cursor 2 1"});
    EXPECT_EQ(bonusListener.lastCursor, &horizontal);
    EXPECT_EQ(highlights.GetCount(), 6u); // the row of six columns
    // Column 12 is off the field. The cursor is reported at once, without waiting for a turn, and
    // the highlight goes; the orientation in the entry is still 1.
    lineBreak.MouseMove(test::CentreX(12), test::CentreY(1));
    EXPECT_EQ(bonusListener.Take(), Log{"Cursor 2 1"});
    EXPECT_EQ(bonusListener.lastCursor, &pointer);
    EXPECT_EQ(highlights.GetCount(), 0u);
    // The turn's report still comes every 100 updates here, but with the same orientation, where
    // over a chip it would have changed to 0.
    Tick(lineBreak, 100); // off the chips the direction stays
    EXPECT_EQ(bonusListener.Take(), Log{"Cursor 2 1"});
    EXPECT_EQ(lineBreak.mOrientation, 1);
}

TEST_F(BonusKindsTest, TheLineBreakUseIsNotCountedAndAnEmptyLineCancelEndsReady)
{
    BonusLineBreak lineBreak;
    Prepare(lineBreak);
    Arm(lineBreak);
    // Makes the listener cancel the bonus from inside its apply callback, as when a use finds
    // nothing to do; the log therefore ends with Applied and then Cancelled.
    bonusListener.cancelOnApply = &lineBreak;
    // A targeted use happens on the press alone; no release follows.
    lineBreak.MouseDown(test::CentreX(1), test::CentreY(1), 1);
    EXPECT_EQ(bonusListener.Take(), (Log{"Armed 2", "CanApply 2 175,115", "Used 2 175,115", "Applied 2", "Cancelled 2"}));
    EXPECT_EQ(lineBreak.mUseCount, 0);
    // The cancel brings back the Ready state but not the charge, which is already spent. State and
    // charge have to be checked separately.
    EXPECT_EQ(lineBreak.mState, BONUS_READY);
    EXPECT_EQ(lineBreak.mCharge, 0);
}

TEST_F(BonusKindsTest, TheReplaceCursorCyclesThroughTheShuffledCandidatesOverAChip)
{
    Res::IMAGE_CUSTOM_POINTER = &pointer;
    BonusReplace replace;
    Prepare(replace);
    // The candidates must be in place before arming, which shuffles them and collects one image
    // for each.
    replace.mCandidates = {0, 1, 2, 3, 4}; // what the board copies in on arming
    Arm(replace);
    // The shuffled order is not predictable, so a sorted copy is compared: no candidate may be
    // lost or doubled.
    std::vector<int32_t> sorted = replace.mCandidates;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(replace.mCandidateImages.size(), 5u);
    bonusListener.Take();

    replace.MouseMove(test::CentreX(1), test::CentreY(0)); // item 1: eight chips of it
    EXPECT_EQ(highlights.GetCount(), 8u);
    const Effect* first = highlights.GetEffect(0);
    // Row 1 begins with item 1 as well. The highlighted set depends on the item and not on the
    // cell, so the same effects stay.
    replace.MouseMove(test::CentreX(0), test::CentreY(1)); // another chip of item 1: kept
    EXPECT_EQ(highlights.GetEffect(0), first);
    replace.MouseMove(test::CentreX(2), test::CentreY(0)); // item 2: a new set of eight
    EXPECT_EQ(highlights.GetCount(), 8u);
    EXPECT_EQ(replace.mHovered, &field.Cell(2, 0));
    Log expected;
    // The index starts at 0 and moves on every 70 updates, wrapping at five candidates: the six
    // turns report 1, 2, 3, 4, 0, 1.
    for (int turn = 1; turn <= 6; ++turn) {
        Tick(replace, 70);
        expected.push_back("Cursor 6 " + std::to_string(turn % 5));
        EXPECT_EQ(replace.ChosenItem(), replace.mCandidates[size_t(turn % 5)]);
    }
    EXPECT_EQ(bonusListener.Take(), expected);

    // The entry repeats index 1, left by the sixth turn; only the image changes, to the plain
    // pointer.
    replace.MouseMove(test::CentreX(10), test::CentreY(0));
    EXPECT_EQ(bonusListener.Take(), Log{"Cursor 6 1"});
    EXPECT_EQ(bonusListener.lastCursor, &pointer);
    EXPECT_EQ(highlights.GetCount(), 0u);
    Tick(replace, 70); // off the chips: the pointer, the candidate stays
    EXPECT_EQ(bonusListener.Take(), Log{"Cursor 6 1"});
}

TEST_F(BonusKindsTest, AChargedTimerSpinsBackwardsOnceAndAPressStopsIt)
{
    BonusTimer timer;
    Prepare(timer);
    ASSERT_TRUE(timer.mSpinning);
    int updates = 0;
    float lowest = 0;
    // The limit of 200 ends the loop if the spin never stops. The angle is sampled before each
    // tick, so the step already made in Prepare is included.
    while (timer.mSpinning && updates < 200) {
        lowest = std::min(lowest, timer.mSpinAngle);
        Tick(timer);
        ++updates;
    }
    EXPECT_NEAR(updates + 1, 75, 1); // the charging update turned it first
    // A whole turn is about 6.28 radians and the angle runs negative, so passing -6.1 shows the
    // spin nearly completed before it was set back to exactly 0.
    EXPECT_LT(lowest, -6.1f); // backwards, nearly a whole turn
    EXPECT_EQ(timer.mSpinAngle, 0);

    // Charging starts over with the percentage wound back to 0, so the show runs a second time.
    // Ten updates are well short of the roughly 75 it lasts, so the press below meets a turning
    // hand.
    timer.StartCharging();
    timer.mPercent = 0;
    Tick(timer, 10);
    ASSERT_TRUE(timer.mSpinning);
    timer.MouseDown(IconX, IconY, 1);
    Tick(timer);
    EXPECT_FALSE(timer.mSpinning);
    EXPECT_EQ(timer.mSpinAngle, 0);
}

TEST_F(BonusKindsTest, AShuffleWithoutPairsEndsOnItsFirstFrame)
{
    BonusShuffle shuffle;
    Prepare(shuffle);
    // Without pairs no chip takes off. They are cleared before arming because an instant kind
    // starts its use there.
    field.ShufflePairs.clear();
    Arm(shuffle);
    EXPECT_EQ(bonusListener.Take(), (Log{"Armed 1", "Used 1 120,620"}));
    EXPECT_EQ(shuffle.mState, BONUS_RUNNING);
    // Only the smooth frame is run: the Shuffle finds that nothing is flying, and reports the end,
    // from here and not from Update.
    shuffle.UpdateSmooth(1.0f);
    EXPECT_EQ(bonusListener.Take(), Log{"Applied 1"});
    EXPECT_EQ(shuffle.mState, BONUS_CHARGING);
    EXPECT_EQ(shuffle.mUseCount, 0);
}

TEST_F(BonusKindsTest, TheShuffleFliesEveryPairedChipAndAppliesOnceAllHaveLanded)
{
    BonusShuffle shuffle;
    Prepare(shuffle);
    field.BuildShufflePairs(); // the board does it on `OnBonusUsed`
    size_t moving = 0;
    for (const CellPair& pair : field.ShufflePairs)
        moving += pair.Col1 != pair.Col2 || pair.Row1 != pair.Row2 ? 2 : 0;
    Arm(shuffle);
    bonusListener.Take();
    EXPECT_EQ(shuffle.mFlyingChips.size(), moving);
    int frames = 0;
    // The log was emptied after arming, so the first entry to arrive ends the loop; 1000 frames
    // are the limit if none does.
    while (bonusListener.log.empty() && frames < 1000) {
        Tick(shuffle);
        ++frames;
        // Each chip still in the list must be in flight: one that has landed is taken out in the
        // same step.
        for (const auto& chip : shuffle.mFlyingChips)
            EXPECT_TRUE(chip.sprite->IsPlaying());
    }
    EXPECT_EQ(bonusListener.Take(), Log{"Applied 1"});
    EXPECT_GT(frames, 50); // the chips fly for a while; sparks die after them
    // Applied is reported only after both lists have run empty, so the board does not change under
    // chips or sparks still on screen.
    EXPECT_TRUE(shuffle.mFlyingChips.empty());
    EXPECT_TRUE(shuffle.mSparks.empty());
}

// Hands out a small picture for every file asked for.
class PictureApp : public MivoAppBase {
public:
    // Every call returns a new image and keeps no pointer to it; only the requested name is
    // recorded.
    Image* GetImage(const std::string& fileName, bool) override
    {
        asked.push_back(fileName);
        return new test::PlainImage(8, 8);
    }
    std::vector<std::string> asked;
};

TEST_F(BonusKindsTest, ALightningUseFliesSixTimesWithThreeSparkBurstsBeforeItApplies)
{
    // The app is never handed to the bonus: constructing it is enough for image requests to reach
    // it. Declared first, it also outlives the bonus.
    PictureApp app;
    BonusLightning lightning;
    Prepare(lightning);
    // The flight path depends on this rectangle, so it is set before arming, which starts the use
    // at once.
    lightning.mFieldRect = Rect(100, 40, 300, 200);
    Arm(lightning);
    EXPECT_EQ(bonusListener.Take(), (Log{"Armed 5", "Used 5 120,620"}));
    EXPECT_EQ(app.asked, std::vector<std::string>{"images/bonuses/pepper"});
    EXPECT_FLOAT_EQ(lightning.mSegments[0].startX, 190);
    EXPECT_FLOAT_EQ(lightning.mSegments[2].startY, 80);
    EXPECT_FLOAT_EQ(lightning.mSegments[1].endX, 290);
    EXPECT_FLOAT_EQ(lightning.mSegments[1].endY, 300);

    int flights = 0, bursts = 0, ticks = 0;
    while (bonusListener.log.empty() && ticks < 2000) {
        // The values from before the tick are kept, so that a finished flight and a turn back show
        // up as differences after it.
        const int counter = lightning.mSegmentCounter;
        const bool returning = lightning.mReturning;
        const size_t sparks = lightning.mSparks.size();
        Tick(lightning);
        ++ticks;
        flights += lightning.mSegmentCounter - counter;
        // Counts only the change from flying out to returning. The six flights are three out and
        // three back, so this happens three times, each with a burst of sparks.
        if (!returning && lightning.mReturning) {
            ++bursts;
            EXPECT_GE(lightning.mSparks.size(), sparks + 14); // 15 new, one may have died
        }
    }
    EXPECT_EQ(bonusListener.Take(), Log{"Applied 5"});
    EXPECT_EQ(flights, BonusLightning::kFlights);
    EXPECT_EQ(bursts, 3);
    EXPECT_EQ(lightning.mState, BONUS_CHARGING);
    EXPECT_FALSE(lightning.mBox);
    EXPECT_TRUE(lightning.mSparks.empty());
}

TEST_F(BonusKindsTest, TheX2AndTheHintEndTheirChargedShowsWhenChargingStarts)
{
    BonusX2 x2;
    Prepare(x2);
    // Put in by hand after Prepare, so that the check after the use has a scene whose removal it
    // can see.
    x2.mScene = std::make_unique<EffectScene_t>(); // the test's content has no scene file
    Arm(x2);
    // All three entries come from the press and release alone: this kind applies within its use,
    // with no update in between.
    EXPECT_EQ(bonusListener.Take(), (Log{"Armed 7", "Used 7 120,620", "Applied 7"}));
    EXPECT_FALSE(x2.mScene);
    EXPECT_EQ(x2.mUseCount, 0);

    BonusHint hint;
    Prepare(hint);
    EXPECT_TRUE(hint.mCaptionShown);
    // The use takes the Hint out of Ready, and its caption goes in the same call, before any
    // further update. Unlike the X2, it counts the use.
    Arm(hint);
    EXPECT_FALSE(hint.mCaptionShown);
    EXPECT_EQ(hint.mUseCount, 1);
}

} // namespace
} // namespace Mivo
