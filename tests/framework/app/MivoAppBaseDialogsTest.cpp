// Dialogs by id, their buttons as application buttons, and the message boxes around them.
#include "AppTestSupport.h"

#include "framework/widgets/Dialog.h"
#include "library/Stg_t.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace Mivo::test {
namespace {

// Records the application-level hooks in plain vectors and counters, so that a test can compare
// what its dialog calls were turned into. Both overloads of `FatalErrorPopup`, wide and 8-bit, are
// made callable from the tests.
class ButtonRecorder : public TestApp {
public:
    using TestApp::TestApp;
    using MivoAppBase::FatalErrorPopup;
    void OnButtonPressed(int id) override { mPressed.push_back(id); }
    void OnButtonClicked(int id) override { mClicked.push_back(id); }
    void OnModalOpened() override { ++mModalOpened; }
    void OnModalClosed() override { ++mModalClosed; }
    std::vector<int> mPressed, mClicked;
    int mModalOpened = 0, mModalClosed = 0;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own application,
// without dialogs or recorded buttons left by another.
class DialogsTest : public AppTest {
protected:
    ButtonRecorder mApp{*mClock};
};

// The default place follows from the application's size: at 800 by 600 the dialog is 400 wide,
// with x = (800 - 400) / 2 = 200 and y = 600 / 5 = 120.
TEST_F(DialogsTest, ADialogWithoutASizeIsPlacedInTheUpperMiddle)
{
    Dialog* dialog = mApp.OpenDialog(7, false, L"Header", L"Some lines", L"", 0);
    Rect rect = dialog->GetRect();
    EXPECT_EQ(rect.mWidth, mApp.mWidth / 2);
    EXPECT_EQ(rect.mX, (mApp.mWidth - mApp.mWidth / 2) / 2);
    EXPECT_EQ(rect.mY, mApp.mHeight / 5);
    // The height depends on the width, since the text wraps to it, so it is measured at the final
    // width.
    EXPECT_EQ(rect.mHeight, dialog->MeasureHeight(mApp.mWidth / 2));
    EXPECT_EQ(mApp.FindDialog(7), dialog);
    EXPECT_TRUE(mApp.mWidgetManager->ContainsChild(dialog));

    // Making and adding are separate steps here: a size set between them is kept, and the default
    // placement does not apply.
    Dialog* sized = mApp.MakeDialog(8, false, L"", L"", L"", 0);
    sized->Resize(1, 2, 30, 40);
    mApp.AddDialog(sized);
    EXPECT_EQ(sized->GetRect(), Rect(1, 2, 30, 40));
    EXPECT_EQ(mApp.CountDialogs(), 2);
}

TEST_F(DialogsTest, ReopeningAnIdClosesTheOldDialogAndKeepsItsResult)
{
    Dialog* old = mApp.OpenDialog(7, true, L"", L"", L"", 0);
    EXPECT_EQ(mApp.mModalOpened, 1);
    Dialog* replacement = mApp.OpenDialog(7, true, L"", L"", L"", 0);
    // The old dialog may still be read after its close because deletion is deferred; this check
    // must stay ahead of `ProcessDeferredDeletes`.
    EXPECT_EQ(old->mResult, Dialog::kNoResult); // closed without a click
    EXPECT_FALSE(mApp.mWidgetManager->ContainsChild(old));
    EXPECT_EQ(mApp.mModalClosed, 1);
    EXPECT_EQ(mApp.FindDialog(7), replacement);
    EXPECT_EQ(mApp.CountDialogs(), 1);
    mApp.ProcessDeferredDeletes(); // the old one is deleted here, once nothing uses it

    EXPECT_TRUE(mApp.CloseDialog(7));
    // The first call has already freed the id, so a second close finds nothing and reports false.
    EXPECT_FALSE(mApp.CloseDialog(7));
    EXPECT_EQ(mApp.CountDialogs(), 0);
    EXPECT_EQ(mApp.FindDialog(7), nullptr);
    mApp.ProcessDeferredDeletes();
}

TEST_F(DialogsTest, CloseWithoutRemovalLeavesTheWidgetToTheCaller)
{
    Dialog* dialog = mApp.OpenDialog(3, false, L"", L"", L"", 0);
    // A value set before the close shows whether closing touches the result.
    dialog->mResult = 1000;
    EXPECT_TRUE(mApp.CloseDialog(3, false, false));
    EXPECT_EQ(dialog->mResult, 1000);
    EXPECT_TRUE(mApp.mWidgetManager->ContainsChild(dialog));
    // With both flags false the dialog is still a child of the manager. It has to be removed
    // before the delete, or the manager would keep a dangling pointer.
    mApp.mWidgetManager->RemoveWidget(dialog);
    delete dialog;
}

// The button's kind selects a base and the dialog id is added: Yes on dialog 7 gives 2000 + 7 =
// 2007, No on dialog 12 gives 3000 + 12 = 3012. A press of button 5 is not passed on, so three
// presses leave two entries.
TEST_F(DialogsTest, StandardButtonsBecomeApplicationButtons)
{
    mApp.OnDialogButtonPressed(7, Dialog::kYesButtonId);
    mApp.OnDialogButtonPressed(7, Dialog::kNoButtonId);
    mApp.OnDialogButtonPressed(7, 5);
    mApp.OnDialogButtonClicked(12, Dialog::kYesButtonId);
    mApp.OnDialogButtonClicked(12, Dialog::kNoButtonId);
    EXPECT_EQ(mApp.mPressed, (std::vector<int>{2007, 3007}));
    EXPECT_EQ(mApp.mClicked, (std::vector<int>{2012, 3012}));
}

TEST_F(DialogsTest, MessageBoxesAnswerAndLeaveNoKeyHeld)
{
    mApp.mIsPhysWindowed = false; // full screen
    // A held key and leftover time are planted before the boxes, since the checks at the end would
    // otherwise hold without any clearing.
    mApp.mWidgetManager->mKeyDown['A'] = 1;
    mApp.mTimeAccumulator = 150;
    // Answers are used in order, one per box. The third box has none and needs none, as it offers
    // only OK.
    mWindows.mBoxAnswers = {platform::WindowSystem::BoxResult::Yes, platform::WindowSystem::BoxResult::No};
    EXPECT_EQ(mApp.MessageBoxPopup(L"Keep it?", L"Question", MB_YESNO), IDYES);
    EXPECT_EQ(mApp.MessageBoxPopup("Keep it?", "Question", MB_YESNO), IDNO);
    EXPECT_EQ(mApp.MessageBoxPopup("Done", "Note", MB_OK), IDOK);
    ASSERT_EQ(mWindows.mBoxes.size(), 3u);
    EXPECT_EQ(mWindows.mBoxes[0].caption, "Question");
    EXPECT_EQ(mWindows.mBoxes[0].buttons, platform::WindowSystem::BoxButtons::YesNo);
    EXPECT_FALSE(mApp.mInputSuspended);
    EXPECT_EQ(mApp.mWidgetManager->mKeyDown['A'], 0);
    EXPECT_EQ(mApp.mTimeAccumulator, 0);
}

// Five fatal reports give three boxes: a saver drops the wide one but shows the 8-bit one, and
// nothing appears after shut-down.
TEST_F(DialogsTest, FatalErrorsShowOneBoxUnlessShutDownOrASaverRun)
{
    mApp.FatalErrorPopup(L"wide");
    mApp.FatalErrorPopup("narrow");
    mApp.mIsScreenSaver = true;
    mApp.FatalErrorPopup(L"logged only");
    mApp.FatalErrorPopup("shown also to a saver");
    // A saver shows no question either and gets IDOK even for a Yes/No box, so a caller must not
    // assume that the answer is IDYES or IDNO.
    EXPECT_EQ(mApp.MessageBoxPopup("logged", "too", MB_YESNO), IDOK);
    mApp.mShutdown = true;
    mApp.FatalErrorPopup("not shown");
    std::vector<std::string> shown;
    for (const auto& box : mWindows.mBoxes) {
        EXPECT_EQ(box.caption, "FATAL ERROR");
        EXPECT_TRUE(box.error);
        shown.push_back(box.text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"wide", "narrow", "shown also to a saver"}));
}

// The desktop's boxes take UTF-8: wide text converts whole, 8-bit text is Latin-1 unless it
// already is UTF-8 (as file names are). Every box belongs to the main window, so a full-screen
// window cannot cover it.
TEST_F(DialogsTest, BoxesBelongToTheMainWindowAndShowAccentedText)
{
    mApp.mMainWindow = 0x4321;
    mApp.MessageBoxPopup(L"Caf\u00e9 \u20ac", L"\u00c9tape", MB_OK);
    // A lone byte E9 is not valid UTF-8, so it is read as Latin-1 and becomes C3 A9. The next text
    // already holds C3 A9 and must pass unchanged; converting it again would garble it.
    mApp.MessageBoxPopup("Caf\xe9", "Latin-1", MB_OK);
    mApp.MessageBoxPopup("Caf\xc3\xa9", "UTF-8", MB_OK);
    mApp.FatalErrorPopup(L"\u00fcber");
    mApp.FatalErrorPopup("/home/\xc3\xa9l\xc3\xa8ve/missing.pak");
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& box : mWindows.mBoxes) {
        EXPECT_EQ(box.owner, 0x4321u);
        shown.emplace_back(box.caption, box.text);
    }
    // The literal for "über" is split because a hex escape takes every hex digit that follows, and
    // "be" would be read as part of it.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                         {"\xc3\x89tape", "Caf\xc3\xa9 \xe2\x82\xac"},
                         {"Latin-1", "Caf\xc3\xa9"},
                         {"UTF-8", "Caf\xc3\xa9"},
                         {"FATAL ERROR", "\xc3\xbc" "ber"},
                         {"FATAL ERROR", "/home/\xc3\xa9l\xc3\xa8ve/missing.pak"},
                     }));
}

