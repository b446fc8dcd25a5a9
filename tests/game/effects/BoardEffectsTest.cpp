// The board's named effects: timings, fades, the ends they report and what they draw.

#include "game/effects/DustEffect.h"
#include "game/effects/EffectBounce.h"
#include "game/effects/EffectChangeRings.h"
#include "game/effects/EffectCoin.h"
#include "game/effects/EffectHintArrows.h"
#include "game/effects/EffectHintBonus.h"
#include "game/effects/EffectSpinImage.h"
#include "game/effects/EffectBlinkColl.h"
#include "game/effects/EffectBlinkImage.h"
#include "game/effects/EffectChainDust.h"
#include "game/effects/EffectFreezeTime.h"
#include "game/effects/EffectKnife.h"
#include "game/effects/EffectListener.h"
#include "game/effects/EffectScaleItem.h"
#include "game/effects/EffectZoomFade.h"
#include "game/effects/FloatingScoreEffect.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/ImageSheetCache.h"
#include "game/effects/NamedPicture.h"
#include "game/effects/ScoreAnimEffect.h"
#include "game/effects/ValueFader.h"

#include "EffectTestSupport.h"
#include "framework/graphics/Graphics.h"
#include "platform/CRandom.h"
#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

using test::CountingListener;
using test::FramesUntilDone;
using test::PlainImage;
using test::TicksUntilDone;
using test::RecordingImage;

// The cases give the start value, target and step, then the value and result after a single
// Step(). From 0.8 a step of 0.4 would reach 1.2, so the value stops at 1 and reports done. A step
// of 0 is done only if the value already equals its target: 3 to 3 is done, 2 to 3 is not.
TEST(ValueFader, StepsClampsAndStaysDone)
{
    struct Case {
        float value, target, step;
        float after;
        bool done;
    } cases[] = {
        {0, 1, 0.4f, 0.4f, false}, {0.8f, 1, 0.4f, 1, true}, {5, 0, -2, 3, false},
        {1, 0, -2, 0, true},       {3, 3, 0, 3, true},       {2, 3, 0, 2, false},
    };
    for (const Case& c : cases) {
        ValueFader fader{c.value, c.target, c.step};
        EXPECT_EQ(fader.Step(), c.done) << c.value << " " << c.step;
        EXPECT_FLOAT_EQ(fader.value, c.after);
    }
    // The fourth member is the done flag, set here before the first step.
    ValueFader finished{0, 10, 1, true};
    EXPECT_TRUE(finished.Step());
    EXPECT_FLOAT_EQ(finished.value, 0.0f); // done already: nothing moves
}

TEST(EffectBlinkImage, StepsByWholeTenthsAndEndsAtTheLimit)
{
    PlainImage picture(10, 10);
    EffectBlinkImage blink(5, 6, &picture, 3, 25, false, 2);
    // The expected steps are the whole parts of 255 / 25 = 10.2 here and 255 / 50 = 5.1 for the
    // endless blink below.
    EXPECT_FLOAT_EQ(blink.mFader.mStep, 10.0f);
    for (int i = 0; i < 3; ++i)
        blink.Update();
    EXPECT_FLOAT_EQ(blink.mFader.mAlpha, 0.0f); // the delay only counts

    // 255 in steps of 10 takes 26 ticks each way; two returns to 0 make 104 ticks.
    const int ticks = TicksUntilDone(blink);
    // 25 steps of 10 cover only 250 of the 255, so each way needs a 26th, and two full blinks make
    // 4 * 26. The three delay ticks are already used up and do not count.
    EXPECT_EQ(ticks, 104);
    EXPECT_EQ(blink.mFadeOuts, 2);

    // A last argument of 0 sets no limit on the returns to 0, so the helper gives up after 2000
    // ticks and answers -1.
    EffectBlinkImage endless(0, 0, &picture, 0, 50, true, 0);
    EXPECT_EQ(TicksUntilDone(endless, 2000), -1);
    // The sign of the step depends on whether the fade is rising or falling when the count stops,
    // so its size alone is compared.
    EXPECT_EQ(std::abs(endless.mFader.mStep), 5.0f);
}

