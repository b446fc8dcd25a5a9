// A gallery of the named effects that draw pictures handed to them or found by resource id,
// stepped tick by tick on stand-in pictures with fixed seeds and drawn at fixed ticks against
// golden pictures: a zooming message, two circling pictures, a blinking picture, the spinning
// combo label, the hint bonus's flying strips and a bar's flash band. A second gallery plays
// the effects that read animation files (dust, knife, coins, items scaling in, the freeze-time
// fliers) on stand-in sheets. Each ends.

#include "game/effects/DustEffect.h"
#include "game/effects/EffectBandFlash.h"
#include "game/effects/EffectBlinkImage.h"
#include "game/effects/EffectCoin.h"
#include "game/effects/EffectFreezeTime.h"
#include "game/effects/EffectHintBonus.h"
#include "game/effects/EffectKnife.h"
#include "game/effects/EffectList.h"
#include "game/effects/EffectScaleItem.h"
#include "game/effects/EffectSpinImage.h"
#include "game/effects/EffectSwapImages.h"
#include "game/effects/EffectZoomFade.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/ImageSheetCache.h"
#include "game/effects/NamedPicture.h"

#include "framework/common/MersenneTwister.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"
#include "framework/raster/Rasterizer.h"
#include "platform/CRandom.h"
#include "tests/framework/resources/PakTestFixture.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <memory>

