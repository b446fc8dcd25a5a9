// The reward dialog: icons by level, the hint plate's texts, new rewards flying in one after
// another, Escape and the screen mode.
#include "game/meta/RewardDialog.h"

#include "MetaScreenFixture.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace Mivo::test {
namespace {

class RewardDialogTest : public MetaScreenFixture {
protected:
    void Run(RewardDialog& dialog, int updates)
    {
        for (int i = 0; i < updates; ++i)
            dialog.Update();
    }
    // The first update in which the dialog holds `flights` flights, or -1.
    int UpdatesUntilFlights(RewardDialog& dialog, size_t flights, int limit)
    {
        for (int i = 1; i <= limit; ++i) {
            dialog.Update();
            if (dialog.mFlyingRewards.size() == flights)
                return i;
        }
        return -1;
    }
};

TEST_F(RewardDialogTest, IconsShowTheirLevelOrTheShadowAndTheHintNamesGotAndNext)
{
    Progress().rewardLevels = {2, -1, 0, 1, -1, -1, -1, -1, -1, -1};
    RewardDialog dialog;
    dialog.BuildIcons();
    ASSERT_EQ(dialog.mIcons.size(), 10u);
    EXPECT_EQ(dialog.mIcons[0]->sprite.mName, "images/rewards/linescount3");
    EXPECT_EQ(dialog.mIcons[1]->sprite.mName, "images/rewards/shadows/bonus");
    EXPECT_EQ(dialog.mIcons[9]->sprite.mName, "images/rewards/shadows/puzzle");
    for (const auto& icon : dialog.mIcons)
        EXPECT_NE(icon->sprite.mImage, nullptr) << icon->sprite.mName;

    struct Case {
        int index;
        const char* hint;
        const char* hint2;
    };
    const Case cases[] = {
        {0, "GotLinesCount3", ""},                   // the top level: nothing next
        {1, "GetBonusCount1", ""},                   // none yet
        {2, "GotScoresPerTime1", "GetScoresPerTime2"}, // level 0
        {3, "GotLinesPerTime2", "GetLinesPerTime3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        RewardIcon& icon = *dialog.mIcons[size_t(c.index)];
        const int x = icon.rect.mX + 2, y = icon.rect.mY + 2;
        dialog.MouseMove(x, y);
        EXPECT_EQ(dialog.HintText(), Termins::Instance().Lookup(c.hint));
        EXPECT_EQ(dialog.Hint2Text(), *c.hint2 ? Termins::Instance().Lookup(c.hint2) : L"");
        EXPECT_EQ(dialog.mPlateX, icon.hintX);
        EXPECT_NE(dialog.HintText(), std::wstring(c.hint, c.hint + strlen(c.hint))) << "a missing text";
    }
    dialog.MouseMove(1, 1);
    EXPECT_EQ(dialog.HintText(), L"");
    EXPECT_EQ(dialog.mPlateX, -1);
}

TEST_F(RewardDialogTest, NewRewardsFlyOneAfterAnotherFrom70UpdatesOn)
{
    Progress().rewardLevels.fill(-1);
    Progress().rewardLevels[4] = 0;
    RewardDialog dialog;
    dialog.SetRewards({{4, 1}, {9, 0}});
    dialog.OnShow();
    // Recorded at once; the icons still show what was reached before.
    EXPECT_EQ(Progress().rewardLevels[4], 1);
    EXPECT_EQ(Progress().rewardLevels[9], 0);
    EXPECT_EQ(dialog.mIcons[4]->sprite.mName, "images/rewards/sametype1");

    EXPECT_EQ(UpdatesUntilFlights(dialog, 1, 200), 70);
    EXPECT_EQ(Heard("getreward"), 1);
    // The second starts as the first lands, each with its sound: a zoom, 101 updates of hold
    // and the flight along the reward's path.
    int landed = 0;
    for (; landed < 1000 && dialog.mRevealIndex == 0; ++landed)
        dialog.Update();
    EXPECT_EQ(dialog.mRevealIndex, 1u);
    EXPECT_EQ(Heard("getreward"), 2);
    EXPECT_EQ(dialog.mIcons[4]->level, 1);
    EXPECT_EQ(dialog.mIcons[4]->sprite.mImage, dialog.mNewRewards[0].picture.get());
    EXPECT_GT(landed, 101);
    ASSERT_EQ(dialog.mBehindScenes.size(), 1u);
    // The glow behind a reward at level 1 is silver, whatever the scene file's colours.
    const auto& keys = dialog.mBehindScenes[0]->GetItem(0)->mColorGraph.GetKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].color, Color(0xE7, 0xE7, 0xE7, 255));
    Run(dialog, landed + 1);
    EXPECT_EQ(dialog.mRevealIndex, 2u);
    EXPECT_EQ(Heard("getreward"), 2);
    EXPECT_TRUE(dialog.mFlyingRewards.empty());
    // The pointer on the medal just landed: its plate, a margin below its two lines of text.
    const Rect& medal = dialog.mIcons[4]->rect;
    dialog.MouseMove(medal.mX + medal.mWidth / 2, medal.mY + medal.mHeight / 2);
    ExpectLooksLike(dialog, "reward-two-landed.png");
}

TEST_F(RewardDialogTest, DoneAndEscapeReportOrSwitchBackAsAScreen)
{
    RewardDialog dialog;
    ReportLog log;
    dialog.mDialogListener = &log;
    dialog.KeyUp(platform::VK_ESCAPE);
    dialog.OnButtonClicked(1);
    EXPECT_EQ(log.mReports, (std::vector<std::string>{"17:1", "17:1"}));

    dialog.mScreenMode = 1;
    Progress().rewardLevels[0] = 1;
    dialog.OnShow();
    EXPECT_EQ(dialog.mIcons.size(), 10u); // rebuilt at every show as a screen
    dialog.OnButtonClicked(1);
    EXPECT_EQ(dialog.mScreenMode, 0);
    EXPECT_EQ(log.mReports.size(), 2u);
}

} // namespace
} // namespace Mivo::test
