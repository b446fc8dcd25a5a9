// Dialog box: buttons per mode and their layout, height measuring, dragging limits, button
// reports, label colours and modal runs, including a dialog deleted inside its own run.

#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "tests/framework/widgets/MoreWidgetsTestSupport.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace Mivo::test {
namespace {

// The 1024 x 768 area is what the drag limits below are worked out from.
std::unique_ptr<WidgetManager> MakeScreenManager()
{
    auto manager = std::make_unique<WidgetManager>(nullptr);
    manager->Resize(Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768));
    return manager;
}

TEST(Dialog, ButtonsPerMode)
{
    struct Case {
        int mode;
        const wchar_t* yes;
        const wchar_t* no;
    };
    // Mode 9 stands for an unknown mode, which gets no buttons. Only mode 3 takes its label from
    // the footer text.
    const Case cases[] = {
        {0, nullptr, nullptr}, {1, L"YES", L"NO"}, {2, L"OK", L"CANCEL"}, {3, L"Go on", nullptr}, {9, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Dialog dialog(nullptr, nullptr, 7, false, L"Head", L"Body", L"Go on", c.mode);
        ASSERT_EQ(dialog.mYesButton != nullptr, c.yes != nullptr) << c.mode;
        ASSERT_EQ(dialog.mNoButton != nullptr, c.no != nullptr) << c.mode;
        if (c.yes != nullptr) {
            EXPECT_EQ(dialog.mYesButton->mLabel, c.yes);
            EXPECT_EQ(dialog.mYesButton->mId, 1000);
        }
        if (c.no != nullptr) {
            EXPECT_EQ(dialog.mNoButton->mLabel, c.no);
        }
    }
}

TEST(Dialog, ButtonLayoutFollowsTheDialog)
{
    Dialog pair(nullptr, nullptr, 7, false, L"", L"", L"", 1);
    pair.Resize(100, 50, 300, 200);
    // Insets of 24 leave 300 - 48 = 252 pixels across; two buttons with a gap of 8 get (252 - 8) /
    // 2 = 122 each, 130 apart. Vertically, 50 + 200 - 24 - 24 gives 202.
    EXPECT_EQ(pair.mYesButton->GetRect(), Rect(124, 202, 122, 24));
    EXPECT_EQ(pair.mNoButton->mX - pair.mYesButton->mX, 130);
    EXPECT_EQ(pair.mNoButton->mWidth, 122);
    pair.Move(0, 0); // the buttons follow
    EXPECT_EQ(pair.mYesButton->GetRect(), Rect(24, 152, 122, 24));

    Dialog single(nullptr, nullptr, 7, false, L"", L"", L"Go on", 3);
    single.mButtonSidePadding = 10; // only a pair uses it
    single.Resize(0, 0, 300, 200);
    EXPECT_EQ(single.mYesButton->GetRect(), Rect(24, 152, 252, 24));
}

TEST(Dialog, MeasureHeight)
{
    FixedFont font(10);
    struct Case {
        const wchar_t* header;
        const wchar_t* footer;
        int mode;
        int height;
    };
    // The body is empty in each case. With header, footer and mode 3 the sum is 48 + 10 + 8 + 24 +
    // 8 = 98: the footer has no line of its own to add.
    const Case cases[] = {
        {L"", L"", 0, 48},           // the insets alone
        {L"H", L"", 0, 58},          // + header height
        {L"H", L"F", 0, 76},         // + 8 + footer line spacing
        {L"H", L"F", 3, 98},         // the footer labels the button: + 8 + 24 + 8
        {L"", L"", 2, 80},           // buttons only: 24 + 8
    };
    for (const Case& c : cases) {
        Dialog dialog(nullptr, nullptr, 7, false, c.header, L"", c.footer, c.mode);
        dialog.SetTitleFont(&font);
        dialog.SetBodyFont(&font);
        EXPECT_EQ(dialog.MeasureHeight(300), c.height) << c.header << "/" << c.footer << "/" << c.mode;
    }
}

TEST(Dialog, FooterLineUnlessItLabelsTheButton)
{
    std::vector<std::wstring> drawn;
    FixedFont font(10);
    // The font records the strings drawn with it, in order; in mode 3 the footer text must not be
    // among them.
    font.mDrawn = &drawn;
    auto screen = SolidImage(300, 200, 0xFF000000);
    for (int mode : {0, 3}) {
        drawn.clear();
        Dialog dialog(nullptr, nullptr, 7, false, L"Head", L"", L"Foot", mode);
        dialog.SetTitleFont(&font);
        dialog.SetBodyFont(&font);
        dialog.Resize(0, 0, 300, 200);
        Graphics g(screen.get());
        dialog.Draw(&g);
        std::vector<std::wstring> expected = {L"Head"};
        if (mode == 0)
            expected.push_back(L"Foot");
        EXPECT_EQ(drawn, expected) << mode;
    }
    EXPECT_EQ(PixelAt(*screen, 12, 12), 0xFFFFFFFFu); // the flat outline
    EXPECT_EQ(PixelAt(*screen, 100, 100), 0xFF505050u);
}

TEST(Dialog, DraggingStopsEightPixelsPastTheScreen)
{
    auto manager = MakeScreenManager();
    Dialog dialog(nullptr, nullptr, 7, false, L"", L"", L"", 0);
    dialog.mDragEnabled = true;
    dialog.Resize(300, 200, 300, 200);
    manager->AddWidget(&dialog);
    manager->MouseMove(350, 250);
    manager->MouseDown(350, 250, 1);
    EXPECT_EQ(manager->mCursorKind, 2);
    manager->MouseMove(-500, 250);
    // The press at (350, 250) grabs the dialog 50 pixels in. The pointer would pull it to x =
    // -550, but the left limit is -8.
    EXPECT_EQ(dialog.mX, -8);
    EXPECT_EQ(dialog.mDragMouseX, 8); // the pointer stays inside the dialog
    manager->MouseMove(2000, 900);
    // 1024 - 300 + 8 = 732 and 768 - 200 + 8 = 576. The grab point is held between 8 and 291,
    // which is 300 - 9.
    EXPECT_EQ(dialog.mX, 732);
    EXPECT_EQ(dialog.mY, 576);
    EXPECT_EQ(dialog.mDragMouseX, 291);
    manager->MouseUp(2000, 900, 1);
    EXPECT_EQ(manager->mCursorKind, 0);
    EXPECT_FALSE(dialog.mDragging);
    manager->RemoveWidget(&dialog);
}

TEST(Dialog, ButtonsReportToTheListenerAndSetTheResult)
{
    auto manager = MakeScreenManager();
    DialogRecorder recorder;
    Dialog dialog(nullptr, nullptr, 7, false, L"", L"", L"", 2);
    dialog.mDialogListener = &recorder;
    dialog.Resize(100, 100, 300, 200);
    manager->AddWidget(&dialog);
    EXPECT_TRUE(manager->ContainsChild(dialog.mNoButton)); // a sibling, not a child
    // Press CANCEL and release elsewhere: pressed, not clicked.
    manager->MouseMove(330, 270);
    // CANCEL covers x 254 to 375 and y 252 to 275 here, so (330, 270) is on it.
    manager->MouseDown(330, 270, 1);
    manager->MouseMove(10, 10);
    manager->MouseUp(10, 10, 1);
    EXPECT_EQ(recorder.mCalls, std::vector<std::string>{"pressed 7 1001"});
    EXPECT_EQ(dialog.mResult, INT_MAX);
    manager->MouseMove(330, 270);
    manager->MouseDown(330, 270, 1);
    manager->MouseUp(330, 270, 1);
    EXPECT_EQ(dialog.mResult, 1001);
    EXPECT_EQ(recorder.mCalls.back(), "clicked 7 1001");
    dialog.OnButtonClicked(5); // not one of its buttons
    EXPECT_EQ(dialog.mResult, 1001);
    manager->RemoveWidget(&dialog);
    EXPECT_FALSE(manager->ContainsChild(dialog.mNoButton));
}

TEST(Dialog, LabelColoursReachBothButtons)
{
    Dialog dialog(nullptr, nullptr, 7, false, L"", L"", L"", 1);
    EXPECT_EQ(dialog.mYesButton->GetColor(0), Color(0, 0, 0)); // no button picture: black labels
    // Dialog colours 3 and 4 are passed on as colours 0 and 1 of both buttons.
    dialog.SetColor(3, Color(10, 20, 30));
    dialog.SetColor(4, Color(40, 50, 60));
    for (DialogButton* button : {dialog.mYesButton, dialog.mNoButton}) {
        EXPECT_EQ(button->GetColor(0), Color(10, 20, 30));
        EXPECT_EQ(button->GetColor(1), Color(40, 50, 60));
    }
}

// Modal runs on an application whose loop steps run a script.
class DialogModalTest : public ::testing::Test {
protected:
    // The dialog lives on the heap because the application frees it: CloseDialog(42) takes it off
    // the list and ProcessDeferredDeletes does the delete. The returned pointer must not be used
    // after that.
    Dialog* Open(bool modal = true)
    {
        auto* dialog = new Dialog(nullptr, nullptr, 42, modal, L"Quit?", L"", L"", 2);
        app.AddDialog(dialog);
        return dialog;
    }
    ScriptedApp app;
};

TEST_F(DialogModalTest, ReturnsTheClickedButtonAndCloses)
{
    Dialog* dialog = Open();
    // The hook runs inside each loop step, which lets the test act while RunModal blocks. The
    // click in step 3 ends the run in that same step.
    app.mOnStep = [&] {
        if (app.mSteps == 3)
            dialog->OnButtonClicked(1001);
    };
    EXPECT_EQ(dialog->RunModal(), 1001);
    EXPECT_EQ(app.mSteps, 3);
    // Called without an argument, RunModal closes the dialog itself; only the delete is left to
    // do.
    EXPECT_TRUE(app.mDialogList.empty());
    app.ProcessDeferredDeletes();
}

TEST_F(DialogModalTest, ReturnsNoResultWhenRemovedWithoutAClick)
{
    Dialog* dialog = Open();
    // Removing the widget ends the run after one step with no result. Given false, RunModal does
    // not close the dialog, so it stays registered.
    app.mOnStep = [&] { app.mWidgetManager->RemoveWidget(dialog); };
    EXPECT_EQ(dialog->RunModal(false), INT_MAX);
    EXPECT_EQ(app.mSteps, 1);
    EXPECT_TRUE(app.CloseDialog(42)); // still registered: it was not asked to close
    app.ProcessDeferredDeletes();
}

TEST_F(DialogModalTest, SurvivesBeingDeletedInsideItsOwnRun)
{
    Dialog* dialog = Open();
    // The dialog is freed while its RunModal is still on the call stack, so the result has to be
    // kept outside the object and no member may be touched after the step. The check on the step
    // count keeps a further step from clicking a deleted dialog.
    app.mOnStep = [&] {
        if (app.mSteps == 1)
            dialog->OnButtonClicked(1000);
        app.CloseDialog(42);
        app.ProcessDeferredDeletes();
    };
    EXPECT_EQ(dialog->RunModal(), 1000);
}

TEST_F(DialogModalTest, StopsWhenTheApplicationShutsDown)
{
    Dialog* dialog = Open(false);
    // A step that returns false tells the loop that the application is shutting down; the run
    // stops there with no result.
    app.mStepResult = false;
    EXPECT_EQ(dialog->RunModal(false), INT_MAX);
    EXPECT_EQ(app.mSteps, 1);
    app.CloseDialog(42);
    app.ProcessDeferredDeletes();
}

} // namespace
} // namespace Mivo::test
