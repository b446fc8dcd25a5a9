// The radio button through the real widget manager, and its looks.
#include "game/shell/RadioButton.h"

#include "framework/widgets/WidgetManager.h"
#include "tests/game/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

namespace Mivo::test {
namespace {

// Clearly red; the glyphs' edges blend with what lies below.
bool IsRed(uint32_t pixel) { return (pixel >> 16 & 0xFF) > 0xC0 && (pixel >> 8 & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60; }

// Draws the radio on a fresh opaque blue canvas. Blue is not among the colours the tests expect of
// the radio, so a blue pixel is one it left alone.
std::unique_ptr<MemoryImage> DrawOn(RadioButton& radio, int width, int height)
{
    auto canvas = SolidImage(width, height, 0xFF0000FF);
    Graphics g(canvas.get());
    radio.Draw(&g);
    return canvas;
}

TEST(RadioButton, ReleasingOverItChecksAndElsewhereUnchecks)
{
    auto manager = MakeManager();
    RecordingListener listener;
    RadioButton radio(nullptr, nullptr, 7, &listener, nullptr, nullptr, nullptr);
    radio.Resize(10, 10, 20, 20);
    manager->AddWidget(&radio);

    manager->MouseMove(15, 15);
    manager->MouseDown(15, 15, 1);
    // Pressing alone must not change or report anything; the choice falls on release.
    EXPECT_TRUE(listener.mCalls.empty());
    manager->MouseUp(15, 15, 1);
    EXPECT_TRUE(radio.IsChecked());

    // The radio is checked when this press begins. Dragging off and releasing outside unchecks it,
    // so the result depends on where the button is let go and not on the earlier state.
    manager->MouseDown(15, 15, 1);
    manager->MouseMove(100, 100);
    manager->MouseUp(100, 100, 1);
    EXPECT_FALSE(radio.IsChecked());
    EXPECT_EQ(listener.mCalls, (std::vector<std::string>{"toggled 7 1", "toggled 7 0"}));

    // The second argument decides whether the listener is told. With false the state changes
    // silently; with true a call goes out even though the radio is already checked.
    radio.SetChecked(true, false);
    EXPECT_TRUE(radio.IsChecked());
    EXPECT_EQ(listener.mCalls.size(), 2u);
    radio.SetChecked(true, true);
    EXPECT_EQ(listener.mCalls.back(), "toggled 7 1");
    // The radio is a local declared after the manager, so it is destroyed first. It is taken out
    // here so that the manager does not keep a pointer to it.
    manager->RemoveWidget(&radio);
}

TEST(RadioButton, WithoutPicturesAGreyBoxInAWhiteFrameWithAYellowCross)
{
    RadioButton radio(nullptr, nullptr, 1, nullptr, nullptr, nullptr, nullptr);
    // The canvas is two pixels larger than the radio, so pixel (10, 10) shows that nothing is
    // drawn past its last column and row, which are 9.
    radio.Resize(0, 0, 10, 10);
    auto unchecked = DrawOn(radio, 12, 12);
    EXPECT_EQ(PixelAt(*unchecked, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*unchecked, 9, 5), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*unchecked, 5, 5), 0xFF505050u);
    // (1, 1) is already grey, so the frame is one pixel thick.
    EXPECT_EQ(PixelAt(*unchecked, 1, 1), 0xFF505050u);
    EXPECT_EQ(PixelAt(*unchecked, 10, 10), 0xFF0000FFu);

    radio.SetChecked(true, false);
    auto checked = DrawOn(radio, 12, 12);
    // For red and green this gives 255 * 255 / 256, cut to 254 or 0xFE; blue stays 0.
    const uint32_t cross = 0xFFFEFE00; // an opaque line scales its colour by 255 / 256
    EXPECT_EQ(PixelAt(*checked, 1, 1), cross);
    EXPECT_EQ(PixelAt(*checked, 5, 5), cross);
    // (1, 1) and (5, 5) lie on the falling diagonal and (8, 2) on the rising one, while (5, 2) is
    // on neither and keeps the grey of the box.
    EXPECT_EQ(PixelAt(*checked, 8, 2), cross);
    EXPECT_EQ(PixelAt(*checked, 5, 2), 0xFF505050u);
}

// The state picks the picture: disabled, pressed, hovered (unchecked only), then the
// normal or checked picture or its part of a strip.
TEST(RadioButton, TheStateChoosesThePicture)
{
    // Each picture has a red value of its own, so a single pixel tells which one was drawn.
    auto normal = SolidImage(4, 4, 0xFF100000);
    auto checkedImage = SolidImage(4, 4, 0xFF200000);
    auto over = SolidImage(4, 4, 0xFF300000);
    auto down = SolidImage(4, 4, 0xFF400000);
    auto disabled = SolidImage(4, 4, 0xFF500000);
    RadioButton radio(normal.get(), checkedImage.get(), 1, nullptr, over.get(), down.get(), disabled.get());
    radio.Resize(0, 0, 4, 4);
    // The pressed picture needs the pointer over the radio as well: the sixth row is pressed but
    // not hovered and shows the checked picture. The fourth shows that hovering changes nothing
    // once checked, and the last that disabled wins over all the others.
    struct Case {
        bool checked, over, down, disabled;
        uint32_t expected;
    } cases[] = {
        {false, false, false, false, 0xFF100000}, {true, false, false, false, 0xFF200000},
        {false, true, false, false, 0xFF300000},  {true, true, false, false, 0xFF200000},
        {false, true, true, false, 0xFF400000},   {true, false, true, false, 0xFF200000},
        {true, true, true, true, 0xFF500000},
    };
    for (const Case& c : cases) {
        // The state is set directly, without a widget manager, so that combinations can be tried
        // that are awkward to reach with the mouse.
        radio.mChecked = c.checked;
        radio.mIsOver = c.over;
        radio.mIsDown = c.down;
        radio.mDisabled = c.disabled;
        EXPECT_EQ(PixelAt(*DrawOn(radio, 4, 4), 1, 1), c.expected)
            << c.checked << c.over << c.down << c.disabled;
    }

    // One strip: parts by the checked and unchecked rectangles.
    auto strip = SolidImage(8, 4, 0xFF000010);
    // Recolours the right half, columns 4 to 7, so the two parts of the strip can be told apart.
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            strip->GetPixels()[y * 8 + x] = 0xFF000020;
    // The same image is passed as both the normal and the checked picture, which is what makes the
    // radio take parts by rectangle.
    RadioButton striped(strip.get(), strip.get(), 1, nullptr, nullptr, nullptr, nullptr);
    striped.Resize(0, 0, 4, 4);
    striped.mUncheckedRect = Rect(0, 0, 4, 4);
    striped.mCheckedRect = Rect(4, 0, 4, 4);
    striped.mOverRect = Rect(4, 0, 4, 4);
    EXPECT_EQ(PixelAt(*DrawOn(striped, 4, 4), 1, 1), 0xFF000010u);
    striped.mChecked = true;
    EXPECT_EQ(PixelAt(*DrawOn(striped, 4, 4), 1, 1), 0xFF000020u);
    striped.mChecked = false;
    // An unchecked radio under the pointer uses mOverRect. That rectangle is the right half here,
    // hence the second colour although the radio is not checked.
    striped.mIsOver = true;
    EXPECT_EQ(PixelAt(*DrawOn(striped, 4, 4), 1, 1), 0xFF000020u);
}

TEST(RadioButton, TheLabelUsesTheDefaultFontWithoutOneOfItsOwn)
{
    auto font = FixtureFont();
    RadioButton radio(nullptr, nullptr, 1, nullptr, nullptr, nullptr, nullptr);
    radio.Resize(0, 0, 60, 20);
    radio.mLabel = L"WWW";
    radio.SetColor(0, Color(255, 0, 0));
    // Draws anew on every call, so each count reflects the fonts available at that moment.
    auto countRed = [&] {
        auto canvas = DrawOn(radio, 60, 20);
        int red = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                red += IsRed(PixelAt(*canvas, x, y));
        return red;
    };
    EXPECT_EQ(countRed(), 0); // no font at all: no label
    {
        // The radio is not touched between the two counts, so the default font must be looked up
        // when drawing and not when the radio is made.
        ScopedResource<Font> defaultFont(Res::FONT_DEFAULT, font.get());
        EXPECT_GT(countRed(), 10);
    }
    radio.SetFont(font.get());
    // The radio holds a font object of its own and not the pointer it was given.
    EXPECT_NE(radio.mFont.get(), font.get());
    EXPECT_GT(countRed(), 10);
}

} // namespace
} // namespace Mivo::test
