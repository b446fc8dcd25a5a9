// The tip window: names, size, placing beside a point, the arrow and the Ok button.
#include "game/shell/TipWindow.h"

#include "framework/widgets/ButtonWidget.h"
#include "game/meta/UserManager.h"
#include "game/shell/Termins.h"
#include "game/shell/GameApp.h"
#include "game/shell/UILayout.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace Mivo::test {
namespace {

// Names exist for ids 0 to 26. Ids outside that range, negative ones included, give an empty name
// and no failure.
TEST(TipNames, EachTipHasItsDictionaryKey)
{
    const std::pair<int, const char*> cases[] = {
        {0, "TipGame1"},           {1, "TipGameTimer"},       {8, "TipTimeFreezeComplete"},
        {13, "TipX2Complete"},     {14, "TipGameItems"},      {15, "TipPuzzleRules"},
        {16, "TipPuzzleWrongSwap"}, {17, "TipLevelComplete1"}, {18, "TipLevelComplete2"},
        {19, "TipRoom1"},          {26, "TipRoom8"},          {27, ""},
        {31, ""},                  {32, ""},                  {-1, ""},
    };
    for (auto [id, name] : cases)
        EXPECT_EQ(GetTipName(id), name) << id;
}

class TipWindowTest : public GameFixture {
protected:
    TipWindowTest()
        : mFrame(SolidImage(48, 48, 0xFFFFF4DF)), mArrow(SolidImage(40, 30, 0xFFC03020)), mFont(FixtureFont()),
          mFrameResource(Res::IMAGE_TIP, mFrame.get()), mArrowResource(Res::IMAGE_TIP_ARROW, mArrow.get()),
          mFontResource(Res::FONT_DEFAULT, mFont.get())
    {
        CopyContentFrom(std::string(MIVO_TEST_DATA_DIR) + "/game/shell/content");
        StartGame();
    }

