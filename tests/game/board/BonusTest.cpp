// The bonus base: charging and the charged report, the press-release-arm-use cycle, a use
// the owner cancels, the cursor hint, the fill drawing and the 10-byte record.

#include "game/board/Bonus.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/Buffer.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/ResourceId.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/BonusTestSupport.h"
#include "tests/game/effects/EffectTestSupport.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

using Log = std::vector<std::string>;

// Sets up a bonus that lacks only its charge, with an 80 by 80 icon at 100,600, so that 120,620
// lies on the icon and 400,300 on the board. The listener logs each report as text; the tests read
// it with Take, which also empties the log.
class BonusTest : public ::testing::Test {
protected:
    BonusTest()
    {
        bonus.mIcon = &icon;
        bonus.FitCelsToIcon();
        bonus.mX = 100;
        bonus.mY = 600;
        bonus.mAvailable = true;
        bonus.mLocked = false;
        bonus.mListener = &listener;
    }

    // Charged to the full and made Ready by one update.
    void MakeReady()
    {
        // SetCharge alone leaves the state at Charging; the update turns it to Ready and reports
        // it. Take then drops that "Charged 8", so later comparisons hold only the test's own
        // reports. This works only while mAvailable is true.
        bonus.SetCharge(bonus.mRequiredCharge);
        bonus.Update();
        listener.Take();
    }

    // The bonus keeps plain pointers to the icon and the listener, so both are declared before it
    // and destroyed after it.
    test::PlainImage icon{80, 80};
    test::RecordingBonusListener listener;
    Bonus bonus;
};

TEST_F(BonusTest, ChargingReachesReadyOnTheNextUpdateWithOneChargedReport)
{
    EXPECT_EQ(bonus.mState, BONUS_CHARGING);
    EXPECT_EQ(bonus.mPercent, 0);
    bonus.AddCharge(599);
    bonus.Update();
    EXPECT_EQ(bonus.mState, BONUS_CHARGING);
    // 599 of 600 is 99.83 percent. The percentage is cut, not rounded, so it does not show 100
    // before the charge is full.
    EXPECT_EQ(bonus.mPercent, 99);
    bonus.AddCharge(1);
    EXPECT_EQ(bonus.mState, BONUS_CHARGING); // nothing happens before the update
    bonus.Update();
    EXPECT_EQ(bonus.mState, BONUS_READY);
    EXPECT_EQ(bonus.mPercent, 100);
    EXPECT_EQ(bonus.mChargeTicks, 0);
    EXPECT_EQ(listener.Take(), Log{"Charged 8"});

    // More charge while Ready lifts the percentage but reports nothing again.
    bonus.AddCharge(300);
    // 600 + 300 = 900 of 600 gives 150 percent, so the charge is not capped. CheckCharged still
    // answers true, but the report belongs to the step from Charging to Ready and does not repeat.
    EXPECT_TRUE(bonus.CheckCharged());
    bonus.Update();
    EXPECT_EQ(bonus.mPercent, 150);
    EXPECT_TRUE(listener.Take().empty());
}

TEST_F(BonusTest, AnUnavailableBonusNeverLeavesChargingNorHovers)
{
    bonus.mAvailable = false;
    bonus.SetCharge(5000);
    for (int i = 0; i < 3; ++i)
        bonus.Update();
    EXPECT_EQ(bonus.mState, BONUS_CHARGING);
    EXPECT_FALSE(bonus.MouseMove(120, 620));
    EXPECT_EQ(bonus.mTargetX, 0); // not even the mouse point is noted
    EXPECT_TRUE(listener.Take().empty());
}

