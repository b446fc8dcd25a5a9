// The named effects of the map, reward and restaurant screens, the bars and the bonuses that
// fly: zooms, flights, their listeners, and how many sparks software draws.

#include "game/effects/EffectBandFlash.h"
#include "game/effects/EffectItemToss.h"
#include "game/effects/EffectPepper.h"
#include "game/effects/EffectRankStarAppear.h"
#include "game/effects/EffectRatingStar.h"
#include "game/effects/EffectReward.h"
#include "game/effects/EffectSinus.h"
#include "game/effects/EffectSwapImages.h"
#include "game/effects/EffectX2.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/ImageSheetCache.h"
#include "game/effects/NamedPicture.h"
#include "game/effects/SinusListener.h"
#include "game/effects/TrajectorySet.h"

#include "EffectTestSupport.h"
#include "framework/common/MersenneTwister.h"
#include "framework/graphics/Graphics.h"
#include "platform/CRandom.h"
#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Mivo {
namespace {

using test::CountingListener;
using test::FramesUntilDone;
using test::PlainImage;
using test::RecordingImage;
using test::TicksUntilDone;

// Stand-in resources: ranks 3 cells of 100 x 100, particles 4 x 4 cells of 32, small sparkles.
PlainImage gRanks(300, 100, 3, 1);
PlainImage gParticles(128, 128, 4, 4);
PlainImage gSparkle(64, 16, 4, 1);
PlainImage gStars(200, 40);

bool StandInResources(const std::string& name, Image*& image)
{
    // With position 0, rfind tests just the prefix. A refused name leaves the caller's image
    // untouched.
    if (name.rfind("IMAGE_", 0) != 0)
        return false;
    // An unlisted IMAGE_ name falls through to the sparkle, so an effect that asks for some other
    // id still gets a picture.
    image = name == "IMAGE_RANK"             ? &gRanks
            : name == "IMAGE_PARTICLES"      ? &gParticles
            : name == "IMAGE_MAP_RANK_STARS" ? &gStars
            : name == "IMAGE_RATING_BLICK"   ? &gStars
                                             : &gSparkle;
    return true;
}

// A trajectories file with one straight path of two points.
std::string OnePathFile(const std::string& name, int x0, int y0, int x1, int y1)
{
    std::string bytes;
    // Writes the lowest byte first whatever the host's byte order: 1 becomes 01 00 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += char(v >> (8 * i) & 0xFF);
    };
    // Copies the float's bits into an integer, so that it goes out in the same byte order as the
    // whole numbers.
    auto f32 = [&](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        u32(bits);
    };
    // One path, then its two points. The whole file is 4 + 4 + 20 + 2 * 28 = 84 bytes.
    u32(1);
    u32(2);
    std::string field = name;
    // The name fills a fixed field of 20 bytes: "Rank_2_3" has 8 characters and gets 12 zeros
    // after it. A longer name would be cut.
    field.resize(20, '\0');
    bytes += field;
    const float length = std::hypot(float(x1 - x0), float(y1 - y0));
    // Each point stores the distance to the next one, so the last stores 0. From (100, 100) to
    // (400, 100) the first holds 300.
    for (const auto& [x, y, segment] : {std::tuple{x0, y0, length}, std::tuple{x1, y1, 0.0f}}) {
        u32(uint32_t(x));
        u32(uint32_t(y));
        for (float f : {1.0f, 0.0f, 0.0f, 0.0f, segment})
            f32(f);
    }
    return bytes;
}