TEST(EffectZoomFade, HoldsThenZoomsOutAndTellsItsListener)
{
    PlainImage picture(40, 20);
    CountingListener listener;
    // The picture takes 40 ticks to fade in, stays full through tick 99, and from tick 100 fades
    // and grows for the 50 ticks given as the last argument.
    EffectZoomFade zoom(&picture, 100, 200, 100, &listener, 50);
    for (int tick = 1; tick <= 99; ++tick) {
        zoom.Update();
        // The fade-in gains 255 / 40 = 6.375 per tick, so after 39 ticks the alpha is about 248.6,
        // still short of full.
        if (tick == 39) {
            EXPECT_LT(zoom.mAlpha, 255.0f);
        }
        if (tick >= 40) {
            EXPECT_FLOAT_EQ(zoom.mAlpha, 255.0f) << tick;
        }
    }
    EXPECT_FLOAT_EQ(zoom.mScale, 1.0f);
    zoom.Update();
    EXPECT_LT(zoom.mAlpha, 255.0f); // tick 100 fades
    int ticks = 100;
    // The cap of 400 keeps the test from hanging if the effect never ends; the tick count check
    // then fails instead.
    while (!zoom.IsDone() && ticks < 400) {
        zoom.Update();
        ++ticks;
    }
    EXPECT_NEAR(ticks, 150, 1);
    EXPECT_NEAR(zoom.mScale, 3.0f, 0.05f);
    EXPECT_EQ(listener.done, 1);

    RecordingImage screen;
    Graphics g(&screen);
    EffectZoomFade shown(&picture, 100, 200, 0, nullptr, 100);
    shown.Update();
    shown.Draw(g);
    ASSERT_EQ(screen.calls.size(), 1u);
    // Unscaled, the transformed draw is a plain stretch centred on the place.
    EXPECT_EQ(screen.calls[0].op, "BlitStretched");
    // The given place is the centre: 100 - 40 / 2 = 80 and 200 - 20 / 2 = 190.
    EXPECT_EQ(screen.calls[0].dest, Rect(80, 190, 40, 20));
    // A single update gives an alpha of 6.375, which the draw colour holds as the whole number 6.
    EXPECT_EQ(screen.calls[0].color.GetAlpha(), 6);
}

TEST(FloatingScoreEffect, ShowsThePointsRisesAndEndsAfter103Ticks)
{
    FloatingScoreEffect score({0, 100, 50, 60});
    EXPECT_EQ(score.mText, L"100");
    // UpdateSmooth moves the text by frame time, here 2 pixels up for 4 frame units, while the
    // fade below runs on Update ticks.
    score.UpdateSmooth(4);
    EXPECT_FLOAT_EQ(score.mY, 58.0f);
    for (int tick = 1; tick <= 39; ++tick)
        score.Update();
    EXPECT_FLOAT_EQ(score.mAlpha, 255.0f);
    // The 39 ticks at full alpha were run above, so the helper's count covers the remaining 64.
    EXPECT_EQ(TicksUntilDone(score) + 39, 103);
}

class BoardEffectFileTest : public Testing::ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        // The effects draw random scales, start ticks and speeds, so a fixed seed makes each run
        // repeat the same values.
        platform::CSrand(7);
    }
    // The picture lookup and the sheet cache are global and outlive a test. Left in place, a later
    // test that writes the same path would get this test's parsed animation instead of its own
    // file.
    void TearDown() override
    {
        SetItemPictureLookup(nullptr);
        ImageSheetCache::Get().DeleteAll();
        ScratchFolderTest::TearDown();
    }
    // A once-through animation of `frames` frames of 2 ticks on a sheet of four cells.
    void WriteAnim(const std::string& name, int frames, bool scales)
    {
        std::string list;
        // Frames reuse the four cells in turn, so 5 frames give 0,1,2,3,0. With 2 ticks per frame
        // the animation lasts twice the frame count.
        for (int i = 0; i < frames; ++i)
            list += (i ? "," : "") + std::to_string(i % 4);
        // NeverEnding=0 lets the sprite finish, which the tick counts in these tests rely on. The
        // Scales key is needed by the tests that read mScales[0].
        WriteFile(name, "[Main]\r\nSprite=Sheet\r\nNeverEnding=0\r\nFrameDelay=2\r\nFrames=" + list + "\r\n" +
                            (scales ? "Scales=1,1.5\r\n" : "") +
                            "[Sheet]\r\nImageFile=images/none\r\nRects=0,0,32,32\r\nColCount=4\r\nRowCount=1\r\n");
    }
};

