// The board screen on the game itself, headless, in the committed content: pausing by Space
// and by a press, the in-game menu by Escape, and the look at the restaurant (button 77).

#include "game/board/BoardScreen.h"

#include "tests/game/meta/MetaScreenFixture.h"

namespace Mivo::test {
namespace {

class BoardScreenTest : public MetaScreenFixture {
protected:
    BoardScreenTest() { mBoard.Resize(0, 0, 1024, 768); }

    BoardScreen mBoard;
};

TEST_F(BoardScreenTest, SpacePausesAndResumesAndAPressOnlyReleasesThePause)
{
    mBoard.mState = BOARD_PLAYING;
    mBoard.KeyUp(32);
    EXPECT_EQ(mBoard.mShadeCount, 1);
    ASSERT_NE(mBoard.mShade, nullptr);
    int tick = mBoard.mTick;
    mBoard.Update();
    EXPECT_EQ(mBoard.mTick, tick) << "a paused board does not run";
    mBoard.KeyUp(32);
    EXPECT_EQ(mBoard.mShadeCount, 0);
    EXPECT_TRUE(mBoard.mShade->mFadingOut);

    EXPECT_EQ(mBoard.SetShaded(true), 1);
    EXPECT_EQ(mBoard.SetShaded(true), 1) << "dimming is asked for once";
    mBoard.MouseDown(400, 300, 1);
    EXPECT_EQ(mBoard.mShadeCount, 0);
    EXPECT_EQ(mBoard.mState, BOARD_PLAYING);
}

TEST_F(BoardScreenTest, OtherKeysNeedTheDeveloperKeysWhichNeedTheDebugKeys)
{
    mGame->mDebugKeysEnabled = false;
    mBoard.KeyUp(BoardScreen::kDeveloperToggleKey);
    EXPECT_FALSE(mBoard.mDeveloperKeys);
    mGame->mDebugKeysEnabled = true;
    mBoard.KeyUp(BoardScreen::kDeveloperToggleKey);
    EXPECT_TRUE(mBoard.mDeveloperKeys);
}

TEST_F(BoardScreenTest, TheLookButtonFadesTheHudOutAndTwiceBringsItBackFromWhereItWas)
{
    mBoard.mState = BOARD_PLAYING;
    mBoard.OnButtonClicked(BoardScreen::kPeekButton);
    EXPECT_EQ(mBoard.mState, BOARD_PEEK);
    EXPECT_FALSE(mBoard.mMenuButton->mVisible);
    for (int i = 0; i < 10; ++i)
        mBoard.mTopPlate.Step();
    EXPECT_EQ(mBoard.HudAlpha(), 203) << "ten steps of 5.1 in single precision end just below 204";
    mBoard.OnButtonClicked(BoardScreen::kPeekButton);
    EXPECT_EQ(mBoard.mState, BOARD_PLAYING);
    EXPECT_TRUE(mBoard.mMenuButton->mVisible);
    EXPECT_EQ(mBoard.mTopPlate.mAlpha, 203.0f) << "back from the truncated alpha it had";
    EXPECT_EQ(mBoard.mTopPlate.mStep, BoardScreen::kPeekStep);
    EXPECT_EQ(mBoard.mFrame.mFader.value, 203.0f);
    EXPECT_FLOAT_EQ(mBoard.mFrame.mFader.step, 52.0f * 0.02f);
}

TEST_F(BoardScreenTest, EscapeDimsTheBoardAndOpensTheMenu)
{
    mBoard.mState = BOARD_PLAYING;
    mBoard.KeyUp(27);
    EXPECT_EQ(mBoard.mShadeCount, 1);
    EXPECT_NE(mBoard.mShade, nullptr);
}

} // namespace
} // namespace Mivo::test
