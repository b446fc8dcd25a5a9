// The reporter process's window: the report, a description typed by the player, Send and
// Close, the progress bar with Abort while sending and Retry after a failure, driven by
// scripted clicks and keys through the application's own input queue.
#include "AppTestSupport.h"

#include "framework/app/MivoAppCrashWindows.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "tests/framework/app/crash/LoopbackServer.h"

#include <functional>
#include <optional>

namespace Mivo::test {
namespace {

using namespace platform;
using Stage = CrashReportDialog::Stage;

// Runs `mScript` before every loop step, where it may look at the dialog and post input.
class ReporterApp : public TestApp {
public:
    using TestApp::TestApp;
    // Input the script posts is already queued when the base step below runs, so the application
    // can take it in within the same step.
    bool StepMainLoop(bool* updated) override
    {
        if (mScript)
            mScript();
        // The test clock moves by a fixed cost per step, so time in the dialog's loop follows the
        // steps and not real waiting.
        mClock.AdvanceMicros(kStepCostUs);
        return TestApp::StepMainLoop(updated);
    }
    std::function<void()> mScript;
};

class CrashWindowTest : public AppTest {
protected:
    // mApp is declared before mReporter, so it exists before the reporter takes it and is
    // destroyed after the reporter.
    CrashWindowTest() : mApp(*mClock), mReporter(mApp)
    {
        mApp.mAutoStartLoadingThread = false;
        SetCrashReportWindows(&mReporter);
        mUpload.product = "Game";
        mUpload.version = "1.0";
        mUpload.errorTitle = "Exception at 0001:00000010";
        mUpload.errorText = "Exception: Access Violation (code 0xc0000005)\r\nModule: mivo\r\n";
    }
    // The registration is global. This body runs before the members are destroyed, so no pointer
    // to a dead mReporter is left for the next test.
    ~CrashWindowTest() override { SetCrashReportWindows(nullptr); }

    CrashReportDialog* Dialog() { return mReporter.GetDialog(); }
    // Aims at the middle of the button: one at x = 100 with width 50 is hit at 125. The messages
    // are only queued here and take effect when later loop steps handle them.
    void Click(ButtonWidget* button)
    {
        int x = button->mX + button->mWidth / 2;
        int y = button->mY + button->mHeight / 2;
        WindowSystem& windows = ActiveWindowSystem();
        // From outside the button, as a hand would come.
        windows.PostMessage({mApp.mMainWindow, WM_MOUSEMOVE, 0, MakeLParam(1, 1)});
        windows.PostMessage({mApp.mMainWindow, WM_MOUSEMOVE, 0, MakeLParam(x, y)});
        windows.PostMessage({mApp.mMainWindow, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y)});
        windows.PostMessage({mApp.mMainWindow, WM_LBUTTONUP, 0, MakeLParam(x, y)});
    }
    void Type(const std::string& text)
    {
        // The cast to uint8_t comes first because a signed char above 0x7F would otherwise widen
        // to a huge value. The final 1 is the repeat count.
        for (char c : text)
            ActiveWindowSystem().PostMessage({mApp.mMainWindow, WM_CHAR, uint64_t(uint8_t(c)), 1});
    }
    // Each action runs once, at a step that shows its stage; after an action the stage must
    // change before the next one runs, so that its input has been taken in first.
    void Script(std::vector<std::pair<Stage, std::function<void()>>> actions)
    {
        // The lambda outlives this call and cannot change its own copied captures, so the
        // remaining actions and the last stage are held through shared pointers.
        auto left = std::make_shared<decltype(actions)>(std::move(actions));
        auto after = std::make_shared<std::optional<Stage>>();
        mApp.mScript = [this, left, after] {
            if (!Dialog() || left->empty())
                return;
            Stage stage = Dialog()->GetStage();
            // A stage change arms the next action, which may run in this same step. Two actions
            // for Failed in a row therefore need a step in between that shows another stage, such
            // as Sending after Retry.
            if (*after && **after != stage)
                after->reset();
            if (*after || stage != left->front().first)
                return;
            // Copied out before the erase, which destroys the list's own function object.
            auto action = left->front().second;
            left->erase(left->begin());
            *after = stage;
            action();
        };
    }

