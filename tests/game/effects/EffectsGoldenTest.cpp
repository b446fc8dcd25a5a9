// A scene of every kind of this folder's objects, stepped tick by tick as a screen steps
// them and drawn at fixed ticks, against golden pictures: a keyed animation (scale, angle and
// colour keys), a spark burst, a scrolling tiled sprite, a sprite flying an arc and a turning
// card. The sheets are drawn here; the random draws are seeded.

#include "game/effects/AnimSprite.h"
#include "game/effects/EffectList.h"
#include "game/effects/ImageFlipper.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/PathAnimSprite.h"
#include "game/effects/SparkBurst.h"
#include "game/effects/TiledAnimSprite.h"
#include "game/effects/TrajectorySet.h"

#include "EffectTestSupport.h"
#include "framework/common/MersenneTwister.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"
#include "framework/raster/Rasterizer.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <memory>

namespace Mivo {
namespace {

std::unique_ptr<MemoryImage> Blank(int width, int height, int columns = 1)
{
    auto image = std::make_unique<MemoryImage>();
    image->CreateBlank(width, height);
    image->mColumns = columns;
    return image;
}

// Four 16 x 16 cells: framed squares of four colours, each with a bar that shows its turn.
std::unique_ptr<MemoryImage> DrawKeyedCells()
{
    auto image = Blank(64, 16);
    Graphics g(image.get());
    const Color colors[] = {{240, 200, 60}, {90, 200, 120}, {80, 140, 240}, {230, 90, 160}};
    for (int i = 0; i < 4; ++i) {
        g.SetColor(colors[i]);
        g.FillRect(i * 16 + 1, 1, 14, 14);
        g.SetColor(Color(255, 255, 255));
        g.DrawRect(i * 16 + 1, 1, 13, 13);
        g.FillRect(i * 16 + 7, 3, 2, 6);
    }
    return image;
}

// Four 8 x 8 glows of falling brightness.
std::unique_ptr<MemoryImage> DrawSparkCels()
{
    auto image = Blank(32, 8, 4);
    Graphics g(image.get());
    for (int i = 0; i < 4; ++i) {
        g.SetColor(Color(255, 220 - 40 * i, 120, 255 - 50 * i));
        g.FillRect(i * 8 + 2, 1, 4, 6);
        g.FillRect(i * 8 + 1, 2, 6, 4);
    }
    return image;
}

// A 32 x 32 two-tone checker with a dot.
std::unique_ptr<MemoryImage> DrawTile()
{
    auto image = Blank(32, 32);
    Graphics g(image.get());
    g.SetColor(Color(40, 60, 110));
    g.FillRect(0, 0, 32, 32);
    g.SetColor(Color(70, 100, 170));
    g.FillRect(0, 0, 16, 16);
    g.FillRect(16, 16, 16, 16);
    g.SetColor(Color(250, 250, 250, 160));
    g.FillRect(22, 5, 4, 4);
    return image;
}

std::unique_ptr<MemoryImage> DrawCard(const Color& face, const Color& stripe)
{
    auto image = Blank(48, 32);
    Graphics g(image.get());
    g.SetColor(face);
    g.FillRect(0, 0, 48, 32);
    g.SetColor(stripe);
    g.FillRect(6, 12, 36, 8);
    return image;
}

class EffectsGoldenTest : public ::testing::Test {
protected:
    // Rotated and scaled sprites go through the software rasterizer, which the game's
    // application readies at start.
    static void SetUpTestSuite() { InitRasterizerTable(); }

