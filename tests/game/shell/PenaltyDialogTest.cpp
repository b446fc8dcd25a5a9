// The penalty dialog on the loaded game: the amount by stage, the digits' timeline, and
// closing it early.
#include "game/shell/PenaltyDialog.h"

#include "framework/images/MemoryImage.h"
#include "game/meta/UserManager.h"
#include "game/shell/EditDialog.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace Mivo::test {
namespace {

class PenaltyDialogTest : public GameFixture {
protected:
    void SetUp() override
    {
        mLoaded = StartLoadedGame(MIVO_BUILT_CONTENT_DIR);
        ASSERT_NE(mLoaded, nullptr);
        // Fixed steps: each update moves by 1.0, as without refresh-rate updates.
        mLoaded->mRefreshRateMode = false;
    }
    // Updates until the window rests; the number of updates it took.
    static int FlyIn(PenaltyDialog& dialog)
    {
        // The limit of 1000 keeps a window that never comes to rest from hanging the test; the
        // checks after it then fail instead.
        int updates = 0;
        while (dialog.mState != FlyWindow::kResting && updates < 1000) {
            dialog.Update();
            ++updates;
        }
        return updates;
    }

    TestGameApp* mLoaded = nullptr;
};

TEST_F(PenaltyDialogTest, TheAmountIsTheStagesEntryOr500)
{
    // This has to come before AddUser, as it covers the case without any player.
    EXPECT_EQ(ReadPenaltyAmount(), 200) << "no player: stage 1";
    EditDialog::AddUser(L"Ann");
    // The content's settings give "Stage1" = 200 and so on; there is no "Stage0".
    for (auto [stageIndex, amount] : {std::pair{-1, 500}, {0, 200}, {2, 300}, {4, 400}, {40, 500}}) {
        // The entry read is the index plus one: 0 reads "Stage1" and gives 200. Both -1, which
        // asks for "Stage0", and 40, which asks for "Stage41", find no entry and fall back to 500.
        UserManager::Instance().GetProgress()->stageIndex = stageIndex;
        EXPECT_EQ(ReadPenaltyAmount(), amount) << stageIndex;
    }
    // The loop left the index at 40. It is set before the dialog is made, because the dialog takes
    // its amount while being constructed.
    UserManager::Instance().GetProgress()->stageIndex = 2;
    PenaltyDialog dialog;
    EXPECT_EQ(dialog.mAmount, 300) << "stage index 2 reads \"Stage3\"";
    EXPECT_EQ(dialog.mId, 8);
}

TEST_F(PenaltyDialogTest, DigitsShrinkAfter150UpdatesAtRestThenTheEchoFades)
{
    PenaltyDialog dialog;
    const float width = float(dialog.mRedDigits->GetWidth());
    ASSERT_GT(width, 1);
    // The digits start 1024 pixels wider than their own width: digits 256 wide would start at a
    // scale of 5.
    EXPECT_FLOAT_EQ(dialog.mScale, (width + 1024) / width);
    FlyIn(dialog); // the update of the arrival is the first at rest
    // The last update inside FlyIn was the first at rest, so this loop covers updates 2 to 149 and
    // the one after it is the 150th.
    for (int update = 2; update < 150; ++update) {
        dialog.Update();
        ASSERT_EQ(dialog.mPhase, PenaltyDialog::kWaiting) << update;
    }
    EXPECT_FALSE(dialog.mRedBuilt);
    dialog.Update();
    EXPECT_EQ(dialog.mPhase, PenaltyDialog::kShrinking) << "in the 150th update at rest";
    EXPECT_TRUE(dialog.mRedBuilt);
    // The update that entered the phase already counts as one of it.
    int shrinking = 1;
    while (dialog.mPhase == PenaltyDialog::kShrinking && shrinking < 100) {
        dialog.Update();
        ++shrinking;
    }
    EXPECT_LE(shrinking, 30);
    ASSERT_EQ(dialog.mPhase, PenaltyDialog::kEcho);
    EXPECT_FLOAT_EQ(dialog.mRedTransform.GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(dialog.mRedTransform.GetPostX(), dialog.mDestX);
    // The echo starts at a scale of 0.9 and grows by 0.021 an update, so it stands at 0.921 here.
    // Its alpha has gone from 255 to 252.45 in the same step.
    EXPECT_FLOAT_EQ(dialog.mScale, 0.9f + 0.021f) << "the echo's first step runs in the landing update";
    EXPECT_FLOAT_EQ(dialog.mEchoAlpha, 255 - 2.55f);
    int echo = 1;
    while (dialog.mPhase == PenaltyDialog::kEcho && echo < 1000) {
        dialog.Update();
        ++echo;
    }
    EXPECT_EQ(dialog.mPhase, PenaltyDialog::kDone);
    // 255 / 2.55 is 100, but rounding in the repeated subtraction may shift the end by one update.
    EXPECT_NEAR(echo, 100, 1) << "255 by 2.55 an update, in single precision";
    EXPECT_EQ(dialog.mEchoAlpha, 0);
}

TEST_F(PenaltyDialogTest, OkEscapeOrEnterBeforeTheDigitsCloseAtOnce)
{
    // Here 0 stands for a click on the OK button; 27 and 13 are the key codes of Escape and Enter.
    for (int key : {0, 27, 13}) {
        PenaltyDialog dialog;
        ReportLog log;
        dialog.mDialogListener = &log;
        FlyIn(dialog);
        if (key == 0)
            dialog.OnButtonClicked(PenaltyDialog::kOkButton);
        else
            dialog.KeyUp(key);
        EXPECT_EQ(dialog.mPhase, PenaltyDialog::kDone) << key;
        EXPECT_EQ(dialog.mState, FlyWindow::kFlyingOut);
        // 300 updates are twice the wait of 150, so digits that could still start would have done
        // so by the end of the loop.
        for (int update = 0; update < 300; ++update)
            dialog.Update();
        EXPECT_EQ(dialog.mPhase, PenaltyDialog::kDone) << "the digits never start";
        EXPECT_FALSE(dialog.mRedBuilt);
        // One report, beginning with the dialog's id 8, whichever way it was closed.
        EXPECT_EQ(log.mReports, (std::vector<std::string>{"8:1"})) << key;
    }
}

} // namespace
} // namespace Mivo::test
