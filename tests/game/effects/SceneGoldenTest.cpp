// An effect scene and a particle system, ticked as a screen ticks them (one logic tick and
// one frame of one tick at a time) and drawn at fixed frames against golden pictures. The
// scene has an emitter running round a box curve, a wobbling (MOTION_RAND) emitter on a box
// outline and one sampling a shape picture; the particle system spins additive rects. The
// pictures are drawn here; the seeds are fixed (the generator is seeded before the scene is read).

#include "game/effects/EffectScene_t.h"
#include "game/effects/NamedPicture.h"
#include "game/effects/ParticleSystem_t.h"

#include "EffectTestSupport.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"
#include "framework/raster/Rasterizer.h"
#include "platform/CRandom.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Mivo {
namespace {

std::unique_ptr<MemoryImage> Blank(int width, int height)
{
    auto image = std::make_unique<MemoryImage>();
    image->CreateBlank(width, height);
    return image;
}

// A soft round glow: white, alpha falling from the centre.
std::unique_ptr<MemoryImage> DrawGlow(int size)
{
    auto image = Blank(size, size);
    uint32_t* pixels = image->GetPixels();
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            const uint32_t alpha = d >= 1 ? 0 : uint32_t((1 - d) * (1 - d) * 255);
            pixels[y * size + x] = alpha << 24 | 0xFFFFFF;
        }
    image->MarkPixelsChanged();
    return image;
}

// Two 8 x 8 cells: a filled square and a diamond.
std::unique_ptr<MemoryImage> DrawCells()
{
    auto image = Blank(16, 8);
    uint32_t* pixels = image->GetPixels();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            pixels[y * 16 + x] = 0xFFFFFFFF;
            if (std::abs(x - 4) + std::abs(y - 4) <= 3)
                pixels[y * 16 + 8 + x] = 0xFFFFFFFF;
        }
    image->MarkPixelsChanged();
    return image;
}

// A 32 x 32 ring, opaque on the ring and transparent (with a blue byte) elsewhere.
std::unique_ptr<MemoryImage> DrawRing()
{
    auto image = Blank(32, 32);
    uint32_t* pixels = image->GetPixels();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(x - 15.5f, y - 15.5f);
            pixels[y * 32 + x] = d > 11 && d < 15 ? 0xFF000000 : 0x000000FF;
        }
    image->MarkPixelsChanged();
    return image;
}

class SceneGoldenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitRasterizerTable(); }

    SceneGoldenTest() : mGlow(DrawGlow(16)), mRing(DrawRing())
    {
        sPictures = this;
        SetResourcePictureLookup(&Lookup);
        IniFile file = test::ParseIni({
            "[Main]", "Time=1.2",
            // Round the box curve, twice a cycle, never ending, with a warm trail.
            "[ItemCurve]", "Image=GLOW", "LineIndex=0", "TRAJECTORY_SPEED=0,2", "NeverEnding=1", "DrawAdditive=1",
            "NUMBER=0,4;1,60", "EMISSION_RANGE=0,1", "LIFE=0,0.4", "SIZE=0,1.4;1,0.3", "ALPHA=0,255;1,40",
            "COLOR=0,0xFFFFC040;1,0xFFFF4020", "Intense=1",
            // On the outline of an 80 x 50 box, drifting up and wobbling.
            "[ItemOutline]", "Image=GLOW", "Shape=2", "WIDTH=0,80", "HEIGHT=0,50", "NUMBER=0,30", "EMISSION_RANGE=0,1",
            "LIFE=0,0.8", "LIFE_VAR=0,0.4", "SIZE=0,0.8", "SIZE_VAR=0,0.1", "ALPHA=0,200;0.7,200;1,0",
            "COLOR=0,0xFF60C0FF;1,0xFFC060FF", "VELOCITY=0,0.3", "START_DIRECTION=0,0", "START_SPREAD=0,1",
            "MOTION_RAND=0,3", "SPIN=0,0.05", "Intense=0",
            // Sparks on the ring picture, stretched over a 60 x 60 box.
            "[ItemShape]", "Image=GLOW", "ShapeName=RING", "Shape=1", "WIDTH=0,60", "HEIGHT=0,60", "NUMBER=0,40",
            "EMISSION_RANGE=0,1", "LIFE=0,0.3", "SIZE=0,0.4", "ALPHA=0,255", "COLOR=0,0xFFFFFFFF", "Intense=0",
            "DrawAdditive=1",
            "[Line]", "Type=1", "Points=1,128,128,150,90",
        });
        platform::CSrand(548485);
        mScene.Load(file);
        mScene.SetPosition(128, 128);
        // The outline and shape emitters stay where they were placed.
        mScene.GetItem(1)->mX = 70;
        mScene.GetItem(1)->mY = 190;
        mScene.GetItem(2)->mX = 190;
        mScene.GetItem(2)->mY = 190;

        platform::CSrand(4357);
        mSystem = std::make_unique<ParticleSystem_t>("", 100);
        ParticleSystemInfo& info = mSystem->mInfo;
        info.image = DrawCells().release(); // owned by the system
        info.textureRects = {Rect(0, 0, 8, 8), Rect(8, 0, 8, 8)};
        info.emission = 60;
        info.lifetime = 0.8f;
        info.particleLifeMin = 0.4f;
        info.particleLifeMax = 0.9f;
        info.direction = 0;
        info.spread = 1.2f;
        info.speedMin = 0.8f;
        info.speedMax = 1.6f;
        info.gravityMin = info.gravityMax = 2;
        info.sizeStart = 1.5f;
        info.sizeEnd = 0.5f;
        info.spinStart = 2;
        info.spinEnd = 6;
        info.startColors = {{1, 0.9f, 0.3f, 1}, {0.4f, 1, 0.6f, 1}};
        info.endColors = {{1, 0.2f, 0.1f, 0}, {0.2f, 0.4f, 1, 0}};
        info.drawMode = 1;
        info.appearMode = 2;
        info.appearWidth = 20;
        info.appearHeight = 10;
        mSystem->FireAt(60, 70);
    }
    ~SceneGoldenTest() override { SetResourcePictureLookup(nullptr); }

    static bool Lookup(const std::string& name, Image*& image)
    {
        image = name == "GLOW" ? sPictures->mGlow.get() : name == "RING" ? sPictures->mRing.get() : nullptr;
        return image != nullptr;
    }

    void Frame()
    {
        mScene.Update();
        mScene.UpdateSmooth(1);
        mSystem->UpdateSmooth(1);
    }

    void DrawAndCompare(int frame)
    {
        MemoryImage canvas;
        canvas.CreateBlank(256, 256);
        Graphics g(&canvas);
        g.SetColor(Color(18, 20, 40));
        g.FillRect(0, 0, 256, 256);
        mScene.Draw(g);
        mSystem->Draw(g);
        test::ExpectMatchesGolden(canvas, std::string(MIVO_TEST_DATA_DIR) + "/effects/emitters_frame" +
                                              std::to_string(frame) + ".png");
    }

    static inline SceneGoldenTest* sPictures = nullptr;
    std::unique_ptr<MemoryImage> mGlow, mRing;
    EffectScene_t mScene;
    std::unique_ptr<ParticleSystem_t> mSystem;
};

TEST_F(SceneGoldenTest, EmittersAtFrames10_40_120)
{
    int frame = 0;
    for (int shot : {10, 40, 120}) {
        for (; frame < shot; ++frame)
            Frame();
        DrawAndCompare(shot);
    }
    EXPECT_TRUE(mSystem->IsIdle()); // its 0.8 s are over; its last particles live on
    EXPECT_FALSE(mScene.IsDone());  // a never-ending item
}

} // namespace
} // namespace Mivo
