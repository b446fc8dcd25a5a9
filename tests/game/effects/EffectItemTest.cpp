// Effect items: reading a section, the cycle and its end, emission and trimming, where
// particles appear, their start directions, their keyed values and motion, and drawing.

#include "game/effects/EffectItem_t.h"

#include "EffectTestSupport.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"
#include "platform/CRandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mivo {
namespace {

// An item read from an "[Item]" section of `keys`, running as a scene runs it: cycle 2 s,
// 0.01 s per tick, emitter at (x, y).
std::unique_ptr<EffectItem_t> MakeItem(const std::vector<std::string>& keys, float x = 0, float y = 0)
{
    std::vector<std::string> lines = {"[Item]"};
    lines.insert(lines.end(), keys.begin(), keys.end());
    IniFile file = test::ParseIni(lines);
    auto item = std::make_unique<EffectItem_t>();
    item->Load(file.GetSection("Item"));
    // A cycle of 2 s at 0.01 s per tick is 200 ticks. Both values have to be in place before a
    // test calls Update, because nothing in the section sets them.
    item->mCycleLength = 2;
    item->mTimeStep = 0.01f;
    item->Restart(x, y);
    return item;
}

// The first half reads an empty section, so what it checks are the defaults. The second half gives
// values that differ from the checked defaults, so a key that was not read would show up as a
// mismatch.
TEST(EffectItem, ReadsItsSettingsWithTheirDefaults)
{
    auto plain = MakeItem({});
    EXPECT_TRUE(plain->mIntense);
    EXPECT_TRUE(plain->mFixSize);
    EXPECT_FALSE(plain->mNeverEnding);
    EXPECT_EQ(plain->mShape, 0);
    EXPECT_EQ(plain->mFramesCount, 1);
    // The empty rectangle stands for "the whole picture"; a scene fills in the size once it has
    // found the item's picture.
    EXPECT_EQ(plain->mTextureRect, Rect());
    EXPECT_TRUE(plain->mGraphs[GRAPH_NUMBER].GetKeys().empty());

    auto item = MakeItem({"Intense=0", "Shape=3", "Angle=0.5", "AngleType=2", "UseDeltaAngle=1", "DrawReverse=2",
                          "PivotX=4", "PivotY=-3", "DrawAdditive=1", "FixSize=0", "NeverEnding=1", "Image=IMAGE_GLOW",
                          "ShapeName=star", "TextRect=8,8,0,0", "FramesCount=4", "FrameDelay=2",
                          "MOTION_RAND_VAR=0,3", "COLOR=0,0xFF00FF00"});
    EXPECT_FALSE(item->mIntense);
    EXPECT_EQ(item->mShape, 3);
    EXPECT_FLOAT_EQ(item->mAngle, 0.5f);
    EXPECT_EQ(item->mAngleType, 2);
    EXPECT_TRUE(item->mUseDeltaAngle);
    EXPECT_FALSE(item->mDrawReverse); // flags are true only for 1
    EXPECT_EQ(item->mPivotX, 4);
    EXPECT_EQ(item->mPivotY, -3);
    EXPECT_TRUE(item->mDrawAdditive);
    EXPECT_FALSE(item->mFixSize);
    EXPECT_TRUE(item->mNeverEnding);
    EXPECT_EQ(item->mImageName, "IMAGE_GLOW");
    EXPECT_EQ(item->mShapeName, "star");
    EXPECT_EQ(item->mTextureRect, Rect(8, 8, 0, 0));
    EXPECT_EQ(item->mFramesCount, 4);
    // A graph with a single key at 0 holds that key's value later on too, so 0.5 still gives 3.
    EXPECT_FLOAT_EQ(item->mGraphs[GRAPH_MOTION_RAND_VAR].Evaluate(0.5f), 3);
    // Colours in the text are ordered alpha, red, green, blue: 0xFF00FF00 is alpha 255, red 0,
    // green 255, blue 0. Color takes red, green, blue, alpha.
    EXPECT_EQ(item->mColorGraph.Evaluate(0.3f), Color(0, 255, 0, 255));
}

// Seeding twice with the same number gives the same sequence. The value drawn after the
// constructor can equal the first value of that sequence only if the constructor drew nothing
// itself. Tests that replay a seed and count draws depend on this.
TEST(EffectItem, ConstructionLeavesTheGeneratorsSequenceAlone)
{
    platform::CSrand(9);
    const int next = platform::CRand();
    platform::CSrand(9);
    EffectItem_t item;
    EXPECT_EQ(platform::CRand(), next);
}

// NUMBER 10 times EMISSION_RANGE 0.5 gives a target of 5 particles. The life of 100 s keeps any of
// them from dying during the test, so every change in the count comes from emission or trimming.
TEST(EffectItem, KeepsNumberTimesEmissionRangeAndDropsTheOldestWhenNumberFalls)
{
    auto item = MakeItem({"NUMBER=0,10", "EMISSION_RANGE=0,0.5", "LIFE=0,100"});
    item->Update();
    ASSERT_EQ(item->mParticles.size(), 5u);
    // The target is already met, so a second tick adds nothing.
    item->Update();
    EXPECT_EQ(item->mParticles.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        item->mParticles[i].x = float(i); // oldest first
    // This key lands on the existing one at time 0, so NUMBER becomes 3. Trimming goes by NUMBER
    // alone: three particles stay, although 3 x 0.5 would be the emission target. The two oldest,
    // marked 0 and 1, go, and those marked 2, 3 and 4 remain.
    item->mGraphs[GRAPH_NUMBER].AddKey(0, 3, true);
    item->Update();
    ASSERT_EQ(item->mParticles.size(), 3u);
    EXPECT_EQ(item->mParticles[0].x, 2);
    EXPECT_EQ(item->mParticles[2].x, 4);
}

// With a life of 0.05 s the particles last about five ticks, so the test can follow an item from
// its last emission, through the time in which the particles die out, to its end.
TEST(EffectItem, ACycleEndsOnlyPastItsLengthAndTheItemEndsWithItsLastParticle)
{
    auto item = MakeItem({"NUMBER=0,3", "EMISSION_RANGE=0,1", "LIFE=0,0.05"});
    item->mCycleTime = 2; // exactly the length: still emitting
    // The end of the cycle is tested before the time advances and with a strict comparison, so a
    // tick that starts at exactly 2 still emits and leaves the clock at 2.01.
    item->Update();
    EXPECT_EQ(item->mParticles.size(), 3u);
    EXPECT_FLOAT_EQ(item->mCycleTime, 2.01f);
    // Over: no emission while the particles live out their life; done in the tick after the
    // last one died.
    for (int ticks = 0; !item->mParticles.empty() && ticks < 100; ++ticks) {
        // The tick that removes the last particle passes through here too, and even then the item
        // must not report its end. The limit of 100 ticks keeps a particle that never dies from
        // hanging the test.
        item->Update();
        EXPECT_LE(item->mParticles.size(), 3u);
        EXPECT_FALSE(item->IsDone());
    }
    EXPECT_FALSE(item->IsDone());
    // Only this tick finds the cycle over and the list empty at its start, so it sets the done
    // state and puts the clock back to 0.
    item->Update();
    EXPECT_TRUE(item->IsDone());
    EXPECT_EQ(item->mCycleTime, 0);

    auto forever = MakeItem({"NUMBER=0,3", "EMISSION_RANGE=0,1", "LIFE=0,0.05", "NeverEnding=1"});
    // The clock is 0.5 s past the end. The remainder is dropped: the time goes to 0 and then
    // advances by one step to 0.01, rather than to 0.51.
    forever->mCycleTime = 2.5f;
    forever->Update();
    EXPECT_FLOAT_EQ(forever->mCycleTime, 0.01f); // a new cycle, emitting
    EXPECT_EQ(forever->mParticles.size(), 3u);
    EXPECT_FALSE(forever->IsDone());

    // Restart throws the live particles away and rewinds the cycle as well as moving the emitter,
    // unlike SetPosition, which leaves the particles in existence.
    forever->Restart(7, 8);
    EXPECT_TRUE(forever->mParticles.empty());
    EXPECT_EQ(forever->mCycleTime, 0);
    EXPECT_EQ(forever->mX, 7);
}

// Shape 2 walks the sides of the box in turn and shape 3 alternates between the halves of an
// ellipse. The index of a particle therefore tells where it must be, though its exact place on the
// side or arc is random.
TEST(EffectItem, OutlineShapesPutParticlesOnTheBoxSidesAndTheEllipse)
{
    auto box = MakeItem({"Shape=2", "WIDTH=0,100", "HEIGHT=0,50", "NUMBER=0,4", "EMISSION_RANGE=0,1", "LIFE=0,9"});
    box->Update();
    ASSERT_EQ(box->mParticles.size(), 4u);
    // The box is centred on the emitter at (0, 0), so its sides lie at x = -50 and 50 and at y =
    // -25 and 25. The order is top, right, bottom, left.
    EXPECT_EQ(box->mParticles[0].y, -25);
    EXPECT_EQ(box->mParticles[1].x, 50);
    EXPECT_EQ(box->mParticles[2].y, 25);
    EXPECT_EQ(box->mParticles[3].x, -50);
    // Along the top side x is random from -50 up to, but not including, 50.
    EXPECT_GE(box->mParticles[0].x, -50);
    EXPECT_LT(box->mParticles[0].x, 50);

    auto ellipse = MakeItem({"Shape=3", "WIDTH=0,100", "HEIGHT=0,60", "NUMBER=0,20", "EMISSION_RANGE=0,1", "LIFE=0,9"},
                            10, 20);
    ellipse->Update();
    for (size_t i = 0; i < ellipse->mParticles.size(); ++i) {
        const EffectParticle& p = ellipse->mParticles[i];
        // Dividing by the half axes, 50 and 30, maps the ellipse to the unit circle round (10,
        // 20).
        const float dx = (p.x - 10) / 50, dy = (p.y - 20) / 30;
        // The tolerance leaves room for a point about a pixel off the curve: at the bottom, 29
        // instead of 30 gives (29/30) squared, about 0.93.
        EXPECT_NEAR(dx * dx + dy * dy, 1, 0.1) << i;
        if (i % 2 == 0) // lower half, upper half, ...
            EXPECT_GE(p.y, 20) << i;
        else
            EXPECT_LE(p.y, 20) << i;
    }

    // With no width one half axis is 0 and there is no ellipse to walk, so the particles land on
    // the emitter itself even though the height is 60.
    auto flat = MakeItem({"Shape=3", "WIDTH=0,0", "HEIGHT=0,60", "NUMBER=0,3", "EMISSION_RANGE=0,1", "LIFE=0,9"},
                         10, 20);
    flat->Update();
    for (const EffectParticle& p : flat->mParticles)
        EXPECT_EQ(Point(int(p.x), int(p.y)), Point(10, 20));
}

// Builds a picture with one ARGB value in every pixel, so a test can then single out pixels by
// changing them.
std::unique_ptr<MemoryImage> ShapePicture(int width, int height, uint32_t fill)
{
    auto picture = std::make_unique<MemoryImage>();
    std::vector<uint32_t> pixels(size_t(width) * height, fill);
    picture->SetPixels(pixels.data(), width, height, true);
    return picture;
}

TEST(EffectItem, AShapePictureIsSampledOnItsOpaquePixelsStretchedOverTheBox)
{
    auto picture = ShapePicture(4, 2, 0x000000FF); // transparent, lowest byte set: refused
    // This is row 1, column 3, the only opaque pixel of the eight. Whatever the random draws are,
    // an accepted one has to be this pixel, which makes the expected position exact.
    picture->GetPixels()[1 * 4 + 3] = 0xFF102030;
    auto item = MakeItem({"Shape=1", "WIDTH=0,40", "HEIGHT=0,20", "NUMBER=0,5", "EMISSION_RANGE=0,1", "LIFE=0,9"},
                         100, 200);
    // The scene normally fills in the shape picture from ShapeName; here the test sets the pointer
    // itself, and the picture stays owned by the test.
    item->mShapeImage = picture.get();
    item->Update();
    ASSERT_EQ(item->mParticles.size(), 5u);
    // That is 30 - 20 = 10 across and 10 - 10 = 0 down from the emitter at (100, 200).
    for (const EffectParticle& p : item->mParticles) // trunc(3/4 x 40) - 20, trunc(1/2 x 20) - 10
        EXPECT_EQ(Point(int(p.x), int(p.y)), Point(110, 200));

    auto none = MakeItem({"Shape=1"});
    none->Update(); // no shape picture: nothing to place, nothing emitted
    EXPECT_TRUE(none->mParticles.empty());
}

// With every pixel transparent no draw is accepted, so both shapes run to the limit and fall back
// to the emitter. The number of random draws is part of what is checked, because an extra draw
// would shift all later random values.
TEST(EffectItem, ShapeSamplingGivesUpAfterAThousandDrawsAtTheBoxPoint)
{
    const auto refused = ShapePicture(8, 8, 0x000000FF);
    for (int shape : {0, 1}) {
        auto item = MakeItem({"Shape=" + std::to_string(shape), "NUMBER=0,1", "EMISSION_RANGE=0,1", "LIFE=0,9"}, 30, 40);
        item->mShapeImage = refused.get();
        // The seed is set right before the tick, so the next value taken after it shows how far
        // the tick advanced the generator.
        platform::CSrand(77);
        item->Update();
        const int next = platform::CRand();
        ASSERT_EQ(item->mParticles.size(), 1u);
        EXPECT_EQ(Point(int(item->mParticles[0].x), int(item->mParticles[0].y)), Point(30, 40));
        // NUMBER_VAR, the box (shape 0 only), 1,000 pixel pairs, the direction, the life,
        // then the size variation of the particle's first tick.
        const int draws = 1 + (shape == 0 ? 2 : 0) + 2000 + 1 + 1 + 1;
        // The count is 2,006 for shape 0 and 2,004 for shape 1. Replaying that many draws from the
        // same seed must lead to the same next value. A change that adds or removes a draw during
        // emission has to be matched in the sum above.
        platform::CSrand(77);
        for (int i = 0; i < draws; ++i)
            platform::CRand();
        EXPECT_EQ(next, platform::CRand()) << "shape " << shape;
    }
}

// Here START_DIRECTION is the full angle shared out among the particles: 6.28 / 8 = 0.785 per
// particle. The START_SPREAD of 3 must not disturb the even steps.
TEST(EffectItem, EvenlySteppedDirectionsWithUseDeltaAngle)
{
    auto item = MakeItem({"UseDeltaAngle=1", "START_DIRECTION=0,6.28", "START_SPREAD=0,3", "NUMBER=0,8",
                          "EMISSION_RANGE=0,1", "LIFE=0,9"});
    item->Update();
    ASSERT_EQ(item->mParticles.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        // In this mode angle 0 points right. Particle 2, at 1.57, points down the screen, as y
        // grows downwards.
        EXPECT_NEAR(item->mParticles[size_t(k)].direction.x, std::cos(k * 0.785f), 1e-5) << k;
        EXPECT_NEAR(item->mParticles[size_t(k)].direction.y, std::sin(k * 0.785f), 1e-5) << k;
    }
    EXPECT_FLOAT_EQ(item->mDirectionStep, 0.785f);

    // Without it, a cone of START_SPREAD round START_DIRECTION, 0 pointing up.
    auto cone = MakeItem({"START_DIRECTION=0,3.1415927", "START_SPREAD=0,0", "NUMBER=0,2", "EMISSION_RANGE=0,1",
                          "LIFE=0,9", "AngleType=1"});
    // A spread of 0 narrows the cone to one direction, which takes the randomness out of the check
    // on y.
    cone->Update();
    EXPECT_NEAR(cone->mParticles[0].direction.y, 1, 1e-6); // pi: straight down
    // AngleType 1 gives a random start rotation, so only its range of one turn can be checked.
    EXPECT_GE(cone->mParticles[0].rotation, 0);
    EXPECT_LE(cone->mParticles[0].rotation, 6.28f);
}

TEST(EffectItem, ParticleGraphsKeyTheParticlesOverTheirLife)
{
    auto item = MakeItem({"NUMBER=0,1", "EMISSION_RANGE=0,1", "LIFE=0,1", "SIZE=0,1;1,3", "SPIN=0,0.1",
                          "COLOR=0,0xFF000000;1,0xFFFF8000", "ALPHA=0,255;1,0", "FramesCount=0"});
    item->Update(); // spawned and keyed at age 0
    ASSERT_EQ(item->mParticles.size(), 1u);
    // The reference stays good through the ticks below because NUMBER 1 and a life of 1 s keep
    // this one particle in the list.
    const EffectParticle& p = item->mParticles[0];
    EXPECT_FLOAT_EQ(p.size, 1);
    EXPECT_EQ(p.color, Color(0, 0, 0, 255));
    EXPECT_FLOAT_EQ(p.rotation, 0.1f);
    // Fifty more ticks bring the age to 0.5 of a life of 1. Size is halfway from 1 to 3, green
    // halfway from 0 to 128, and red and alpha are halfway between 0 and 255. SPIN adds 0.1 in
    // each tick, the first included: 51 x 0.1 = 5.1.
    for (int i = 0; i < 50; ++i)
        item->Update();
    EXPECT_NEAR(p.size, 2, 1e-3);
    EXPECT_NEAR(p.color.GetRed(), 127, 1);
    EXPECT_NEAR(p.color.GetGreen(), 64, 1);
    EXPECT_EQ(p.color.GetBlue(), 0);
    EXPECT_NEAR(p.color.GetAlpha(), 127, 1);
    EXPECT_EQ(p.frame, 0); // a frame count of 0 counts as 1
    EXPECT_NEAR(p.rotation, 5.1f, 1e-4);

    // A negative size is held at 0, a size at which Draw skips the particle.
    auto shrunk = MakeItem({"NUMBER=0,1", "EMISSION_RANGE=0,1", "LIFE=0,1", "SIZE=0,-1"});
    shrunk->Update();
    EXPECT_EQ(shrunk->mParticles[0].size, 0);
}

// The particle is added by hand and only UpdateSmooth runs, so there is no emission and no keying,
// just the motion.
TEST(EffectItem, ParticlesMoveByVelocityWeightAndSidewaysPullPerFrame)
{
    auto item = MakeItem({"VELOCITY=0,2", "WEIGHT=0,1", "TANGENT_ACCEL=0,0.5"});
    EffectParticle particle;
    particle.x = 10;
    particle.direction = {1, 0};
    item->mParticles.push_back(particle);
    // The particle lies straight to the right of the emitter at (0, 0), so the sideways pull acts
    // along y. That gives x = 10 + 2 x 2 = 14 and y = 2 x (1 + 0.5) = 3.
    item->UpdateSmooth(2);
    // 2 x (2 along the direction, 1 down, 0.5 across the line from the emitter)
    EXPECT_FLOAT_EQ(item->mParticles[0].x, 14);
    EXPECT_FLOAT_EQ(item->mParticles[0].y, 3);

    auto wobbly = MakeItem({"MOTION_RAND=0,40"});
    // The list took a copy, so this particle starts at x = 10 again, whatever happened to the
    // first item's.
    wobbly->mParticles.push_back(particle);
    wobbly->mParticles[0].age = 0.3f;
    wobbly->mParticles[0].life = 2;
    wobbly->UpdateSmooth(1);
    EXPECT_NE(wobbly->mParticles[0].x, 10); // the noise moves it
}

TEST(EffectItem, SetPositionCarriesTheParticlesAlongOnRequest)
{
    auto item = MakeItem({}, 5, 5);
    EffectParticle particle;
    particle.x = 6;
    particle.y = 7;
    item->mParticles.push_back(particle);
    item->SetPosition(15, 0, false);
    EXPECT_EQ(item->mParticles[0].x, 6);
    // The shift is measured from the last position (15, 0), not from the start at (5, 5): the
    // particle moves by (5, 10), from (6, 7) to (11, 17).
    item->SetPosition(20, 10, true);
    EXPECT_EQ(item->mParticles[0].x, 11);
    EXPECT_EQ(item->mParticles[0].y, 17);
    EXPECT_EQ(item->mX, 20);
}

TEST(EffectItem, DrawsEachParticleAndItsIntenseGlow)
{
    test::PlainImage picture(16, 16);
    test::RecordingImage canvas(256, 256);
    Graphics g(&canvas);
    // Intense is left at its default of on, so a particle is drawn twice: once normally and once
    // as a glow.
    auto item = MakeItem({"DrawAdditive=0"});
    item->mImage = &picture;
    item->mTextureRect = Rect(0, 0, 16, 16);
    for (int i = 0; i < 3; ++i) {
        EffectParticle particle;
        particle.x = float(50 + 40 * i);
        particle.y = 60;
        particle.color = Color(200, 100, 50, 300); // alpha beyond the byte is drawn opaque
        particle.size = i == 1 ? 0.0f : 1.0f;       // size 0 draws nothing
        item->mParticles.push_back(particle);
    }
    g.SetColor(Color(1, 2, 3));
    item->Draw(g);
    // Particles 0 and 2 make two calls apiece and the one of size 0 makes none, so calls 2 and 3
    // belong to the particle at x = 130.
    ASSERT_EQ(canvas.calls.size(), 4u);
    EXPECT_EQ(canvas.calls[0].op, "BlitTransformed");
    EXPECT_EQ(canvas.calls[0].src, Rect(0, 0, 16, 16));
    EXPECT_FLOAT_EQ(canvas.calls[0].centreX, 50);
    EXPECT_FLOAT_EQ(canvas.calls[0].centreY, 60);
    EXPECT_EQ(canvas.calls[0].color, Color(200, 100, 50, 255));
    EXPECT_EQ(canvas.calls[0].mode, 0);
    EXPECT_EQ(canvas.calls[1].color, Color(255, 255, 255, 255)); // the glow: white, additive
    EXPECT_EQ(canvas.calls[1].mode, 1);
    // The glow is smaller than the particle: 0.4 of the scale for a particle of size 1.
    EXPECT_FLOAT_EQ(canvas.calls[1].linear[0], 0.4f);
    EXPECT_FLOAT_EQ(canvas.calls[2].centreX, 130);
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3)); // state restored