class FlyingEffectTest : public Testing::ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        // Both random sources get fixed seeds, so a run repeats exactly.
        platform::CSrand(11);
        SeedRandom(5);
        SetResourcePictureLookup(StandInResources);
        const std::string bytes = OnePathFile("Rank_2_3", 100, 100, 400, 100);
        mPaths.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true);
        TrajectorySet::SetShared(&mPaths);
        // One frame on a single 32 x 32 cell. The scratch folder holds no images/none, so these
        // sheets have cells but no picture.
        const std::string sheet = "[Main]\r\nSprite=Sheet\r\nFrames=0\r\n"
                                  "[Sheet]\r\nImageFile=images/none\r\nRects=0,0,32,32\r\n";
        for (const char* name : {"data/starappear.anim", "data/reward.anim", "data/probka.anim",
                                 "data/ratingstar.anim"})
            WriteFile(name, sheet);
    }
    void TearDown() override
    {
        TrajectorySet::SetShared(nullptr);
        SetResourcePictureLookup(nullptr);
        // SetUp does not install this lookup; the pepper test does, and it is cleared here so that
        // it cannot reach a later test.
        SetItemPictureLookup(nullptr);
        ImageSheetCache::Get().DeleteAll();
        ScratchFolderTest::TearDown();
    }

    TrajectorySet mPaths;
};

TEST_F(FlyingEffectTest, RankStarZoomsHoldsAndFliesTellingEveryFlightTick)
{
    for (const float target : {0.5f, 0.75f, 0.25f}) {
        CountingListener listener;
        const int size = int(100 * target);
        // The first argument picks the rank's cell, index 1 at x = 100, and the pair names the
        // path "Rank_2_3" that SetUp provides. The target's width against the cell's 100 gives the
        // scale.
        EffectRankStarAppear star(1, 3, &listener, Rect(0, 0, size, size));
        EXPECT_EQ(star.mRankCell, Rect(100, 0, 100, 100));
        // The zoom's float steps reach the target in 100 or 101 ticks; then 101 ticks of hold.
        float step = (target - 1) * 0.01f, scale = 1;
        int zoomTicks = 0;
        // Replays the zoom with the same float additions, because rounding can leave the scale
        // just above the target after 100 steps and cost one more.
        while (scale > target) {
            scale += step;
            ++zoomTicks;
        }
        int ticks = 0;
        // The limit of 1000 turns a state that never changes into a failed check rather than an
        // endless loop.
        while (star.mState == 0 && ticks < 1000) {
            star.Update();
            ++ticks;
        }
        EXPECT_GE(zoomTicks, 100);
        EXPECT_LE(zoomTicks, 101);
        // The tick that reaches the target also counts as the first of the hold, hence the - 1:
        // 100 zoom steps give 200 ticks, 101 give 201.
        EXPECT_EQ(ticks, zoomTicks - 1 + 101) << target;
        EXPECT_FLOAT_EQ(star.mScale, target);
        EXPECT_EQ(listener.events, 0);

        int flight = 0;
        while (!star.IsDone() && flight < 1000) {
            star.Update();
            star.UpdateSmooth(1);
            ++flight;
            // One event for each flight tick, the arrival included, and at most one new spark per
            // tick.
            EXPECT_EQ(listener.events, flight);
            EXPECT_EQ(star.mSparks.size() <= size_t(flight), true);
        }
        EXPECT_EQ(listener.done, 1);
        EXPECT_GT(flight, 90); // the path's length per 100 frame units
        // An update after the end must not tell the listener a second time.
        star.Update();
        EXPECT_EQ(listener.done, 1);
        EXPECT_GT(star.mSprite->mX, 390.0f); // near the path's end
    }
}

TEST_F(FlyingEffectTest, RankStarGrowingJumpsAndAMissingPathEndsTheFlightAtOnce)
{
    CountingListener listener;
    EffectRankStarAppear star(0, 0, &listener, Rect(0, 0, 150, 120)); // "Rank_1_0" is not there
    star.Update();
    // The scale is 150 / 100 from the width; the height would give 1.2. It is reached in the first
    // tick, not in steps, and that tick starts the hold of 101.
    EXPECT_FLOAT_EQ(star.mScale, 1.5f);
    for (int tick = 1; tick <= 100; ++tick)
        star.Update();
    EXPECT_EQ(star.mState, 1);
    star.Update();
    EXPECT_TRUE(star.IsDone());
    EXPECT_EQ(listener.done, 1);
    EXPECT_EQ(star.mSparks.size(), 1u); // the arrival tick still sparks
}