    EffectsGoldenTest()
        : mKeyedPicture(DrawKeyedCells()), mSparkPicture(DrawSparkCels()), mTilePicture(DrawTile()),
          mFront(DrawCard(Color(230, 230, 210), Color(200, 60, 60))),
          mBack(DrawCard(Color(60, 90, 60), Color(230, 200, 80)))
    {
        mKeyedSheet.mImage = mKeyedPicture.get();
        mKeyedSheet.mCells = {{0, 0, 16, 16}, {16, 0, 16, 16}, {32, 0, 16, 16}, {48, 0, 16, 16}};
        mTileSheet.mImage = mTilePicture.get();
        mTileSheet.mCells = {{0, 0, 32, 32}};
        mTileSheet.mActiveCell = mTileSheet.mCells[0];

        // The tiled cover starts one cell above and left of the screen, so it goes first.
        mEffects.Add(Tiled());
        mEffects.Add(Keyed());
        mPath = TrajectorySet::MakeArcPath(16, 236, 150, 236, -60);
        mEffects.Add(Flier());

        SeedRandom(4357);
        SparkBurst burst;
        burst.speedX = 1.2f;
        burst.speedY = 1.6f;
        burst.gravityDivisor = 2000;
        burst.image = mSparkPicture.get();
        burst.alphaLoss = 4;
        burst.Fire(mSparks, 188, 60, 24);
        mFlipper = std::make_unique<ImageFlipper>(mFront.get(), mBack.get(), nullptr, 196, 200, nullptr);
    }

    AnimSprite* Keyed()
    {
        auto* sprite = new AnimSprite;
        test::ParseAnimKeys(*sprite, {"Frames=0,1,2,3", "FrameDelay=8", "Scales=1,2.5,1,1.8", "Angles=0,90,200,270",
                       "StartColor=FFA040", "EndColor=40C0FF", "ColorDelay=40"});
        sprite->SetSheet(&mKeyedSheet);
        sprite->mLayer = 1;
        sprite->SetPos(56.0f, 170.0f);
        sprite->Restart();
        return sprite;
    }

    AnimSprite* Tiled()
    {
        auto* sprite = new TiledAnimSprite;
        test::ParseAnimKeys(*sprite, {"Width=112", "Height=100", "SpeedX=0.8", "SpeedY=-0.35"});
        sprite->SetSheet(&mTileSheet);
        sprite->Restart();
        return sprite;
    }

    AnimSprite* Flier()
    {
        auto* sprite = new PathAnimSprite(mPath->mTotalLength * 2, mPath.get(), false);
        test::ParseAnimKeys(*sprite, {"Frames=3,2,1,0", "FrameDelay=6", "DrawAdditive=1"});
        sprite->SetSheet(&mKeyedSheet);
        sprite->Restart();
        return sprite;
    }

    void Tick()
    {
        mEffects.Update();
        mFlipper->Update();
        mEffects.UpdateSmooth(1);
        MoveParticles(mSparks, 1);
    }

    void DrawAndCompare(int tick)
    {
        MemoryImage frame;
        frame.CreateBlank(256, 256);
        Graphics g(&frame);
        g.SetColor(Color(24, 20, 32));
        g.FillRect(0, 0, 256, 256);
        mEffects.Draw(g);
        for (const auto& spark : mSparks)
            spark->Draw(g);
        mFlipper->Draw(g);
        test::ExpectMatchesGolden(frame, std::string(MIVO_TEST_DATA_DIR) + "/effects/scene_tick" +
                                             std::to_string(tick) + ".png");
    }

    std::unique_ptr<MemoryImage> mKeyedPicture, mSparkPicture, mTilePicture, mFront, mBack;
    ImageSheet mKeyedSheet, mTileSheet;
    std::unique_ptr<TrajectoryPath> mPath;
    EffectList mEffects{true};
    std::vector<std::unique_ptr<ImageParticle>> mSparks;
    std::unique_ptr<ImageFlipper> mFlipper;
};

TEST_F(EffectsGoldenTest, SceneAtTicks0_15_30_60)
{
    int tick = 0;
    for (int shot : {0, 15, 30, 60}) {
        for (; tick < shot; ++tick)
            Tick();
        DrawAndCompare(shot);
    }
}

} // namespace
} // namespace Mivo
