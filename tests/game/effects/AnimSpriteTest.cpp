// Animated sprites: ".anim" keys, frame timing, interpolated keys, the colour cycle, the
// draw slots, copies, and data past the format's limits.

#include "game/effects/AnimSprite.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/ImageSheetCache.h"

#include "EffectTestSupport.h"
#include "framework/graphics/Graphics.h"
#include "platform/CRandom.h"
#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mivo {
namespace {

using test::PlainImage;
using test::RecordingImage;

// A sprite parsed from the keys of "Main" (no sheet section), restarted.
void Parse(AnimSprite& sprite, const std::vector<std::string>& keys, bool restart = true)
{
    test::ParseAnimKeys(sprite, keys);
    if (restart)
        sprite.Restart();
}

void Tick(AnimSprite& sprite, int ticks)
{
    for (int i = 0; i < ticks; ++i)
        sprite.Update();
}

std::string Rgba(const Color& c)
{
    return std::to_string(c.GetRed()) + "," + std::to_string(c.GetGreen()) + "," + std::to_string(c.GetBlue()) +
           "," + std::to_string(c.GetAlpha());
}

TEST(AnimSprite, ANewSpriteIsDoneAndStoppedUntilRestart)
{
    AnimSprite sprite;
    EXPECT_TRUE(sprite.IsDone());
    EXPECT_TRUE(sprite.IsStopped());
    EXPECT_FALSE(sprite.IsPlaying());
    Parse(sprite, {"Frames=0,1"}, false);
    EXPECT_TRUE(sprite.IsDone());
    sprite.Restart();
    EXPECT_TRUE(sprite.IsPlaying());
    sprite.Stop();
    EXPECT_TRUE(sprite.IsDone());
    EXPECT_FALSE(sprite.IsStopped()); // stop ends, it does not un-start
}

TEST(AnimSprite, FramesEndLoopOrHoldOnTheLast)
{
    AnimSprite ends, holds, loops;
    Parse(ends, {"Frames=0,1,2", "FrameDelay=5", "NeverEnding=0"});
    Parse(holds, {"Frames=0,1,2", "FrameDelay=5", "NeverEnding=0", "StayOnLast=1"});
    Parse(loops, {"Frames=0,1,2", "FrameDelay=5"});
    Tick(ends, 4);
    EXPECT_EQ(ends.mFrameIndex, 0);
    Tick(ends, 10);
    EXPECT_EQ(ends.mFrameIndex, 2);
    EXPECT_FALSE(ends.IsDone());
    Tick(ends, 1);
    EXPECT_TRUE(ends.IsDone()); // the 15th tick
    EXPECT_EQ(ends.mFrameIndex, 2);

    Tick(holds, 40);
    EXPECT_FALSE(holds.IsDone());
    EXPECT_TRUE(holds.IsPlaying());
    EXPECT_TRUE(holds.mHeldOnLast);
    EXPECT_EQ(holds.mFrameIndex, 2);
    holds.Restart();
    EXPECT_TRUE(holds.mHeldOnLast); // a restart plays again but keeps the flag

    Tick(loops, 15);
    EXPECT_EQ(loops.mFrameIndex, 0);
    EXPECT_FALSE(loops.IsDone());
}

TEST(AnimSprite, DelaysPerFrameAndLifeTime)
{
    AnimSprite sprite;
    Parse(sprite, {"Frames=4,5,6", "FrameDelays=1,3,2,9,9"}); // pieces past the frames are ignored
    EXPECT_EQ(sprite.mDelays, (std::vector<int>{1, 3, 2}));
    std::vector<int> shown;
    for (int i = 0; i < 7; ++i) {
        sprite.Update();
        shown.push_back(sprite.mFrames[size_t(sprite.mFrameIndex)]);
    }
    EXPECT_EQ(shown, (std::vector<int>{5, 5, 5, 6, 6, 4, 5}));

    sprite.mLifeTime = 4;
    sprite.Restart();
    Tick(sprite, 3);
    EXPECT_FALSE(sprite.IsDone());
    Tick(sprite, 1);
    EXPECT_TRUE(sprite.IsDone());

    AnimSprite start;
    Parse(start, {"Frames=0,1,2", "StartFrame=1"});
    EXPECT_EQ(start.mFrameIndex, 1);
    Parse(start, {"Frames=0,1,2", "StartFrame=7"}); // past the frames: the last one
    EXPECT_EQ(start.mFrameIndex, 2);
}

TEST(AnimSprite, ScaleKeysInterpolateBetweenFrames)
{
    AnimSprite sprite;
    Parse(sprite, {"Frames=0,1", "Scales=1,2", "FrameDelay=10"});
    Tick(sprite, 5);
    EXPECT_FLOAT_EQ(sprite.mScale, 1.5f);
    Tick(sprite, 5);
    EXPECT_FLOAT_EQ(sprite.mScale, 2.0f); // frame 1 starts at its own key
    Tick(sprite, 5);
    EXPECT_FLOAT_EQ(sprite.mScale, 1.5f); // and runs back toward the first

    AnimSprite single;
    Parse(single, {"Frames=0", "Scale=2"});
    Tick(single, 3);
    EXPECT_FLOAT_EQ(single.mScale, 1.0f); // keys need two entries

    AnimSprite zeroDelay;
    Parse(zeroDelay, {"Frames=0,1", "Scales=1,3", "FrameDelay=0"});
    zeroDelay.mTicksInFrame = 1;
    zeroDelay.UpdateTransform();
    EXPECT_FLOAT_EQ(zeroDelay.mScale, 3.0f); // a delay of 0 interpolates as 1
}

TEST(AnimSprite, AnglesAreKeyedOrTurnContinuously)
{
    AnimSprite turning;
    Parse(turning, {"Frames=0,1,2,3", "FrameDelay=2", "UseDeltaAngle=1"});
    const float before = turning.mAngle;
    Tick(turning, 3);
    EXPECT_FLOAT_EQ(turning.mAngle - before, 3 * 45.0f); // 360 / 4 / 2 per tick, in "radians"

    AnimSprite back;
    Parse(back, {"Frames=0,1,2,3", "FrameDelay=2", "UseDeltaAngle=-2", "Angle=300"});
    const float k = 0.017453292f;
    ASSERT_EQ(back.mAngles.size(), 4u);
    EXPECT_FLOAT_EQ(back.mAngles[0], 300 * k);
    EXPECT_FLOAT_EQ(back.mAngles[1], 210 * k);
    Tick(back, 1);
    // 360 / 4 / 2 / 2 the other way, once for the restart's transform and once for the tick.
    EXPECT_FLOAT_EQ(back.mAngle, -45.0f);

    AnimSprite keyed;
    Parse(keyed, {"Frames=0,1", "FrameDelay=4", "Angles=0,90"});
    Tick(keyed, 2);
    EXPECT_FLOAT_EQ(keyed.mAngle, 45 * k);
    EXPECT_TRUE(keyed.mTransform.IsRotated() || keyed.mTransform.IsComplex());
}

TEST(AnimSprite, ColourCycleRunsStartEndStartThroughHue)
{
    AnimSprite sprite;
    Parse(sprite, {"Frames=0", "FrameDelay=1000", "StartColor=FF0000", "EndColor=0000FF", "ColorDelay=100"});
    struct Sample {
        int tick;
        const char* rgba;
    } samples[] = {{25, "0,254,0,255"}, {50, "0,2,254,255"}, {100, "254,0,0,255"}};
    int at = 0;
    for (const Sample& s : samples) {
        Tick(sprite, s.tick - at);
        at = s.tick;
        EXPECT_EQ(Rgba(sprite.mCurrentColor), s.rgba) << "tick " << s.tick;
    }

    AnimSprite faded;
    Parse(faded, {"Frames=0", "FrameDelay=1000", "StartColor=FFFF0000", "EndColor=01FF0000", "ColorDelay=100"});
    Tick(faded, 25);
    EXPECT_EQ(Rgba(faded.mCurrentColor), "255,0,0,128"); // same colour: only the alpha moves
}

TEST(AnimSprite, ColourKeysPerFrame)
{
    struct Case {
        const char* key;
        const char* afterTwoTicks; // frame 2 with FrameDelay 1
    } cases[] = {
        {"Colors=FF0000,0xFF0000,0x800000FF", "0,0,255,128"},
        {"Colors=0x10,FF0000,FF0000", "0,0,0,255"}, // no "0x": opaque black
        {"Color=00FF00", "0,255,0,255"},
    };
    for (const Case& c : cases) {
        AnimSprite sprite;
        Parse(sprite, {"Frames=0,1,2", "FrameDelay=1", c.key});
        Tick(sprite, 2);
        EXPECT_EQ(Rgba(sprite.mCurrentColor), c.afterTwoTicks) << c.key;
    }
    AnimSprite extra;
    Parse(extra, {"Frames=0,1", "Colors=1,2,3,4"});
    EXPECT_EQ(extra.mColors.size(), 2u);
}

TEST(AnimSprite, DataPastTheLimitsStaysInsideTheLists)
{
    // Three colour entries indexed by five frames: the last entry stands in.
    AnimSprite indexed;
    Parse(indexed, {"Frames=0,1,2,3,4", "FrameDelay=1", "StartColor=00FF00", "EndColor=FF"});
    Tick(indexed, 4);
    EXPECT_EQ(Rgba(indexed.mCurrentColor), "0,255,0,255");

    // A colour delay below 2 stops the cycle: no division by a zero half period.
    AnimSprite shortCycle;
    Parse(shortCycle, {"Frames=0", "FrameDelay=1000", "StartColor=FF0000", "EndColor=FF", "ColorDelay=1"});
    Tick(shortCycle, 5);
    EXPECT_EQ(Rgba(shortCycle.mCurrentColor), "0,0,0,0");
    // An odd delay reaches k = 2, whose partner is past the list.
    AnimSprite odd;
    Parse(odd, {"Frames=0", "FrameDelay=1000", "StartColor=FF0000", "EndColor=FF", "ColorDelay=5"});
    Tick(odd, 4);
    EXPECT_EQ(odd.mCurrentColor.GetAlpha(), 255);

    // Keys without frames are ignored.
    AnimSprite noFrames;
    Parse(noFrames, {"UseDeltaAngle=1", "Angles=10,20", "Scales=1,2,3", "Colors=1,2"});
    noFrames.SetPos(5.0f, 6.0f);
    Tick(noFrames, 3);
    EXPECT_TRUE(noFrames.mAngles.empty());
    EXPECT_FLOAT_EQ(noFrames.mScale, 1.0f);
    EXPECT_FLOAT_EQ(noFrames.mAngle, 0.0f);
}

class AnimSpriteDrawTest : public ::testing::Test {
protected:
    AnimSpriteDrawTest()
    {
        mSheet.mImage = &mPicture;
        mSheet.mCells = {{0, 0, 16, 16}, {16, 0, 16, 16}};
    }

