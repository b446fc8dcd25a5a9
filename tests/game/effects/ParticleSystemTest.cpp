// The particle system: reading a particle file, the fixed-step clock, emission and its
// limits, the particles' motion and colours, the shared texture-rect turn, and drawing.

#include "game/effects/ParticleSystem_t.h"
#include "game/shell/IniFile.h"

#include "EffectTestSupport.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/ImageLib.h"
#include "platform/CRandom.h"
#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mivo {
namespace {

// A system without a file, emitting `emission` particles per second for `lifetime` seconds.
std::unique_ptr<ParticleSystem_t> Bare(int rate, float lifetime = -1, int emission = 0)
{
    // The name has no .ini in it, so no file is read and the other settings keep their defaults.
    // Emission is 0 unless the caller asks for it, while the system's own default is 50.
    auto system = std::make_unique<ParticleSystem_t>("none", rate);
    system->mInfo.lifetime = lifetime;
    system->mInfo.emission = emission;
    return system;
}

TEST(ParticleSystem, ANameWithoutIniKeepsTheDefaults)
{
    ParticleSystem_t system("puzzle.txt", 50);
    EXPECT_EQ(system.mInfo.image, nullptr);
    EXPECT_EQ(system.mInfo.imageName, "particles.png");
    EXPECT_EQ(system.mInfo.emission, 50);
    EXPECT_EQ(system.mInfo.lifetime, -1);
    EXPECT_FLOAT_EQ(system.mInfo.direction, 3.1415927f);
    EXPECT_TRUE(system.mInfo.useRandomRect);
    // The step is one second divided by the rate: 1 / 50 = 0.02. A rate of 0 gives a step of 0
    // below, not a division by zero.
    EXPECT_FLOAT_EQ(system.mFixedStep, 0.02f);
    EXPECT_TRUE(system.IsIdle());
    EXPECT_EQ(ParticleSystem_t("x", 0).mFixedStep, 0);
    // Both ways of failing return false: a file that is not there, and a loaded file without the
    // section.
    EXPECT_FALSE(system.LoadIni("missing.ini", "Default"));
    IniFile empty;
    EXPECT_FALSE(system.LoadIni(empty, "Default"));
}

TEST(ParticleSystem, AFixedStepRunsAtMostOnceAFrameAndDropsTheRest)
{
    // One tick is 0.01 s and the step 0.02 s, so frames one and three just fill the accumulator
    // and frames two and four run a step: ages 0, 0.02, 0.02, 0.04.
    auto system = Bare(50, 100);
    system->FireAt(0, 0);
    std::vector<float> ages;
    for (int frame = 0; frame < 4; ++frame) {
        system->UpdateSmooth(1);
        ages.push_back(system->mAge);
    }
    EXPECT_EQ(ages[0], 0); // one step every other frame of one tick
    EXPECT_FLOAT_EQ(ages[1], 0.02f);
    EXPECT_FLOAT_EQ(ages[2], 0.02f);
    EXPECT_FLOAT_EQ(ages[3], 0.04f);

    auto slow = Bare(50, 100);
    slow->FireAt(0, 0);
    slow->UpdateSmooth(5); // 0.05 s: one step, the second whole step lost
    EXPECT_FLOAT_EQ(slow->mAge, 0.02f);
    // 0.05 s holds two whole steps and 0.01 s over. The first step runs, the second is dropped,
    // and the 0.01 s stays for the next frame.
    EXPECT_NEAR(slow->mStepAccumulator, 0.01f, 1e-6);

    auto free = Bare(0, 100);
    free->FireAt(0, 0);
    free->UpdateSmooth(3); // without a rate the frame is the step
    EXPECT_FLOAT_EQ(free->mAge, 0.03f);
}

TEST(ParticleSystem, TheLifetimeStopsEmissionWhileParticlesLiveOn)
{
    // With a rate of 0 each call is one step of its full length, so 25 ticks give 40 x 0.25 = 10
    // particles at once.
    auto system = Bare(0, 0.5f, 40);
    // Five seconds outlast the 0.75 s run here, so a change in the count could come from emission
    // alone.
    system->mInfo.particleLifeMin = system->mInfo.particleLifeMax = 5;
    system->FireAt(10, 10);
    EXPECT_FALSE(system->IsIdle());
    system->UpdateSmooth(25); // 0.25 s: 10 particles
    EXPECT_FALSE(system->IsIdle());
    EXPECT_EQ(system->GetAliveCount(), 10);
    system->UpdateSmooth(25); // the age reaches 0.5: stopped in this step, nothing emitted
    EXPECT_TRUE(system->IsIdle());
    EXPECT_EQ(system->GetAliveCount(), 10);
    // A copy, not a reference: a reference would show the moved particle and the comparison below
    // would compare it with itself.
    const SystemParticle before = system->GetParticle(0);
    system->UpdateSmooth(25);
    const SystemParticle& after = system->GetParticle(0);
    EXPECT_TRUE(after.x != before.x || after.y != before.y); // still moving
    EXPECT_FALSE(system->IsDone());          // and never done

    auto forever = Bare(0, -1, 10);
    forever->FireAt(0, 0);
    for (int i = 0; i < 100; ++i)
        forever->UpdateSmooth(100);
    EXPECT_FALSE(forever->IsIdle());
    // A lifetime of -1 means no end. The age stays at -1 even after 100 steps of one second.
    EXPECT_EQ(forever->mAge, -1);

    // Other negative lifetimes are not endless: any age from 0 up is already past -0.5, so the
    // first step stops the system before it emits.
    auto negative = Bare(0, -0.5f, 10);
    negative->FireAt(0, 0);
    negative->UpdateSmooth(1);
    EXPECT_TRUE(negative->IsIdle());
    EXPECT_EQ(negative->GetAliveCount(), 0);
}

TEST(ParticleSystem, EmissionCarriesFractionsButNotWhatFindsNoRoom)
{
    auto system = Bare(0, -1, 3);
    // A long life keeps deaths out of the count, which then equals the number emitted.
    system->mInfo.particleLifeMin = system->mInfo.particleLifeMax = 1000;
    system->FireAt(0, 0);
    system->UpdateSmooth(50); // 1.5 particles
    EXPECT_EQ(system->GetAliveCount(), 1);
    EXPECT_FLOAT_EQ(system->mEmissionResidue, 0.5f);
    system->FireAt(5, 5); // the residue is kept
    EXPECT_FLOAT_EQ(system->mEmissionResidue, 0.5f);
    // Another 1.5 plus the 0.5 carried over makes two particles, three in all. Without the residue
    // there would be two.
    system->UpdateSmooth(50);
    EXPECT_EQ(system->GetAliveCount(), 3);

    auto full = Bare(0, -1, 100000);
    // Shorter than the 0.01 s step, so the whole batch dies in the next one and frees its room.
    full->mInfo.particleLifeMin = full->mInfo.particleLifeMax = 0.005f;
    full->FireAt(0, 0);
    full->UpdateSmooth(1); // 1,000 wanted, room for 500
    EXPECT_EQ(full->GetAliveCount(), 500);
    // The surplus is thrown away, not saved as residue. Otherwise a full system would run up a
    // debt and pour it out as soon as room appeared.
    EXPECT_EQ(full->mEmissionResidue, 0);
    // With emission off, a particle alive after the next step could come from nothing but a
    // carried surplus.
    full->mInfo.emission = 0;
    full->UpdateSmooth(1); // all die; the 500 that found no room are not made now
    EXPECT_EQ(full->GetAliveCount(), 0);
}

TEST(ParticleSystem, ParticlesMoveTheirWholeVelocityPerStep)
{
    // Steps of 0.01 s and 0.04 s must move a particle by the same 2 units: speed is counted per
    // step, not per second, so changing a system's rate changes how fast its particles travel.
    for (int ticks : {1, 4}) {
        auto system = Bare(0, -1, 100);
        ParticleSystemInfo& info = system->mInfo;
        info.speedMin = info.speedMax = 2;
        info.spread = 0;
        // Direction 0 is up and angles turn clockwise on the screen, so a quarter turn points
        // right and the default of pi points down.
        info.direction = 3.1415927f / 2; // to the right
        info.particleLifeMin = info.particleLifeMax = 100;
        info.appearMode = 1;             // no jitter with a zero area
        system->FireAt(50, 50);
        system->UpdateSmooth(float(ticks)); // made, not moved in this step
        ASSERT_GE(system->GetAliveCount(), 1);
        EXPECT_FLOAT_EQ(system->GetParticle(0).x, 50);
        // No new particles from here on, so index 0 is still the particle checked above.
        system->mInfo.emission = 0;
        system->UpdateSmooth(float(ticks));
        EXPECT_NEAR(system->GetParticle(0).x, 52, 1e-4) << ticks << " ticks a step";
        EXPECT_NEAR(system->GetParticle(0).y, 50, 1e-4);
    }

    // Gravity and radial acceleration act per second of the step.
    auto system = Bare(0, -1, 100);
    ParticleSystemInfo& info = system->mInfo;
    info.speedMin = info.speedMax = 0;
    info.gravityMin = info.gravityMax = 100;
    info.radialAccelMin = info.radialAccelMax = 0;
    info.particleLifeMin = info.particleLifeMax = 100;
    info.appearMode = 1;
    system->FireAt(0, 0);
    system->UpdateSmooth(10);
    system->mInfo.emission = 0;
    // The velocity is updated before the position: one step of 0.1 s raises vy to 100 x 0.1 = 10,
    // and y then moves by that whole 10 in the same step.
    system->UpdateSmooth(10); // vy = 100 x 0.1
    EXPECT_NEAR(system->GetParticle(0).vy, 10, 1e-4);
    EXPECT_NEAR(system->GetParticle(0).y, 10, 1e-4);
}

TEST(ParticleSystem, StartColoursAreRaisedToTheLeastAlphaInTheListItself)
{
    auto system = Bare(0, -1, 100);
    system->mInfo.startColors = {{1, 0.5f, 0, 0}};
    system->mInfo.endColors = {{0, 0.5f, 1, 0}};
    // Both variations are off so that the particle takes the list's colour exactly.
    system->mInfo.colorVar = 0;
    system->mInfo.alphaVar = 0;
    system->mInfo.particleLifeMin = system->mInfo.particleLifeMax = 2;
    system->FireAt(0, 0);
    system->UpdateSmooth(1);
    // The raise is written back into the lists, so a caller that reads them after the first
    // emission no longer finds the 0 it set. End colours are raised as well.
    EXPECT_FLOAT_EQ(system->mInfo.startColors[0].a, 0.005f);
    EXPECT_FLOAT_EQ(system->mInfo.endColors[0].a, 0.005f);
    const SystemParticle& p = system->GetParticle(0);
    EXPECT_FLOAT_EQ(p.a, 0.005f);
    EXPECT_FLOAT_EQ(p.r, 1);
    // Rates are the end colour minus the start colour over the particle's life: red (0 - 1) / 2 =
    // -0.5, blue (1 - 0) / 2 = 0.5.
    EXPECT_FLOAT_EQ(p.dr, -0.5f); // the end colour at the end of life
    EXPECT_FLOAT_EQ(p.db, 0.5f);

    auto plain = Bare(0, -1, 100);
    plain->FireAt(0, 0);
    plain->UpdateSmooth(1); // empty lists hold the per-channel default
    // Emission fills an empty list with one default colour, which then stays in it.
    ASSERT_EQ(plain->mInfo.startColors.size(), 1u);
    EXPECT_FLOAT_EQ(plain->GetParticle(0).r, 1);
    EXPECT_FLOAT_EQ(plain->GetParticle(0).a, 1);
}

TEST(ParticleSystem, AppearAreas)
{
    // The two cases with one size of 0 cover flat ellipses, and mode 7 stands for a value without
    // an area of its own.
    struct Case {
        int mode;
        float width, height;
    } cases[] = {{0, 0, 0}, {1, 40, 20}, {2, 40, 20}, {2, 0, 30}, {2, 30, 0}, {7, 40, 20}};
    for (const Case& c : cases) {
        auto system = Bare(0, -1, 400);
        system->mInfo.appearMode = c.mode;
        system->mInfo.appearWidth = c.width;
        system->mInfo.appearHeight = c.height;
        system->mInfo.particleLifeMin = system->mInfo.particleLifeMax = 100;
        system->FireAt(100, 100);
        // One step of 0.5 s makes 400 x 0.5 = 200 particles. They are not moved in the step that
        // makes them, so the positions read below are the starting points.
        system->UpdateSmooth(50);
        ASSERT_EQ(system->GetAliveCount(), 200) << c.mode;
        for (int i = 0; i < system->GetAliveCount(); ++i) {
            const float dx = system->GetParticle(i).x - 100, dy = system->GetParticle(i).y - 100;
            if (c.mode == 0) {
                EXPECT_LE(std::abs(dx), 2);
                EXPECT_LE(std::abs(dy), 2);
            } else if (c.mode == 1) {
                // Sizes are full widths centred on the emitter, so an offset reaches at most half
                // of them: 20 and 10 for 40 x 20.
                EXPECT_LE(std::abs(dx), 20);
                EXPECT_LE(std::abs(dy), 10);
            } else if (c.mode == 2 && c.width > 0 && c.height > 0) {
                // The ellipse equation with half axes 20 and 10, whose squares are 400 and 100;
                // the slack covers float rounding.
                EXPECT_LE(dx * dx / 400 + dy * dy / 100, 1.0001f);
            } else if (c.mode == 2) {
                EXPECT_EQ(c.width == 0 ? dx : dy, 0); // the flat axis gives 0
            } else {
                EXPECT_EQ(dx, 0); // other modes: the emitter's point
            }
        }
    }
}

TEST(ParticleSystem, RelativeDirectionTurnsWithTheEmittersMove)
{
    auto system = Bare(0, -1, 100);
    ParticleSystemInfo& info = system->mInfo;
    info.relative = true;
    info.spread = 0;
    info.direction = 0;
    info.speedMin = info.speedMax = 1;
    info.appearMode = 1;
    info.particleLifeMin = info.particleLifeMax = 100;
    system->FireAt(0, 0);
    // Set directly, not through FireAt, so that the system sees a move from 0 to 10 within the
    // step.
    system->mX = 10; // moving right: "up" turns to point back along the move
    system->UpdateSmooth(1);
    ASSERT_EQ(system->GetAliveCount(), 1);
    EXPECT_NEAR(system->GetParticle(0).vx, -1, 1e-5);
    EXPECT_NEAR(system->GetParticle(0).vy, 0, 1e-5);
}

TEST(ParticleSystem, DrawsScaledSpunTintedRectsAndRestoresTheContext)
{
    auto system = Bare(0, -1, 100);
    // The test keeps this pointer to narrow the picture later, but must not delete it.
    test::PlainImage* picture = new test::PlainImage(32, 16); // owned by the system
    ParticleSystemInfo& info = system->mInfo;
    info.image = picture;
    info.textureRects = {Rect(0, 0, 16, 16), Rect(16, 0, 16, 16)};
    // Channels are scaled by 255 and cut, not rounded: 0.5 becomes 127 and 0.25 becomes 63, as the
    // drawn colour shows.
    info.startColors = {{1, 0.5f, 0.25f, 1}};
    info.endColors = {{1, 0.5f, 0.25f, 1}};
    info.sizeStart = info.sizeEnd = 2;
    info.sizeVar = 0;
    info.spinStart = info.spinEnd = 1;
    info.drawMode = 1;
    info.particleLifeMin = info.particleLifeMax = 100;
    info.appearMode = 1;
    system->FireAt(40, 30);
    // Two ticks are 0.02 s, which at 100 a second gives two particles.
    system->UpdateSmooth(2);
    ASSERT_EQ(system->GetAliveCount(), 2);

    test::RecordingImage canvas(128, 128);
    Graphics g(&canvas);
    // Both settings are put at the opposite of what the system draws with, so a Draw that failed
    // to restore them would show.
    g.SetDrawMode(0);
    g.SetTintImages(false);
    system->Draw(g);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetTintImages());
    ASSERT_EQ(canvas.calls.size(), 2u);
    // Age 0: no spin yet, so a plain scale (a stretched draw) centred on the particle.
    EXPECT_EQ(canvas.calls[0].color, Color(255, 127, 63, 255));
    EXPECT_EQ(canvas.calls[0].mode, 1);
    // The 16 x 16 source at size 2 covers 32 x 32, and centring it on (40, 30) puts the corner at
    // (40 - 16, 30 - 16).
    EXPECT_EQ(canvas.calls[0].dest, Rect(24, 14, 32, 32));

