// The players of `UserManager` and the current player's totals, money and item lists.
#include "MetaTestSupport.h"

#include "game/meta/UserManager.h"

namespace Mivo::test {
namespace {

// The tests cover the list of players, which of them is current, and the progress that the money,
// total and item calls work on. `Player` makes a named record that is moved into `AddUser`, which
// also makes it current, so later calls act on the player added last until another is chosen.
// `DeleteUserTest` works with saved files, since deleting a player also touches that player's
// file. `CurrentPlayerTest` needs one player in memory and neither loads nor saves.
std::unique_ptr<UserRecord> Player(const wchar_t* name)
{
    auto user = std::make_unique<UserRecord>();
    user->name = name;
    return user;
}

TEST(UserManagerTest, ANewRecordHasTheNewGameValues)
{
    UserRecord user;
    EXPECT_FLOAT_EQ(user.sfxVolume, 0.85f);
    EXPECT_FLOAT_EQ(user.musicVolume, 0.4f);
    const ProgressRecord& p = user.progress;
    // The indices start at -1 because 0 would already be a real position.
    EXPECT_EQ(p.stageIndex, -1);
    EXPECT_EQ(p.boardIndex, -1);
    EXPECT_EQ(p.boardsPlayed, -1);
    EXPECT_TRUE(p.tipsEnabled);
    for (int32_t level : p.rewardLevels)
        EXPECT_EQ(level, -1);
}

TEST(UserManagerTest, PlayersAreAddedFoundAndMadeCurrent)
{
    UserManager users;
    EXPECT_EQ(users.GetCurrentIndex(), -1);
    users.AddUser(Player(L"Anna"));
    users.AddUser(Player(L"Bob"));
    EXPECT_EQ(users.GetCurrentIndex(), 1);
    // Names match whole but ignoring case, so "Ann" does not find "Anna".
    EXPECT_TRUE(users.HasUser(L"ANNA"));
    EXPECT_FALSE(users.HasUser(L"Ann"));
    EXPECT_EQ(users.GetUser(2), nullptr);
    EXPECT_EQ(users.GetUser(-1), nullptr);
    // An index outside the list is not clamped: no player is current then, and `GetProgress`
    // returns null.
    users.SetCurrentUser(5);
    EXPECT_EQ(users.GetProgress(), nullptr);
}

TEST(UserManagerTest, TheSingletonLivesUntilDestroyed)
{
    UserManager& first = UserManager::Instance();
    first.AddUser(Player(L"Ann"));
    EXPECT_EQ(&UserManager::Instance(), &first);
    // `first` dangles from here on. The next `Instance` call makes a new, empty manager, and the
    // final `Destroy` keeps it from reaching other tests.
    UserManager::Destroy();
    EXPECT_EQ(UserManager::Instance().GetUserCount(), 0);
    UserManager::Destroy();
}

class DeleteUserTest : public MetaTest {
protected:
    // Three players, "B" current, each with a file holding its own money.
    DeleteUserTest()
    {
        // The load fails as there is no file yet, but it must come first: it gives the manager the
        // path that `Save` later writes to.
        EXPECT_FALSE(mUsers.Load(PathOf("Users/users.dat")));
        for (const wchar_t* name : {L"A", L"B", L"C"}) {
            mUsers.AddUser(Player(name));
            // The character code marks whose data is held: 65 for A, 66 for B, 67 for C. Saving
            // inside the loop writes each player while it is current.
            mUsers.GetProgress()->money = int(name[0]);
            mUsers.Save();
        }
        mUsers.SetCurrentUser(1);
    }
    std::wstring CurrentName()
    {
        UserRecord* user = mUsers.GetUser(mUsers.GetCurrentIndex());
        return user ? user->name : L"(none)";
    }
    UserManager mUsers;
};

TEST_F(DeleteUserTest, ThePlayerBeforeTheCurrentOne)
{
    // Removing an earlier player shifts B from index 1 to 0, so the current index must move down
    // with it.
    mUsers.DeleteUser(0);
    EXPECT_EQ(mUsers.GetUserCount(), 2);
    EXPECT_EQ(mUsers.GetUser(0)->name, L"B");
    EXPECT_EQ(CurrentName(), L"B");
    EXPECT_TRUE(Exists("Users/A.dat.deleted")); // the file stays, set aside
}

TEST_F(DeleteUserTest, ThePlayerAfterTheCurrentOne)
{
    mUsers.DeleteUser(2);
    EXPECT_EQ(CurrentName(), L"B");
}

TEST_F(DeleteUserTest, TheCurrentPlayerHandsOverToTheNextWithItsOwnData)
{
    mUsers.GetProgress()->money = 5; // B's unsaved change goes with B
    mUsers.DeleteUser(1);
    EXPECT_EQ(CurrentName(), L"C");
    // The money must be 67, neither B's changed 5 nor its saved 66, so no progress leaks from the
    // deleted player.
    EXPECT_EQ(mUsers.GetMoney(), int('C'));
    mUsers.Save();
    // A second manager on the same file shows that the deletion and the new current player were
    // written, not just held in memory.
    UserManager reread;
    reread.Load(PathOf("Users/users.dat"));
    EXPECT_EQ(reread.GetUserCount(), 2);
    EXPECT_EQ(reread.GetMoney(), int('C'));
}

TEST_F(DeleteUserTest, TheCurrentLastPlayerLeavesNoneCurrent)
{
    // There is no player after the last one, and the choice does not fall back to the one before.
    mUsers.SetCurrentUser(2);
    mUsers.DeleteUser(2);
    EXPECT_EQ(mUsers.GetCurrentIndex(), -1);
    // Indices outside the list are ignored, so two players remain.
    mUsers.DeleteUser(7);
    mUsers.DeleteUser(-1);
    EXPECT_EQ(mUsers.GetUserCount(), 2);
}

class CurrentPlayerTest : public ::testing::Test {
protected:
    CurrentPlayerTest() { mUsers.AddUser(Player(L"Ann")); }
    UserManager mUsers;
};

TEST_F(CurrentPlayerTest, TotalsAddUpPerCategory)
{
    // One call adds to both the stage and the board total, whereas `AddTotal` below feeds the
    // lifetime total and leaves the stage sum alone.
    mUsers.AddStageBoardTotal(CATEGORY_EAT, 2.5f);
    mUsers.AddStageBoardTotal(CATEGORY_EAT, 1);
    mUsers.AddStageBoardTotal(CATEGORY_STUFF, 4);
    // Category 4 is stored but is not a goal: the sum stays 3.5 + 4 = 7.5, and the goal reset
    // further down leaves its 100 in place.
    mUsers.AddStageBoardTotal(4, 100);
    mUsers.AddTotal(CATEGORY_DRINK, 9);
    mUsers.AddTotal(7, 9); // no such category
    mUsers.AddStageBoardTotal(-1, 9);
    EXPECT_EQ(mUsers.GetStageTotal(CATEGORY_EAT), 3.5f);
    EXPECT_EQ(mUsers.GetBoardTotal(CATEGORY_EAT), 3.5f);
    EXPECT_EQ(mUsers.GetStageTotalSum(), 7.5f);
    EXPECT_EQ(mUsers.GetProgress()->lifetimeTotals[CATEGORY_DRINK], 9);
    EXPECT_EQ(mUsers.GetStageTotal(9), 0);
    mUsers.ResetBoardTotals();
    EXPECT_EQ(mUsers.GetBoardTotal(CATEGORY_EAT), 0);
    EXPECT_EQ(mUsers.GetStageTotal(CATEGORY_EAT), 3.5f);
    mUsers.ResetStageGoalTotals();
    EXPECT_EQ(mUsers.GetStageTotalSum(), 0);
    EXPECT_EQ(mUsers.GetStageTotal(4), 100);
}

TEST_F(CurrentPlayerTest, MoneyNeverFallsBelowZero)
{
    struct Case {
        int held, amount, after;
    };
    // Both ends are held: 300 - 500 gives 0, and adding 5 to the largest int stays there instead
    // of wrapping to a negative amount.
    for (const Case& c : {Case{300, -500, 0}, Case{300, -300, 0}, Case{300, 20, 320}, Case{INT32_MAX, 5, INT32_MAX}}) {
        mUsers.GetProgress()->money = c.held;
        mUsers.AddMoney(c.amount);
        EXPECT_EQ(mUsers.GetMoney(), c.after) << c.held << " " << c.amount;
    }
}

TEST_F(CurrentPlayerTest, ItemListsMatchNamesExactly)
{
    ProfileItem* wall = mUsers.FindOrAddItem("wall100", LIST_FURNITURE);
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->flagA);
    EXPECT_FALSE(wall->flagB);
    EXPECT_EQ(wall->placed, 0);
    EXPECT_EQ(wall->slot, -1);
    wall->placed = 1;
    mUsers.FindOrAddItem("table", LIST_FURNITURE);
    mUsers.FindOrAddItem("lamp", LIST_FURNITURE)->placed = 1;
    // Asking for a known name returns the existing entry, so the count below stays 3.
    EXPECT_EQ(mUsers.FindOrAddItem("wall100", LIST_FURNITURE), mUsers.GetItem(0, LIST_FURNITURE));
    EXPECT_EQ(mUsers.FindItem("Wall100", LIST_FURNITURE), nullptr);
    EXPECT_EQ(mUsers.FindItem("wall100", LIST_DISHES), nullptr);
    EXPECT_EQ(mUsers.GetItemCount(LIST_FURNITURE), 3);
    EXPECT_EQ(mUsers.GetItem(3, LIST_FURNITURE), nullptr);
    EXPECT_EQ(mUsers.GetItemCount(NUM_PROFILE_LISTS), 0);
    std::vector<std::string> placed;
    // Names come in list order, and "table" is left out because a new item starts unplaced.
    mUsers.CollectPlacedNames(placed, LIST_FURNITURE);
    EXPECT_EQ(placed, (std::vector<std::string>{"wall100", "lamp"}));
}

TEST_F(CurrentPlayerTest, FlagsAndTheShopBytes)
{
    mUsers.SetGameFlags();
    EXPECT_TRUE(mUsers.IsGameStarted());
    EXPECT_TRUE(mUsers.IsBoardSaved());
    mUsers.ClearGameFlags();
    EXPECT_FALSE(mUsers.IsGameStarted() || mUsers.IsBoardSaved());
    ProgressRecord& p = *mUsers.GetProgress();
    p.SetShopFollowUp(true);
    // The two shop flags share `reserved2`: the follow-up is 0x100 and the introduction is 1. With
    // both set it holds 0x101, and clearing the follow-up must leave 1.
    EXPECT_EQ(p.reserved2, 0x100);
    p.SetShopIntroduced(true);
    EXPECT_TRUE(p.IsShopIntroduced());
    p.SetShopFollowUp(false);
    EXPECT_EQ(p.reserved2, 1);
}

} // namespace
} // namespace Mivo::test