namespace Mivo {
namespace {

// A framed block of w x h in `color` with a white bar that shows its turn.
std::unique_ptr<MemoryImage> Block(int w, int h, const Color& color)
{
    auto image = std::make_unique<MemoryImage>();
    image->CreateBlank(w, h);
    Graphics g(image.get());
    g.SetColor(color);
    g.FillRect(1, 1, w - 2, h - 2);
    g.SetColor(Color(255, 255, 255));
    g.DrawRect(1, 1, w - 3, h - 3);
    g.FillRect(w / 2 - 1, 3, 2, h / 3);
    return image;
}

std::unique_ptr<MemoryImage> gLabel, gText, gBand;

bool GalleryResources(const std::string& name, Image*& image)
{
    if (name.rfind("IMAGE_", 0) != 0)
        return false;
    image = name == "IMAGE_MENUTEXT" ? gText.get() : name == "IMAGE_RATING_BLICK" ? gBand.get() : gLabel.get();
    return true;
}

// The software rasterizer and both random sources, seeded alike.
void StartGallery(unsigned seed)
{
    InitRasterizerTable();
    platform::CSrand(seed);
    SeedRandom(seed);
}

// Steps the list to each shot tick, draws it on a dark 256 x 256 frame against
// "<name>_tick<n>.png", then runs it until it is empty.
void PlayGallery(EffectList& effects, const std::string& name, std::initializer_list<int> shots)
{
    int tick = 0;
    for (const int shot : shots) {
        for (; tick < shot; ++tick) {
            effects.Update();
            effects.UpdateSmooth(1);
        }
        MemoryImage frame;
        frame.CreateBlank(256, 256);
        Graphics g(&frame);
        g.SetColor(Color(24, 20, 32));
        g.FillRect(0, 0, 256, 256);
        effects.Draw(g);
        test::ExpectMatchesGolden(frame, std::string(MIVO_TEST_DATA_DIR) + "/game/effects/" + name + "_tick" +
                                             std::to_string(shot) + ".png");
    }
    for (; tick < 2000 && effects.GetCount() > 0; ++tick) {
        effects.Update();
        effects.UpdateSmooth(1);
    }
    EXPECT_EQ(effects.GetCount(), 0u) << name;
}

TEST(NamedEffectsGolden, GalleryMatchesAtFixedTicksAndEnds)
{
    StartGallery(21);
    gLabel = Block(48, 24, Color(230, 90, 160));
    gText = Block(96, 80, Color(90, 200, 120));
    gBand = Block(60, 30, Color(80, 140, 240));
    SetResourcePictureLookup(GalleryResources);
    const auto message = Block(60, 30, Color(240, 200, 60));
    const auto first = Block(20, 20, Color(80, 140, 240)), second = Block(20, 20, Color(240, 120, 60));

    EffectList effects(true);
    effects.Add(new EffectZoomFade(message.get(), 64, 60, 30, nullptr, 40));
    effects.Add(new EffectSwapImages(first.get(), second.get(), 190, 60, 34));
    effects.Add(new EffectBlinkImage(40, 170, message.get(), 5, 10, true, 3));
    effects.Add(new EffectSpinImage(128, 128, 1));
    effects.Add(new EffectHintBonus(200, 190, 0, 0, {}, nullptr));
    effects.Add(new EffectBandFlash(100, 220, Rect(0, 4, 0, 20)));
    SetResourcePictureLookup(nullptr);

    PlayGallery(effects, "named", {12, 40, 90});
}

// A 2 x 2 field of 40-pixel cells at (150, 150), every cell holding item 1.
class SquareField : public EffectField {
public:
    explicit SquareField(Image* item) : mItem(item) {}
    Rect GetActiveArea() const override { return Rect(0, 0, 2, 2); }
    int GetItemId(int, int) const override { return 1; }
    bool IsActive(int, int) const override { return true; }
    Image* GetItemPicture(int, int) const override { return mItem; }
    float GetCellPixelX(int column, int) const override { return float(CellX(column, true)); }
    float GetCellPixelY(int, int row) const override { return float(CellY(row, true)); }
    int CellX(int column, bool centre) const override { return 150 + 40 * column + (centre ? 20 : 0); }
    int CellY(int row, bool centre) const override { return 150 + 40 * row + (centre ? 20 : 0); }

private:
    Image* mItem;
};

std::unique_ptr<MemoryImage> gItem, gDustStrip, gSpark;

ItemPictures GalleryItem(int id)
{
    return id == 1 ? ItemPictures{gItem.get(), gDustStrip.get()} : ItemPictures{};
}

bool GallerySpark(const std::string& name, Image*& image)
{
    image = gSpark.get();
    return name == "IMAGE_LIGHTNING";
}

class SheetEffectsGolden : public Testing::ScratchFolderTest {
protected:
    void TearDown() override
    {
        SetItemPictureLookup(nullptr);
        SetResourcePictureLookup(nullptr);
        ImageSheetCache::Get().DeleteAll();
        ScratchFolderTest::TearDown();
    }
    // An animation of `frames` (cells 0..3 in turn, 3 ticks each) on a sheet of four 16-pixel
    // cells in a row, its picture `sheet` put into the sheet cache as the game's loading does.
    void WriteAnim(const std::string& name, int frames, const std::string& extra, Image* sheet)
    {
        std::string list;
        for (int i = 0; i < frames; ++i)
            list += (i ? "," : "") + std::to_string(i % 4);
        WriteFile(name, "[Main]\r\nSprite=Sheet\r\nFrameDelay=3\r\nFrames=" + list + "\r\n" + extra +
                            "[Sheet]\r\nImageFile=images/none\r\nRects=0,0,16,16\r\nColCount=4\r\nRowCount=1\r\n");
        AnimSprite loader;
        loader.LoadFromFile(name);
        loader.GetSheet()->mImage = sheet;
    }
};

TEST_F(SheetEffectsGolden, DustKnifeCoinsScaleInAndFreezeTimeMatchAtFixedTicksAndEnd)
{
    StartGallery(33);
    gItem = Block(40, 40, Color(240, 160, 60));
    gDustStrip = Block(320, 40, Color(200, 200, 120));
    gSpark = Block(8, 8, Color(160, 220, 255));
    const auto cells = Block(64, 16, Color(120, 220, 160));
    SetItemPictureLookup(GalleryItem);
    SetResourcePictureLookup(GallerySpark);

    WriteAnim("data/coin.anim", 4, "", cells.get());
    WriteAnim("data/knife.anim", 1, "", cells.get());
    WriteAnim("data/probka.anim", 4, "", cells.get());
    WriteFile("data/dust.anim", "[Main]\r\nSprite=Sheet\r\nNeverEnding=0\r\nFrameDelay=3\r\n"
                                "Frames=0,1,2,3,4,5,6,7\r\nScales=1,1.1,1.2,1.3,1.4,1.5,1.6,1.7\r\n"
                                "[Sheet]\r\nImageFile=images/none\r\nRects=0,0,40,40\r\nColCount=8\r\nRowCount=1\r\n");
    WriteFile("data/item.anim", "[Main]\r\nImageFile=images/none\r\nRects=0,0,40,40\r\n");
    WriteFile("data/scaleitem.anim", "[Main]\r\nSprite=data/item.anim\r\nNeverEnding=0\r\nStayOnLast=1\r\n"
                                     "FrameDelay=3\r\nFrames=0,0,0,0\r\nScales=0.2,0.6,1.2,1\r\n");
    ASSERT_NE(LoadImageSheet("data/item.anim", false, false), nullptr);

    const SquareField field(gItem.get());
    EffectList effects(true);
    effects.Add(new DustEffect({1, 0, 50, 50}));
    effects.Add(new EffectKnife({1, 0, 150, 60}));
    effects.Add(new EffectCoin(20, 230, 120, 120, 3, nullptr));
    effects.Add(new EffectScaleItem(field, nullptr));
    effects.Add(new EffectFreezeTime(60, 200, 230, 230, 40, 140, nullptr, 0));
    PlayGallery(effects, "sheets", {10, 30, 60});
}

} // namespace
} // namespace Mivo
