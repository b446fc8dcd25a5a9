// The three comic cut-scenes on the loaded game: their phases under fixed steps, the phone's
// stop lines, the aunt's entrance, Skip and the fade, the murmurs, and the first comic
// played through from the main menu's Play to the board.
#include "game/board/BoardScreen.h"
#include "game/meta/UserManager.h"
#include "game/shell/Comix2Screen.h"
#include "game/shell/ComixScreen.h"
#include "game/shell/ContentMisses.h"
#include "game/shell/EditDialog.h"
#include "library/Sound.h"
#include "tests/game/shell/FixedStepGameFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace Mivo::test {
namespace {

class ComicScreensTest : public FixedStepGameFixture {
protected:
    void SetUp() override
    {
        FixedStepGameFixture::SetUp();
        ASSERT_NE(mLoaded, nullptr);
        EditDialog::AddUser(L"Ann");
    }
    // Shows the comic of `transition` and gives it back.
    ComicCutScene& Show(int transition)
    {
        mLoaded->SwitchScreen(transition);
        auto* comic = dynamic_cast<ComicCutScene*>(mLoaded->mNewScreen);
        EXPECT_NE(comic, nullptr) << transition;
        return *comic;
    }
};

TEST_F(ComicScreensTest, EachComicRunsItsPhasesAndEndsWithItsTransition)
{
    struct Case {
        int show;
        int end;
        float phoneStop;   // the phone's x when phase 1 begins
        int phoneAlpha100; // its alpha when phase 1 ends
        std::vector<int> phases;
    };
    // Phone 200 wide, girl 512 (10.24 pixels per update): 1224 -> 599.36 past 600 in 61
    // steps, -200 -> 158 snapped, -200 -> 148.16 past 138 in 34 steps.
    // The scripts of the second and third comic have a second page whose second text brings
    // the aunt in again.
    const std::vector<int> once{0, 1, 2, 3, 4, 5, 6};
    const std::vector<int> twice{0, 1, 2, 3, 4, 5, 4, 5, 6};
    const Case cases[] = {
        {38, 37, 599.36f, 170, once}, {18, 39, 158, 170, twice}, {20, 39, 158, 170, twice},
        {19, 40, 148.16f, 0, twice}};
    TakeContentMisses(); // those of earlier tests in the same program
    for (const Case& c : cases) {
        ComicCutScene& comic = Show(c.show);
        std::vector<int> phases{comic.mPhase};
        for (int update = 0; update < 40000 && mLoaded->mNewScreen == &comic; ++update) {
            const int before = comic.mPhase;
            // A press now and then completes the line being typed (less often than a pause
            // lasts: each press restarts the pause).
            if (update % 100 == 0)
                comic.MouseDown(10, 10, 1);
            comic.Update();
            if (comic.mPhase == before)
                continue;
            phases.push_back(comic.mPhase);
            if (comic.mPhase == 1) {
                EXPECT_NEAR(comic.mPhone.mX, c.phoneStop, 0.01f) << c.show; // sums of steps
            }
            if (before == 1) {
                EXPECT_EQ(comic.mPhone.mColor.GetAlpha(), c.phoneAlpha100) << c.show;
            }
        }
        EXPECT_EQ(phases, c.phases) << c.show;
        EXPECT_EQ(mLoaded->mNewScreen, static_cast<GameDialog*>(mLoaded->mBoardScreen)) << c.show;
        EXPECT_EQ(mLoaded->mOldScreen, &comic);
        EXPECT_EQ(comic.mPresenter, nullptr) << "freed when hidden";
        EXPECT_EQ(comic.mGirl.mImage, nullptr);
    }
    EXPECT_EQ(TakeContentMisses(), std::vector<std::string>());
}

TEST_F(ComicScreensTest, TheAuntComesInOnEveryPagesSecondTextButNotOnceTheFadeHasBegun)
{
    ComicCutScene& first = Show(38);
    first.mPhase = 3;
    first.OnTextDone(0);
    EXPECT_EQ(first.mPhase, 3);
    first.OnTextDone(1);
    EXPECT_EQ(first.mPhase, 4);
    EXPECT_EQ(first.mAunt.mX, -512) << "from the left";
    EXPECT_FLOAT_EQ(first.mSlideSpeed, 12.8f);
    first.Update();
    EXPECT_FLOAT_EQ(first.mAunt.mX, -499.2f);
    first.mPhase = 5; // a later page
    first.mAunt.mX = 0;
    first.OnTextDone(1);
    EXPECT_EQ(first.mPhase, 4);
    EXPECT_EQ(first.mAunt.mX, -512);
    first.mPhase = 6;
    first.OnTextDone(1);
    EXPECT_EQ(first.mPhase, 6);

    ComicCutScene& second = Show(18);
    second.mPhase = 3;
    second.OnTextDone(1);
    EXPECT_EQ(second.mAunt.mX, 1024 + 512) << "from the right";
    for (int i = 0; i < 79; ++i)
        second.Update();
    EXPECT_EQ(second.mPhase, 4) << "1024 pixels at 12.8 an update";
    second.Update();
    EXPECT_EQ(second.mPhase, 5);
    EXPECT_EQ(second.mAunt.mX, 1024 - 512) << "snapped at rest";
}

TEST_F(ComicScreensTest, SkipInPhaseZeroFadesTwoAnUpdateAndThenLeaves)
{
    ComicCutScene& comic = Show(38);
    comic.Update();
    ASSERT_EQ(comic.mPhase, 0);
    comic.OnButtonClicked(ComicCutScene::kSkipButton);
    EXPECT_EQ(comic.mPhase, 6);
    EXPECT_FALSE(comic.mSkip->mVisible);
    for (int update = 1; update <= 127; ++update) {
        comic.Update();
        ASSERT_EQ(comic.mFadeAlpha, 2.0f * float(update));
    }
    EXPECT_EQ(mLoaded->mNewScreen, &comic);
    EXPECT_FLOAT_EQ(comic.mPhone.mX, 1224 - 10.24f) << "the phone stands still, and is not drawn";
    comic.Update();
    EXPECT_EQ(mLoaded->mNewScreen, static_cast<GameDialog*>(mLoaded->mBoardScreen));
    EXPECT_EQ(comic.mFadeAlpha, 255);
}

TEST_F(ComicScreensTest, MurmursAlternateWithTheMouseSide)
{
    ASSERT_TRUE(Sound::IsEnabled());
    for (auto [transition, auntX, girlX] : {std::tuple{38, 100, 700}, {19, 900, 100}}) {
        ComicCutScene& comic = Show(transition);
        comic.mPhase = 3;
        comic.MouseMove(auntX, 300);
        EXPECT_EQ(comic.mAuntMurmur, 0) << "the aunt is not there yet";
        comic.MouseMove(512, 300); // the half line is the girl's
        const int girl = comic.mGirlMurmur;
        EXPECT_NE(girl, 0);
        comic.MouseMove(girlX, 300);
        EXPECT_EQ(comic.mGirlMurmur, girl) << "once per visit";
        comic.mPhase = 5;
        comic.MouseMove(auntX, 300);
        const int aunt = comic.mAuntMurmur;
        EXPECT_NE(aunt, 0);
        EXPECT_EQ(comic.mGirlMurmur, 0) << "cut by the aunt's";
        comic.MouseMove(girlX, 300);
        EXPECT_GT(comic.mGirlMurmur, aunt);
        EXPECT_EQ(comic.mAuntMurmur, 0);
        mLoaded->SwitchScreen(ScreenSwitch::kBoardFromComix);
    }
}

TEST_F(ComicScreensTest, RepeatedShowingsKeepOneSkip)
{
    for (int transition : {18, 19}) {
        ComicCutScene* comic = nullptr;
        for (int showing = 0; showing < 3; ++showing) {
            comic = &Show(transition);
            mLoaded->SwitchScreen(comic->mStyle.endTransition);
        }
        int skips = 0;
        for (Widget* child : comic->mWidgets)
            skips += child == comic->mSkip ? 1 : 0;
        EXPECT_EQ(skips, 1);
        EXPECT_EQ(comic->mWidgets.size(), 1u) << transition;
    }
}

TEST_F(ComicScreensTest, PlayRunsTheFirstComicToTheBoard)
{
    mLoaded->SwitchScreen(ScreenSwitch::kMainMenuFromTitle);
    const int play = mLoaded->mUpdateCount + 1;
    mLoaded->mScript.Move(play, 512, 204).Press(play + 1, 512, 204).Release(play + 2, 512, 204);
    mLoaded->RunUpdates(5);
    auto* comic = dynamic_cast<ComixScreen*>(mLoaded->mComixScreen);
    ASSERT_NE(comic, nullptr);
    ASSERT_EQ(mLoaded->mNewScreen, comic);

    // One frame 40 updates into phases 0 (the phone), 3 (the girl speaks), 5 (both on the
    // page, no black left) and 6 (the fade).
    const std::map<int, std::string> goldens{{0, "game/shell/comic_phone.png"},
                                             {3, "game/shell/comic_girl.png"},
                                             {5, "game/shell/comic_page.png"},
                                             {6, "game/shell/comic_fade.png"}};
    std::vector<int> shown;
    int phase = comic->mPhase;
    int inPhase = 0;
    // Counted from the comic's start: the loading thread decides when that is.
    const int start = mLoaded->mUpdateCount;
    const int limit = start + 20000;
    while (mLoaded->mNewScreen == comic && mLoaded->mUpdateCount < limit) {
        if (++inPhase == 40 && goldens.count(phase) != 0) {
            ExpectFrameMatches(goldens.at(phase));
            shown.push_back(phase);
        }
        // A press outside the widgets now and then completes the line being typed.
        if ((mLoaded->mUpdateCount - start) % 100 == 0)
            mLoaded->mScript.Press(mLoaded->mUpdateCount + 1, 512, 40).Release(mLoaded->mUpdateCount + 2, 512, 40);
        mLoaded->RunUpdates(1);
        if (comic->mPhase != phase) {
            phase = comic->mPhase;
            inPhase = 0;
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 3, 5, 6}));
    EXPECT_EQ(mLoaded->mNewScreen, static_cast<GameDialog*>(mLoaded->mBoardScreen));
    EXPECT_EQ(mLoaded->mOldScreen, comic);
    EXPECT_EQ(TakeContentMisses(), std::vector<std::string>());
}

} // namespace
} // namespace Mivo::test
