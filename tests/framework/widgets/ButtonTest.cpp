/*
 * Checks how push buttons, picture frames and links react to the mouse and what they paint.
 * Behaviour tests send mouse events and frame steps through a widget manager and compare the
 * listener's recorded calls or the widget's fields. Look tests set the state by hand, draw onto a
 * small plain canvas and probe single pixels. The tests own the widgets and only lend them to the
 * manager, so they take them out again before either is destroyed.
 */
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace Mivo::test {
namespace {

// Places a 40 x 20 button at (10, 10), so a pointer at (20, 20) is on it and one at (150, 140) is
// off it. The button carries id 3, the number seen in the recorded calls.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mButton.Resize(10, 10, 40, 20);
        mManager->AddWidget(&mButton);
    }
    // The button is declared after the manager and so destroyed first; it must leave the manager
    // while both still exist.
    void TearDown() override { mManager->RemoveAllChildren(); }
    // Draws `button` alone on a grey canvas of its size.
    std::unique_ptr<MemoryImage> Render(ButtonWidget& button)
    {
        auto canvas = SolidImage(button.mWidth, button.mHeight, 0xFF404040);
        Graphics g(canvas.get());
        button.Draw(&g);
        return canvas;
    }
    // Steps frames until the fade reaches exactly `alpha` and returns how many it took, or -1
    // after 100. The comparison is exact, so it suits speeds such as 0.25 and 0.125, whose sums
    // carry no rounding error.
    int TicksUntil(double alpha)
    {
        for (int ticks = 1; ticks <= 100; ++ticks) {
            mManager->StepFrame();
            if (mButton.mOverAlpha == alpha)
                return ticks;
        }
        return -1;
    }

    std::unique_ptr<WidgetManager> mManager = MakeManager();
    RecordingListener mListener;
    ButtonWidget mButton{3, &mListener};
};

TEST_F(ButtonTest, HoverFadesInAndOutBySpeed)
{
    std::unique_ptr<MemoryImage> over = SolidImage(40, 20, 0xFFFF0000);
    mButton.mOverImage = over.get();
    mButton.mOverAlphaFadeInSpeed = 0.25;
    mButton.mOverAlphaSpeed = 0.125;
    mManager->MouseMove(20, 20);
    // 1 / 0.25 is 4 ticks in, and 1 / 0.125 is 8 ticks out.
    EXPECT_EQ(TicksUntil(1.0), 4);
    mManager->MouseMove(150, 140);
    EXPECT_EQ(TicksUntil(0.0), 8);

    mButton.mOverAlphaSpeed = 0.2;
    // Without a fade-in speed the alpha stays at 0 when the pointer enters. No frame is stepped in
    // between, so the jump to 1 comes from the leaving itself.
    mButton.mOverAlphaFadeInSpeed = 0;
    mManager->MouseMove(20, 20);
    EXPECT_EQ(mButton.mOverAlpha, 0.0);
    mManager->MouseMove(150, 140);
    EXPECT_EQ(mButton.mOverAlpha, 1.0) << "leaving before any fade-in fades out from full";
}

TEST_F(ButtonTest, HeldOverTheButtonReportsEveryTick)
{
    mManager->MouseMove(20, 20);
    mManager->MouseDown(20, 20, -2);
    mManager->StepFrame();
    mManager->MouseMove(150, 140);
    mManager->StepFrame();
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"hover 3", "pressed 3 2", "held 3", "hoverend 3"}))
        << "a right double click reports count 2; no hold while off the button";
}