TEST_F(BoardEffectFileTest, ScoreAnimEndsWithItsSprite)
{
    // The effect picks its animation file by itself, so the file has to exist under this exact
    // path before the effect is built.
    WriteAnim("data/score6.anim", 5, false);
    ScoreAnimEffect score({0, 10, 30, 40});
    EXPECT_EQ(score.mLayer, 1);
    EXPECT_FLOAT_EQ(score.mSprite.mX, 30.0f);
    // The 5 frames of 2 ticks give the 10 ticks.
    EXPECT_EQ(TicksUntilDone(score), 10);
}

TEST_F(BoardEffectFileTest, ChainDustFadesAndDrawsOnlyWithItsPicture)
{
    WriteAnim("data/chaindust.anim", 7, true);
    EffectChainDust dust(100, 120);
    // The file's first scale key is 1, so a value from 1.1 to 1.3 shows the random enlargement the
    // effect applies to its sprite's keys.
    EXPECT_GE(dust.mSprite.mScales[0], 1.1f);
    EXPECT_LE(dust.mSprite.mScales[0], 1.3f);
    dust.Update();
    EXPECT_FLOAT_EQ(dust.mAlpha, 195.0f);
    EXPECT_EQ(dust.mSprite.mCurrentColor.GetAlpha(), 195);

    RecordingImage screen;
    Graphics g(&screen);
    dust.DrawOver(g); // no IMAGE_PARTICLES without the shell's lookup
    EXPECT_TRUE(screen.calls.empty());
    // The added 1 is the update already made above; 7 frames of 2 ticks make 14.
    EXPECT_EQ(TicksUntilDone(dust) + 1, 14);
}

// These pictures sit at namespace scope because TwoItems is a plain function and TextField hands
// one out too. The tests tell them apart by address, not by size.
PlainImage gItemPicture(50, 50);
PlainImage gAppleDust(64, 64);
PlainImage gPearDust(64, 64);

// Both items share one picture but have different dust, so a mix-up shows in the dust alone. An
// unknown id gets an empty result.
ItemPictures TwoItems(int id)
{
    if (id == 1)
        return {&gItemPicture, &gAppleDust};
    if (id == 2)
        return {&gItemPicture, &gPearDust};
    return {};
}

TEST_F(BoardEffectFileTest, DustShowsItsOwnItemAndWaitsForSpriteAndFade)
{
    SetItemPictureLookup(TwoItems);
    WriteAnim("data/dust.anim", 8, true);
    DustEffect apple({1, 0, 200, 300});
    DustEffect pear({2, 0, 250, 300});
    EXPECT_EQ(apple.mSprite.GetSheet()->mImage, &gAppleDust); // private copies
    EXPECT_EQ(pear.mSprite.GetSheet()->mImage, &gPearDust);
    // The cached sheet is shared by every sprite loaded from the file. Setting the pear's dust
    // picture on it would change the apple's dust as well, so each effect needs its own copy.
    EXPECT_NE(apple.mSprite.GetSheet(), ImageSheetCache::Get().Find("data/dust.anim"));
    EXPECT_GE(apple.mSprite.mScales[0], 0.8f);
    EXPECT_LE(apple.mSprite.mScales[0], 1.1f);
    EXPECT_EQ(apple.mFader.mImage, &gItemPicture);

    // The sprite lasts 16 ticks, the fade 30: the longer one decides.
    EXPECT_EQ(TicksUntilDone(apple), 30);
    WriteAnim("data/dust.anim", 20, true);
    // The parse of the 8-frame file is still cached, and without this call the new file on disk
    // would not be read.
    ImageSheetCache::Get().DeleteAll();
    DustEffect slow({1, 0, 0, 0});
    // Now the sprite is the longer one: 20 frames of 2 ticks against a fade of 30.
    EXPECT_EQ(TicksUntilDone(slow), 40);
}

TEST_F(BoardEffectFileTest, FreezeTimeWithEqualPointsIsDoneAndSilent)
{
    CountingListener listener;
    // With no way to fly, the effect is done from construction and its listener hears nothing, not
    // even the end. EffectCoin differs here: it still reports its end.
    EffectFreezeTime still(500, 40, 300, 300, 300, 300, &listener, 0);
    EXPECT_TRUE(still.IsDone());
    still.Update();
    EXPECT_EQ(listener.done + listener.events, 0);
}

