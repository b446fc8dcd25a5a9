// The profile files byte by byte: the user list, the player file with its scaled floats and
// item lists, the board blocks with and without a registered board, and damaged files.
#include "MetaTestSupport.h"

#include "game/meta/SavedBoardHost.h"
#include "game/meta/UserManager.h"

namespace Mivo::test {
namespace {

constexpr size_t kNewPlayerFileBytes = 291;
constexpr size_t kItemListsAt = 2 + 3 + 8 + 60 + 32 + 40; // after "Ann", volumes, totals, tips, rewards

int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24);
}

class ProfileFilesTest : public MetaTest {
protected:
    ProfileFilesTest() { mUsers.Load(ListPath()); }

    std::string ListPath() const { return PathOf("Users/users.dat"); }
    UserRecord& AddPlayer(const wchar_t* name)
    {
        auto user = std::make_unique<UserRecord>();
        user->name = name;
        mUsers.AddUser(std::move(user));
        return *mUsers.GetUser(mUsers.GetCurrentIndex());
    }
    // The record as a fresh manager reads it back from the disk.
    std::unique_ptr<UserManager> Reload()
    {
        auto users = std::make_unique<UserManager>();
        users->SetBoardHost(mHost);
        users->Load(ListPath());
        return users;
    }

    UserManager mUsers;
    SavedBoardHost* mHost = nullptr;
};

TEST_F(ProfileFilesTest, TheUserListOfAnnAndBob)
{
    AddPlayer(L"Ann");
    AddPlayer(L"Bob");
    ASSERT_TRUE(mUsers.Save());
    EXPECT_EQ(ReadFile("Users/users.dat"),
              (std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 'A', 'n', 'n', 3, 0, 'B', 'o', 'b'}));
    auto reloaded = Reload();
    EXPECT_EQ(reloaded->GetUserCount(), 2);
    EXPECT_EQ(reloaded->GetCurrentIndex(), 1);
    EXPECT_EQ(reloaded->GetUser(0)->name, L"Ann");
}

