// The secret dialog: where the part's flight starts, which parts show in each phase, the
// finished picture after the last part, the barks and the close button.
#include "game/meta/SecretDialog.h"

#include "MetaScreenFixture.h"
#include "game/effects/ImageSheet.h"
#include "game/shell/ResourceId.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace Mivo::test {
namespace {

// Each test builds a dialog from a found count, a map and the point where the part was found,
// steps it with Update and reads its fields directly, so several checks hinge on exact update
// counts.
class SecretDialogTest : public MetaScreenFixture {
protected:
    // A map of five parts of the content's pictures, at the content's first map's place.
    SecretMapInfo FiveParts()
    {
        SecretMapInfo map = SecretMapCatalogue::Instance().Get(0);
        map.name = "FiveParts";
        // A map of four parts gets a copy of part 0 as its fifth, since 4 % 4 is 0; a map that
        // already has five or more stays as it is.
        while (map.parts.size() < 5)
            map.parts.push_back(map.parts[map.parts.size() % 4]);
        return map;
    }
    // Updates until the window rests and the part has arrived (phase 2 or 4), at most 400.
    int RunToArrival(SecretDialog& dialog)
    {
        // The phase is read after an update, so the result is the number of updates made and is at
        // least 1, even for a dialog that had already arrived.
        for (int i = 1; i <= 400; ++i) {
            dialog.Update();
            if (dialog.mPhase == SecretDialog::kCompleting || dialog.mPhase == SecretDialog::kPlaced)
                return i;
        }
        // Callers expect a result above 0, so a part that never arrives fails the test instead of
        // looping forever.
        return -1;
    }
};

TEST_F(SecretDialogTest, APartFoundCloseToItsPlaceStartsDownRight)
{
    const SecretMapInfo& map = SecretMapCatalogue::Instance().Get(0);
    // This dialog serves only to read the target, from which the other two starting points are
    // measured.
    SecretDialog near(1, map, 0, 0);
    const int tx = int(near.mTarget.x), ty = int(near.mTarget.y);
    SecretDialog close(1, map, tx + 20, ty - 10);
    for (int i = 0; i < 30; ++i)
        close.Update(); // every step of the window's flight moves it again
    // Found at (+20, -10) from the target, the part ends up starting at (+45, +15): a total shift
    // of 25 right and 25 down, however many steps the window has made.
    EXPECT_FLOAT_EQ(close.mFlyStart.x, float(tx + 45));
    EXPECT_FLOAT_EQ(close.mFlyStart.y, float(ty + 15));
    SecretDialog far(1, map, tx + 60, ty);
    EXPECT_FLOAT_EQ(far.mFlyStart.x, float(tx + 60));
    // One sound for each of the three dialogs; two of them are never updated, and the 30 updates
    // of the other add none.
    EXPECT_EQ(Heard("postcardpartfound"), 3);
}

TEST_F(SecretDialogTest, ThreeOfFiveFlyOverTwoAndEndPlacedWithThree)
{
    SecretDialog dialog(3, FiveParts(), 100, 600);
    EXPECT_FALSE(dialog.mComplete);
    EXPECT_EQ(dialog.mPartSprites.size(), 3u);
    // The third sprite exists already but is not counted as visible until its flight ends, hence 2
    // here and 3 after arrival.
    EXPECT_EQ(dialog.VisibleParts(), 2);
    // The part is still in flight after these 60 updates, and the picture compared below shows
    // that moment, so another count would give another frame.
    for (int i = 0; i < 60; ++i)
        dialog.Update();
    EXPECT_EQ(dialog.VisibleParts(), 2);
    ExpectLooksLike(dialog, "secret-flying.png");
    EXPECT_GT(RunToArrival(dialog), 0);
    // With three of five parts found the flight ends in kPlaced; kCompleting is for a full set.
    EXPECT_EQ(dialog.mPhase, SecretDialog::kPlaced);
    EXPECT_EQ(dialog.VisibleParts(), 3);
    EXPECT_NE(dialog.mGlowBlink, nullptr);
}

TEST_F(SecretDialogTest, TheFlyerAndItsGlowsAreAnimationsOfTheirFiles)
{
    SecretDialog dialog(2, FiveParts(), 100, 600);
    // The newest part is the last sprite, and the flyer must show that same picture.
    const Sprite& newPart = *dialog.mPartSprites.back();
    ASSERT_NE(dialog.mFlyer.GetSheet(), nullptr);
    EXPECT_EQ(dialog.mFlyer.GetSheet()->mImage, newPart.mImage);
    EXPECT_EQ(dialog.mFlyer.GetSheet()->mActiveCell, Rect(0, 0, newPart.mImage->GetWidth(), newPart.mImage->GetHeight()));
    for (const AnimSprite* glow : {&dialog.mGlowA, &dialog.mGlowB}) {
        ASSERT_NE(glow->GetSheet(), nullptr);
        EXPECT_EQ(glow->GetSheet()->mImage, Res::IMAGE_GLOW);
        EXPECT_EQ(glow->GetSheet()->mActiveCell,
                  Rect(0, 0, Res::IMAGE_GLOW->GetWidth(), Res::IMAGE_GLOW->GetHeight()));
        EXPECT_FALSE(glow->mAdditive);
        EXPECT_EQ(glow->mAlpha, 255);
    }
    EXPECT_NE(dialog.mGlowA.GetSheet(), dialog.mGlowB.GetSheet()) << "each draws from its own copy";
    EXPECT_FLOAT_EQ(dialog.mFlyer.mScale, 0.2f);
    EXPECT_FLOAT_EQ(dialog.mGlowA.mScale, 0.7f);
    EXPECT_FLOAT_EQ(dialog.mGlowB.mScale, 0.5f);
    EXPECT_FLOAT_EQ(dialog.mGlowB.mAngle, -0.5f);
    // Once the window rests the three fly together, turning by their own steps.
    for (int i = 0; i < 60; ++i)
        dialog.Update();
    EXPECT_EQ(dialog.mGlowA.mX, dialog.mFlyer.mX);
    EXPECT_EQ(dialog.mGlowB.mY, dialog.mFlyer.mY);
    // The glow's angle is the flyer's plus half of the spin, so it drifts ahead of or behind the
    // part instead of turning rigidly with it.
    EXPECT_FLOAT_EQ(dialog.mGlowA.mAngle, dialog.mFlyer.mAngle + dialog.mSpin * 0.5f);
    EXPECT_GT(dialog.mFlyer.mScale, 0.2f);
}

TEST_F(SecretDialogTest, TheLastPartShowsTheFinishedPicture100UpdatesAfterArriving)
{
    const SecretMapInfo& map = SecretMapCatalogue::Instance().Get(0);
    SecretDialog dialog(9, map, 100, 600); // more than the parts counts as all of them
    EXPECT_EQ(dialog.mFoundCount, int(map.parts.size()));
    ASSERT_TRUE(dialog.mComplete);
    ASSERT_GT(RunToArrival(dialog), 0);
    EXPECT_EQ(dialog.mPhase, SecretDialog::kCompleting);
    // The update of the arrival is the first of the hundred.
    for (int i = 0; i < 98; ++i)
        dialog.Update();
    // The arrival counts as 1 and the loop adds 98, so 99 updates have passed and the sound is
    // still due; the next update is the hundredth.
    EXPECT_EQ(Heard("postcartcomplete"), 0);
    dialog.Update();
    EXPECT_EQ(Heard("postcartcomplete"), 1);
    EXPECT_EQ(dialog.mPhase, SecretDialog::kComplete);
    EXPECT_NE(dialog.mMapBurst, nullptr);
    for (int i = 0; i < 30; ++i)
        dialog.Update();
    ExpectLooksLike(dialog, "secret-complete.png");
}

TEST_F(SecretDialogTest, AMapWithoutPartsShowsItsFrameOnly)
{
    SecretMapInfo map = SecretMapCatalogue::Instance().Get(0);
    map.name = "Bare";
    map.parts.clear();
    SecretDialog dialog(1, map, 100, 100);
    EXPECT_EQ(dialog.mFoundCount, 0);
    // The found count of 1 is cut to 0, which equals the number of parts, yet an empty map must
    // not count as complete.
    EXPECT_FALSE(dialog.mComplete);
    EXPECT_EQ(dialog.mPhase, SecretDialog::kPlaced);
    EXPECT_EQ(dialog.VisibleParts(), 0);
    // There is no part to fly here; the step only has to get through without one.
    dialog.Update();
}

TEST_F(SecretDialogTest, TheDogBarksEvery500UpdatesAndButtonOneReports)
{
    SecretDialog dialog(1, SecretMapCatalogue::Instance().Get(0), 100, 600);
    ReportLog log;
    dialog.mDialogListener = &log;
    // Barks fall on updates 500 and 1000, so 1499 updates give two and the next one gives the
    // third. The two sounds are added up because either may be played.
    for (int i = 0; i < 1499; ++i)
        dialog.Update();
    EXPECT_EQ(Heard("puppy") + Heard("puppy2"), 2);
    dialog.Update();
    EXPECT_EQ(Heard("puppy") + Heard("puppy2"), 3);
    dialog.OnButtonClicked(2);
    EXPECT_TRUE(log.mReports.empty());
    dialog.OnButtonClicked(1);
    EXPECT_EQ(log.mReports, (std::vector<std::string>{"5:1"}));
    EXPECT_EQ(dialog.mResult, 1000);
    // Button 2 reports nothing but still clicks, so both presses are heard.
    EXPECT_EQ(Heard("MouseDown"), 2);
}

} // namespace
} // namespace Mivo::test
