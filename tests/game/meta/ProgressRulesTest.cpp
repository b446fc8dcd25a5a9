// The rules that move a game on: a board start (`NextBoard`), a cleared board
// (`CheckStageGoals`) and a new game, on small stand-in game data.
#include "MetaTestSupport.h"

#include "game/meta/SavedBoardHost.h"
#include "game/meta/UserManager.h"

namespace Mivo::test {
namespace {

// Every test starts from one player and no running game. NewGame is left to the tests, because
// some of them first fill the record to see what a reset clears.
class ProgressRulesTest : public MetaTest {
protected:
    ProgressRulesTest()
    {
        // The expected numbers below rest on these arguments: 15 stages, so the last index is 14,
        // a goal of 100 in each of the three categories, and four board layouts, indices 0 to 3.
        InstallGame(15, 100, 100, 100, 4);
        auto user = std::make_unique<UserRecord>();
        user->name = L"Ann";
        mUsers.AddUser(std::move(user));
        // Fetched once and kept: NewGame resets this record in place, so tests go on reading and
        // writing through the same pointer after it.
        mProgress = mUsers.GetProgress();
    }
    // Adds to the totals rather than setting them. From zero this lands exactly on each goal,
    // which is enough because an equal total counts as met.
    void MeetGoals()
    {
        for (int category : {CATEGORY_DRINK, CATEGORY_EAT, CATEGORY_STUFF})
            mUsers.AddStageBoardTotal(category, 100);
    }
    std::vector<std::string> PlacedFurniture()
    {
        std::vector<std::string> names;
        mUsers.CollectPlacedNames(names, LIST_FURNITURE);
        return names;
    }

