// The tip window: names, size, placing beside a point, the arrow and the Ok button.
#include "game/shell/TipWindow.h"

#include "framework/widgets/ButtonWidget.h"
#include "game/shell/GameApp.h"
#include "game/shell/UILayout.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace Mivo::test {
namespace {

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
    EXPECT_EQ(longTip.mHeight, longTip.MeasureHeight(350) + 30 + 40);
    EXPECT_EQ(longTip.mOkButton->GetRect(), Rect(130, longTip.mHeight - 30 - 40, 90, 30));
    longTip.Resize(5, 6, 999, 1);
    EXPECT_EQ(longTip.GetRect(), Rect(5, 6, 350, longTip.MeasureHeight(350) + 70));
    longTip.Move(7, 8);
    EXPECT_EQ(longTip.GetRect(), Rect(7, 8, 350, longTip.MeasureHeight(350) + 70));
}

// On a 1024 x 768 screen with a 40 x 30 arrow: the window lies toward the centre, the arrow
// 80 pixels in from its side, turned toward the point.
TEST_F(TipWindowTest, PlacedInEachQuarterWithItsArrowTowardThePoint)
{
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
    for (const Case& c : cases) {
        tip.PlaceNear(c.x, c.y);
        EXPECT_EQ(Point(tip.mX, tip.mY), c.window) << c.x << "," << c.y;
        EXPECT_EQ(Point(tip.mArrowX, tip.mArrowY), c.arrow) << c.x << "," << c.y;
        const Matrix3x3& m = tip.mArrowTransform;
        EXPECT_EQ(m.m[0][0], c.mirrorX) << c.x << "," << c.y;
        EXPECT_EQ(m.m[1][1], c.mirrorY) << c.x << "," << c.y;
        EXPECT_EQ(m.m[0][1], 0.0f);
        EXPECT_EQ(m.m[0][2], float(c.arrow.mX + 20)) << c.x << "," << c.y;
        EXPECT_EQ(m.m[1][2], float(c.arrow.mY + 15)) << c.x << "," << c.y;
        EXPECT_EQ(tip.mWidth, 350);
    }

    // Without the arrow only the window moves.
    tip.mArrowShown = false;
    tip.PlaceNear(100, 100);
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
    g.SetClipRect(0, 0, tip.mWidth, tip.mHeight);
    tip.Draw(&g);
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
    tip.OnButtonClicked(-1);
    EXPECT_TRUE(log.mReports.empty());
    EXPECT_EQ(tip.mResult, Dialog::kNoResult);
    tip.OnButtonClicked(1);
    EXPECT_EQ(log.mReports, std::vector<std::string>{"1024:1"});
    EXPECT_EQ(tip.mResult, 1);
    EXPECT_EQ(dynamic_cast<ButtonWidget*>(tip.mOkButton)->mButtonListener, &tip);

    for (int i = 0; i < 3; ++i)
        tip.Update();
    EXPECT_EQ(tip.mOpenUpdates, 3);
}

} // namespace
} // namespace Mivo::test