    system->mInfo.emission = 0;
    system->UpdateSmooth(50); // age 0.5: spinning, drawn through the matrix
    canvas.calls.clear();
    system->Draw(g);
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].op, "BlitTransformed");
    // Spin is in radians per second: 1 x 0.5 s turns the particle by 0.5, and the matrix holds the
    // size times its cosine.
    EXPECT_NEAR(canvas.calls[0].linear[0], 2 * std::cos(0.5f), 1e-5);

    // A rect beyond the picture is not drawn.
    system->mInfo.textureRects.clear();
    canvas.calls.clear();
    // Both rects are 16 wide, so neither fits a picture 8 wide: the first ends at 16 and the
    // second starts there.
    picture->mWidth = 8;
    system->Draw(g);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST(ParticleSystem, TextureRectsInTurnAreSharedByEverySystem)
{
    auto first = Bare(0, -1, 100);
    auto second = Bare(0, -1, 100);
    for (auto* system : {first.get(), second.get()}) {
        // The x of each rect equals its place in the list, so the source of a particle tells which
        // turn it got.
        system->mInfo.textureRects = {Rect(0, 0, 1, 1), Rect(1, 0, 1, 1), Rect(2, 0, 1, 1)};
        system->mInfo.useRandomRect = false;
        system->mInfo.particleLifeMin = system->mInfo.particleLifeMax = 100;
        system->FireAt(0, 0);
    }
    // The turn may stand anywhere after earlier tests; it goes on from there, one for all.
    first->UpdateSmooth(1);
    const int start = first->GetParticle(0).source.mX;
    std::vector<int> rects = {start};
    for (int i = 0; i < 5; ++i) {
        ParticleSystem_t* system = i % 2 == 0 ? second.get() : first.get();
        system->UpdateSmooth(1);
        // Each update adds one particle (100 x 0.01) and none dies, so the newest is the last one.
        rects.push_back(system->GetParticle(system->GetAliveCount() - 1).source.mX);
    }
    // Starting from 2, for example, the sequence must run 2, 0, 1, 2, 0, 1 although the two
    // systems alternate. A counter kept per system would repeat values.
    for (size_t i = 1; i < rects.size(); ++i)
        EXPECT_EQ(rects[i], (rects[i - 1] + 1) % 3) << i;
}