    PlainImage mPicture{64, 16};
    ImageSheet mSheet;
    RecordingImage mScreen;
    Graphics mG{&mScreen};
};

TEST_F(AnimSpriteDrawTest, DrawsTheFramesCellInTheSpritesColour)
{
    AnimSprite sprite;
    Parse(sprite, {"Frames=1,0", "FrameDelay=10", "X=40", "Y=30"});
    sprite.SetSheet(&mSheet);
    sprite.Draw(mG);
    sprite.mAlpha = 128;
    sprite.Draw(mG);
    sprite.mCurrentColor = Color(255, 0, 0, 200);
    sprite.mAdditive = true;
    sprite.Draw(mG);
    sprite.DrawOver(mG);
    ASSERT_EQ(mScreen.calls.size(), 4u);
    EXPECT_EQ(mScreen.calls[0].Shape(), "BlitAt 32,22 src 16,0,16,16");
    EXPECT_EQ(Rgba(mScreen.calls[0].color), "255,255,255,255");
    EXPECT_EQ(Rgba(mScreen.calls[1].color), "255,255,255,128");
    EXPECT_EQ(Rgba(mScreen.calls[2].color), "255,0,0,100");
    EXPECT_EQ(mScreen.calls[2].mode, 1);
    EXPECT_EQ(mSheet.mActiveCell, Rect(16, 0, 16, 16)); // written into the shared sheet
    EXPECT_FALSE(mG.GetTintImages());
}

TEST_F(AnimSpriteDrawTest, NothingWithoutSheetOnceDoneOrOnAFrameNamingNoCell)
{
    AnimSprite sprite;
    Parse(sprite, {"Frames=0,5", "FrameDelay=1"});
    sprite.Draw(mG); // no sheet
    sprite.SetSheet(&mSheet);
    sprite.Update(); // frame 1 shows cell 5, which the sheet lacks
    sprite.Draw(mG);
    sprite.DrawOver(mG);
    sprite.Update();
    sprite.Stop();
    sprite.Draw(mG);
    EXPECT_TRUE(mScreen.calls.empty());
}

TEST_F(AnimSpriteDrawTest, CopiesShareTheAnimationAndPrivateSheetsStayPrivate)
{
    AnimSprite source;
    Parse(source, {"Frames=0,1", "FrameDelay=3", "Scales=1,2", "DrawAdditive=1"});
    source.SetSheet(&mSheet);
    source.CopySheet(mSheet);
    source.mAlpha = 10;
    source.mLifeTime = 7;
    source.SetPos(3.0f, 4.0f);

    AnimSprite copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetSheet(), source.GetSheet()); // shared, even from a private copy
    EXPECT_NE(copy.GetSheet(), &mSheet);
    EXPECT_EQ(copy.mFrames, source.mFrames);
    EXPECT_TRUE(copy.mAdditive);
    EXPECT_FLOAT_EQ(copy.mX, 3.0f);
    EXPECT_FLOAT_EQ(copy.mAlpha, 255.0f); // not copied
    EXPECT_FLOAT_EQ(copy.mLifeTime, 0.0f);