    ReporterApp mApp;
    MivoAppCrashWindows mReporter;
    CrashUpload mUpload;
};

TEST_F(CrashWindowTest, TheDescriptionTypedGoesOutWithTheReport)
{
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    mUpload.server = server.Address();
    Script({{Stage::Choosing, [&] {
        // Nothing clicks into the edit field first, so the text arrives only if the field has the
        // focus when the dialog opens.
        Type("It froze on level 3");
        Click(Dialog()->mSend);
    }}});
    RunCrashReportWindows(mUpload, true);

    const auto& created = mWindows.mCreated;
    ASSERT_FALSE(created.empty());
    EXPECT_EQ(created.back().second.title, L"Fatal Error!");
    EXPECT_EQ(Dialog()->mReport->GetLineText(0), L"Exception: Access Violation (code 0xc0000005)");
    EXPECT_EQ(Dialog()->mReport->GetLineText(1), L"Module: mivo");
    // The expected request is built from a copy of the upload that differs only in the typed text,
    // then compared whole.
    CrashUpload sent = mUpload;
    sent.userText = "It froze on level 3";
    EXPECT_EQ(server.Request(), BuildCrashReportRequest(sent));
}

TEST_F(CrashWindowTest, WithoutAnAddressOnlyCloseIsOffered)
{
    // mUpload.server stays empty in this test. Close ends the dialog without a stage change, hence
    // Choosing at the end.
    Script({{Stage::Choosing, [&] {
                 EXPECT_FALSE(Dialog()->mSend->mVisible);
                 Click(Dialog()->mClose);
             }}});
    RunCrashReportWindows(mUpload, true);
    EXPECT_EQ(Dialog()->GetStage(), Stage::Choosing);
}

TEST_F(CrashWindowTest, AbortEndsASendAtOnceAndAFailureOffersRetry)
{
    // This send must still be running when the script sees Sending, or the Abort action would not
    // get its turn.
    LoopbackServer silent("", true);
    mUpload.server = silent.Address();
    Script({{Stage::Choosing, [&] { Click(Dialog()->mSend); }},
            {Stage::Sending, [&] {
                 EXPECT_TRUE(Dialog()->mAbort->mVisible);
                 EXPECT_FALSE(Dialog()->mClose->mVisible);
                 Click(Dialog()->mAbort);
             }}});
    RunCrashReportWindows(mUpload, true);
    EXPECT_EQ(Dialog()->GetStage(), Stage::Sending) << "aborted, not failed";

    mUpload.server = "127.0.0.1:" + std::to_string(RefusingPort());
    int failures = 0;
    // Replaces the finished script and its stage memory. The first Failed action retries against
    // the refusing port, the second closes, which makes two failures.
    Script({{Stage::Choosing, [&] { Click(Dialog()->mSend); }},
            {Stage::Failed, [&] {
                 ++failures;
                 EXPECT_EQ(Dialog()->mSend->mLabel, L"Retry");
                 Click(Dialog()->mSend);
             }},
            {Stage::Failed, [&] {
                 ++failures;
                 Click(Dialog()->mClose);
             }}});
    RunCrashReportWindows(mUpload, true);
    EXPECT_EQ(failures, 2);
}

TEST_F(CrashWindowTest, ClosingTheWindowClosesTheReport)
{
    Script({{Stage::Choosing, [&] { ActiveWindowSystem().PostMessage({mApp.mMainWindow, WM_CLOSE, 0, 0}); }}});
    RunCrashReportWindows(mUpload, true);
    // The close message has to shut down the application itself, not just end the dialog.
    EXPECT_TRUE(mApp.mShutdown);
}

} // namespace
} // namespace Mivo::test