// The run failed: whatever started the program must not read success from its exit code.
TEST_F(DialogsTest, AMissingResourceManifestEndsTheProgramAsAFailure)
{
    std::filesystem::path folder = mRuntime / "no-manifest";
    std::filesystem::create_directories(folder);
    // The working folder belongs to the whole process. It is put back before the ASSERT below,
    // which would leave the test early on failure.
    std::string previous = platform::WorkingFolder();
    ASSERT_TRUE(platform::SetWorkingFolder(folder.string()));
    try {
        mApp.LoadResourceManifest();
        ADD_FAILURE() << "no exit";
    } catch (const ExitCalled& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    platform::SetWorkingFolder(previous);
    ASSERT_EQ(mApp.mFatalTexts.size(), 1u);
    EXPECT_FALSE(mApp.mFatalTexts[0].empty());
    EXPECT_EQ(mWindows.mBoxes.back().caption, "FATAL ERROR");
}

// The loading thread's failure and a display that cannot come back report a fatal error and
// then shut down: a normal end of the run, which must not tell whatever started the program
// that it went well. A question box is no failure.
TEST_F(AppTest, AFatalErrorFailsTheRunHoweverItIsShown)
{
    struct Case {
        const char* name;
        // The reports take the base class, through which both overloads can be called; the lambdas
        // capture nothing and so convert to plain function pointers.
        void (*report)(MivoAppBase& app);
    };
    const Case cases[] = {
        {"wide text", [](MivoAppBase& app) { app.FatalErrorPopup(L"wide"); }},
        {"8-bit text", [](MivoAppBase& app) { app.FatalErrorPopup("narrow"); }},
        {"logged by a saver",
         [](MivoAppBase& app) {
             app.mIsScreenSaver = true;
             app.FatalErrorPopup(L"logged");
         }},
        {"after the shut-down",
         [](MivoAppBase& app) {
             app.Shutdown();
             app.FatalErrorPopup("not shown");
         }},
    };
    for (const Case& c : cases) {
        // Each case needs a new application, because the exit code and the saver and shut-down
        // states would carry over into the next.
        TestApp app(*mClock);
        // No answer is scripted, so the Yes/No box returns IDNO, and the exit code must still be 0
        // afterwards.
        EXPECT_EQ(app.MessageBoxPopup("Keep it?", "Question", MB_YESNO), IDNO);
        EXPECT_EQ(app.GetExitCode(), 0) << c.name << ": before the error";
        c.report(app);
        EXPECT_EQ(app.GetExitCode(), 1) << c.name;
    }
}

// The storage library's delete prompt is the application's Retry/Cancel box while the
// application lives.
TEST_F(AppTest, AFailedStorageDeleteAsksRetryOrCancel)
{
    auto app = MakeApp();
    // One answer serves two prompts: the first retries, the second finds none left and counts as
    // Cancel.
    mWindows.mBoxAnswers = {platform::WindowSystem::BoxResult::Retry};
    EXPECT_TRUE(AskStgDeleteRetry("/tmp/stuck.txt", "Cannot delete file"));
    EXPECT_FALSE(AskStgDeleteRetry("/tmp/stuck", "Cannot delete Directory")) << "an unanswered box cancels";
    ASSERT_EQ(mWindows.mBoxes.size(), 2u);
    EXPECT_EQ(mWindows.mBoxes[0].caption, "Cannot delete file");
    EXPECT_EQ(mWindows.mBoxes[0].text, "/tmp/stuck.txt");
    EXPECT_EQ(mWindows.mBoxes[1].buttons, platform::WindowSystem::BoxButtons::RetryCancel);
    // Destroying the application takes its prompt away: the same question then returns false at
    // once and the number of boxes stays at two.
    app.reset();
    EXPECT_FALSE(AskStgDeleteRetry("/tmp/stuck.txt", "Cannot delete file"));
    EXPECT_EQ(mWindows.mBoxes.size(), 2u) << "no prompt without the application";
}

} // namespace
} // namespace Mivo::test