TEST_F(ProfileFilesTest, ANewPlayerFile)
{
    AddPlayer(L"Ann");
    mUsers.Save();
    std::vector<uint8_t> bytes = ReadFile("Users/Ann.dat");
    ASSERT_EQ(bytes.size(), kNewPlayerFileBytes);
    EXPECT_EQ(Int32At(bytes, 5), 85);
    EXPECT_EQ(Int32At(bytes, 9), 40);
    for (int list = 0; list < 5; ++list)
        EXPECT_EQ(Int32At(bytes, kItemListsAt + size_t(4 * list)), 0) << list;
    // No board stored: the extra-value count (0) is followed by the eight default bonus
    // blocks, each locked, not offered, with no charge and no use.
    const size_t bonuses = kNewPlayerFileBytes - 80;
    EXPECT_EQ(Int32At(bytes, bonuses - 4), 0);
    for (size_t b = 0; b < 8; ++b) {
        std::vector<uint8_t> block(bytes.begin() + long(bonuses + 10 * b), bytes.begin() + long(bonuses + 10 * b + 10));
        EXPECT_EQ(block, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << b;
    }
}

TEST_F(ProfileFilesTest, AStoredBoardAddsTheFieldBlock)
{
    AddPlayer(L"Ann");
    mUsers.SetGameFlags();
    mUsers.Save();
    EXPECT_EQ(ReadFile("Users/Ann.dat").size(), kNewPlayerFileBytes + kFieldBlockBytes);
    mUsers.SaveBoardFinished();
    EXPECT_EQ(ReadFile("Users/Ann.dat").size(), kNewPlayerFileBytes);
}

TEST_F(ProfileFilesTest, ScaledFloatsKeepTheirHundredths)
{
    struct Case {
        float value;
        int32_t stored;
        float readBack;
    };
    const Case cases[] = {
        {0.85f, 85, 0.85f}, {0.4f, 40, 0.4f}, {12.345f, 1234, 12.34f}, {-3.07f, -307, -3.07f},
        {0.29f, 29, 0.29f}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        UserRecord user;
        user.progress.roomValue = c.value;
        Buffer out;
        mUsers.WriteUser(&user, out);
        std::vector<uint8_t> bytes = BytesOf(out);
        const size_t roomAt = bytes.size() - 80 - 4 - 4 - 4 - 4;
        EXPECT_EQ(Int32At(bytes, roomAt), c.stored) << c.value;
        UserRecord read;
        mUsers.ReadUser(&read, out);
        EXPECT_FLOAT_EQ(read.progress.roomValue, c.readBack) << c.value;
        // Saving what was read gives the same bytes again.
        Buffer again;
        mUsers.WriteUser(&read, again);
        EXPECT_EQ(BytesOf(again), bytes) << c.value;
    }
    // Beyond int32's range a value is held at its end.
    UserRecord huge;
    huge.progress.menuValue = -1e12f;
    Buffer out;
    mUsers.WriteUser(&huge, out);
    std::vector<uint8_t> bytes = BytesOf(out);
    EXPECT_EQ(Int32At(bytes, bytes.size() - 92), INT32_MIN);
}

TEST_F(ProfileFilesTest, EveryFieldSurvivesAReload)
{
    UserRecord& ann = AddPlayer(L"Ann");
    ann.sfxVolume = 0.5f;
    ann.musicVolume = 0.25f;
    ProgressRecord& p = ann.progress;
    p.lifetimeTotals = {1, 2, 3, 4, 5.5f};
    p.stageTotals[2] = 77;
    p.boardTotals[4] = 0.01f;
    p.tipShown[31] = true;
    p.rewardLevels[9] = 2;
    mUsers.FindOrAddItem("wall100", LIST_FURNITURE)->placed = 1;
    ProfileItem* dish = mUsers.FindOrAddItem("soup", LIST_DISHES);
    dish->slot = 7;
    dish->flagA = false;
    dish->flagB = true;
    mUsers.FindOrAddItem("pie", LIST_RECIPES)->slot = -1;
    p.reserved1 = 0xFFFFFFFF;
    p.stageIndex = 6;
    p.stageReached = 7;
    p.reserved2 = 0x0101;
    p.boardsPlayed = 40;
    p.gameRunning = true;
    p.boardTime = 12345;
    p.reserved3 = -9;
    p.tipsEnabled = false;
    p.secretPartsFound = 300; // one byte: 44
    p.secretMapIndex = 2;
    p.boardIndex = -1;        // the byte 255 reads as -1 again
    p.menuValue = 4.5f;
    p.money = 1000;
    p.extraValues = {5, -6};
    ASSERT_TRUE(mUsers.Save());

    auto reloaded = Reload();
    UserRecord& read = *reloaded->GetUser(0);
    const ProgressRecord& r = read.progress;
    EXPECT_EQ(read.name, L"Ann");
    EXPECT_FLOAT_EQ(read.sfxVolume, 0.5f);
    EXPECT_FLOAT_EQ(read.musicVolume, 0.25f);
    EXPECT_EQ(mApp.GetMusicVolume(), 0.25f); // the application took the volumes
    EXPECT_FLOAT_EQ(r.lifetimeTotals[4], 5.5f);
    EXPECT_FLOAT_EQ(r.stageTotals[2], 77);
    EXPECT_FLOAT_EQ(r.boardTotals[4], 0.01f);
    EXPECT_TRUE(r.tipShown[31]);
    EXPECT_FALSE(r.tipShown[30]);
    EXPECT_EQ(r.rewardLevels[9], 2);
    EXPECT_EQ(r.rewardLevels[0], -1);
    ASSERT_EQ(r.itemLists[LIST_DISHES].size(), 1u);
    const ProfileItem& soup = r.itemLists[LIST_DISHES][0];
    EXPECT_EQ(soup.name, "soup");
    EXPECT_EQ(soup.slot, 7);
    EXPECT_FALSE(soup.flagA);
    EXPECT_TRUE(soup.flagB);
    EXPECT_EQ(r.itemLists[LIST_RECIPES][0].slot, 255);
    EXPECT_EQ(r.itemLists[LIST_FURNITURE][0].placed, 1);
    EXPECT_EQ(r.reserved1, 0xFFFFFFFFu);
    EXPECT_EQ(r.stageIndex, 6);
    EXPECT_EQ(r.stageReached, 6); // not stored: the stage index stands in
    EXPECT_TRUE(r.IsShopIntroduced() && r.IsShopFollowUp());
    EXPECT_EQ(r.boardsPlayed, 40);
    EXPECT_TRUE(r.gameRunning);
    EXPECT_FALSE(r.boardSaved);
    EXPECT_EQ(r.boardTime, 12345);
    EXPECT_EQ(r.reserved3, -9);
    EXPECT_FALSE(r.tipsEnabled);
    EXPECT_EQ(r.secretPartsFound, 44);
    EXPECT_EQ(r.secretMapIndex, 2);
    EXPECT_EQ(r.boardIndex, -1);
    EXPECT_FLOAT_EQ(r.menuValue, 4.5f);
    EXPECT_EQ(r.money, 1000);
    EXPECT_EQ(r.extraValues, (std::vector<int32_t>{5, -6}));
}

TEST_F(ProfileFilesTest, ReadingAFileTwiceKeepsEachEntryOnce)
{
    AddPlayer(L"Ann");
    mUsers.FindOrAddItem("wall100", LIST_FURNITURE);
    mUsers.GetProgress()->extraValues = {1};
    mUsers.Save();
    ASSERT_TRUE(mUsers.LoadCurrentUser(false));
    ASSERT_TRUE(mUsers.LoadCurrentUser(false));
    EXPECT_EQ(mUsers.GetItemCount(LIST_FURNITURE), 1);
    EXPECT_EQ(mUsers.GetProgress()->extraValues.size(), 1u);
    EXPECT_FALSE(mUsers.LoadCurrentUser(true));
}

TEST_F(ProfileFilesTest, ACutFileReadsAsZerosAndKeepsACopy)
{
    AddPlayer(L"Ann");
    mUsers.GetProgress()->money = 99;
    mUsers.FindOrAddItem("wall100", LIST_FURNITURE);
    mUsers.Save();
    std::vector<uint8_t> whole = ReadFile("Users/Ann.dat");
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(kItemListsAt + 10));
    WriteFile("Users/Ann.dat", std::string(cut.begin(), cut.end()));

    auto reloaded = Reload();
    EXPECT_EQ(reloaded->GetProgress()->money, 0);
    EXPECT_EQ(reloaded->GetProgress()->stageIndex, 0);
    EXPECT_EQ(reloaded->GetItemCount(LIST_FURNITURE), 1); // the entry that began in the data
    EXPECT_EQ(ReadFile("Users/Ann.dat.bad"), cut);

    // A whole file keeps no copy.
    std::filesystem::remove(PathOf("Users/Ann.dat.bad"));
    mUsers.Save();
    Reload();
    EXPECT_FALSE(Exists("Users/Ann.dat.bad"));
}

