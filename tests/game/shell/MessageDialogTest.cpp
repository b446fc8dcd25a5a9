// Message boxes in the headless game: built from the fixture layouts, run modally with
// scripted keys and clicks, and drawn over a stand-in screen.
#include "game/shell/MessageDialog.h"

#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/Termins.h"
#include "game/shell/UILayout.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace Mivo::test {
namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;

// A screen of one colour under the message box.
class Backdrop : public GameDialog {
public:
    Backdrop() : GameDialog(1, false) {}
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(46, 92, 84));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

// A 48 x 48 frame: a brown rim around a cream face, stretched in nine parts.
std::unique_ptr<MemoryImage> FramePicture()
{
    auto frame = SolidImage(48, 48, 0xFF6E4220);
    Graphics g(frame.get());
    g.SetColor(Color(0xFFD9A86A));
    g.FillRect(3, 3, 42, 42);
    g.SetColor(Color(0xFFFFF4DF));
    g.FillRect(6, 6, 36, 36);
    return frame;
}

// Two 100 x 36 states stacked: normal and hovered.
std::unique_ptr<MemoryImage> ButtonPicture()
{
    auto button = SolidImage(100, 72, 0xFF8A3A12);
    Graphics g(button.get());
    g.SetColor(Color(0xFFD8692A));
    g.FillRect(2, 2, 96, 32);
    g.SetColor(Color(0xFFEE8A45));
    g.FillRect(2, 38, 96, 32);
    return button;
}

class MessageDialogTest : public GameFixture {
protected:
    MessageDialogTest()
        : mFrame(FramePicture()), mButton(ButtonPicture()), mFont(FixtureFont()),
          mFrameResource(Res::IMAGE_DIALOG_BOX, mFrame.get()), mButtonResource(Res::IMAGE_DIALOG_BUTTON, mButton.get()),
          mFontResource(Res::FONT_DEFAULT, mFont.get())
    {
        CopyContentFrom(std::string(MIVO_TEST_DATA_DIR) + "/game/shell/content");
    }

    TestGameApp& StartWithBackdrop()
    {
        TestGameApp& game = StartGame();
        Termins& texts = Termins::Instance();
        texts.GetOrAdd("Warning") = L"Warning";
        texts.GetOrAdd("EnterCorrectName") =
            L"Please enter a name of letters and digits, without spaces before or after it.";
        texts.GetOrAdd("QuitGame") = L"Quit";
        texts.GetOrAdd("SureExit") = L"Leave the restaurant for today?";
        texts.GetOrAdd("Ok") = L"Ok";
        texts.GetOrAdd("Cancel") = L"Cancel";
        game.mMainMenuScreen = mBackdrop = new Backdrop;
        mBackdrop->Resize(0, 0, game.mWidth, game.mHeight);
        game.mWidgetManager->AddWidget(mBackdrop);
        return game;
    }
    // The open message box (dialog id 0), or null.
    MessageDialog* OpenBox() { return dynamic_cast<MessageDialog*>(mGame->FindDialog(0)); }

    std::unique_ptr<MemoryImage> mFrame;
    std::unique_ptr<MemoryImage> mButton;
    std::unique_ptr<Font> mFont;
    ScopedResource<Image> mFrameResource;
    ScopedResource<Image> mButtonResource;
    ScopedResource<Font> mFontResource;
    Backdrop* mBackdrop = nullptr;
};

