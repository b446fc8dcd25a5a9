// Image and rectangle particles: motion, fade, cels, the draws in both modes, and the spark
// burst that throws them.

#include "game/effects/ImageParticle.h"
#include "game/effects/RectParticle.h"
#include "game/effects/SparkBurst.h"

#include "EffectTestSupport.h"
#include "framework/common/MersenneTwister.h"
#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mivo {
namespace {

using test::PlainImage;
using test::RecordingImage;

TEST(ImageParticle, FallsUnderGravityAndFadesAFixedAmountPerCall)
{
    PlainImage picture(64, 16, 4, 1);
    ImageParticle particle(0, 0, 0.01f, &picture);
    for (int i = 0; i < 3; ++i)
        particle.UpdateSmooth(1);
    // The velocity grows before the position moves: 0.01 + 0.02 + 0.03 = 0.06. Moving first would
    // give 0.03.
    EXPECT_NEAR(particle.mY, 0.06f, 1e-6);
    EXPECT_FLOAT_EQ(particle.mX, 0);

    ImageParticle moving(2, -1, 0, &picture);
    // Half a unit of frame time halves the motion, but the alpha still loses its full 3, from 255
    // to 252. Fading therefore depends on how often this is called, not on the time passed.
    moving.UpdateSmooth(0.5f);
    EXPECT_FLOAT_EQ(moving.mX, 1);
    EXPECT_FLOAT_EQ(moving.mY, -0.5f);
    EXPECT_FLOAT_EQ(moving.mAlpha, 252); // not scaled by the frame time
}

TEST(ImageParticle, StepsThroughTheColumnsAndEndsAtAlphaZero)
{
    PlainImage picture(64, 16, 4, 1);
    ImageParticle particle(0, 0, 0, &picture);
    std::vector<int> celChanges;
    for (int call = 1; call <= 24; ++call) {
        const int before = particle.mCel;
        particle.UpdateSmooth(1);
        // Each change is stored as call * 10 + cel, so 61 means cel 1 at the 6th call. The last
        // entry, 240, is the wrap back to cel 0 at the 24th.
        if (particle.mCel != before)
            celChanges.push_back(call * 10 + particle.mCel);
    }
    EXPECT_EQ(celChanges, (std::vector<int>{61, 122, 183, 240})); // cel 1, 2, 3, 0 at 6, 12, 18, 24

    // Sixty more calls make 84, which leaves 255 - 84 * 3 = 3 of alpha, so the particle is not
    // done yet.
    for (int call = 25; call < 85; ++call)
        particle.UpdateSmooth(1);
    EXPECT_FALSE(particle.IsDone());
    particle.UpdateSmooth(1); // the 85th
    EXPECT_FLOAT_EQ(particle.mAlpha, 0);
    EXPECT_TRUE(particle.IsDone());
    const float y = particle.mY;
    const int count = particle.mUpdateCount;
    // A finished particle stands still: even with a new velocity, an update changes neither its
    // position nor its count.
    particle.mVelocityY = 5;
    particle.UpdateSmooth(1);
    EXPECT_FLOAT_EQ(particle.mY, y);
    EXPECT_EQ(particle.mUpdateCount, count);
}

TEST(ImageParticle, DrawsItsCelOnceInSoftwareAndTwiceIn3D)
{
    PlainImage picture(64, 32, 4, 2);
    ImageParticle particle(0, 0, 0, &picture);
    // The 64 x 32 picture holds 4 x 2 cels of 16 x 16. Cel 5 is column 5 % 4 = 1 of row 5 / 4 = 1,
    // hence the source corner 16,16.
    particle.mCel = 5;
    particle.mX = 10.5f;
    particle.mY = 20.25f;
    particle.mAlpha = 100.8f;
    particle.mColor = Color::White;
    RecordingImage screen;
    Graphics g(&screen);
    particle.Draw(g);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].Shape(), "BlitAt 10,20 src 16,16,16,16");
    EXPECT_EQ(screen.calls[0].color, Color(255, 255, 255, 100));
    EXPECT_EQ(screen.calls[0].mode, 1);
    EXPECT_FALSE(g.GetTintImages()); // the state is popped

    {
        test::ScopedHardwareRendering hardware;
        // In 3D an unscaled particle is drawn twice and a scaled one once, which with the software
        // draw makes four calls.
        particle.Draw(g);
        particle.mScale = 2;
        particle.Draw(g);
    }
    ASSERT_EQ(screen.calls.size(), 4u);
    EXPECT_EQ(screen.calls[1].op, "BlitAtSubpixel");
    EXPECT_EQ(screen.calls[2].op, "BlitAtSubpixel");
    EXPECT_NE(screen.calls[3].op, "BlitAtSubpixel"); // scaled: one transformed draw

    particle.mAlpha = 0;
    particle.Draw(g);
    EXPECT_EQ(screen.calls.size(), 4u);
}

