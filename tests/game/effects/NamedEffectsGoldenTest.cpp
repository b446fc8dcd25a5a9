// A gallery of the named effects that draw pictures handed to them or found by resource id,
// stepped tick by tick on stand-in pictures with fixed seeds and drawn at fixed ticks against
// golden pictures: a zooming message, two circling pictures, a blinking picture, the spinning
// combo label, the hint bonus's flying strips and a bar's flash band. It ends.

#include "game/effects/EffectBandFlash.h"
#include "game/effects/EffectBlinkImage.h"
#include "game/effects/EffectHintBonus.h"
#include "game/effects/EffectList.h"
#include "game/effects/EffectSpinImage.h"
#include "game/effects/EffectSwapImages.h"
#include "game/effects/EffectZoomFade.h"
#include "game/effects/NamedPicture.h"

#include "framework/common/MersenneTwister.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"
#include "framework/raster/Rasterizer.h"
#include "platform/CRandom.h"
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

TEST(NamedEffectsGolden, GalleryMatchesAtFixedTicksAndEnds)
{
    InitRasterizerTable();
    platform::CSrand(21);
    SeedRandom(21);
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

    int tick = 0;
    for (const int shot : {12, 40, 90}) {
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
        test::ExpectMatchesGolden(frame, std::string(MIVO_TEST_DATA_DIR) + "/game/effects/named_tick" +
                                             std::to_string(shot) + ".png");
    }
    for (; tick < 1000 && effects.GetCount() > 0; ++tick) {
        effects.Update();
        effects.UpdateSmooth(1);
    }
    EXPECT_EQ(effects.GetCount(), 0u);
}

} // namespace
} // namespace Mivo