    canvas.calls.clear();
    // Without the glow there is one call per visible particle, so call 0 now shows the drawing
    // order directly.
    item->mIntense = false;
    item->mDrawReverse = true;
    item->Draw(g);
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_FLOAT_EQ(canvas.calls[0].centreX, 130); // newest first

    canvas.calls.clear();
    item->mImage = nullptr;
    item->Draw(g);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST(EffectItem, APivotTurnsWithTheParticle)
{
    test::PlainImage picture(16, 16);
    test::RecordingImage canvas(256, 256);
    Graphics g(&canvas);
    auto item = MakeItem({"Intense=0", "PivotX=10", "PivotY=0"});
    item->mImage = &picture;
    item->mTextureRect = Rect(0, 0, 16, 16);
    EffectParticle particle;
    particle.x = 100;
    particle.y = 100;
    particle.size = 2;
    item->mParticles.push_back(particle);
    item->Draw(g);
    ASSERT_EQ(canvas.calls.size(), 1u);
    // Scaled by 2 round (100, 100), the pivot (10, 0) scaled along: centred on (120, 100).
    EXPECT_FLOAT_EQ(canvas.calls[0].centreX, 120);
    EXPECT_FLOAT_EQ(canvas.calls[0].centreY, 100);
    EXPECT_FLOAT_EQ(canvas.calls[0].linear[0], 2);

    canvas.calls.clear();
    // The change has to go to the item's own copy. A quarter turn takes the scaled pivot offset
    // from (20, 0) to (0, -20), so the centre moves from (120, 100) to (100, 80).
    item->mParticles[0].rotation = 1.5707964f; // the pivot turns with the particle
    item->Draw(g);
    EXPECT_NEAR(canvas.calls[0].centreX, 100, 1e-3);
    EXPECT_NEAR(canvas.calls[0].centreY, 80, 1e-3);
}

} // namespace
} // namespace Mivo