TEST_F(FlyingEffectTest, SoftwareDrawsEverySecondRankSparkAndEveryFourthBubble)
{
    EffectRankStarAppear star(1, 3, nullptr, Rect(0, 0, 10, 10));
    // Enters the flight directly, skipping zoom and hold. With mScene gone as well, the draws
    // counted below are the sparks alone.
    star.mState = 1;
    star.mScene.reset();
    for (int i = 0; i < 10; ++i)
        star.Update();
    ASSERT_EQ(star.mSparks.size(), 10u);
    RecordingImage screen;
    Graphics g(&screen);
    star.Draw(g);
    EXPECT_EQ(screen.calls.size(), 5u);

    EffectX2 x2(0, 0, 300, 0, nullptr);
    for (int i = 0; i < 5; ++i)
        x2.Update();
    ASSERT_EQ(x2.mBubbles.size(), 10u);
    screen.calls.clear();
    x2.Draw(g, 255);
    // Two bubbles a tick make 10 after five ticks, and every fourth of them, 0, 4 and 8, is drawn.
    EXPECT_EQ(screen.calls.size(), 3u); // the carrier's sheet has no picture here
}

TEST_F(FlyingEffectTest, EffectsStillAtTheStartTellTheirListenersInTheFirstUpdate)
{
    struct Arrivals : SinusListener {
        bool OnSinusArrived(EffectSinus*) override { return ++count > 0; }
        int count = 0;
    } arrivals;
    CountingListener rating, x2;
    // Start and target coincide, so all three effects are done as soon as they are built, yet
    // their listeners hear of it only from Update. Three rounds show that they hear it once.
    EffectRatingStar star(5, 5, 5, 5, &rating);
    EffectSinus sinus(5, 5, 5, 5, 0, &arrivals);
    EffectX2 bonus(5, 5, 5, 5, &x2);
    EXPECT_TRUE(star.IsDone());
    EXPECT_TRUE(sinus.IsDone());
    EXPECT_TRUE(bonus.IsDone());
    for (int i = 0; i < 3; ++i) {
        star.Update();
        sinus.Update();
        bonus.Update();
    }
    EXPECT_TRUE(bonus.IsDone());
    // Finished by its own rule: its labels stand at their target, 0, and a draw shows none.
    RecordingImage screen;
    Graphics g(&screen);
    for (FadingImage& label : bonus.mLabels) {
        EXPECT_EQ(label.mAlpha, label.mTarget);
        // Each label gets a picture, so that an empty list of draws comes from its alpha and not
        // from a missing image.
        label.SetImagePtr(&gStars);
    }
    bonus.Draw(g, 255);
    EXPECT_TRUE(screen.calls.empty()) << "its labels are not shown";
    EXPECT_EQ(rating.done, 1);
    EXPECT_EQ(arrivals.count, 1);
    EXPECT_EQ(x2.done, 1);
}

TEST_F(FlyingEffectTest, SinusArrivesOnceAndEndsWhenItsSparksHave)
{
    struct Arrivals : SinusListener {
        bool OnSinusArrived(EffectSinus* effect) override
        {
            ++count;
            // Noted inside the callback, at the moment of arrival, because the sparks fade out
            // afterwards.
            sparksAlive = !effect->mSparks.empty();
            return false;
        }
        int count = 0;
        bool sparksAlive = false;
    } arrivals;
    EffectSinus sinus(0, 0, 200, 0, 0, &arrivals);
    sinus.mBurstOffsetX = 5;
    sinus.mCarrier->Restart();
    int ticks = 0;
    while (arrivals.count == 0 && ticks < 1000) {
        sinus.Update();
        sinus.UpdateSmooth(1);
        ++ticks;
    }
    EXPECT_TRUE(arrivals.sparksAlive);
    // Having arrived is not being done: the effect lasts until its remaining sparks are gone.
    EXPECT_FALSE(sinus.IsDone());
    const size_t sparks = sinus.mSparks.size();
    sinus.Update();
    EXPECT_LE(sinus.mSparks.size(), sparks); // no burst from the arrival on
    EXPECT_GT(FramesUntilDone(sinus), 0);
    EXPECT_TRUE(sinus.mSparks.empty());
    EXPECT_EQ(arrivals.count, 1);
}