TEST_F(BoardEffectFileTest, FreezeTimeSplitsAtHalfWayThenHoldsTheLockAndFadesIt)
{
    WriteAnim("data/probka.anim", 4, false);
    CountingListener listener;
    EffectFreezeTime freeze(500, 40, 100, 400, 500, 60, &listener, 0);
    int tick = 0;
    // Each pass stands for one tick with one frame unit. A single flier covers the first half of
    // the way and is then replaced by five.
    while (freeze.mFliers.size() == 1 && tick < 200) {
        freeze.Update();
        freeze.UpdateSmooth(1);
        ++tick;
    }
    ASSERT_EQ(freeze.mFliers.size(), 5u);
    // The whole flight takes 100 / 0.9, about 111 units, so the split is due near 55.6.
    EXPECT_NEAR(tick, 56, 2); // half of 111 ticks at 0.9 of the length per 100 frame units
    while (freeze.mState == 0 && tick < 1000) {
        freeze.Update();
        freeze.UpdateSmooth(1);
        ++tick;
    }
    // The event has been told by the time the flight ends; the effect itself goes on with the hold
    // and the fade.
    EXPECT_EQ(listener.events, 1);
    EXPECT_FALSE(freeze.mSparks.empty());
    const int stateOneStart = tick;
    const int ticks = FramesUntilDone(freeze);
    EXPECT_EQ(ticks, 500 + 50) << "500 ticks held, 255 / 5.1 fading, from tick " << stateOneStart;
    EXPECT_EQ(listener.done, 1);
    EXPECT_TRUE(freeze.mSparks.empty());
}

TEST_F(BoardEffectFileTest, KnifeReleasesAllFiveStripsAndGoesAtItsEighthArrival)
{
    SetItemPictureLookup(TwoItems);
    WriteAnim("data/knife.anim", 4, false);
    EffectKnife knife({1, 0, 300, 200});
    ASSERT_EQ(knife.mStrips.size(), 5u);
    // The 50-pixel picture is cut into five strips of 10 pixels. Strip 1 starts at 10 and is 12
    // wide because of the overlap.
    EXPECT_EQ(knife.mStrips[1].source, Rect(10, 0, 12, 50)); // software: 2 pixels of overlap
    // The picture centred on 300 begins at 275, and the middle of its first 10-pixel strip is 280.
    EXPECT_FLOAT_EQ(knife.mStrips[0].x, 280.0f);
    ASSERT_EQ(knife.mCuts.size(), 4u);
    EXPECT_EQ(knife.mCuts[0].x, 296);
    EXPECT_EQ(knife.mCuts[0].top, 159);
    EXPECT_EQ(knife.mCuts[0].bottom, 209);

    int tick = 0;
    // The effect drops its knife after the last arrival, so the loop ends there while the strips
    // are still falling.
    while (knife.mKnife && tick < 1000) {
        knife.Update();
        knife.UpdateSmooth(1);
        ++tick;
    }
    EXPECT_EQ(knife.mArrivals, 8);
    // An alpha below 255 shows that the strip has been released and is fading.
    for (const auto& strip : knife.mStrips)
        EXPECT_LT(strip.alpha, 255.0f);
    EXPECT_FLOAT_EQ(knife.mStrips[4].rotationSpeed, -0.1f);
    EXPECT_FLOAT_EQ(knife.mStrips[0].rotationSpeed, 0.1f);
    EXPECT_GT(FramesUntilDone(knife), 0);
    // y grows downwards, so the last strip has ended below the item's place at 200.
    EXPECT_GT(knife.mStrips[4].y, 200.0f);
}