TEST_F(ProfileFilesTest, CountsNeverOutgrowTheData)
{
    struct Case {
        int32_t users, currentIndex;
        int expectedUsers;
    };
    // After the count, 9 bytes are left: at most five names could start in them.
    for (const Case& c : {Case{-4, 0, 0}, Case{INT32_MAX, 0, 5}, Case{2, 0, 2}}) {
        Buffer list;
        list.WriteInt32(c.users);
        list.WriteInt32(c.currentIndex);
        list.WriteString("Ann");
        std::vector<uint8_t> bytes = BytesOf(list);
        WriteFile("Users/users.dat", std::string(bytes.begin(), bytes.end()));
        UserManager users;
        users.Load(ListPath());
        EXPECT_EQ(users.GetUserCount(), c.expectedUsers) << c.users;
    }

    // A player file whose first item count is huge, then nothing.
    std::vector<uint8_t> bytes(kItemListsAt, 0);
    for (uint8_t b : {0xFF, 0xFF, 0xFF, 0x7F})
        bytes.push_back(b);
    bytes.insert(bytes.end(), 20, 0);
    Buffer file;
    file.SetData(bytes.data(), int(bytes.size()));
    UserRecord user;
    EXPECT_TRUE(mUsers.ReadUser(&user, file));
    EXPECT_LE(user.progress.itemLists[0].size(), 3u);
}

TEST_F(ProfileFilesTest, NamesThatCannotBeFilesAreNeverWritten)
{
    const wchar_t* refused[] = {L"", L".", L"..", L"a/b", L"..\\up", L"tab\there", L"users", L"USERS", L"\x4E16"};
    for (const wchar_t* name : refused) {
        std::filesystem::remove(ListPath());
        UserManager users;
        users.Load(ListPath());
        auto user = std::make_unique<UserRecord>();
        user->name = name;
        users.AddUser(std::move(user));
        std::string problem;
        EXPECT_EQ(users.PlayerFilePath(name, &problem), "");
        EXPECT_FALSE(problem.empty());
        EXPECT_FALSE(users.Save());
        EXPECT_FALSE(users.LoadCurrentUser(false));
    }
    // The list file was written each time and is intact: no player file replaced it.
    UserManager users;
    users.Load(ListPath());
    EXPECT_EQ(users.GetUserCount(), 1);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder / "Users"))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, (std::vector<std::string>{"users.dat"}));
    EXPECT_EQ(mUsers.PlayerFilePath(L"Ann.Lee"), PathOf("Users/Ann.Lee.dat"));
}

