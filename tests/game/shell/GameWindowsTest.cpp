// The options, help and pause windows on the loaded game.
#include "framework/images/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"
#include "game/meta/UserManager.h"
#include "game/shell/EditDialog.h"
#include "game/shell/GameMenuDialog.h"
#include "game/shell/HelpDialog.h"
#include "game/shell/OptionsDialog.h"
#include "game/shell/ContentMisses.h"
#include "game/shell/Termins.h"
#include "library/SoundDevice_t.h"
#include "library/Sound.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Mivo::test {
namespace {

// Every test starts from a game that has finished loading its content. A fatal failure in SetUp
// keeps the test body from running, so the bodies use `mLoaded` without a null check.
class GameWindowsTest : public GameFixture {
protected:
    void SetUp() override
    {
        mLoaded = StartLoadedGame(MIVO_BUILT_CONTENT_DIR);
        ASSERT_NE(mLoaded, nullptr);
    }
    TestGameApp* mLoaded = nullptr;
    // Set as a dialog's listener, it keeps what the dialog reports as text, such as the dialog's
    // id followed by ":1".
    ReportLog mLog;
};

TEST_F(GameWindowsTest, SlidersSetTheVolumesTheGroupsAndTheProfile)
{
    // The added player becomes record 0, which the test reads back through one pointer; the slider
    // calls must change that same record.
    EditDialog::AddUser(L"Ann");
    auto* options = new OptionsDialog("UI/options.txt", mLoaded);
    mLoaded->AddDialog(options);
    const UserRecord* user = UserManager::Instance().GetUser(0);
    EXPECT_DOUBLE_EQ(options->mMusicSlider->mVal, double(user->musicVolume));

    // The group level is the value times 100 with the fraction cut, not rounded: 0.29 * 100 comes
    // to 28.99... in binary floating point and gives 28, and 0.57 gives 56 in the same way. The
    // profile keeps the value itself as a float.
    struct Case {
        int slider;
        double value;
        int group;
        int level;
    } cases[] = {{1, 0.29, Sound::Music, 28}, {2, 0.57, Sound::Effect, 56}, {1, 1.0, Sound::Music, 100},
                 {2, 0.0, Sound::Effect, 0}};
    for (const Case& c : cases) {
        options->OnSliderMoved(c.slider, c.value);
        EXPECT_EQ(Sound::GetGroupVolume(c.group), c.level) << c.value;
        EXPECT_FLOAT_EQ(c.slider == 1 ? user->musicVolume : user->sfxVolume, float(c.value));
    }
    // The last case moved the effects slider to 0, and the application must report the same figure
    // as the profile.
    EXPECT_DOUBLE_EQ(mLoaded->GetSfxVolume(), 0.0);
}

// Whether the sound library made anything heard in the next `ms` of the test output.
bool HeardIn(platform::TestAudioOutput& audio, uint32_t ms)
{
    // An index is kept rather than an iterator, since the captured samples grow while the sound
    // plays and a vector that grows may move its storage. Only samples from here on are looked at.
    const size_t before = audio.Captured().size();
    audio.Advance(ms);
    Sound::GetDevice()->Pump(true);
    const std::vector<int16_t>& frames = audio.Captured();
    return std::any_of(frames.begin() + std::ptrdiff_t(before), frames.end(), [](int16_t v) { return v != 0; });
}

TEST_F(GameWindowsTest, TheEffectsSampleSoundsOnceAtTheRelease)
{
    ASSERT_TRUE(Sound::IsEnabled());
    TakeContentMisses(); // those of earlier tests
    // Capturing is switched on before the first HeardIn, which judges by the captured samples
    // alone.
    mAudio.capture = true;
    auto* options = new OptionsDialog("UI/options.txt", mLoaded);
    mLoaded->AddDialog(options);
    Slider* slider = options->mEffectsSlider;
    // Starting from the middle leaves the thumb room to go left, so the drag must end below 0.5.
    slider->SetValue(0.5);
    HeardIn(mAudio, 500); // whatever was playing ends
    // A silent stretch is required first; otherwise the tail of an older sound could pass for the
    // sample.
    ASSERT_FALSE(HeardIn(mAudio, 200));

    const size_t sounds = Sound::GetDevice()->SoundCount();
    ASSERT_TRUE(slider->mHorizontal);
    ASSERT_NE(slider->mThumbImage, nullptr);
    // At 0.5 the thumb's left edge is half of the free width, and one pixel more lies on the
    // thumb: a slider 200 wide with a thumb of 20 gives 91.
    const int thumb = (slider->mWidth - slider->mThumbImage->GetWidth()) / 2 + 1; // on the thumb
    slider->MouseDown(thumb, 2, 1);
    ASSERT_TRUE(slider->mDragging);
    // The drags end 30 pixels to the left, the same place where the button is released below, so
    // the release adds no movement of its own.
    for (int step = 1; step <= 3; ++step)
        slider->MouseDrag(thumb - 10 * step, 2);
    EXPECT_LT(slider->mVal, 0.5);
    EXPECT_EQ(Sound::GetDevice()->SoundCount(), sounds) << "nothing while dragging";
    EXPECT_FALSE(HeardIn(mAudio, 100));

    slider->MouseUp(thumb - 30, 2);
    // Exactly one new sound for the whole drag, however many steps it had.
    EXPECT_EQ(Sound::GetDevice()->SoundCount(), sounds + 1);
    EXPECT_TRUE(HeardIn(mAudio, 100)) << "the sample at the release";
    // The list was emptied at the start, so an entry here would be content that this test asked
    // for and did not get.
    EXPECT_EQ(TakeContentMisses(), std::vector<std::string>());
}

TEST_F(GameWindowsTest, AForcedFullScreenStaysAndOkSaves)
{
    EditDialog::AddUser(L"Ann");
    // Set before the window is built, because the box is expected to be checked as soon as the
    // window exists.
    mLoaded->mFullScreenForced = true;
    auto* options = new OptionsDialog("UI/options.txt", mLoaded);
    mLoaded->AddDialog(options);
    ASSERT_TRUE(options->mFullScreenBox->IsChecked());
    // The Return key is queued for 20 updates ahead, before the box is touched: the message is
    // shown and answered inside SetChecked, so there is no chance to press a key once that call
    // has begun.
    mLoaded->mScript.Key(mLoaded->mUpdateCount + 20, platform::VK_RETURN);
    options->mFullScreenBox->SetChecked(false, true);
    EXPECT_TRUE(options->mFullScreenBox->IsChecked()) << "box 7 was shown and answered";
    EXPECT_EQ(mLoaded->FindDialog(104), options) << "the box does not close the window";

    const std::string users = GetUserDataFolder() + "Users/users.dat";
    // Adding the player may already have written the file. With it removed, finding it at the end
    // shows that OK saved.
    std::filesystem::remove(users);
    options->OnButtonClicked(OptionsDialog::kOkButton);
    EXPECT_FALSE(mLoaded->mIsWindowed);
    EXPECT_EQ(options->mState, FlyWindow::kFlyingOut);
    EXPECT_TRUE(std::filesystem::exists(users));
}

// Three kinds of input each turn one page: the button goes from the first to the second, Escape
// (27) to the third, and a mouse press on the window closes it from there. The caption changes
// only on the last page, and the listener hears nothing before the close.
TEST_F(GameWindowsTest, HelpTurnsThreePagesAndClosesOnTheThird)
{
    auto* help = new HelpDialog("UI/help.txt");
    help->mDialogListener = &mLog;
    mLoaded->AddDialog(help);
    ASSERT_EQ(help->mPages.GetPageCount(), 3);
    auto caption = [&] { return dynamic_cast<ButtonWidget*>(help->mNext)->mLabel; };
    const Termins& texts = Termins::Instance();
    EXPECT_EQ(caption(), texts.Lookup("HelpNext"));
    help->OnButtonClicked(HelpDialog::kNextButton);
    EXPECT_EQ(caption(), texts.Lookup("HelpNext"));
    help->KeyUp(27);
    EXPECT_EQ(caption(), texts.Lookup("HelpDone"));
    EXPECT_TRUE(mLog.mReports.empty());
    help->MouseDown(5, 5, 1);
    EXPECT_EQ(help->mResult, HelpDialog::kClosedResult);
    EXPECT_EQ(mLog.mReports, std::vector<std::string>{std::to_string(help->mId) + ":1"});
}

// Each page's pictures lie inside the window's frame, apart from its texts, from each other
// and from Next: a picture sheet drawn whole, or pictures set too close, would spill over.
TEST_F(GameWindowsTest, HelpPicturesKeepInsideTheFrameAndApart)
{
    constexpr int kFrame = 20; // the frame's width on every side of the window
    HelpDialog help("UI/help.txt");
    // The position moves in by one frame width, but the size shrinks by two, one for each side.
    const Rect inside(kFrame, kFrame, help.mWidth - 2 * kFrame, help.mHeight - 2 * kFrame);
    const Rect next(help.mNext->mX, help.mNext->mY, help.mNext->mWidth, help.mNext->mHeight);
    auto overlaps = [](const Rect& a, const Rect& b) {
        // Rectangles that only share an edge have a common part of zero width or height and do not
        // count as overlapping.
        const Rect common = a.Intersection(b);
        return common.mWidth > 0 && common.mHeight > 0;
    };
    // Without a page the loop would check nothing and the test would pass.
    ASSERT_GT(help.mPages.GetPageCount(), 0);
    for (int index = 0; index < help.mPages.GetPageCount(); ++index) {
        const HelpPage& page = help.mPages.GetPage(index);
        // Starts with Next and the page's texts; each picture joins after its own check, so every
        // pair of pictures is compared once.
        std::vector<Rect> taken{next};
        for (const HelpText& text : page.mTexts)
            taken.push_back(text.mBox);
        for (const auto& sprite : page.mSprites) {
            ASSERT_NE(sprite->mImage, nullptr) << "page " << index;
            const Rect& source = sprite->mSourceRect;
            // A picture with a source rectangle takes up that part's size, not the sheet's: a 64
            // by 48 part of a sheet 256 wide is placed as 64 by 48. A source width of 0 means the
            // whole image.
            const Rect placed(int(sprite->mX), int(sprite->mY), source.mWidth > 0 ? source.mWidth : sprite->mImage->mWidth,
                              source.mWidth > 0 ? source.mHeight : sprite->mImage->mHeight);
            const std::string where = "page " + std::to_string(index) + " picture at " + std::to_string(placed.mX) +
                                      "," + std::to_string(placed.mY);
            // The common part equals the picture only when no side of it sticks out.
            EXPECT_EQ(placed.Intersection(inside), placed) << where << " leaves the frame";
            for (const Rect& other : taken)
                EXPECT_FALSE(overlaps(placed, other)) << where << " covers " << other.mX << "," << other.mY;
            taken.push_back(placed);
        }
    }
}

TEST_F(GameWindowsTest, ThePauseMenuQuitsLeavesOrResumes)
{
    // Answer 2 leaves for the main menu, answer 1 shuts the game down, and Escape just resumes.
    // The shutdown case must stay last: all cases share one game and nothing resets its shutdown
    // flags.
    struct Case {
        int quitButton; // 0: Escape on the menu instead
        bool shutDown;
        bool backToMenu;
    } cases[] = {{2, false, true}, {0, false, false}, {1, true, false}};
    for (const Case& c : cases) {
        auto* menu = new GameMenuDialog("UI/GameMenu.txt");
        menu->mDialogListener = &mLog;
        mLoaded->AddDialog(menu);
        EXPECT_EQ(menu->mId, 55);
        if (c.quitButton == 0) {
            menu->KeyUp(27);
        } else {
            menu->OnButtonClicked(GameMenuDialog::kQuit);
            ASSERT_NE(mLoaded->FindDialog(GameMenuDialog::kQuitDialogId), nullptr);
            menu->OnDialogButtonClicked(GameMenuDialog::kQuitDialogId, c.quitButton);
            // The menu takes the question away whichever answer was given.
            EXPECT_EQ(mLoaded->FindDialog(GameMenuDialog::kQuitDialogId), nullptr);
        }
        EXPECT_EQ(menu->mBackToMenu, c.backToMenu) << c.quitButton;
        // The menu flies out when play resumes or goes to the main menu, but stays put when the
        // game shuts down.
        EXPECT_EQ(menu->mState == FlyWindow::kFlyingOut, !c.shutDown) << c.quitButton;
        EXPECT_EQ(mLoaded->mShutdown || mLoaded->mShutdownRequested, c.shutDown) << c.quitButton;
        // Removes the menu so that the next case can add another with the same id.
        mLoaded->CloseDialog(55);
    }
}

// The windows the pause menu opens take the keyboard: Escape turns the help's page or is
// left to the options window, and never flies the menu out from under them.
TEST_F(GameWindowsTest, ThePauseMenusWindowsTakeTheKeyboard)
{
    for (int button : {GameMenuDialog::kHelp, GameMenuDialog::kOptions}) {
        auto* menu = new GameMenuDialog("UI/GameMenu.txt");
        menu->mDialogListener = &mLog;
        mLoaded->AddDialog(menu);
        // The menu gets the focus explicitly, so that its return after the window closes can be
        // checked.
        mLoaded->mWidgetManager->SetFocus(menu);
        menu->OnButtonClicked(button);
        // The newest dialog is last in the list; if the button had opened nothing, this would be
        // the menu itself.
        Dialog* window = mLoaded->mDialogList.back();
        ASSERT_NE(window, menu) << button;
        EXPECT_EQ(mLoaded->mWidgetManager->mFocusWidget, window) << button;
        // Sent through the manager, the key reaches whichever widget has the focus, which is the
        // point of the test.
        mLoaded->mWidgetManager->KeyUp(27);
        EXPECT_NE(menu->mState, FlyWindow::kFlyingOut) << button;
        if (auto* help = dynamic_cast<HelpDialog*>(window)) {
            // Pages count from 0, so one Escape has turned to the second page.
            EXPECT_EQ(help->mPages.GetCurrentPage(), 1);
        }
        mLoaded->CloseDialog(window);
        EXPECT_EQ(mLoaded->mWidgetManager->mFocusWidget, menu) << "the focus goes back to the menu";
        mLoaded->CloseDialog(55);
    }
}

// Only %s and %% are replaced. Other percent signs stay as written, even %n or a lone one at the
// end, where a printf-style call would look for arguments that are not there.
TEST(HelpPageSetTest, ThePlayersNameFillsOnlyItsPlace)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"Hello %s!", L"Hello Ann!"}, {L"100%% sure", L"100% sure"}, {L"%d %n %x", L"%d %n %x"},
        {L"%s%s", L"AnnAnn"},          {L"ends with %", L"ends with %"},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(HelpPageSet::FillPlayerName(text, L"Ann"), expected) << text;
    EXPECT_EQ(HelpPageSet::FillPlayerName(L"%s", L"50%s"), L"50%s") << "the name is not read again";
}

using HelpWithoutPagesTest = GameFixture;

TEST_F(HelpWithoutPagesTest, WithoutPagesTheFirstNextCloses)
{
    // Started without the loaded content, the game gives the help window no pages, and the window
    // must still close at the first Next instead of turning to a page that does not exist.
    StartGame();
    ReportLog log;
    // Lives on the stack and is never added to the application, so no other owner deletes it.
    HelpDialog help("UI/help.txt");
    help.mDialogListener = &log;
    EXPECT_EQ(help.mPages.GetPageCount(), 0);
    help.OnButtonClicked(HelpDialog::kNextButton);
    EXPECT_EQ(help.mResult, HelpDialog::kClosedResult);
    EXPECT_EQ(log.mReports.size(), 1u);
}

} // namespace
} // namespace Mivo::test
