// The image helpers: fading pictures, coloured sprites, the one-call alpha draw and the
// flipping card.

#include "game/effects/EffectListener.h"
#include "game/effects/FadingImage.h"
#include "game/effects/ImageDrawing.h"
#include "game/effects/ImageFlipper.h"
#include "game/effects/Sprite.h"

#include "EffectTestSupport.h"
#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

using test::PlainImage;
using test::RecordingImage;

// Each row gives the start alpha, target, step, expected alpha and expected return value. The
// return value tells whether the target was reached. 250 + 10 = 260 passes 255 and is cut to it,
// and 10 - 20 = -10 is cut to 0. A zero step reports reached only when the alpha is already at the
// target, so 250 with step 0 would never finish.
TEST(FadingImage, StepClampsAtTheTargetInItsDirection)
{
    struct Case {
        float alpha, target, step;
        float after;
        bool reached;
    } cases[] = {
        {250, 255, 10, 255, true},  {250, 255, 0, 250, false}, {10, 0, -20, 0, true},
        {100, 0, -20, 80, false},   {255, 255, 0, 255, true},
        {0, 255, -5, 255, true}, // a step away from the target lands on it at once
    };
    for (const Case& c : cases) {
        FadingImage image;
        image.mAlpha = c.alpha;
        image.mTarget = c.target;
        image.mStep = c.step;
        EXPECT_EQ(image.Step(), c.reached) << c.alpha << " " << c.step;
        EXPECT_FLOAT_EQ(image.mAlpha, c.after);
    }
    // The defaults describe an invisible picture on its way to full opacity. At 0.01 a step that
    // takes roughly 25,500 steps, so code that wants a visible fade sets its own step.
    FadingImage fresh;
    EXPECT_FLOAT_EQ(fresh.mAlpha, 0);
    EXPECT_FLOAT_EQ(fresh.mTarget, 255);
    EXPECT_FLOAT_EQ(fresh.mStep, 0.01f);
}

TEST(FadingImage, DrawsAtItsTruncatedAlphaScaledByTheFactor)
{
    PlainImage picture(100, 80);
    RecordingImage screen;
    Graphics g(&screen);
    FadingImage image;
    image.SetImagePtr(&picture);
    image.mCentred = true;
    image.mX = 100;
    image.mY = 100;
    // The odd size shows how centring rounds: 33 / 2 and 21 / 2 are cut to 16 and 10 before the
    // subtraction, giving 84,90. Subtracting 16.5 and then truncating would give 83 for x.
    image.mSourceRect = Rect(5, 5, 33, 21);
    // The factor counts out of 255, so 127.5 halves the alpha and the colour ends at 100.
    image.mAlpha = 200.9f;
    image.Draw(g, 127.5f);
    // An empty source rectangle stands for the whole picture, and centring then uses the picture's
    // size: 100 - 50 and 100 - 40.
    image.mSourceRect = Rect();
    image.mAlpha = 0.9f; // still drawn, at colour alpha 0
    image.Draw(g, 255);
    // The skip tests the untruncated alpha, so 0.9 above still made a call while exactly 0 makes
    // none. That is why two calls are expected from three draws.
    image.mAlpha = 0;
    image.Draw(g, 255);
    ASSERT_EQ(screen.calls.size(), 2u);
    EXPECT_EQ(screen.calls[0].Shape(), "BlitAt 84,90 src 5,5,33,21");
    EXPECT_EQ(screen.calls[0].color, Color(255, 255, 255, 100));
    EXPECT_EQ(screen.calls[1].Shape(), "BlitAt 50,60 src 0,0,100,80");
    EXPECT_EQ(screen.calls[1].color.GetAlpha(), 0);
    EXPECT_FALSE(g.GetTintImages()); // restored

    // Fractional positions survive only with both the 3D mode and `mSmooth`, which starts switched
    // on. 100.5 - 50 is then kept as 50.5; with `mSmooth` off the same draw falls back to whole
    // pixels at 50.
    test::ScopedHardwareRendering hardware;
    image.mAlpha = 255;
    image.mX = 100.5f;
    image.Draw(g, 255);
    image.mSmooth = false;
    image.Draw(g, 255);
    EXPECT_EQ(screen.calls[2].op, "BlitAtSubpixel");
    EXPECT_FLOAT_EQ(screen.calls[2].x, 50.5f);
    EXPECT_EQ(screen.calls[3].Shape(), "BlitAt 50,60 src 0,0,100,80");
}