TEST(RectParticle, DrawsItsRectangleOnlyWhenAskedWithAFactor)
{
    PlainImage picture(128, 128);
    RectParticle strip(0, 0, 0, &picture, Rect(20, 33, 56, 8));
    strip.mAdditive = false;
    strip.mAlpha = 200.9f;
    strip.mX = 3;
    strip.mY = 4;
    RecordingImage screen;
    Graphics g(&screen);
    // The overload without a factor is deliberately empty, so a strip put in a plain effect list
    // stays invisible; its owner has to call the one with a factor.
    strip.Draw(g); // the effect slot draws nothing
    strip.Draw(g, 127.5f);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].Shape(), "BlitAt 3,4 src 20,33,56,8");
    EXPECT_EQ(screen.calls[0].color.GetAlpha(), 100);
    EXPECT_EQ(screen.calls[0].mode, 0);

    test::ScopedHardwareRendering hardware;
    // Unlike the image particle, scaling does not reduce the 3D draws to one: 1 + 2 = 3 calls.
    strip.mScale = 1.5f;
    strip.Draw(g, 255); // twice, scaled or not
    EXPECT_EQ(screen.calls.size(), 3u);
}

TEST(SparkBurst, ThrowsWhiteSparksInRandomDirectionsFromOnePoint)
{
    PlainImage picture(16, 16);
    SparkBurst burst;
    burst.speedX = 2;
    burst.speedY = 3;
    burst.gravityDivisor = 100;
    burst.image = &picture;
    burst.alphaLoss = 5;
    burst.additive = false;

    SeedRandom(1234);
    // Predicts the first spark by making the same draws in the same order, angle first and then
    // gravity. Reseeding afterwards lets the burst repeat them, so an added or reordered draw in
    // `Fire` breaks this test.
    const unsigned angleDraw = NextRandom() % 360, gravityDraw = NextRandom() % 100;
    SeedRandom(1234);
    std::vector<std::unique_ptr<ImageParticle>> sparks;
    burst.Fire(sparks, 40, 50, 3);
    ASSERT_EQ(sparks.size(), 3u);
    const ImageParticle& first = *sparks[0];
    const float angle = float(angleDraw) * kSparkFullTurn;
    EXPECT_FLOAT_EQ(first.mVelocityX, std::cos(angle) * 2);
    // The sine is negated because y grows downwards: an angle of 90 degrees throws the spark up.
    // The two speeds differ so that swapped axes would show.
    EXPECT_FLOAT_EQ(first.mVelocityY, -std::sin(angle) * 3);
    EXPECT_FLOAT_EQ(first.mGravity, float(gravityDraw) / 100);
    EXPECT_FLOAT_EQ(first.mX, 40);
    EXPECT_EQ(first.mColor, Color::White);
    EXPECT_FLOAT_EQ(first.mAlphaLoss, 5);
    EXPECT_FALSE(first.mAdditive);

    // The pass over the sparks drops the finished ones and keeps the others' order.
    sparks[0]->mAlpha = 5;
    // With a loss of 5 per call, the first spark lands exactly on 0 and this one would pass below
    // it, from 1 to -4. Both must count as finished.
    sparks[2]->mAlpha = 1;
    // The address is taken before the pass because the survivor moves from index 1 to 0; the
    // particle itself stays where it is.
    ImageParticle* middle = sparks[1].get();
    MoveParticles(sparks, 1);
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0].get(), middle);
}

} // namespace
} // namespace Mivo