PlainImage gPepperItem(40, 40);
// Eight pieces of 40 x 40 side by side, the size of the item; piece i starts at x = 40 * i, so the
// last is at 280.
PlainImage gPepperPieces(320, 40);

ItemPictures PepperItem(int)
{
    return {&gPepperItem, &gPepperPieces};
}

TEST_F(FlyingEffectTest, PepperBreaksTheItemIntoEightPiecesOfItsSize)
{
    SetItemPictureLookup(PepperItem);
    WriteFile("data/pepper.anim", "[Main]\r\nSprite=Sheet\r\nFrames=0,0\r\nNeverEnding=0\r\n"
                                  "[Sheet]\r\nImageFile=images/none\r\nRects=0,0,40,40\r\n");
    EffectPepper pepper({3, 0, 120, 140});
    // The sheet read from the file has no picture of its own; the effect gives it the item's.
    EXPECT_EQ(pepper.mSprite.GetSheet()->mImage, &gPepperItem);
    // The animation has two frames and does not repeat; after these two ticks the pieces exist.
    pepper.Update();
    pepper.Update();
    ASSERT_EQ(pepper.mPieces.size(), 8u);
    EXPECT_EQ(pepper.mPieces[0]->mSourceRect, Rect(0, 0, 40, 40));
    EXPECT_EQ(pepper.mPieces[7]->mSourceRect, Rect(280, 0, 40, 40));
    EXPECT_EQ(FramesUntilDone(pepper), 171); // 255 / 1.5 frames, seen by the next tick
}

TEST(EffectBandFlash, FlashesInTwentyFiveTicksAndOutInTwentySix)
{
    EffectBandFlash band(10, 20, Rect(0, 8, 0, 12));
    // 255 / 10.2 is 25 steps. The tolerance accepts 50 to 52 ticks in all.
    EXPECT_NEAR(TicksUntilDone(band), 25 + 26, 1); // 25 x 10.2 in floats may stop short of 255
}

TEST(EffectSwapImages, CirclesForNinetyOneTicks)
{
    PlainImage a(20, 20), b(20, 20);
    EffectSwapImages swap(&a, &b, 100, 100, 30);
    // The angle is -20 degrees in radians, so the second picture starts at about 100 + 30 * 0.94 =
    // 128.2 before any tick.
    EXPECT_NEAR(swap.mSecond.mX, 100 + 30 * std::cos(-0.34906584f), 0.001f);
    EXPECT_EQ(TicksUntilDone(swap), 91);
    EXPECT_EQ(swap.mFirst.mColor.GetAlpha(), 255);
}

TEST(EffectItemToss, RisesFallsAndFadesOut)
{
    platform::CSrand(4);
    EffectItemToss toss({1, 0, 100, 300});
    EXPECT_GE(toss.mRiseLimit, 50.0f);
    int frames = 0;
    while (toss.mState == 0 && frames < 200) {
        toss.UpdateSmooth(1);
        toss.Update();
        ++frames;
    }
    // Y grows downwards: the toss starts at 300 and must have climbed past its limit, so with a
    // limit of 50 it stands above 250 when the rise ends.
    EXPECT_LT(toss.mY, 300 - toss.mRiseLimit);
    EXPECT_GT(FramesUntilDone(toss), 80);
}

} // namespace
} // namespace Mivo