// A board that saves recognisable blocks and, like the board screen, saves the profile when
// its field has been loaded.
class SavingHost : public SavedBoardHost {
public:
    explicit SavingHost(UserManager& users) : mUsers(users) {}
    void SaveField(Buffer& buffer) override
    {
        for (int i = 0; i < kFieldBlockBytes; ++i)
            buffer.WriteByte(uint8_t(i + mFieldSeed));
    }
    bool LoadField(Buffer& buffer) override
    {
        mFieldSeed = buffer.ReadByte();
        std::vector<uint8_t> rest(kFieldBlockBytes - 1);
        buffer.ReadBytes(rest.data(), int(rest.size()));
        mSavedDuringLoad = mUsers.Save();
        return true;
    }
    void SaveBonuses(Buffer& buffer) override
    {
        for (int i = 0; i < kBonusCount * kBonusBlockBytes; ++i)
            buffer.WriteByte(mBonusByte);
    }
    void LoadBonuses(Buffer& buffer) override { mBonusByte = buffer.ReadByte(); }
    void ResetBonusesForNewGame() override {}

    UserManager& mUsers;
    uint8_t mFieldSeed = 0;
    uint8_t mBonusByte = 0;
    bool mSavedDuringLoad = true;
};

TEST_F(ProfileFilesTest, TheRegisteredBoardWritesAndReadsItsBlocks)
{
    SavingHost host(mUsers);
    mUsers.SetBoardHost(&host);
    AddPlayer(L"Ann");
    mUsers.SetGameFlags();
    host.mFieldSeed = 9;
    host.mBonusByte = 3;
    mUsers.Save();
    std::vector<uint8_t> saved = ReadFile("Users/Ann.dat");
    ASSERT_EQ(saved.size(), kNewPlayerFileBytes + kFieldBlockBytes);
    EXPECT_EQ(saved[kNewPlayerFileBytes - 80], 9);
    EXPECT_EQ(saved.back(), 3);

    host.mFieldSeed = 0;
    host.mBonusByte = 0;
    ASSERT_TRUE(mUsers.LoadCurrentUser(false));
    EXPECT_FALSE(host.mSavedDuringLoad); // the save asked for while reading wrote nothing
    EXPECT_EQ(host.mFieldSeed, 9);
    EXPECT_EQ(host.mBonusByte, 3);
    EXPECT_EQ(ReadFile("Users/Ann.dat"), saved);
    mUsers.Save();
    EXPECT_EQ(ReadFile("Users/Ann.dat"), saved);
    mUsers.SetBoardHost(nullptr);
}

TEST_F(ProfileFilesTest, WithoutABoardAStoredFieldIsKeptAsBytes)
{
    SavingHost host(mUsers);
    mUsers.SetBoardHost(&host);
    AddPlayer(L"Ann");
    mUsers.SetGameFlags();
    host.mFieldSeed = 40;
    mUsers.Save();
    mUsers.SetBoardHost(nullptr);
    std::vector<uint8_t> saved = ReadFile("Users/Ann.dat");

    auto reloaded = Reload();
    EXPECT_EQ(reloaded->GetProgress()->storedFieldBlock.size(), size_t(kFieldBlockBytes));
    reloaded->Save();
    std::vector<uint8_t> again = ReadFile("Users/Ann.dat");
    ASSERT_EQ(again.size(), saved.size());
    // The field block comes back unchanged; the bonuses are the defaults.
    EXPECT_TRUE(std::equal(saved.begin(), saved.end() - 80, again.begin()));
    EXPECT_EQ(again[again.size() - 80], 1);
}

TEST_F(ProfileFilesTest, NothingIsWrittenBeforeTheListIsNamedOrWhenItCannotBeRead)
{
    UserManager users;
    auto user = std::make_unique<UserRecord>();
    user->name = L"Ann";
    users.AddUser(std::move(user));
    EXPECT_FALSE(users.Save());
    EXPECT_FALSE(Exists("Users/Ann.dat"));
    EXPECT_FALSE(users.Load(PathOf("Users/none.dat")));
    EXPECT_EQ(users.GetUserCount(), 0);
    EXPECT_EQ(users.GetCurrentIndex(), -1);
}

} // namespace
} // namespace Mivo::test