TEST_F(ButtonTest, BoxLookBevelColours)
{
    struct Case {
        bool pressed;
        bool inverted;
        bool bevelPressed;
    };
    // The bevel looks pressed when exactly one of pressed and inverted is set.
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, false}};
    for (const Case& c : cases) {
        mButton.mInverted = c.inverted;
        mButton.mIsDown = c.pressed;
        mButton.mIsOver = c.pressed;
        auto canvas = Render(mButton);
        const uint32_t light = 0xFFFFFFFF, dark = 0xFF000000, shade = 0xFF848484, face = 0xFFD4D4D4;
        SCOPED_TRACE(testing::Message() << "pressed " << c.pressed << " inverted " << c.inverted);
        uint32_t topLeft = c.bevelPressed ? dark : light;
        uint32_t bottomRight = c.bevelPressed ? light : dark;
        // The top and left edges end one pixel short, at 38 and 18, so the corners (39, 0) and (0,
        // 19) take the bottom and right colour.
        EXPECT_EQ(PixelAt(*canvas, 0, 0), topLeft);
        EXPECT_EQ(PixelAt(*canvas, 38, 0), topLeft);
        EXPECT_EQ(PixelAt(*canvas, 0, 18), topLeft);
        EXPECT_EQ(PixelAt(*canvas, 39, 0), bottomRight);
        EXPECT_EQ(PixelAt(*canvas, 0, 19), bottomRight);
        EXPECT_EQ(PixelAt(*canvas, 39, 19), bottomRight);
        // The inner shade line lies along the dark edge: inside the top and left when pressed,
        // ending at 37 and 17, and inside the bottom and right when raised, where it reaches (38,
        // 18).
        if (c.bevelPressed) {
            EXPECT_EQ(PixelAt(*canvas, 1, 1), shade);
            EXPECT_EQ(PixelAt(*canvas, 37, 1), shade);
            EXPECT_EQ(PixelAt(*canvas, 38, 1), face);
            EXPECT_EQ(PixelAt(*canvas, 1, 17), shade);
            EXPECT_EQ(PixelAt(*canvas, 1, 18), face);
            EXPECT_EQ(PixelAt(*canvas, 38, 18), face);
        } else {
            EXPECT_EQ(PixelAt(*canvas, 1, 18), shade);
            EXPECT_EQ(PixelAt(*canvas, 38, 18), shade);
            EXPECT_EQ(PixelAt(*canvas, 38, 1), shade);
            EXPECT_EQ(PixelAt(*canvas, 1, 1), face);
        }
        EXPECT_EQ(PixelAt(*canvas, 20, 10), face);
    }
    // The last case leaves both flags set with no mouse event behind them; they are cleared before
    // TearDown takes the button out.
    mButton.mIsDown = mButton.mIsOver = false;
}

TEST_F(ButtonTest, PictureLookFollowsTheState)
{
    auto sheet = SolidImage(30, 10, 0xFF000000);
    uint32_t* bits = sheet->GetPixels();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x)
            bits[y * 30 + x] = x < 10 ? 0xFFFF0000 : x < 20 ? 0xFF00FF00 : 0xFF0000FF;
    sheet->MarkPixelsChanged();
    ButtonWidget button(1, &mListener);
    button.Resize(0, 0, 10, 10);
    button.mButtonImage = sheet.get();
    button.mNormalRect = Rect(0, 0, 10, 10);
    button.mOverRect = Rect(10, 0, 10, 10);
    button.mDownRect = Rect(20, 0, 10, 10);
    EXPECT_EQ(PixelAt(*Render(button), 5, 5), 0xFFFF0000u);
    button.mIsOver = true;
    EXPECT_EQ(PixelAt(*Render(button), 5, 5), 0xFF00FF00u);
    button.mIsDown = true;
    EXPECT_EQ(PixelAt(*Render(button), 5, 5), 0xFF0000FFu);
    button.mIsDown = button.mIsOver = false;
    // A fade caught halfway, with neither flag set. Red from the normal picture and green from the
    // hovered one each count half, 127.5, hence the tolerance.
    button.mOverAlpha = 0.5;
    uint32_t blend = PixelAt(*Render(button), 5, 5);
    EXPECT_NEAR(int(blend >> 16 & 0xFF), 128, 2) << "half the hovered picture over the normal one";
    EXPECT_NEAR(int(blend >> 8 & 0xFF), 127, 2);
}