// A particle file in a scratch folder, its picture read through an application.
class ParticleFileTest : public Testing::ScratchFolderTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the relative paths below are meant to land in its
        // scratch folder.
        ScratchFolderTest::SetUp();
        ImageLib::Image picture;
        // The rect tests depend on this size: a rect has to lie within 32 x 16 to be kept.
        picture.mWidth = 32;
        picture.mHeight = 16;
        picture.mBits = new uint32_t[32 * 16]();
        std::filesystem::create_directories("images/fx");
        ASSERT_TRUE(ImageLib::WritePngImage("images/fx/dots.png", picture));
    }

    // Built with the fixture, before SetUp and the test body, so it exists by the time a system
    // asks for its picture.
    test::PictureFileApp mApp;
};

TEST_F(ParticleFileTest, ReadsItsKeysOverTheDefaults)
{
    WriteFile("particles/burst.ini", "[Default]\r\n"
                                     "ImageFile=fx/dots.png\r\n"
                                     "nEmission=120\r\n"
                                     "fLifetime=1.5\r\n"
                                     "fParticleLifeMax=4\r\n"
                                     "fDirection=0\r\n"
                                     "bRelative=2\r\n"
                                     "fGravityMin=-1\r\n"
                                     "fSizeEnd=3\r\n"
                                     "colColorStart=1,0,0,1; 0,1,0,0.5;;\r\n"
                                     "colColorEnd=0,0,1\r\n"
                                     "iDrawMode=5\r\n"
                                     "TextureRect0=0,0,16,16\r\n"
                                     "TextureRect1=no rect\r\n"
                                     "TextureRect2=16,0,16,16\r\n"
                                     "TextureRect3=16,8,16,16\r\n"
                                     "TextureRect5=0,0,1,1\r\n"
                                     "bUseRandomRect=0\r\n"
                                     "SizeX=40\r\n"
                                     "AppearMode=2\r\n");
    ParticleSystem_t system("particles/burst.ini", 50);
    const ParticleSystemInfo& info = system.mInfo;
    ASSERT_NE(info.image, nullptr);
    EXPECT_EQ(info.image->GetWidth(), 32);
    EXPECT_EQ(info.emission, 120);
    EXPECT_FLOAT_EQ(info.lifetime, 1.5f);
    EXPECT_FLOAT_EQ(info.particleLifeMin, 1); // untouched keys keep their defaults
    EXPECT_FLOAT_EQ(info.particleLifeMax, 4);
    EXPECT_EQ(info.direction, 0);
    // The file says 2, which does not count as true.
    EXPECT_FALSE(info.relative);
    EXPECT_FLOAT_EQ(info.gravityMin, -1);
    EXPECT_FLOAT_EQ(info.sizeEnd, 3);
    // The space after the first semicolon does no harm, and the empty pieces after the last colour
    // add no entries.
    ASSERT_EQ(info.startColors.size(), 2u);
    EXPECT_FLOAT_EQ(info.startColors[1].a, 0.5f);
    ASSERT_EQ(info.endColors.size(), 1u);
    EXPECT_FLOAT_EQ(info.endColors[0].b, 1);
    EXPECT_FLOAT_EQ(info.endColors[0].a, 0); // a field that does not parse reads 0
    EXPECT_EQ(info.drawMode, 1);
    // Rect 1 is no rectangle and rect 3 leaves the picture; rect 4 is missing, which ends the list.
    EXPECT_EQ(info.textureRects, (std::vector<Rect>{Rect(0, 0, 16, 16), Rect(16, 0, 16, 16)}));
    EXPECT_FALSE(info.useRandomRect);
    EXPECT_FLOAT_EQ(info.appearWidth, 40);
    EXPECT_EQ(info.appearMode, 2);

    // The channel form wins over the lists; loading again appends.
    WriteFile("particles/plain.ini", "[Default]\r\ncolColorStartR=0.5\r\ncolColorEndA=0\r\n"
                                     "colColorStart=0,0,0,0\r\nImageFile=missing.png\r\n");
    EXPECT_TRUE(system.LoadIni("particles/plain.ini", "Default"));
    // Two colours from the first file plus one from this one. The new entry has red 0.5, not the 0
    // of the colour list beside it, and channels without a key are 1.
    ASSERT_EQ(system.mInfo.startColors.size(), 3u);
    EXPECT_FLOAT_EQ(system.mInfo.startColors[2].r, 0.5f);
    EXPECT_FLOAT_EQ(system.mInfo.startColors[2].g, 1);
    EXPECT_FLOAT_EQ(system.mInfo.endColors[1].a, 0);
    EXPECT_EQ(system.mInfo.image, nullptr); // the first picture was let go
    // Unlike the colours, the rects of the earlier file do not survive the second load.
    EXPECT_TRUE(system.mInfo.textureRects.empty());
    EXPECT_FALSE(system.LoadIni("particles/none.ini", "Default"));
}