// A field of 50-pixel cells whose items are listed by row strings ('.' empty, '#' inactive).
class TextField : public EffectField {
public:
    // The rows must not be empty and must have equal lengths: the width comes from the first row,
    // and the cell lookups index without a check.
    explicit TextField(std::vector<std::string> rows) : mRows(std::move(rows)) {}
    Rect GetActiveArea() const override { return Rect(0, 0, int(mRows[0].size()), int(mRows.size())); }
    // Both '.' and '#' give -1, so the id alone cannot tell an empty cell from an inactive one;
    // IsActive does that.
    int GetItemId(int column, int row) const override
    {
        const char c = mRows[size_t(row)][size_t(column)];
        return c >= '0' && c <= '9' ? c - '0' : -1;
    }
    bool IsActive(int column, int row) const override { return mRows[size_t(row)][size_t(column)] != '#'; }
    Image* GetItemPicture(int, int) const override { return &gItemPicture; }
    float GetCellPixelX(int column, int) const override { return float(CellX(column, true)); }
    float GetCellPixelY(int, int row) const override { return float(CellY(row, true)); }
    // Cells start at (10, 20). Column 1 has its left edge at 60 and its centre at 85.
    int CellX(int column, bool centre) const override { return 10 + 50 * column + (centre ? 25 : 0); }
    int CellY(int row, bool centre) const override { return 20 + 50 * row + (centre ? 25 : 0); }

private:
    std::vector<std::string> mRows;
};

TEST_F(BoardEffectFileTest, BlinkWaveGroupsAntiDiagonalsAndEndsForEitherParity)
{
    WriteAnim("data/BlinkColl.anim", 7, false);
    // A group holds the items whose column plus row is equal. For "111" over "1.1" the sums 0 to 3
    // hold 1, 2, 1 and 1 items, the gap at (1, 1) being left out. A trailing diagonal with no
    // items adds no group, as "1" over "." shows.
    struct Case {
        std::vector<std::string> rows;
        std::vector<size_t> sizes;
    } cases[] = {
        {{"11", "11"}, {1, 2, 1}},                // odd: ends on the last group; (1, 1) kept
        {{"111", "1.1"}, {1, 2, 1, 1}},           // even: ends on the last pair
        {{"1", "."}, {1}},
        {{"..", ".."}, {}},
    };
    for (const Case& c : cases) {
        TextField field(c.rows);
        EffectBlinkColl wave(field);
        std::vector<size_t> sizes;
        for (const auto& group : wave.mGroups)
            sizes.push_back(group.size());
        EXPECT_EQ(sizes, c.sizes) << c.rows[0];
        if (c.sizes.empty()) {
            EXPECT_TRUE(wave.IsDone());
            continue;
        }
        // The helper returns -1 if the wave is still running after 500 ticks, so a positive count
        // proves that it ends.
        EXPECT_GT(TicksUntilDone(wave, 500), 0) << c.rows[0];
    }
    TextField field({"11", "11"});
    EffectBlinkColl wave(field);
    EXPECT_FLOAT_EQ(wave.mGroups[1][0]->mX, 85.0f); // (1, 0) first by row
    EXPECT_FLOAT_EQ(wave.mGroups[1][1]->mY, 95.0f);
}

TEST_F(BoardEffectFileTest, ScaleItemStartsEachCellBetweenTicks2And99AndTellsItsListener)
{
    CountingListener listener;
    TextField field({"12#", "3.4"});
    {
        // Without the cached sheet there is nothing to scale, yet the effect must still end and
        // tell its listener, or whoever waits for it would wait forever.
        EffectScaleItem noSheet(field, &listener); // "data/item.anim" not cached
        EXPECT_TRUE(noSheet.mItems.empty());
        noSheet.Update();
        EXPECT_TRUE(noSheet.IsDone());
        EXPECT_EQ(listener.done, 1);
    }
    WriteFile("data/item.anim", "[Main]\r\nSprite=Item\r\n[Item]\r\nImageFile=images/none\r\nRects=0,0,50,50\r\n");
    // StayOnLast keeps a sprite playing on its last frame, so its IsDone stays false and the
    // effect cannot wait for that to end.
    WriteFile("data/scaleitem.anim", "[Main]\r\nSprite=data/item.anim\r\nStayOnLast=1\r\nNeverEnding=0\r\n"
                                     "Frames=0,0,0\r\nFrameDelay=2\r\nScales=0.2,0.6,1\r\n");
    AnimSprite itemSheet;
    // Loading this sprite puts the sheet into the cache under the file's path, which is the key
    // that scaleitem.anim names. It has to happen before the effect is built.
    ASSERT_TRUE(itemSheet.LoadFromFile("data/item.anim"));
    EffectScaleItem items(field, &listener);
    ASSERT_EQ(items.mItems.size(), 4u);
    for (const auto& item : items.mItems) {
        EXPECT_GE(item.startTick, 2);
        EXPECT_LE(item.startTick, 99);
        EXPECT_EQ(item.sprite->GetSheet()->mImage, &gItemPicture);
    }
    // The fourth item is the '4' in column 2, centred at 10 + 100 + 25.
    EXPECT_FLOAT_EQ(items.mItems[3].sprite->mX, 135.0f);
    const int ticks = TicksUntilDone(items);
    EXPECT_GT(ticks, 2);
    // The latest start is tick 99, and three frames of 2 ticks follow it.
    EXPECT_LE(ticks, 99 + 6);
    // The count includes the end reported by the effect without a sheet.
    EXPECT_EQ(listener.done, 2);
}