    source.GetSheet()->mImage = nullptr; // the private copy, not the original
    EXPECT_EQ(mSheet.mImage, &mPicture);

    source.SetColor(Color(1, 2, 3));
    EXPECT_EQ(source.mColors.size(), 2u);
    EXPECT_EQ(Rgba(source.mCurrentColor), "1,2,3,255");
}

class AnimFileTest : public Testing::ScratchFolderTest {
protected:
    void TearDown() override
    {
        ImageSheetCache::Get().DeleteAll();
        ScratchFolderTest::TearDown();
    }
};

TEST_F(AnimFileTest, ASheetSectionIsCachedUnderTheAnimFile)
{
    WriteFile("data/coin.anim", "[Main]\r\nSprite=Coin\r\nFrames=0,1\r\nX=5\r\n"
                                "[Coin]\r\nImageFile=images/coin\r\nRects=0,0,8,8\r\nColCount=2\r\nRowCount=1\r\n");
    WriteFile("data/glow.anim", "[Main]\r\nSprite=data/coin.anim\r\nFrames=1\r\n");
    AnimSprite coin, again, glow, missing;
    ASSERT_TRUE(coin.LoadFromFile("data/coin.anim"));
    ASSERT_TRUE(again.LoadFromFile("data/coin.anim"));
    ASSERT_TRUE(glow.LoadFromFile("data/glow.anim"));
    EXPECT_FALSE(missing.LoadFromFile("data/none.anim"));

    ASSERT_NE(coin.GetSheet(), nullptr);
    EXPECT_EQ(coin.GetSheet(), ImageSheetCache::Get().Find("data/coin.anim"));
    EXPECT_EQ(again.GetSheet(), coin.GetSheet());
    EXPECT_EQ(glow.GetSheet(), coin.GetSheet()); // named by its cache key
    EXPECT_EQ(coin.GetSheet()->mCells.size(), 2u);
    EXPECT_FLOAT_EQ(coin.mX, 5.0f);
    EXPECT_TRUE(coin.IsDone()); // loading does not start it
    EXPECT_EQ(missing.GetSheet(), nullptr);
    EXPECT_TRUE(missing.mFrames.empty());
}