TEST_F(ParticleFileTest, TextureRectTextsNeedThreeCommasAfterDigitsAndAPlaceInThePicture)
{
    // Some of the refusals: "1,2,3" has two commas, "0,0,16,17" is one row taller than the
    // picture, and "-1,0,2,2" starts left of it. An empty rect is accepted, and so is a trailing
    // comma.
    const char* texts[] = {"0,0,16,16", "1,2,3",    "0,0,16,17", "a,b,c,d",    "0,,1,1,1", "-1,0,2,2",
                           "0,0,0,0",   "9,",       "00",        "0,0,32,16,", "3,4,5,6"};
    std::string file = "[Default]\r\nImageFile=fx/dots.png\r\n";
    // Numbers run from 0 without a gap, since a missing one would end the list early. The last
    // text is valid, which proves that the refused ones before it did not stop the reading.
    for (size_t n = 0; n < std::size(texts); ++n)
        file += "TextureRect" + std::to_string(n) + "=" + texts[n] + "\r\n";
    WriteFile("rects.ini", file);
    ParticleSystem_t system("rects.ini", 0);
    EXPECT_EQ(system.mInfo.textureRects, (std::vector<Rect>{Rect(0, 0, 16, 16), Rect(0, 0, 0, 0), Rect(0, 0, 0, 0),
                                                            Rect(0, 0, 32, 16), Rect(3, 4, 5, 6)}));
}

} // namespace
} // namespace Mivo