TEST_F(MessageDialogTest, TheLayoutGivesCaptionMessageAndButtons)
{
    StartWithBackdrop();
    MessageDialog box("UI/messageboxOKC.txt", L"Quit", L"Sure?");
    EXPECT_EQ(box.mId, 0);
    EXPECT_TRUE(box.mIsModal);
    EXPECT_EQ(box.mComponentImage, mFrame.get());
    EXPECT_EQ(dynamic_cast<ButtonWidget*>(box.GetLayout()->GetWidget("Caption"))->mLabel, L"Quit");
    ASSERT_NE(box.mMessage, nullptr);
    EXPECT_EQ(dynamic_cast<ButtonWidget*>(box.mMessage)->mLabel, L"Sure?");
    EXPECT_FALSE(box.mMessage->mVisible);
    EXPECT_EQ(dynamic_cast<ButtonWidget*>(box.GetLayout()->GetWidget("Cancel"))->mId, 2);

    // Keys fly it out with their result, only when the layout has the button.
    box.KeyUp(kEscape);
    EXPECT_EQ(box.mState, FlyWindow::kFlyingOut);
    EXPECT_EQ(box.mPendingResult, MessageDialog::kCancelResult);
    MessageDialog okOnly("UI/messagebox.txt", L"", L"");
    okOnly.KeyUp(kEscape);
    okOnly.KeyUp(117); // no F6 here
    EXPECT_EQ(okOnly.mState, FlyWindow::kFlyingIn);
    okOnly.KeyUp(kEnter);
    EXPECT_EQ(okOnly.mState, FlyWindow::kFlyingOut);
    EXPECT_EQ(okOnly.mPendingResult, MessageDialog::kOkResult);
}

TEST_F(MessageDialogTest, ScriptedKeysAnswerTheBox)
{
    struct Case {
        int type;
        std::vector<int> keys; // one every 20 updates
        bool expected;
        int updatesAtLeast;
    } cases[] = {
        {1, {kEnter}, true, 20},
        {1, {kEscape}, false, 20},
        {2, {kEscape, kEnter}, true, 40}, // Escape does nothing without "Cancel"
    };
    for (const Case& c : cases) {
        mGame.reset();
        TestGameApp& game = StartWithBackdrop();
        const int start = game.mUpdateCount;
        for (size_t i = 0; i < c.keys.size(); ++i)
            game.mScript.Key(start + 20 * int(i + 1), c.keys[i]);
        EXPECT_EQ(game.ShowMessageBox(c.type), c.expected) << c.type;
        EXPECT_GE(game.mUpdateCount - start, c.updatesAtLeast) << c.type;
        EXPECT_EQ(game.FindDialog(0), nullptr) << c.type;
        EXPECT_EQ(game.mWidgetManager->mBaseModalWidget, nullptr) << c.type;
    }
}

TEST_F(MessageDialogTest, AnUnknownTypeShowsNothing)
{
    TestGameApp& game = StartWithBackdrop();
    const int start = game.mUpdateCount;
    for (int type : {0, 4, 12, -1})
        EXPECT_FALSE(game.ShowMessageBox(type)) << type;
    EXPECT_EQ(game.mUpdateCount, start);
    EXPECT_EQ(game.CountDialogs(), 0);
}

// The box flies in over the screen, rests (the picture), and a click on Ok flies it out
// and ends the modal run with true.
TEST_F(MessageDialogTest, AMessageBoxFliesInAndOkEndsIt)
{
    TestGameApp& game = StartWithBackdrop();
    const int start = game.mUpdateCount;
    int stateAtRest = -1;
    int centreAtRest = 0;
    game.mScript.At(start + 30, [&](TestGameApp&) {
        MessageDialog* box = OpenBox();
        ASSERT_NE(box, nullptr);
        stateAtRest = box->mState;
        centreAtRest = box->mY + box->mHeight / 2;
        EXPECT_EQ(game.mWidgetManager->mFocusWidget, box);
        ExpectFrameMatches("game/shell/message_box.png");
    });
    // Ok rests at (130, 160, 100, 36) in the window at (332, 274).
    game.mScript.Move(start + 31, 512, 452).Press(start + 32, 512, 452).Release(start + 33, 512, 452);

    EXPECT_TRUE(game.ShowMessageBox(2));
    EXPECT_EQ(stateAtRest, FlyWindow::kResting);
    EXPECT_EQ(centreAtRest, 384);
    EXPECT_GT(game.mUpdateCount - start, 33); // the fly-out, then the report
    EXPECT_EQ(game.FindDialog(0), nullptr);
    EXPECT_EQ(game.CountDialogs(), 0);
}

} // namespace
} // namespace Mivo::test