TEST_F(BoardEffectFileTest, CoinsArriveAndTellTheirListenerOnceEvenWhenNoneFlies)
{
    WriteAnim("data/coin.anim", 4, false);
    CountingListener still;
    EffectCoin none(50, 50, 50, 50, 5, &still);
    EXPECT_TRUE(none.IsDone());
    EXPECT_TRUE(none.Update());
    none.Update();
    EXPECT_EQ(still.done, 1); // told in the first update, once

    CountingListener listener;
    EffectCoin coins(0, 0, 300, 0, 6, &listener);
    ASSERT_EQ(coins.mCoins.size(), 6u);
    for (const auto& coin : coins.mCoins) {
        const float length = coin.path->mTotalLength;
        // Speed is set as a share of the coin's own path length, so coins on longer curves take
        // about as long as the others.
        EXPECT_GE(coin.sprite->mSpeed, 0.55f * length - 0.01f);
        EXPECT_LE(coin.sprite->mSpeed, 0.65f * length + 0.01f);
        // The straight distance is 300, so a longer path means that the coin flies a curve.
        EXPECT_GT(length, 300.0f);
    }
    const int ticks = FramesUntilDone(coins);
    EXPECT_GE(ticks, 150); // 100 / 0.65 .. 100 / 0.55 frame units
    EXPECT_LE(ticks, 185);
    coins.Update();
    EXPECT_EQ(listener.done, 1);
}

TEST(EffectBounce, RisesHoldsTenTicksAndFallsBelowItsEnd)
{
    EffectBounce toast;
    toast.Setup(100, 400, 250, 420);
    // The rise from 400 to 250 and the fall to 420 move in UpdateSmooth, while the hold at the top
    // is counted in Update.
    EXPECT_FLOAT_EQ(toast.mSpeed, 2.5f);
    int frames = 0;
    while (toast.mState < 2 && frames < 1000) {
        toast.UpdateSmooth(1);
        ++frames;
    }
    EXPECT_LT(toast.mY, 400 - 50.0f);
    // The last step may carry it past the top, but by no more than one step of 2.5.
    EXPECT_GE(toast.mY, 250.0f - 2.5f);
    // Nine ticks leave the hold running and the tenth starts the fall.
    for (int tick = 0; tick < 9; ++tick)
        toast.Update();
    EXPECT_EQ(toast.mState, 2);
    toast.Update();
    EXPECT_EQ(toast.mState, 3);
    while (!toast.IsDone() && frames < 2000) {
        toast.UpdateSmooth(1);
        ++frames;
    }
    EXPECT_GE(toast.mY, 420.0f);

    EffectBounce flat;
    flat.Setup(0, 10, 10, 20);
    EXPECT_TRUE(flat.IsDone()); // no distance: nothing to wait for
}

TEST(EffectChangeRings, GrowFadeFasterFromTick40AndTellTheListener)
{
    // This test does not use the fixture that seeds the generator, so it sets its own seed.
    platform::CSrand(3);
    CountingListener listener;
    EffectChangeRings rings({10, 20, 30, 40, 50}, &listener); // an odd last value is no point
    ASSERT_EQ(rings.mRings.size(), 2u);
    for (const auto& ring : rings.mRings) {
        EXPECT_GE(ring.scale, 0.15f);
        EXPECT_LE(ring.scale, 0.2f);
        EXPECT_LT(ring.picture, 5);
    }
    // 39 ticks at 1, then 3 per tick: 255 - 39 = 216 takes 72 more.
    EXPECT_EQ(TicksUntilDone(rings), 39 + 72);
    EXPECT_EQ(listener.done, 1);
}