TEST(Sprite, TintsOnlyWithATranslucentColour)
{
    PlainImage picture(40, 20);
    RecordingImage screen;
    Graphics g(&screen);
    // A colour that no draw below should record: if a sprite picked up the context's own colour,
    // it would show as 1,2,3,4.
    g.SetColor(Color(1, 2, 3, 4));
    Sprite sprite;
    sprite.Draw(g, 255); // no picture
    sprite.SetImagePtr(&picture);
    sprite.mX = 10.9f;
    sprite.mY = 20;
    sprite.Draw(g, 0); // opaque white: the factor changes nothing
    // A translucent colour turns tinting on, and the factor scales its alpha alone: 200 * 127.5 /
    // 255 = 100, with the red kept.
    sprite.mColor = Color(255, 0, 0, 200);
    sprite.Draw(g, 127.5f);
    ASSERT_EQ(screen.calls.size(), 2u);
    EXPECT_EQ(screen.calls[0].Shape(), "BlitAt 10,20 src 0,0,40,20");
    EXPECT_EQ(screen.calls[0].color, Color::White); // drawn untinted
    EXPECT_EQ(screen.calls[1].color, Color(255, 0, 0, 100));
    EXPECT_FALSE(g.GetTintImages());

    // Setting the alpha replaces the whole colour with white, so the red from above is lost, and
    // 99.7 is truncated to 99.
    sprite.SetAlpha(99.7f);
    EXPECT_EQ(sprite.mColor, Color(255, 255, 255, 99));
    EXPECT_FLOAT_EQ(sprite.GetAnchorX(), 10.9f);
    // Centring moves the anchor by half the source rectangle and does nothing while that rectangle
    // is empty. The halves stay fractional here: 10.9 + 4.5 = 15.4 and 20 + 3.5 = 23.5.
    sprite.mCentred = true;
    EXPECT_FLOAT_EQ(sprite.GetAnchorX(), 10.9f); // no source rectangle
    sprite.mSourceRect = Rect(0, 0, 9, 7);
    EXPECT_FLOAT_EQ(sprite.GetAnchorX(), 15.4f);
    EXPECT_FLOAT_EQ(sprite.GetAnchorY(), 23.5f);
}

TEST(PictureHolder, HandedInPicturesAreNeverDeletedAndMovesTransferThem)
{
    // The picture lives on the stack, so a holder that deleted it would corrupt the test. Whoever
    // hands in a picture keeps ownership and must keep it alive while it is held.
    PlainImage picture(4, 4);
    Sprite first;
    first.SetImagePtr(&picture);
    first.mSourceRect = Rect(0, 0, 2, 2);
    // The move must empty the source, or two holders would point at one picture and each could
    // release it.
    Sprite second = std::move(first);
    EXPECT_EQ(second.mImage, &picture);
    EXPECT_EQ(first.mImage, nullptr);
    second.ReleaseImage();
    EXPECT_EQ(second.mImage, nullptr);
    EXPECT_EQ(picture.GetWidth(), 4); // still alive

    FadingImage named;
    named.SetImage("images/nothing"); // no application: no picture, the name kept
    EXPECT_EQ(named.mImage, nullptr);
    EXPECT_EQ(named.mName, "images/nothing");
    // A picture handed in by pointer has no file name, so the name left by the earlier load must
    // go.
    named.SetImagePtr(&picture);
    EXPECT_TRUE(named.mName.empty());
}

TEST(DrawImageWithAlpha, TintsOnlyBelowFullAlphaAndSwitchesTintOff)
{
    PlainImage picture(30, 30);
    RecordingImage screen;
    Graphics g(&screen);
    // Tinting is on beforehand so that both outcomes show: full alpha leaves the context's setting
    // alone, a lower alpha overrides it. The order of the two draws matters, because the second
    // one ends with tinting off.
    g.SetTintImages(true);
    g.SetColor(Color(9, 9, 9));
    DrawImageWithAlpha(g, &picture, 5.5f, 6, Rect(), 255);
    DrawImageWithAlpha(g, &picture, 5.5f, 6, Rect(1, 1, 10, 10), 64);
    ASSERT_EQ(screen.calls.size(), 2u);
    EXPECT_EQ(screen.calls[0].color, Color(9, 9, 9)); // the context's own tint, untouched
    EXPECT_EQ(screen.calls[1].Shape(), "BlitAt 5,6 src 1,1,10,10");
    EXPECT_EQ(screen.calls[1].color, Color(255, 255, 255, 64));
    EXPECT_FALSE(g.GetTintImages()); // switched off, not restored
}

