// A whole game on the stand-in content: a new player plays board after board through the
// progress rules, and after every board the profile lives only in its files, read back by a
// fresh manager. Also what the rest of the game expects of that content.
#include "MetaTestSupport.h"

#include "game/meta/UserManager.h"

#include <set>

namespace Mivo::test {
namespace {

// The path ends in a slash, so file names are appended to it directly.
const std::string kData = std::string(MIVO_CONTENT_DIR) + "/data/";

class PlaythroughTest : public MetaTest {
protected:
    // Fills the process-wide catalogues from the real content instead of the small generated data
    // that `InstallGame` makes. The base class constructor has run by then, so the display object
    // exists, and the base destructor empties these catalogues again after each test.
    PlaythroughTest()
    {
        StageList::Instance().Load(kData + "stages.txt");
        BoardLayouts::Instance().Load(kData + "boards.dat");
        SecretMapCatalogue::Instance().Load(kData + "secretmaps.txt");
        PuzzleSetList::Instance().Load(kData + "puzzles.txt");
        IniFile items;
        items.Load(kData + "items.txt");
        ItemCatalog::Instance().Load(items);
    }

    // The user list followed by the player's own file, as one byte string to compare. The second
    // path is fixed, so the player of these tests has to be named "Ann".
    std::vector<uint8_t> Files() const
    {
        std::vector<uint8_t> bytes = ReadFile("Users/users.dat");
        std::vector<uint8_t> player = ReadFile("Users/Ann.dat");
        bytes.insert(bytes.end(), player.begin(), player.end());
        return bytes;
    }
    // A fresh manager reads the files; saving at once must give the same bytes.
    std::unique_ptr<UserManager> Reload()
    {
        // Taken before the load, because the save below writes over the same files.
        std::vector<uint8_t> before = Files();
        // A separate object, so nothing held in memory by the caller's manager can reach it.
        // Whatever the caller had not saved is lost once the result replaces the old manager.
        auto users = std::make_unique<UserManager>();
        EXPECT_TRUE(users->Load(PathOf("Users/users.dat")));
        EXPECT_TRUE(users->Save());
        EXPECT_EQ(Files(), before) << "stage " << users->GetProgress()->stageIndex;
        return users;
    }
};

TEST_F(PlaythroughTest, TheContentCarriesAGame)
{
    const StageList& stages = StageList::Instance();
    ASSERT_EQ(stages.Count(), 15);
    EXPECT_EQ(UserManager::CheckGameData(), "");
    EXPECT_GE(BoardLayouts::Instance().Count(), 15);
    EXPECT_GE(SecretMapCatalogue::Instance().Count(), 3);
    const std::set<std::string> bonuses = {"Knife", "Shuffle", "LineBreak", "Hint", "Timer", "Pepper", "Replace", "X2"};
    std::set<std::string> introduced;
    for (int i = 0; i < stages.Count(); ++i) {
        const StageInfo& stage = *stages.At(i);
        // `lastBoard` is itself an index into the layouts, so it has to stay below the count.
        EXPECT_LT(stage.lastBoard, BoardLayouts::Instance().Count()) << i;
        EXPECT_LE(stage.firstBoard, stage.lastBoard) << i;
        if (!stage.bonus.empty())
            introduced.insert(stage.bonus);
        for (const StageItemSet& set : stage.itemSets) {
            EXPECT_GE(set.itemIds.size(), 3u) << i; // three on a new player's first boards
            std::set<int> types;
            for (int32_t id : set.itemIds) {
                const ItemInfo* item = ItemCatalog::Instance().FindById(id);
                // Fatal, unlike the checks around it, because the item is dereferenced next.
                ASSERT_NE(item, nullptr) << "stage " << i << " item " << id;
                types.insert(item->type);
            }
            // Equality works both ways: a set that lacks one of the three categories fails, and so
            // does one with an item of some other type.
            EXPECT_EQ(types, (std::set<int>{CATEGORY_DRINK, CATEGORY_EAT, CATEGORY_STUFF})) << i;
        }
        std::vector<std::string> offered;
        stage.PickBonusSet(50, offered);
        for (const std::string& name : offered)
            EXPECT_TRUE(bonuses.count(name)) << name;
    }
    // Each of the eight bonuses is introduced by some stage, and no stage introduces a name
    // outside the list.
    EXPECT_EQ(introduced, bonuses);
    EXPECT_TRUE(ItemCatalog::Instance().FindById(2) && ItemCatalog::Instance().FindById(12));
    for (int i = 0; i < SecretMapCatalogue::Instance().Count(); ++i) {
        const SecretMapInfo& map = SecretMapCatalogue::Instance().Get(i);
        EXPECT_FALSE(map.parts.empty()) << map.name;
        EXPECT_LT(map.puzzle, PuzzleSetList::Instance().Count()) << map.name;
        const PuzzleSet& set = PuzzleSetList::Instance().Get(map.puzzle);
        EXPECT_GE(set.rows * set.cols, 2) << map.name;
    }
}

TEST_F(PlaythroughTest, ANewPlayerClearsEveryStage)
{
    auto users = std::make_unique<UserManager>();
    // The scratch folder holds no user file yet, so the result is not checked.
    users->Load(PathOf("Users/users.dat"));
    auto ann = std::make_unique<UserRecord>();
    ann->name = L"Ann";
    users->AddUser(std::move(ann));
    ASSERT_TRUE(users->NewGame());
    // `Reload` reads only the files, so the new game has to be on disk before the loop begins.
    users->Save();

    int boards = 0;
    int lastCheck = UserManager::STAGE_SAME;
    int stagesAdvanced = 0;
    // The limit of 100 makes a game that never finishes fail the checks below instead of looping
    // forever.
    while (lastCheck != UserManager::STAGE_ALL_DONE && boards < 100) {
        ++boards;
        users = Reload();
        int start = users->NextBoard();
        ASSERT_NE(start, UserManager::STAGE_ALL_DONE) << "board " << boards;
        // Adds 1 when this board opens a new stage. The first stage is not entered this way, so 15
        // stages give 14.
        stagesAdvanced += start == UserManager::STAGE_ADVANCED;
        users->SetGameFlags();
        users->ResetBoardTotals();
        users->Save();
        users = Reload();

        // The board: about 60 % of each goal, a secret part found, money earned.
        const StageInfo& stage = *StageList::Instance().At(users->GetProgress()->stageIndex);
        const int goals[] = {stage.drinkCount, stage.eatCount, stage.stuffCount};
        for (int category : {CATEGORY_DRINK, CATEGORY_EAT, CATEGORY_STUFF}) {
            // One board reaches 60 % of a goal and two reach 120 %, so each stage passes on its
            // second board: 15 stages take 30 boards.
            float points = float(goals[category]) * 0.6f;
            users->AddStageBoardTotal(category, points);
            users->AddTotal(category, points);
        }
        // This refers into the current manager, so it must not be used after the reload below
        // replaces that manager.
        ProgressRecord& progress = *users->GetProgress();
        const SecretMapInfo& map = SecretMapCatalogue::Instance().Get(progress.secretMapIndex);
        // Stops at the map's number of parts, so a map that is already whole gains no more.
        if (progress.secretPartsFound < int(map.parts.size()))
            progress.secretPartsFound += 1;
        users->AddMoney(int(users->GetBoardTotal(CATEGORY_DRINK) / float(stage.drinkPrice)));
        users->Save();
        users = Reload();

        // Runs on the reloaded manager, so the goals are judged from what the files kept of the
        // board.
        users->SaveBoardFinished();
        lastCheck = users->CheckStageGoals();
        users->Save();
    }
    EXPECT_EQ(lastCheck, UserManager::STAGE_ALL_DONE);
    EXPECT_EQ(boards, 30); // two boards a stage
    EXPECT_EQ(stagesAdvanced, 14);
    // Asking for another board after the end gives the same answer again and starts no game.
    EXPECT_EQ(users->NextBoard(), UserManager::STAGE_ALL_DONE);
    EXPECT_FALSE(users->IsGameStarted());
    // The getter gives 15 here, while the stored `stageReached` checked after the reload is 14,
    // the index of the last stage.
    EXPECT_EQ(users->GetStageReached(), 15);
    users->Save();
    users = Reload();
    // Bound after the last reload, so the values below are those that survived the files.
    ProgressRecord& end = *users->GetProgress();
    EXPECT_EQ(end.stageIndex, 14);
    EXPECT_EQ(end.stageReached, 14);
    EXPECT_EQ(end.boardsPlayed, 30);
    EXPECT_GT(end.secretMapIndex, 3);
    std::vector<std::string> furniture;
    users->CollectPlacedNames(furniture, LIST_FURNITURE);
    EXPECT_EQ(furniture.size(), 10u);
}

} // namespace
} // namespace Mivo::test