TEST(EffectSpinImage, SpinsFiftyTicksThenFadesTwiceAndAlternatesPictures)
{
    // Static pictures can be used in the lambda below without a capture.
    static PlainImage one(60, 30), two(60, 30);
    SetResourcePictureLookup([](const std::string& name, Image*& image) {
        image = name == "IMAGE_COMBO1_1" ? &one : name == "IMAGE_COMBO1_2" ? &two : nullptr;
        return name.rfind("IMAGE_", 0) == 0;
    });
    EffectSpinImage first(100, 100, 1);
    EffectSpinImage second(100, 100, 1);
    // The effects looked up their pictures when they were built, so the lookup can be removed
    // before they run.
    SetResourcePictureLookup(nullptr);
    ASSERT_NE(first.mImage, nullptr);
    ASSERT_NE(second.mImage, nullptr);
    // The test does not rely on which picture comes first, only on two effects in a row getting
    // different ones.
    EXPECT_NE(first.mImage, second.mImage);
    int tick = 0;
    while (first.mState == 0 && tick < 100) {
        first.Update();
        ++tick;
    }
    EXPECT_EQ(tick, 50);
    EXPECT_FLOAT_EQ(first.mScale.value, 0.75f);
    // 55 / 0.55 = 100 ticks to 200, then 200 / 6.67 = 30 ticks out.
    const int rest = TicksUntilDone(first);
    EXPECT_NEAR(rest, 130, 1);
}

TEST(EffectHintArrows, KeepsRepeatedMovesAndSkipsMovesSharingACell)
{
    TextField field({"1111", "1111"});
    EffectHintArrows arrows;
    const EffectMove across{0, 0, 1, 0};
    const EffectMove down{3, 0, 3, 1};
    const EffectMove overlapping{1, 0, 2, 0};
    // The second move shares cell (1, 0) with the first and is skipped, which puts the move down
    // column 3 at index 1.
    arrows.SetHints({across, overlapping, down}, field);
    ASSERT_EQ(arrows.mArrows.size(), 2u);
    EXPECT_EQ(arrows.mArrows[0].move, across);
    EXPECT_FLOAT_EQ(arrows.mArrows[1].blink->mFader.mX, 160.0f); // left edge of column 3
    EffectBlinkImage* kept = arrows.mArrows[0].blink.get();
    arrows.Update();
    arrows.SetHints({across, overlapping}, field);
    ASSERT_EQ(arrows.mArrows.size(), 1u);
    // Comparing addresses proves that the blink was kept and not rebuilt, which would start its
    // fade again. The arrow whose move is no longer listed is gone.
    EXPECT_EQ(arrows.mArrows[0].blink.get(), kept); // the same blink goes on

    // The count starts at 1 for the update made before the second SetHints.
    int ticks = 1;
    while (!arrows.IsDone() && ticks < 3000) {
        arrows.Update();
        ++ticks;
    }
    EXPECT_GE(ticks, 2000);
    // Arrows do not have to vanish at tick 2000; the blink may run on for up to 101 ticks more.
    EXPECT_LT(ticks, 2000 + 102);
    arrows.SetHints({down}, field);
    EXPECT_TRUE(arrows.mArrows.empty()); // no new arrows after the lifetime
}

TEST(EffectHintBonus, StripsRiseAndTheListenerHearsTheEnd)
{
    CountingListener listener;
    EffectHintBonus bonus(200, 300, 0, 0, {}, &listener);
    ASSERT_EQ(bonus.mStrips.size(), 5u);
    EXPECT_EQ(bonus.mStrips[2]->mSourceRect, Rect(20, 44, 56, 8));
    EXPECT_FLOAT_EQ(bonus.mStrips[4]->mY, 322.0f);
    // A strip at either end of the half turn moves straight sideways, so a vertical speed of 0 is
    // allowed.
    for (const auto& strip : bonus.mStrips)
        EXPECT_LE(strip->mVelocityY, 0.0f); // half a turn of angles: upward
    EXPECT_EQ(FramesUntilDone(bonus), 256);
    EXPECT_EQ(listener.done, 1);
}

} // namespace
} // namespace Mivo
