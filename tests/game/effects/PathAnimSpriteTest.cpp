// Path sprites: constant speed along the arc length, the end of the path, the ticks that do
// not move it, and paths that carry no curve.

#include "game/effects/PathAnimSprite.h"

#include "EffectTestSupport.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

TEST(PathAnimSprite, ReachesTheEndOnceTheFrameTimesPassTheLength)
{
    const auto path = TrajectorySet::MakeLinePath(0, 0, 300, 0);
    PathAnimSprite sprite(path->mTotalLength, path.get(), false);
    test::ParseAnimKeys(sprite, {"Frames=0,1", "FrameDelay=2"});
    sprite.Restart();
    EXPECT_FLOAT_EQ(sprite.mX, 0);
    for (int i = 0; i < 50; ++i)
        sprite.UpdateSmooth(2);
    EXPECT_FALSE(sprite.IsAtEnd()); // exactly 100 units of frame time
    EXPECT_NEAR(sprite.mX, 300, 0.5);
    sprite.UpdateSmooth(0.5f);
    EXPECT_TRUE(sprite.IsAtEnd());
    EXPECT_FALSE(sprite.IsNotAtEnd());
    EXPECT_NEAR(sprite.mX, 300, 1e-3);
    sprite.UpdateSmooth(5);
    EXPECT_NEAR(sprite.mX, 300, 1e-3);
    sprite.Restart();
    EXPECT_FALSE(sprite.IsAtEnd());
    EXPECT_FLOAT_EQ(sprite.mX, 0);
}

TEST(PathAnimSprite, MovesAtConstantSpeedAlongAStraightLine)
{
    const auto path = TrajectorySet::MakeLinePath(10, 20, 310, 420);
    PathAnimSprite sprite(100, path.get(), false);
    sprite.Restart();
    for (int step = 1; step <= 4; ++step) {
        sprite.UpdateSmooth(10); // t += 0.1: 10 units of arc length
        EXPECT_NEAR(sprite.mX, 10 + 6 * step, 0.05) << step;
        EXPECT_NEAR(sprite.mY, 20 + 8 * step, 0.05) << step;
    }
}

TEST(PathAnimSprite, TicksPlayTheFramesButDoNotMove)
{
    const auto path = TrajectorySet::MakeLinePath(0, 0, 1000, 0);
    PathAnimSprite sprite(1000, path.get(), false);
    test::ParseAnimKeys(sprite, {"Frames=0,1", "FrameDelay=1", "NeverEnding=0"});
    sprite.Restart();
    for (int i = 0; i < 5; ++i)
        sprite.Update();
    EXPECT_FLOAT_EQ(sprite.mT, 0);
    EXPECT_FLOAT_EQ(sprite.mX, 0);
    EXPECT_FALSE(sprite.IsDone()); // the frames loop for as long as it flies
    EXPECT_TRUE(sprite.IsPlaying());

    sprite.UpdateSmooth(3);
    sprite.Update(); // a tick brings the step back to 0.01 ...
    sprite.SetPos(0, 0); // ... by which a position request moves it on
    EXPECT_NEAR(sprite.mT, 0.04f, 1e-6);
    EXPECT_NEAR(sprite.mX, 40, 0.05);
}

TEST(PathAnimSprite, ExactModeWalksTheArcLength)
{
    const auto path = TrajectorySet::MakeArcPath(0, 0, 200, 0, 60);
    PathAnimSprite plain(1, path.get(), false), exact(1, path.get(), true);
    plain.Restart();
    exact.Restart();
    const float half = path->mTotalLength / 2;
    plain.UpdateSmooth(half * 100);
    exact.UpdateSmooth(half * 100);
    // Half the length lies at the top of the symmetric arc.
    EXPECT_NEAR(exact.mX, 100, 1.5);
    EXPECT_NEAR(exact.mY, 60, 1.5);
    EXPECT_NEAR(plain.mY, 60, 1.5);
}

TEST(PathAnimSprite, ScaleFollowsThePointsUnlessTheAnimationKeysIt)
{
    TrajectoryPath path;
    path.mPoints.resize(2);
    path.mPoints[1].mX = 100;
    path.mPoints[0].mScale = 1;
    path.mPoints[1].mScale = 3;
    path.mPoints[0].mSegmentLength = 100;
    path.mTotalLength = 100;
    PathAnimSprite sprite(100, &path, false);
    sprite.Restart();
    sprite.UpdateSmooth(50);
    EXPECT_NEAR(sprite.mScale, 2, 1e-4);

    PathAnimSprite keyed(100, &path, false);
    test::ParseAnimKeys(keyed, {"Frames=0,1", "FrameDelay=10", "Scales=4,4"});
    keyed.Restart();
    keyed.UpdateSmooth(50);
    EXPECT_FLOAT_EQ(keyed.mScale, 4);
}

TEST(PathAnimSprite, NoCurveMeansAtTheEndAtOnce)
{
    TrajectoryPath single;
    single.mPoints.resize(1);
    single.mPoints[0].mX = 7;
    const auto still = TrajectorySet::MakeLinePath(5, 5, 5, 5);
    PathAnimSprite none(10, nullptr, false), one(10, &single, false), zero(10, still.get(), false);
    for (PathAnimSprite* sprite : {&none, &one, &zero})
        sprite->Restart();
    EXPECT_TRUE(none.IsAtEnd());
    EXPECT_TRUE(one.IsAtEnd());
    EXPECT_FLOAT_EQ(one.mX, 7);
    one.UpdateSmooth(1);
    EXPECT_FLOAT_EQ(one.mX, 7);
    // Two equal points: a curve of no length; the sprite sits on it, never on NaN.
    zero.UpdateSmooth(1);
    EXPECT_TRUE(zero.IsAtEnd());
    EXPECT_FLOAT_EQ(zero.mX, 5);
    EXPECT_FLOAT_EQ(zero.mY, 5);
}

} // namespace
} // namespace Mivo