    UserManager mUsers;
    ProgressRecord* mProgress = nullptr;
};

TEST_F(ProgressRulesTest, TheFirstBoardOfANewGame)
{
    ASSERT_TRUE(mUsers.NewGame());
    // NewGame leaves the stage, board and boards-played counters at -1, so the first board brings
    // all three to 0. Going from -1 to stage 0 is reported as STAGE_SAME, not as an advance.
    EXPECT_EQ(mUsers.NextBoard(), UserManager::STAGE_SAME);
    EXPECT_EQ(mProgress->stageIndex, 0);
    EXPECT_EQ(mProgress->boardsPlayed, 0);
    EXPECT_EQ(mProgress->boardIndex, 0);
    EXPECT_EQ(mUsers.CheckStageGoals(), UserManager::STAGE_SAME);
}

TEST_F(ProgressRulesTest, MetGoalsAdvanceTheStageAtTheNextBoard)
{
    mUsers.NewGame();
    mUsers.NextBoard();
    // A second board takes boardIndex to 1, so the 0 expected after the advance shows a restart
    // for the new stage, while boardsPlayed runs on to 2.
    mUsers.NextBoard();
    MeetGoals();
    // Categories 3 and 4 are not needed to advance, and their stage totals are carried into the
    // next stage; only categories 0 to 2 are cleared.
    mUsers.AddStageBoardTotal(3, 7);
    mUsers.AddStageBoardTotal(4, 9);
    mProgress->money = 55;
    EXPECT_EQ(mUsers.CheckStageGoals(), UserManager::STAGE_ADVANCED);
    EXPECT_EQ(mProgress->stageIndex, 0); // the check moves nothing
    EXPECT_EQ(mUsers.GetStageTotal(CATEGORY_DRINK), 100);

    EXPECT_EQ(mUsers.NextBoard(), UserManager::STAGE_ADVANCED);
    EXPECT_EQ(mProgress->stageIndex, 1);
    EXPECT_EQ(mProgress->boardIndex, 0);
    EXPECT_EQ(mProgress->stageReached, 1);
    EXPECT_EQ(mProgress->boardsPlayed, 2);
    for (int category : {0, 1, 2})
        EXPECT_EQ(mUsers.GetStageTotal(category), 0) << category;
    EXPECT_EQ(mUsers.GetStageTotal(3), 7);
    EXPECT_EQ(mUsers.GetStageTotal(4), 9);
    // Clearing the stage totals leaves the board totals alone, so the two must be kept apart.
    EXPECT_EQ(mUsers.GetBoardTotal(CATEGORY_DRINK), 100);
    EXPECT_EQ(mUsers.GetMoney(), 55);
}

TEST_F(ProgressRulesTest, ATotalEqualToItsGoalMeetsIt)
{
    mUsers.NewGame();
    mUsers.NextBoard();
    mUsers.AddStageBoardTotal(CATEGORY_DRINK, 100);
    mUsers.AddStageBoardTotal(CATEGORY_EAT, 100);
    // Just short of the goal. Adding 0.01f then gives exactly 100 in float arithmetic, because
    // floats just below 100 lie about 0.000008 apart and the sum rounds up.
    mUsers.AddStageBoardTotal(CATEGORY_STUFF, 99.99f);
    EXPECT_EQ(mUsers.CheckStageGoals(), UserManager::STAGE_SAME);
    mUsers.AddStageBoardTotal(CATEGORY_STUFF, 0.01f);
    EXPECT_EQ(mUsers.CheckStageGoals(), UserManager::STAGE_ADVANCED);
}

TEST_F(ProgressRulesTest, NewRestaurantsStartWithoutRatingsOrMoney)
{
    // A restaurant spans five stages, so 4 to 5 and 9 to 10 open a new one, while 3 to 4 and 8 to
    // 9 stay inside the same one and must keep ratings and money.
    for (int from : {3, 4, 8, 9}) {
        mUsers.NewGame();
        mProgress->stageIndex = from;
        mProgress->roomValue = 12.5f;
        mProgress->menuValue = 3;
        mProgress->money = 900;
        MeetGoals();
        // NextBoard judges the goals itself; no call of CheckStageGoals is needed before it.
        EXPECT_EQ(mUsers.NextBoard(), UserManager::STAGE_ADVANCED);
        bool opens = from == 4 || from == 9;
        EXPECT_EQ(mProgress->roomValue, opens ? 0 : 12.5f) << from;
        EXPECT_EQ(mProgress->menuValue, opens ? 0 : 3) << from;
        EXPECT_EQ(mProgress->money, opens ? 0 : 900) << from;
    }
}

TEST_F(ProgressRulesTest, TheLastStageEndsTheGame)
{
    mUsers.NewGame();
    mProgress->stageIndex = 14;
    mUsers.SetGameFlags();
    MeetGoals();
    EXPECT_EQ(mUsers.CheckStageGoals(), UserManager::STAGE_ALL_DONE);
    EXPECT_FALSE(mUsers.IsGameStarted());
    // The check has just cleared the started flag. Setting the flags again lets the next lines
    // show that NextBoard clears both of them on its own.
    mUsers.SetGameFlags();
    EXPECT_EQ(mUsers.NextBoard(), UserManager::STAGE_ALL_DONE);
    EXPECT_FALSE(mUsers.IsGameStarted());
    EXPECT_FALSE(mUsers.IsBoardSaved());
    EXPECT_EQ(mProgress->stageIndex, 14);
    // stageReached goes one past the last index to record the finished game, while stageIndex
    // stays on a stage that exists.
    EXPECT_EQ(mProgress->stageReached, 15);
}

TEST_F(ProgressRulesTest, AStageIndexPastTheListPlaysTheLastStage)
{
    mUsers.NewGame();
    mProgress->stageIndex = 40;
    EXPECT_EQ(mUsers.NextBoard(), UserManager::STAGE_SAME);
    EXPECT_EQ(mProgress->stageIndex, 14);
    // Put out of range again so that CheckStageGoals has to cope with it without NextBoard having
    // corrected the index first.
    mProgress->stageIndex = 40;
    MeetGoals();
    EXPECT_EQ(mUsers.CheckStageGoals(), UserManager::STAGE_ALL_DONE);
}

TEST_F(ProgressRulesTest, BaseFurnitureOfTheNextRestaurant)
{
    mUsers.NewGame();
    EXPECT_EQ(PlacedFurniture(), (std::vector<std::string>{"wall100", "table102", "stoika100"}));
    mProgress->stageIndex = 4;
    MeetGoals();
    mUsers.CheckStageGoals();
    // The check hands over the next restaurant's base furniture, and it can run more than once for
    // the same stage. The second call must not add the pieces again.
    mUsers.CheckStageGoals();
    EXPECT_EQ(PlacedFurniture(),
              (std::vector<std::string>{"wall100", "table102", "stoika100", "wall200", "table200", "stoika202"}));
    // The goals are still met, since the check does not clear totals, so moving the index is
    // enough to bring in the third restaurant's furniture.
    mProgress->stageIndex = 9;
    mUsers.CheckStageGoals();
    EXPECT_EQ(mUsers.GetItemCount(LIST_FURNITURE), 10);
    EXPECT_EQ(PlacedFurniture().back(), "vase300");
}

TEST_F(ProgressRulesTest, TheBoardCounterWrapsAfterTheLastLayout)
{
    mUsers.NewGame();
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        mUsers.NextBoard();
        seen.push_back(mProgress->boardIndex);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

TEST_F(ProgressRulesTest, SecretMapsAdvanceWhenComplete)
{
    struct Case {
        int stage, mapIndex, found;
        bool goalsMet;
        int mapAfter, foundAfter;
    };
    // A complete map moves on if the stage index is ahead of the map index, or if the stage
    // advances at this board. In the last case only the lookup wraps, 4 % 3 = 1; the stored index
    // counts on to 5.
    const Case cases[] = {
        {3, 1, 2, false, 2, 0}, // complete and behind the stage
        {1, 1, 2, false, 1, 2}, // complete but not behind: waits for the stage to be met
        {1, 1, 2, true, 2, 0},  // the stage advances: the complete map moves on regardless
        {3, 1, 1, true, 1, 1},  // incomplete
        {5, 4, 2, false, 5, 0}, // index 4 of three maps is map 1, with two parts
    };
    for (const Case& c : cases) {
        // Resets the totals and map fields of the previous case, so it has to come before the
        // fields are set.
        mUsers.NewGame();
        mProgress->stageIndex = c.stage;
        mProgress->secretMapIndex = c.mapIndex;
        mProgress->secretPartsFound = c.found;
        if (c.goalsMet)
            MeetGoals();
        mUsers.NextBoard();
        EXPECT_EQ(mProgress->secretMapIndex, c.mapAfter) << c.stage << " " << c.mapIndex << " " << c.found;
        EXPECT_EQ(mProgress->secretPartsFound, c.foundAfter) << c.stage << " " << c.mapIndex << " " << c.found;
    }
}

TEST_F(ProgressRulesTest, NewGameResetsEverythingButReserved1)
{
    // An arbitrary pattern that neither a zeroing nor a -1 reset could leave behind.
    mProgress->reserved1 = 0xDEADBEEF;
    mProgress->stageIndex = 7;
    mProgress->money = 12;
    mProgress->tipsEnabled = false;
    mProgress->tipShown[3] = true;
    mProgress->rewardLevels[2] = 1;
    mProgress->SetShopIntroduced(true);
    mProgress->SetShopFollowUp(true);
    mProgress->extraValues = {1, 2};
    mUsers.FindOrAddItem("vase", LIST_DISHES)->placed = 1;
    mUsers.SetGameFlags();
    ASSERT_TRUE(mUsers.NewGame());
    EXPECT_EQ(mProgress->reserved1, 0xDEADBEEF);
    EXPECT_EQ(mProgress->stageIndex, -1);
    EXPECT_EQ(mProgress->boardIndex, -1);
    EXPECT_EQ(mProgress->boardsPlayed, -1);
    EXPECT_EQ(mProgress->money, 0);
    EXPECT_TRUE(mProgress->tipsEnabled);
    EXPECT_FALSE(mProgress->tipShown[3]);
    // -1 stands for a reward not yet earned; 0 is already the first level.
    EXPECT_EQ(mProgress->rewardLevels[2], -1);
    EXPECT_FALSE(mProgress->IsShopIntroduced());
    EXPECT_FALSE(mProgress->IsShopFollowUp());
    EXPECT_EQ(mProgress->reserved2, 0);
    EXPECT_TRUE(mProgress->extraValues.empty());
    EXPECT_EQ(mUsers.GetItemCount(LIST_DISHES), 0);
    EXPECT_FALSE(mUsers.IsGameStarted());
    EXPECT_FALSE(mUsers.IsBoardSaved());
}

// Counts the calls of the new-game reset.
class CountingHost : public SavedBoardHost {
public:
    void SaveField(Buffer&) override {}
    bool LoadField(Buffer&) override { return true; }
    void SaveBonuses(Buffer&) override {}
    void LoadBonuses(Buffer&) override {}
    // The only override that records anything; the others just satisfy the interface.
    void ResetBonusesForNewGame() override { ++mResets; }
    int mResets = 0;
};

TEST_F(ProgressRulesTest, NewGameLocksTheBonusesAgain)
{
    CountingHost host;
    mUsers.SetBoardHost(&host);
    mUsers.NewGame();
    EXPECT_EQ(host.mResets, 1);
}

TEST_F(ProgressRulesTest, DataThatCannotCarryAGameRefusesANewGame)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* mentions;
    };
    const Case cases[] = {
        {"no stages", [] { StageList::Instance().Clear(); }, "no stages"},
        {"a stage without items",
         [] {
             IniFile ini;
             // Section B has boards but no items. The message counts stages from 1, so index 1 is
             // reported as "Stage 2".
             ParseIni(ini, CrLf({"[A]", "Items0=0;1;1", "[B]", "Boards=1,2"}));
             StageList::Instance().Load(ini);
         },
         "Stage 2"},
        {"no layouts", [] { BoardLayouts::Instance().Clear(); }, "board layouts"},
        {"no maps", [] { SecretMapCatalogue::Instance().Clear(); }, "secret maps"},
        {"no puzzles", [] { PuzzleSetList::Instance().Clear(); }, "puzzle sets"},
    };
    for (const Case& c : cases) {
        // The data lists are shared instances, so each case first restores what the one before it
        // spoiled. Then just one thing is wrong and the message can be tied to it.
        InstallGame(15, 100, 100, 100, 4);
        c.spoil();
        // A marker for the old game: a refused NewGame must check the data before it resets
        // anything, so the money stays.
        mProgress->money = 77;
        std::string problem;
        EXPECT_FALSE(mUsers.NewGame(&problem)) << c.what;
        EXPECT_NE(problem.find(c.mentions), std::string::npos) << problem;
        EXPECT_EQ(mProgress->money, 77) << c.what;
    }
}

TEST_F(ProgressRulesTest, WithoutStagesOrLayoutsNothingBreaks)
{
    mUsers.NewGame();
    // Cleared only after NewGame, which would refuse to start without layouts.
    BoardLayouts::Instance().Clear();
    EXPECT_EQ(mUsers.NextBoard(), UserManager::STAGE_SAME);
    EXPECT_EQ(mProgress->boardIndex, 0);
    StageList::Instance().Clear();
    // With no stage there is no goal to compare with, so even full totals neither advance nor end
    // the game.
    MeetGoals();
    EXPECT_EQ(mUsers.NextBoard(), UserManager::STAGE_SAME);
    EXPECT_EQ(mUsers.CheckStageGoals(), UserManager::STAGE_SAME);
}

// Uses no fixture: a manager without a player has no progress record. Changes are dropped, reads
// give 0 or false, and lookups give null, which callers have to check.
TEST(NoPlayerTest, EveryOperationIsHarmless)
{
    UserManager users;
    EXPECT_EQ(users.NextBoard(), UserManager::STAGE_SAME);
    EXPECT_EQ(users.CheckStageGoals(), UserManager::STAGE_SAME);
    std::string problem;
    EXPECT_FALSE(users.NewGame(&problem));
    EXPECT_FALSE(problem.empty());
    users.AddMoney(5);
    users.AddTotal(0, 5);
    users.SetGameFlags();
    EXPECT_EQ(users.GetMoney(), 0);
    EXPECT_EQ(users.GetStageTotalSum(), 0);
    EXPECT_FALSE(users.IsGameStarted());
    EXPECT_EQ(users.FindOrAddItem("x", LIST_FURNITURE), nullptr);
    EXPECT_EQ(users.GetProgress(), nullptr);
    EXPECT_FALSE(users.Save());
}

} // namespace
} // namespace Mivo::test