// A position from a content file beyond int's range is drawn at int's end, off every screen;
// the conversion itself is what the sanitized build checks.
TEST(DrawImageAt, APositionBeyondIntsRangeStaysAtItsEnd)
{
    PlainImage picture(30, 30);
    RecordingImage screen;
    Graphics g(&screen);
    DrawImageAt(g, &picture, 3e9f, -3e9f, Rect(), false);
    DrawImageAt(g, &picture, -2.5e9f, 7.9f, Rect(), false);
    std::vector<std::string> shapes;
    for (const test::DrawCall& call : screen.calls)
        shapes.push_back(call.Shape());
    EXPECT_EQ(shapes, std::vector<std::string>{});
}

// Counts a card's events and end, taking every event.
class TurnListener : public EffectListener {
public:
    bool OnEffectDone() override
    {
        ++done;
        return true;
    }
    // The shared `CountingListener` answers false here, so it would not do where the card's event
    // is to be taken.
    bool OnEffectEvent(float, float) override
    {
        ++events;
        return true;
    }
    int done = 0;
    int events = 0;
};

TEST(ImageFlipper, ATurnTakesSixtyTicksAndShowsTheOtherFace)
{
    PlainImage front(100, 60), back(100, 60);
    TurnListener listener;
    ImageFlipper card(&front, &back, nullptr, 200, 150, &listener);
    EXPECT_EQ(listener.events, 1); // a turn starts at once
    // Thirty updates are half a turn: the faces have been exchanged, the card is widening again,
    // and its height is stretched by a twentieth.
    for (int tick = 1; tick <= 30; ++tick)
        card.Update();
    EXPECT_EQ(card.mState, ImageFlipper::Growing);
    EXPECT_EQ(card.mCurrentImage, &back);
    EXPECT_NEAR(card.mYScale, 1.05f, 1e-5);
    // These 29 updates bring the total to 59, one short of the end. The single update after them
    // must finish the turn and set both scales back to 1.
    for (int tick = 31; tick < 60; ++tick)
        card.Update();
    EXPECT_EQ(card.mState, ImageFlipper::Growing);
    card.Update();
    EXPECT_EQ(card.mState, ImageFlipper::Still);
    EXPECT_FLOAT_EQ(card.mXScale, 1);
    EXPECT_FLOAT_EQ(card.mYScale, 1);
    EXPECT_EQ(listener.done, 1);
    // A card at rest ignores further updates, so the listener hears of the end once per turn.
    card.Update();
    EXPECT_EQ(listener.done, 1);

    // Starting the second turn reports an event at once but leaves the visible face alone; the
    // exchange comes later, during the turn.
    card.FlipBack();
    EXPECT_EQ(listener.events, 2);
    EXPECT_EQ(card.mCurrentImage, &back);
    for (int tick = 0; tick < 60; ++tick)
        card.Update();
    EXPECT_EQ(card.mCurrentImage, &front);
    EXPECT_EQ(listener.done, 2);
}

TEST(ImageFlipper, DrawsAShadowRectangleThenTheCardAndHitsTheUnscaledFace)
{
    PlainImage front(100, 60), back(100, 60);
    ImageFlipper card(&front, &back, nullptr, 200, 150, nullptr);
    // The scales are set by hand to fix one moment of a turn. The shadow is 100 * 0.5 = 50 wide
    // and 60 * 1.025 = 61.5, cut to 61, high. It is centred 10 pixels right of and below the
    // card's centre, with halves of 25 and 30.
    card.mXScale = 0.5f;
    card.mYScale = 1.025f;
    RecordingImage screen;
    Graphics g(&screen);
    card.Draw(g);
    ASSERT_GE(screen.calls.size(), 2u);
    EXPECT_EQ(screen.calls[0].op, "Fill");
    EXPECT_EQ(screen.calls[0].dest, Rect(200 + 10 - 25, 150 + 10 - 30, 50, 61));
    EXPECT_EQ(screen.calls[0].color, Color(80, 80, 80, 200));
    EXPECT_NE(screen.calls[1].op, "Fill");

    // The face spans x 150 to 249 and y 120 to 179, its right and bottom edges excluded. At half
    // width the card is drawn only from about 175 to 225, yet 150 still hits, so the clickable
    // area stays steady during a turn.
    EXPECT_TRUE(card.HitTest(150, 120));
    EXPECT_TRUE(card.HitTest(249, 179));
    EXPECT_FALSE(card.HitTest(250, 150));
    EXPECT_FALSE(card.HitTest(200, 119));
}

} // namespace
} // namespace Mivo