    // The images and the font are declared before the resources that take raw pointers to them:
    // members are built in this order and destroyed in reverse, so the pointers never outlast
    // their targets.
    std::unique_ptr<MemoryImage> mFrame;
    std::unique_ptr<MemoryImage> mArrow;
    std::unique_ptr<Font> mFont;
    ScopedResource<Image> mFrameResource;
    ScopedResource<Image> mArrowResource;
    ScopedResource<Font> mFontResource;
};

TEST_F(TipWindowTest, TheWindowIsAFramedDialogOfFixedWidth)
{
    TipWindow shortTip(L"Swap two dishes.");
    EXPECT_EQ(shortTip.mId, 1024);
    EXPECT_FALSE(shortTip.mIsModal);
    EXPECT_EQ(shortTip.mComponentImage, mFrame.get());
    EXPECT_EQ(shortTip.mDialogLines, L"Swap two dishes.");
    EXPECT_EQ(shortTip.mBackgroundInsets.mLeft, 40);
    EXPECT_EQ(shortTip.mBackgroundInsets.mBottom, 40);
    EXPECT_EQ(shortTip.GetColor(1), Color(0x20, 0x30, 0x40));
    // 32 stands for no tip. A window built directly has it, and GetOpenTipId gives it while no tip
    // is open.
    EXPECT_EQ(shortTip.mTipId, 32);
    EXPECT_TRUE(shortTip.mArrowShown);
    EXPECT_EQ(shortTip.mYesButton, nullptr);
    ASSERT_NE(shortTip.mOkButton, nullptr);
    EXPECT_EQ(shortTip.mOkButton->mParent, &shortTip);

    // The text decides the height, never the width; Ok sits centred on the bottom inset.
    TipWindow longTip(L"Line up three or more dishes of one kind to serve them. Every dish you serve fills "
                      L"the goal bars, and a full set of bars finishes the level before the clock runs out.");
    EXPECT_EQ(shortTip.mWidth, 350);
    EXPECT_EQ(longTip.mWidth, 350);
    EXPECT_GT(longTip.mHeight, shortTip.mHeight + 40);
    // The height is that of the text at the fixed width, plus 30 for the button and 40 for the
    // bottom inset. The button is 90 wide, so centring puts it at (350 - 90) / 2 = 130.
    EXPECT_EQ(longTip.mHeight, longTip.MeasureHeight(350) + 30 + 40);
    EXPECT_EQ(longTip.mOkButton->GetRect(), Rect(130, longTip.mHeight - 30 - 40, 90, 30));
    // Resize takes over the position alone: the width 999 and the height 1 are both replaced by
    // the tip's own size.
    longTip.Resize(5, 6, 999, 1);
    EXPECT_EQ(longTip.GetRect(), Rect(5, 6, 350, longTip.MeasureHeight(350) + 70));
    longTip.Move(7, 8);
    EXPECT_EQ(longTip.GetRect(), Rect(7, 8, 350, longTip.MeasureHeight(350) + 70));
}

// On a 1024 x 768 screen with a 40 x 30 arrow: the window lies toward the centre, the arrow
// 80 pixels in from its side, turned toward the point.
TEST_F(TipWindowTest, PlacedInEachQuarterWithItsArrowTowardThePoint)
{
    // For the point (800, 600), right of and below the centre, the window's left edge is at 800 +
    // 80 - 350 = 530 and its bottom at 570. The arrow starts 230 pixels into the window, at 760 on
    // the screen, so its right edge meets the point's x of 800. For a point on the left, the
    // arrow's left edge meets the point instead.
    TipWindow tip(L"A tip.");
    const int h = tip.mHeight;
    struct Case {
        int x, y;
        Point window;
        Point arrow;
        float mirrorX, mirrorY;
    } cases[] = {
        {800, 600, {800 + 80 - 350, 600 - 30 - h}, {350 - 80 - 40, h - 25}, -1, 1},
        {800, 100, {800 + 80 - 350, 100 + 30}, {350 - 80 - 40, -23}, -1, -1},
        {100, 600, {100 - 80, 600 - 30 - h}, {80, h - 25}, 1, 1},
        {100, 100, {100 - 80, 100 + 30}, {80, -23}, 1, -1},
        {512, 384, {512 - 80, 384 + 30}, {80, -23}, 1, -1}, // the centre counts as left and top
        {513, 385, {513 + 80 - 350, 385 - 30 - h}, {350 - 80 - 40, h - 25}, -1, 1},
    };
    // One window serves all the cases, so each call has to replace the place and the mirroring
    // left by the case before.
    for (const Case& c : cases) {
        tip.PlaceNear(c.x, c.y);
        EXPECT_EQ(Point(tip.mX, tip.mY), c.window) << c.x << "," << c.y;
        EXPECT_EQ(Point(tip.mArrowX, tip.mArrowY), c.arrow) << c.x << "," << c.y;
        const Matrix3x3& m = tip.mArrowTransform;
        // The diagonal holds only the mirroring: the picture is used as it is for a point at the
        // lower left, and is flipped in x for the right side and in y for the upper half.
        EXPECT_EQ(m.m[0][0], c.mirrorX) << c.x << "," << c.y;
        EXPECT_EQ(m.m[1][1], c.mirrorY) << c.x << "," << c.y;
        EXPECT_EQ(m.m[0][1], 0.0f);
        // The translation is the arrow's centre in window coordinates, half of 40 x 30 added to
        // its corner. Mirroring about the centre keeps the picture within the same rectangle.
        EXPECT_EQ(m.m[0][2], float(c.arrow.mX + 20)) << c.x << "," << c.y;
        EXPECT_EQ(m.m[1][2], float(c.arrow.mY + 15)) << c.x << "," << c.y;
        EXPECT_EQ(tip.mWidth, 350);
    }

    // Without the arrow only the window moves.
    tip.mArrowShown = false;
    tip.PlaceNear(100, 100);
    // These values are left over from the last case, (513, 385). With the arrow shown, (100, 100)
    // would have given (80, -23).
    EXPECT_EQ(Point(tip.mArrowX, tip.mArrowY), Point(350 - 80 - 40, h - 25));
    EXPECT_EQ(Point(tip.mX, tip.mY), Point(20, 130));
}

TEST_F(TipWindowTest, TheArrowIsDrawnOutsideTheWindow)
{
    TipWindow tip(L"A tip.");
    tip.PlaceNear(100, 100); // window at (20, 130); arrow at (80, -23): screen (100, 107)
    auto screen = SolidImage(400, 400, 0xFF000000);
    Graphics g(screen.get());
    g.Translate(tip.mX, tip.mY);
    // The clip covers just the window, yet the arrow begins 23 pixels above it, so Draw has to get
    // past this clip for the arrow to appear whole.
    g.SetClipRect(0, 0, tip.mWidth, tip.mHeight);
    tip.Draw(&g);
    // The arrow covers x 100 to 139 and y 107 to 136 on the screen, and the window begins at y
    // 130. The first probe therefore hits the arrow alone, and the second hits the overlap, where
    // the arrow must lie on top.
    EXPECT_EQ(PixelAt(*screen, 120, 110), 0xFFC03020u);  // above the window
    EXPECT_EQ(PixelAt(*screen, 120, 134), 0xFFC03020u);  // over its frame
    EXPECT_EQ(PixelAt(*screen, 99, 110), 0xFF000000u);   // just beside the arrow
    EXPECT_EQ(PixelAt(*screen, 200, 200), 0xFFFFF4DFu);  // the frame
}

TEST_F(TipWindowTest, OkReportsToTheListenerAtOnce)
{
    TipWindow tip(L"A tip.");
    ReportLog log;
    tip.mDialogListener = &log;
    // An id other than Ok's, here -1, neither reports nor sets a result.
    tip.OnButtonClicked(-1);
    EXPECT_TRUE(log.mReports.empty());
    EXPECT_EQ(tip.mResult, Dialog::kNoResult);
    tip.OnButtonClicked(1);
    EXPECT_EQ(log.mReports, std::vector<std::string>{"1024:1"});
    EXPECT_EQ(tip.mResult, 1);
    // The window listens to its own button, which is how a real click arrives at OnButtonClicked.
    EXPECT_EQ(dynamic_cast<ButtonWidget*>(tip.mOkButton)->mButtonListener, &tip);

    // The count goes on after a result is set. It is the age that CloseTipWindow(true) goes by.
    for (int i = 0; i < 3; ++i)
        tip.Update();
    EXPECT_EQ(tip.mOpenUpdates, 3);
}

// The show-tip protocol and the application's closing of tips, with a current player.
class TipProtocolTest : public TipWindowTest {
protected:
    TipProtocolTest()
    {
        // The base constructor has already started the game. The manager takes ownership of the
        // record, and the added user becomes the current one, so mProgress is a borrowed pointer
        // to that player's progress.
        UserManager::Instance().AddUser(std::make_unique<UserRecord>());
        mProgress = UserManager::Instance().GetProgress();
    }
    // Gives null when no tip is open. Tips share one dialog id, so the id alone does not tell
    // which tip this is; GetOpenTipId does.
    TipWindow* OpenTip() { return dynamic_cast<TipWindow*>(mGame->FindDialog(TipWindow::kDialogId)); }