TEST_F(BonusTest, TheHitTestIsHalfOpen)
{
    const struct {
        float x, y;
        bool on;
    } cases[] = {
        {100, 600, true}, {179.9f, 679.9f, true}, {180, 640, false}, {140, 680, false},
        {99.9f, 640, false}, {140, 599.9f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bonus.HitTest(c.x, c.y), c.on) << c.x << "," << c.y;
}

TEST_F(BonusTest, HoverFollowsTheMouseOnlyWhileReady)
{
    EXPECT_FALSE(bonus.MouseMove(120, 620)); // Charging: over the icon, but not usable
    EXPECT_EQ(bonus.mState, BONUS_CHARGING);
    MakeReady();
    EXPECT_TRUE(bonus.MouseMove(120, 620));
    EXPECT_EQ(bonus.mState, BONUS_HOVER);
    EXPECT_EQ(bonus.mTargetX, 120);
    EXPECT_FALSE(bonus.MouseMove(300, 620));
    EXPECT_EQ(bonus.mState, BONUS_READY);
}

TEST_F(BonusTest, PressReleaseArmsAndAPressOnTheBoardUsesIt)
{
    MakeReady();
    bonus.MouseDown(120, 620, 1);
    EXPECT_EQ(bonus.mState, BONUS_PRESSED);
    bonus.MouseUp(400, 300, 1); // released elsewhere: still pressed
    EXPECT_EQ(bonus.mState, BONUS_PRESSED);
    bonus.MouseUp(120, 620, 1);
    EXPECT_EQ(bonus.mState, BONUS_ARMED);
    EXPECT_EQ(listener.Take(), Log{"Armed 8"});

    listener.allowApply = false;
    bonus.MouseDown(400, 300, 1);
    EXPECT_EQ(bonus.mState, BONUS_ARMED);
    EXPECT_EQ(listener.Take(), Log{"CanApply 8 400,300"});

    listener.allowApply = true;
    bonus.MouseDown(410, 310, 1);
    // The owner is asked for permission, then told of the use and its point, then that it is
    // applied. The outer brackets keep the commas inside Log from splitting the macro's arguments.
    EXPECT_EQ(listener.Take(), (Log{"CanApply 8 410,310", "Used 8 410,310", "Applied 8"}));
    EXPECT_EQ(bonus.mState, BONUS_CHARGING);
    EXPECT_EQ(bonus.mTargetX, 410);
    EXPECT_EQ(bonus.mCharge, 0);
    EXPECT_EQ(bonus.mPercent, 0);
    EXPECT_EQ(bonus.mUseCount, 1);
}

TEST_F(BonusTest, PressingTheArmedIconCancels)
{
    MakeReady();
    bonus.MouseDown(120, 620, 1);
    bonus.MouseUp(120, 620, 1);
    listener.Take();
    // Still on the icon, though at another point. An armed bonus takes this as a cancel and does
    // not ask CanApplyBonusAt, as it would for a press on the board.
    bonus.MouseDown(130, 630, 1);
    EXPECT_EQ(bonus.mState, BONUS_READY);
    EXPECT_EQ(listener.Take(), Log{"Cancelled 8"});
}

TEST_F(BonusTest, AnInstantBonusIsUsedOnTheRelease)
{
    bonus.mInstantUse = true;
    MakeReady();
    bonus.MouseDown(120, 620, 1);
    bonus.MouseUp(121, 621, 1);
    // The use takes the point of the release, 121,621, not that of the press, and CanApplyBonusAt
    // is not asked.
    EXPECT_EQ(listener.Take(), (Log{"Armed 8", "Used 8 121,621", "Applied 8"}));
    EXPECT_EQ(bonus.mState, BONUS_CHARGING);
}

TEST_F(BonusTest, ACancelInsideTheAppliedReportEndsReadyWithNoCharge)
{
    bonus.mInstantUse = true;
    MakeReady();
    // The listener calls Cancel from within OnBonusApplied, while the use is still under way. The
    // cancel must win over the usual return to Charging, yet the charge is spent all the same.
    listener.cancelOnApply = &bonus;
    bonus.MouseDown(120, 620, 1);
    bonus.MouseUp(120, 620, 1);
    EXPECT_EQ(bonus.mState, BONUS_READY);
    EXPECT_EQ(bonus.mCharge, 0);
    EXPECT_EQ(bonus.mPercent, 0);
    // Still usable: pressed again it arms.
    bonus.MouseDown(120, 620, 1);
    EXPECT_EQ(bonus.mState, BONUS_PRESSED);
}

TEST_F(BonusTest, TheSavedRecordIsTenBytesAndKeepsThousandths)
{
    bonus.mLocked = false;
    bonus.mAvailable = true;
    bonus.mCharge = 123.4567f;
    bonus.mUseCount = 2;
    Buffer buffer;
    bonus.Save(buffer);
    // Locked and available take one byte each, then charge and use count four each, low byte
    // first. The charge is stored in thousandths and cut to a whole number: 123.4567 becomes
    // 123456, or 0x0001E240.
    EXPECT_EQ(test::BytesOf(buffer), (std::vector<uint8_t>{0x00, 0x01, 0x40, 0xE2, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00}));

    Bonus loaded;
    loaded.Load(buffer);
    EXPECT_FALSE(loaded.mLocked);
    EXPECT_TRUE(loaded.mAvailable);
    EXPECT_FLOAT_EQ(loaded.mCharge, 123.456f);
    EXPECT_EQ(loaded.mUseCount, 2);
    EXPECT_EQ(loaded.mState, BONUS_CHARGING);
    loaded.Update(); // the percentage comes back with the first update
    EXPECT_EQ(loaded.mPercent, 20);
}

TEST_F(BonusTest, ARecordCutShortReadsAsZeros)
{
    Buffer buffer;
    // Only the first byte of the record is there. The 7 set below shows that an absent field is
    // overwritten with zero and does not keep its old value.
    buffer.WriteBool(true);
    bonus.mUseCount = 7;
    bonus.Load(buffer);
    EXPECT_TRUE(bonus.mLocked);
    EXPECT_FALSE(bonus.mAvailable);
    EXPECT_EQ(bonus.mCharge, 0);
    EXPECT_EQ(bonus.mUseCount, 0);
}

TEST_F(BonusTest, AChargeOfThirtyOfSixHundredDrawsTheBottomFivePercentAndTheLineBelow)
{
    test::PlainImage line(80, 4);
    Res::IMAGE_BONUSLINE = &line;
    test::RecordingImage introduced, locked;
    // 30 of 600 is 5 percent, and 5 percent of 80 rows is 4: rows 76 to 79 of the cel, drawn at
    // 600 + 76. No update runs before the drawing, so it does not depend on one.
    bonus.SetCharge(30);
    for (auto [screen, isLocked] : {std::pair{&introduced, false}, std::pair{&locked, true}}) {
        Graphics g(screen);
        bonus.mLocked = isLocked;
        bonus.Draw(g);
    }
    // Cleared before the assertions, because a failed ASSERT leaves the test at once and the
    // global would then point at a destroyed image.
    Res::IMAGE_BONUSLINE = nullptr;

    // The clipped rows of cel 0, then for an introduced bonus the line; nothing above them.
    ASSERT_EQ(introduced.calls.size(), 2u);
    EXPECT_EQ(introduced.calls[0].Shape(), "BlitAt 100,676 src 0,76,80,4"); // 5 % of 80 rows
    EXPECT_EQ(introduced.calls[1].Shape(), "BlitAt 100,695 src 0,0,80,4");  // 100 - 5 below the top
    ASSERT_EQ(locked.calls.size(), 1u);
    EXPECT_EQ(locked.calls[0].Shape(), "BlitAt 100,676 src 0,76,80,4");
}

TEST_F(BonusTest, TheCursorHintShowsForTheFirstSixUses)
{
    MivoAppBase app;
    app.mMouseInWindow = true;
    app.mWidgetManager->mLastMouseX = 300;
    app.mWidgetManager->mLastMouseY = 200;
    test::TextRecordingFont font;
    Res::FONT_DEFAULT = &font;
    test::RecordingImage screen;
    Graphics g(&screen);
    bonus.mCursorHint = L"Cut one chip";
    bonus.mHintColor = Color::White;
    bonus.mState = BONUS_ARMED;
    for (int uses = 0; uses <= 7; ++uses) {
        bonus.mUseCount = uses;
        font.texts.clear();
        bonus.DrawCursorHint(g);
        EXPECT_EQ(font.texts.size(), uses <= 5 ? 1u : 0u) << uses;
    }
    bonus.mUseCount = 0;
    bonus.mAlpha = 128;
    font.texts.clear();
    bonus.DrawCursorHint(g);
    ASSERT_EQ(font.texts.size(), 1u);
    // 300 + 32 and 200 + 32: the hint stands 32 pixels right of and below the last mouse point.
    // The alpha of the bonus takes the place of the hint colour's own.
    EXPECT_EQ(font.texts[0].x, 332);
    EXPECT_EQ(font.texts[0].y, 232);
    EXPECT_EQ(font.texts[0].color, Color(255, 255, 255, 128));
    bonus.mState = BONUS_READY; // only while armed
    font.texts.clear();
    bonus.DrawCursorHint(g);
    EXPECT_TRUE(font.texts.empty());
    Res::FONT_DEFAULT = nullptr;
}

TEST(BonusSettingsTest, TheRequiredChargeFallsBackTo600)
{
    IniFile& settings = GetSettingsFile();
    settings.GetSection("Bonuses").Set("Good", "450");
    // Only the positive value is taken as it stands; zero, a negative number and a key that was
    // not set all give 600.
    settings.GetSection("Bonuses").Set("Zero", "0");
    settings.GetSection("Bonuses").Set("Negative", "-5");
    EXPECT_EQ(Bonus::ReadRequiredCharge("Good"), 450);
    EXPECT_EQ(Bonus::ReadRequiredCharge("Zero"), 600);
    EXPECT_EQ(Bonus::ReadRequiredCharge("Negative"), 600);
    EXPECT_EQ(Bonus::ReadRequiredCharge("Missing"), 600);
}

} // namespace
} // namespace Mivo