// Effects read their ".anim" files by the dozen, so the parse is kept; it must load exactly
// what a fresh read does (a random start angle is still drawn per sprite) until cleared.
TEST_F(AnimFileTest, AParsedFileIsKeptUntilTheCacheIsCleared)
{
    const std::string first = "[Main]\r\nFrames=0,1,2\r\nFrameDelays=3,4,5\r\nScales=1,2\r\nRandomAngle=1\r\n";
    WriteFile("data/puff.anim", first);
    platform::CSrand(7);
    AnimSprite fresh;
    ASSERT_TRUE(fresh.LoadFromFile("data/puff.anim"));

    WriteFile("data/puff.anim", "[Main]\r\nFrames=4\r\n");
    platform::CSrand(7);
    AnimSprite cached, other;
    ASSERT_TRUE(cached.LoadFromFile("data/puff.anim"));
    ASSERT_TRUE(other.LoadFromFile("data/puff.anim"));
    EXPECT_EQ(cached.mFrames, fresh.mFrames);
    EXPECT_EQ(cached.mDelays, fresh.mDelays);
    EXPECT_EQ(cached.mScales, fresh.mScales);
    EXPECT_FLOAT_EQ(cached.mAngle, fresh.mAngle);
    EXPECT_NE(other.mAngle, cached.mAngle); // drawn again, not cached

    ImageSheetCache::Get().DeleteAll();
    AnimSprite reread;
    ASSERT_TRUE(reread.LoadFromFile("data/puff.anim"));
    EXPECT_EQ(reread.mFrames, std::vector<int>{4});

    // A file that could not be read is tried again.
    AnimSprite late;
    EXPECT_FALSE(late.LoadFromFile("data/late.anim"));
    WriteFile("data/late.anim", first);
    EXPECT_TRUE(late.LoadFromFile("data/late.anim"));
    EXPECT_EQ(late.mFrames, fresh.mFrames);
}

} // namespace
} // namespace Mivo