    ProgressRecord* mProgress = nullptr;
};

TEST_F(TipProtocolTest, ATipOpensOnceAndClosingMarksItSeen)
{
    TestGameApp& game = *mGame;
    EXPECT_EQ(game.GetOpenTipId(), 32);
    EXPECT_FALSE(game.IsTipWindowOpen());
    EXPECT_FALSE(game.CloseTipWindow(false));

    // The text has to be in the dictionary before ShowTip, which looks it up by the tip's name;
    // without an entry the window would show the key itself.
    Termins::Instance().GetOrAdd("TipRoom8") = L"Drag the furniture into the room.";
    ReportLog log;
    TipWindow* tip = ShowTip(TIP_ROOM8, 800, 600, &log);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(OpenTip(), tip);
    EXPECT_EQ(tip->mDialogLines, L"Drag the furniture into the room.");
    EXPECT_EQ(tip->mDialogListener, &log);
    EXPECT_EQ(Point(tip->mX, tip->mY), Point(800 + 80 - 350, 600 - 30 - tip->mHeight));
    EXPECT_TRUE(game.IsTipWindowOpen());
    EXPECT_EQ(game.GetOpenTipId(), 26);

    // Another tip closes this one first, marking it seen.
    TipWindow* next = ShowTip(TIP_GAME1, 100, 100, &log);
    ASSERT_NE(next, nullptr);
    // The flag is set when a tip closes, not when it opens, so tip 26 counts as seen only now that
    // tip 0 has replaced it.
    EXPECT_TRUE(mProgress->tipShown[26]);
    EXPECT_EQ(game.GetOpenTipId(), 0);
    // A seen tip never opens again, and neither does any tip while tips are off.
    EXPECT_EQ(ShowTip(TIP_ROOM8, 100, 100, &log), nullptr);
    EXPECT_FALSE(game.IsTipWindowOpen()); // the open one was closed first
    EXPECT_TRUE(mProgress->tipShown[0]);
    mProgress->tipsEnabled = false;
    EXPECT_EQ(ShowTip(TIP_GAME_TIMER, 100, 100, &log), nullptr);
    mProgress->tipsEnabled = true;
    // Tip 27 has an empty name, and the lookup of an empty key gives an empty text, so the window
    // opens blank.
    EXPECT_EQ(ShowTip(27, 100, 100, &log)->mDialogLines, L""); // ids past the named ones keep a flag
    EXPECT_EQ(ShowTip(32, 100, 100, &log), nullptr);
    // Without a current user there is no progress to keep the seen flags in, and no tip opens.
    UserManager::Instance().SetCurrentUser(-1);
    EXPECT_EQ(ShowTip(TIP_GAME_TIMER, 100, 100, &log), nullptr);
}

TEST_F(TipProtocolTest, OnlyAnOldTipClosesWhenAskedSo)
{
    TestGameApp& game = *mGame;
    ASSERT_NE(ShowTip(TIP_SECRET, 100, 100, nullptr), nullptr);
    // The limit is exclusive: at exactly 300 updates the tip is still too young to close, and one
    // more update makes it old enough. A refused call leaves the window open and its flag unset.
    game.RunUpdates(300);
    EXPECT_EQ(OpenTip()->mOpenUpdates, 300);
    EXPECT_FALSE(game.CloseTipWindow(true));
    EXPECT_TRUE(game.IsTipWindowOpen());
    EXPECT_FALSE(mProgress->tipShown[3]);
    game.RunUpdates(1);
    EXPECT_TRUE(game.CloseTipWindow(true));
    EXPECT_FALSE(game.IsTipWindowOpen());
    EXPECT_TRUE(mProgress->tipShown[3]);
}

// The opener hears Ok at once, closes the tip and shows the one that follows it.
TEST_F(TipProtocolTest, OkLeadsToTheFollowUpTip)
{
    TestGameApp& game = *mGame;
    struct Opener : DialogListener {
        void OnDialogButtonClicked(int dialogId, int buttonId) override
        {
            reports.push_back(std::to_string(dialogId) + ":" + std::to_string(buttonId));
            // The id must be read before closing, since afterwards GetOpenTipId gives 32 and the
            // follow-up would never be chosen. Only the first tip has a follow-up, so the chain
            // ends with the second.
            const int closing = gGameApp->GetOpenTipId();
            gGameApp->CloseTipWindow(false);
            if (closing == TIP_LEVEL_COMPLETE1)
                ShowTip(TIP_LEVEL_COMPLETE2, 300, 300, this);
        }
        std::vector<std::string> reports;
    } opener;
    TipWindow* tip = ShowTip(TIP_LEVEL_COMPLETE1, 300, 300, &opener);
    ASSERT_NE(tip, nullptr);
    Widget* ok = tip->mOkButton;
    // The button's place is relative to the window, so both offsets are added. Here the window is
    // at x 220 and the button at 130, which puts its middle at 220 + 130 + 45 = 395. This is
    // worked out before the click, because the click closes the window that tip points to.
    const int x = tip->mX + ok->mX + ok->mWidth / 2;
    const int y = tip->mY + ok->mY + ok->mHeight / 2;
    const int start = game.mUpdateCount;
    game.mScript.Move(start + 2, x, y).Press(start + 3, x, y).Release(start + 4, x, y);
    game.RunUpdates(6);
    // A single report shows that the same click did not also press Ok on the follow-up, which
    // opens beside the same point.
    EXPECT_EQ(opener.reports, std::vector<std::string>{"1024:1"});
    EXPECT_TRUE(mProgress->tipShown[17]);
    EXPECT_FALSE(mProgress->tipShown[18]);
    EXPECT_EQ(game.GetOpenTipId(), 18);
}

TEST_F(TipProtocolTest, ShuttingDownClosesTheTipAsSeen)
{
    TestGameApp& game = *mGame;
    ASSERT_NE(ShowTip(TIP_HINT_COMPLETE, 100, 100, nullptr), nullptr);
    game.Shutdown();
    // The progress record is still readable after Shutdown, and the flag is set although nobody
    // pressed Ok and the tip has no listener.
    EXPECT_TRUE(mProgress->tipShown[10]);
    EXPECT_EQ(game.FindDialog(TipWindow::kDialogId), nullptr);
}

TEST_F(TipProtocolTest, TheCurrentRestaurantFollowsTheStage)
{
    TestGameApp& game = *mGame;
    // Five stages make one restaurant: 4 / 5 gives 0, 5 / 5 gives 1 and 12 / 5 gives 2. Stage -1
    // must stay -1, where a plain integer division would round to 0.
    const std::pair<int, int> cases[] = {{0, 0}, {4, 0}, {5, 1}, {12, 2}, {-1, -1}};
    for (auto [stage, restaurant] : cases) {
        mProgress->stageIndex = stage;
        EXPECT_EQ(game.GetCurrentRestaurant(), restaurant) << stage;
    }
    // With no current user the answer is 0, the first restaurant, and not the -1 of a negative
    // stage.
    UserManager::Instance().SetCurrentUser(-1);
    EXPECT_EQ(game.GetCurrentRestaurant(), 0);
}

} // namespace
} // namespace Mivo::test
