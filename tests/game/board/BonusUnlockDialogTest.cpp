// The bonus unlock window on the game itself, headless, in the committed content: its text
// key, the place and set-up of its demonstration bonus, the demonstration's timing, and the
// keys and button that fly it out and report to the board.

#include "game/board/BonusUnlockDialog.h"

#include "framework/widgets/ButtonWidget.h"
#include "game/board/BonusLightning.h"
#include "game/board/BonusTimer.h"
#include "game/shell/Termins.h"
#include "tests/game/meta/MetaScreenFixture.h"
#include "tests/game/board/BonusTestSupport.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace Mivo::test {
namespace {

class BonusUnlockDialogTest : public MetaScreenFixture {
protected:
    // Updates until the window rests; false when it never does.
    bool FlyIn(BonusUnlockDialog& dialog)
    {
        for (int i = 0; i < 500 && dialog.mState != FlyWindow::kResting; ++i)
            dialog.Update();
        return dialog.mState == FlyWindow::kResting;
    }

    static std::wstring MessageOf(const BonusUnlockDialog& dialog)
    {
        auto* label = dynamic_cast<ButtonWidget*>(dialog.mMessage);
        return label != nullptr ? label->mLabel : L"";
    }
};

TEST_F(BonusUnlockDialogTest, TheLightningIsExplainedByThePepperKeyWithoutTouchingTheBoard)
{
    BonusUnlockDialog dialog;
    EXPECT_EQ(dialog.mId, 0);
    EXPECT_TRUE(dialog.mIsModal);
    auto bonus = std::make_unique<BonusLightning>();
    test::RecordingBonusListener unused;
    bonus->mListener = &unused;
    dialog.SetBonus(std::move(bonus));
    const std::wstring text = Termins::Instance().Lookup("PepperHint");
    EXPECT_NE(text, L"PepperHint") << "the dictionary has the key";
    EXPECT_EQ(MessageOf(dialog), text);

    const Bonus& shown = *dialog.GetBonus();
    EXPECT_EQ(shown.mListener, nullptr);
    EXPECT_FALSE(shown.mBlinkEnabled);
    EXPECT_EQ(shown.mX, 40);
    EXPECT_EQ(shown.mY, 90);
    EXPECT_EQ(shown.mPercent, 99);
    EXPECT_EQ(shown.mState, BONUS_CHARGING);
    EXPECT_TRUE(shown.mAvailable);
}

TEST_F(BonusUnlockDialogTest, TheShowStartsFiftyUpdatesAfterArrivingAndRepeatsEveryFiveHundred)
{
    BonusUnlockDialog dialog;
    dialog.SetBonus(std::make_unique<BonusTimer>());
    auto& timer = static_cast<BonusTimer&>(*dialog.GetBonus());
    ASSERT_TRUE(FlyIn(dialog)); // the update of the arrival counts as the first
    EXPECT_EQ(dialog.mDemoCounter, 1);
    for (int i = 2; i < 50; ++i)
        dialog.Update();
    EXPECT_EQ(dialog.mDemoStarted, 0);
    EXPECT_EQ(timer.mState, BONUS_CHARGING);
    dialog.Update(); // the 50th: the bonus fills and its show starts
    EXPECT_EQ(dialog.mDemoStarted, 1);
    EXPECT_EQ(timer.mState, BONUS_READY);
    EXPECT_TRUE(timer.mSpinning);
    for (int i = 1; i < 449; ++i)
        dialog.Update();
    EXPECT_FALSE(timer.mSpinning);
    dialog.Update(); // 450 after the start: charged again
    EXPECT_TRUE(timer.mSpinning);
}

TEST_F(BonusUnlockDialogTest, EnterEscapeAndButtonOneFlyItOutAndItReportsOne)
{
    for (int key : {13, 27, 0}) {
        BonusUnlockDialog dialog;
        ReportLog reports;
        dialog.mDialogListener = &reports;
        dialog.SetBonus(std::make_unique<BonusTimer>());
        ASSERT_TRUE(FlyIn(dialog));
        dialog.KeyUp(65); // other keys do nothing
        EXPECT_EQ(dialog.mState, FlyWindow::kResting);
        if (key != 0)
            dialog.KeyUp(key);
        else
            dialog.OnButtonClicked(BonusUnlockDialog::kCloseButton);
        EXPECT_EQ(dialog.mState, FlyWindow::kFlyingOut) << key;
        EXPECT_EQ(dialog.mDemoStarted, 5);
        for (int i = 0; i < 500 && reports.mReports.empty(); ++i)
            dialog.Update();
        EXPECT_EQ(reports.mReports, std::vector<std::string>{"0:1"}) << key;
    }
}

} // namespace
} // namespace Mivo::test
