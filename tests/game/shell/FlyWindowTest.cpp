// Flying windows: reading "Main", the flight step by step, turning round, reporting and the
// defaults of an unreadable layout.
#include "game/shell/FlyWindow.h"

#include "framework/widgets/ButtonWidget.h"
#include "game/shell/UILayout.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Mivo::test {
namespace {

// Each test builds windows from a layout file written into the content folder and drives them by
// hand: one Update is one flight step, and clicks and keys go straight to the window's handlers.
// The checks follow the state from flying in through resting and flying out to flown out.
class FlyWindowTest : public GameFixture {
protected:
    // The file has to exist before a test builds its window, whose constructor already reads it.
    // With refresh-rate updates off, Update itself moves the window.
    FlyWindowTest()
    {
        StartGame().mRefreshRateMode = false;
        WriteContentFile("UI/fly.txt", "[Main]\nBeginX=400\nBeginY=-300\nEndX=400\nEndY=1000\nSpeed=100\n"
                                       "Position=400,300,200,100\nID=12\nModal=1\nCaption=Hello\nText=Body text\n"
                                       "[Ok]\nType=Button\nID=1\nPosition=10,60,80,30\n"
                                       "[Label]\nType=Link\nPosition=10,10,80,20\n");
    }

    // BeginX/BeginY, EndX/EndY and the first two numbers of Position are centre points, so the
    // tests compare centres and not corners. A rect at (300, -350) of 200 x 100 has its centre at
    // (400, -300).
    static Point Centre(const FlyWindow& window)
    {
        return Point(window.mX + window.mWidth / 2, window.mY + window.mHeight / 2);
    }
    // Flight steps until the state changes from `state`; -1 after 100 steps.
    static int StepsWhile(FlyWindow& window, int state)
    {
        // The limit turns a window that never changes state into a failed check instead of an
        // endless loop. The step that makes the change is counted too.
        for (int steps = 1; steps <= 100; ++steps) {
            window.Update();
            if (window.mState != state)
                return steps;
        }
        return -1;
    }
};

TEST_F(FlyWindowTest, MainSetsTheFlightAndTheWindow)
{
    // The id 3 and the modality false given here lose to "ID=12" and "Modal=1" in the file.
    FlyWindow window("UI/fly.txt", 3, false);
    EXPECT_EQ(window.mId, 12);
    EXPECT_TRUE(window.mIsModal);
    EXPECT_EQ(window.mSpeed, 100);
    EXPECT_EQ(window.mDialogHeader, L"Hello");
    EXPECT_EQ(window.mDialogLines, L"Body text");
    EXPECT_EQ(window.mComponentImage, nullptr);
    EXPECT_EQ(window.GetRect(), Rect(300, -350, 200, 100)); // centred on the begin point
    EXPECT_EQ(window.mState, FlyWindow::kFlyingIn);
    EXPECT_TRUE(window.mFlyInSound);
    EXPECT_TRUE(window.mFlyOutSound);
    EXPECT_EQ(window.mTag, 0);
    ASSERT_NE(window.GetLayout(), nullptr);
    Widget* ok = window.GetLayout()->GetWidget("Ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->mParent, &window);
    EXPECT_EQ(dynamic_cast<ButtonWidget*>(ok)->mButtonListener, &window);
    EXPECT_NE(window.mWidgetFlagsMod.mAddFlags & WIDGETFLAGS_MARK_DIRTY, 0);
    EXPECT_NE(window.mWidgetFlagsMod.mAddFlags & WIDGETFLAGS_ALLOW_FOCUS, 0);

    // Without "ID", "Modal" and "Position" the constructor's id and modality stay, and the
    // window is 200 x 300 resting at (200, 200).
    WriteContentFile("UI/bare.txt", "[Main]\nBeginX=200\nBeginY=200\n");
    FlyWindow bare("UI/bare.txt", 3, true);
    EXPECT_EQ(bare.mId, 3);
    EXPECT_TRUE(bare.mIsModal);
    EXPECT_EQ(bare.GetRect(), Rect(100, 50, 200, 300));
    // Begin point and resting place are both (200, 200), yet it still takes one update to leave
    // the flying-in state.
    EXPECT_EQ(StepsWhile(bare, FlyWindow::kFlyingIn), 1); // already there: arrives at once
}

TEST_F(FlyWindowTest, FliesInInWholeStepsAndSnapsOnArrival)
{
    FlyWindow window("UI/fly.txt", 0, false);
    std::vector<int> centres;
    // The flight covers 600 pixels at 100 a step, so six steps are expected; the bound of ten only
    // ends the loop if the window never arrives.
    while (window.mState == FlyWindow::kFlyingIn && centres.size() < 10) {
        window.Update();
        centres.push_back(Centre(window).mY);
    }
    EXPECT_EQ(centres, (std::vector<int>{-200, -100, 0, 100, 200, 300}));
    EXPECT_EQ(window.mState, FlyWindow::kResting);
    EXPECT_FALSE(window.mFlyInSound);
    EXPECT_TRUE(window.mFlyOutSound);
    // A resting window stays where it is on further updates.
    window.Update();
    EXPECT_EQ(Centre(window).mY, 300);
}

TEST_F(FlyWindowTest, AClickInFlightTurnsItRound)
{
    FlyWindow window("UI/fly.txt", 0, false);
    ReportLog log;
    window.mDialogListener = &log;
    window.Update();
    window.Update();
    // A result of -1 is no click: it neither turns the window round nor becomes the pending
    // result.
    window.OnButtonClicked(-1); // labels without the hand cursor report -1
    EXPECT_EQ(window.mState, FlyWindow::kFlyingIn);
    window.OnButtonClicked(5);
    EXPECT_EQ(window.mState, FlyWindow::kFlyingOut);
    EXPECT_EQ(window.mPendingResult, 5);
    window.Update();
    EXPECT_EQ(Centre(window).mY, -100 + 100); // on from where it was, toward the end point
    // The turn came at -100 and the first step out led to 0, which leaves 1000 pixels, or ten
    // steps, to the end point.
    EXPECT_EQ(StepsWhile(window, FlyWindow::kFlyingOut), 10);
    EXPECT_EQ(Centre(window).mY, 1000);
    EXPECT_TRUE(log.mReports.empty());
    // The pending 5 becomes the result only with the report, one update after the arrival, so at
    // this moment neither listener nor result has it.
    EXPECT_EQ(window.mResult, Dialog::kNoResult);
}

TEST_F(FlyWindowTest, TheLastClickOfTheFlyOutIsReportedOnce)
{
    FlyWindow window("UI/fly.txt", 0, false);
    ReportLog log;
    window.mDialogListener = &log;
    StepsWhile(window, FlyWindow::kFlyingIn);
    window.OnButtonClicked(1);
    window.Update();
    // A second click during the fly-out replaces the pending result, so 2 is reported and 1 is
    // lost.
    window.OnButtonClicked(2);
    EXPECT_GT(StepsWhile(window, FlyWindow::kFlyingOut), 0);
    EXPECT_EQ(window.mState, FlyWindow::kFlownOut);
    EXPECT_TRUE(log.mReports.empty()); // reported on the update after the arrival
    window.Update();
    // The entry pairs the window's id from the layout, 12, with the result, 2.
    EXPECT_EQ(log.mReports, std::vector<std::string>{"12:2"});
    EXPECT_EQ(window.mResult, 2);
    window.Update();
    EXPECT_EQ(log.mReports.size(), 1u);
}

TEST_F(FlyWindowTest, WithRefreshRateUpdatesTheSmoothPassMovesIt)
{
    // Undoes the constructor's setting for this test: Update now leaves the window in place and
    // UpdateSmooth moves it by speed times the fraction, 100 * 0.5 = 50 and then 100 * 0.25 = 25.
    mGame->mRefreshRateMode = true;
    FlyWindow window("UI/fly.txt", 0, false);
    window.Update();
    EXPECT_EQ(Centre(window).mY, -300);
    window.UpdateSmooth(0.5f);
    EXPECT_EQ(Centre(window).mY, -250);
    window.UpdateSmooth(0.25f);
    EXPECT_EQ(Centre(window).mY, -225);
}

TEST_F(FlyWindowTest, AnUnreadableLayoutGivesTheDefaults)
{
    FlyWindow window("UI/none.txt", 4, true);
    EXPECT_EQ(window.mId, 4);
    EXPECT_EQ(window.mSpeed, 10);
    EXPECT_EQ(window.GetRect(), Rect(300, -425, 200, 250));
    EXPECT_EQ(window.mEnd.x, 400);
    // The default end point equals the begin point, so such a window flies back the way it came.
    EXPECT_EQ(window.mEnd.y, -300);
    EXPECT_TRUE(window.mWidgets.empty());
    ASSERT_NE(window.GetLayout(), nullptr);
    // From -300 to 300 at the default speed of 10 makes 60 steps.
    EXPECT_EQ(StepsWhile(window, FlyWindow::kFlyingIn), 60);
    EXPECT_EQ(Centre(window), Point(400, 300));
}

TEST_F(FlyWindowTest, AFramePictureFromAFileBelongsToTheWindow)
{
    WriteContentPicture("UI/frame.png", *SolidImage(6, 6, 0xFF336699));
    WriteContentFile("UI/framed.txt", "[Main]\nImage=UI/frame.png\n");
    FlyWindow window("UI/framed.txt", 0, false);
    ASSERT_NE(window.mComponentImage, nullptr);
    EXPECT_EQ(window.mComponentImage->GetWidth(), 6);
    EXPECT_EQ(window.mImageName, "UI/frame.png");
    // Freed with the window: the leak checker sees it otherwise.
}

TEST_F(FlyWindowTest, F6WritesTheWidgetsPlacesBack)
{
    FlyWindow window("UI/fly.txt", 0, false);
    // Positions are relative to the window: 20,70 is written back as it stands, although the
    // window itself is at (300, -350).
    window.GetLayout()->GetWidget("Ok")->Move(20, 70);
    window.KeyUp(116);
    window.KeyUp(117);
    // Binary mode keeps the line ends as they are in the file, so the CR LF pairs can be checked
    // on every platform.
    std::ifstream in(mContentFolder / "UI/fly.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The size 80,30 survives the move, and "ID" now comes straight after the section's name,
    // where the layout read had "Type" first.
    EXPECT_NE(text.str().find("[Ok]\r\nID=1\r\nPosition=20,70,80,30\r\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("Position=10,10,80,20\r\n"), std::string::npos);
    EXPECT_NE(text.str().find("Speed=100\r\n"), std::string::npos);
}

} // namespace
} // namespace Mivo::test