TEST(DialogButton, NinePartFrameFromTheStateRectangle)
{
    // Three 9x9 frames side by side: red, green, blue centres on white borders.
    auto sheet = SolidImage(27, 9, 0xFFFFFFFF);
    uint32_t* bits = sheet->GetPixels();
    const uint32_t centres[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    // Each 9 x 9 frame splits into nine parts of 3 x 3; the centres start at x = part * 9 + 3, so
    // at 3, 12 and 21.
    for (int part = 0; part < 3; ++part)
        for (int y = 3; y < 6; ++y)
            for (int x = 3; x < 6; ++x)
                bits[y * 27 + part * 9 + x] = centres[part];
    sheet->MarkPixelsChanged();
    RecordingListener listener;
    DialogButton button(sheet.get(), 1, &listener);
    button.Resize(0, 0, 30, 21);
    button.mNormalRect = Rect(0, 0, 9, 9);
    button.mOverRect = Rect(9, 0, 9, 9);
    button.mDownRect = Rect(18, 0, 9, 9);
    button.mDisabledRect = Rect(0, 0, 9, 0);

    struct Case {
        bool over, down, disabled;
        uint32_t centre;
    };
    // The last case expects the hover colour although the button is down: being disabled keeps it
    // from showing the pressed frame.
    const Case cases[] = {
        {false, false, false, 0xFFFF0000},
        {true, false, false, 0xFF00FF00},
        {true, true, false, 0xFF0000FF},
        {true, true, true, 0xFF00FF00}, // a disabled rectangle without height falls back
    };
    for (const Case& c : cases) {
        button.mIsOver = c.over;
        button.mIsDown = c.down;
        button.mDisabled = c.disabled;
        auto canvas = SolidImage(30, 21, 0xFF404040);
        Graphics g(canvas.get());
        button.Draw(&g);
        EXPECT_EQ(PixelAt(*canvas, 15, 10), c.centre) << c.over << c.down << c.disabled;
        EXPECT_EQ(PixelAt(*canvas, 0, 0), 0xFFFFFFFFu) << "the frame itself stays in place";
        EXPECT_EQ(PixelAt(*canvas, 29, 20), 0xFFFFFFFFu);
    }

    // Whole-picture mode: the frame moves with the press.
    DialogButton whole(sheet.get(), 2, &listener);
    whole.Resize(0, 0, 30, 21);
    // No state rectangles are set here. The pressed picture is drawn one pixel right and down,
    // which leaves the grey canvas visible at (0, 0).
    whole.mIsOver = whole.mIsDown = true;
    auto canvas = SolidImage(30, 21, 0xFF404040);
    Graphics g(canvas.get());
    whole.Draw(&g);
    EXPECT_EQ(PixelAt(*canvas, 0, 0), 0xFF404040u);
    EXPECT_EQ(PixelAt(*canvas, 1, 1), 0xFFFFFFFFu);
}

TEST(HyperlinkWidget, ShadowNeedsBothOffsetsAndUnderlineSpansTheLabel)
{
    RecordingListener listener;
    HyperlinkWidget link(4, &listener);
    std::unique_ptr<Font> font = FixtureFont();
    link.SetFont(font.get());
    link.mLabel = L"Link";
    link.Resize(0, 0, 60, 20);
    link.mShadowColor = Color(0, 0, 255);
    auto countBlue = [&link](int dx, int dy) {
        link.mShadowOffsetX = dx;
        link.mShadowOffsetY = dy;
        auto canvas = SolidImage(60, 20, 0xFF000000);
        Graphics g(canvas.get());
        link.Draw(&g);
        // Only the shadow is bluer than it is red: the text is white on black.
        int blue = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x) {
                uint32_t p = PixelAt(*canvas, x, y);
                if ((p & 0xFF) > (p >> 16 & 0xFF))
                    ++blue;
            }
        return blue;
    };
    EXPECT_EQ(countBlue(2, 0), 0);
    EXPECT_GT(countBlue(2, 2), 0);

    // The last call of the helper left both offsets at 2, which would still paint a shadow.
    link.mShadowOffsetX = link.mShadowOffsetY = 0;
    auto canvas = SolidImage(60, 20, 0xFF000000);
    Graphics g(canvas.get());
    link.Draw(&g);
    int width = link.mFont->StringWidth(L"Link");
    int x = (60 - width) / 2;
    // The label is centred in the 60 x 20 link and the underline runs 3 pixels below its baseline;
    // an ascent of 12 would give 16 - 1 + 3 = 18.
    int y = (link.mFont->GetAscent() + 20) / 2 - 1 + 3;
    EXPECT_EQ(PixelAt(*canvas, x, y), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*canvas, x + width - 1, y), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*canvas, x + width, y), 0xFF000000u);
    EXPECT_EQ(PixelAt(*canvas, x - 1, y), 0xFF000000u);
}

TEST(HyperlinkWidget, HoverRedrawsWhatLiesBelow)
{
    auto manager = MakeManager();
    auto back = MakeWidget(0, 0, 200, 150);
    RecordingListener listener;
    HyperlinkWidget link(4, &listener);
    link.Resize(10, 10, 50, 20);
    manager->AddWidget(back.get());
    manager->AddWidget(&link);
    // Cleared so that a set flag can only come from the mouse move.
    back->mDirty = link.mDirty = false;
    manager->MouseMove(20, 20);
    EXPECT_TRUE(back->mDirty);
    EXPECT_EQ(manager->mCursorKind, 1) << "the link asks for the hand";
    manager->MouseMove(100, 100);
    EXPECT_EQ(manager->mCursorKind, 0);
    EXPECT_EQ(listener.mCalls, (std::vector<std::string>{"hover 4", "hoverend 4"}));
    manager->RemoveAllChildren();
}

} // namespace
} // namespace Mivo::test
