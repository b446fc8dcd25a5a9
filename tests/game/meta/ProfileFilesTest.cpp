// The profile files byte by byte: the user list, the player file with its scaled floats and
// item lists, the board blocks with and without a registered board, and damaged files.
#include "MetaTestSupport.h"

#include "framework/common/Strings.h"
#include "game/meta/SavedBoardHost.h"
#include "game/meta/UserManager.h"
#include "platform/AtomicFile.h"
#include "tests/support/PausedWrite.h"
#include "tests/support/PlantedFiles.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <random>

namespace Mivo::test {
namespace {

namespace fs = std::filesystem;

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
    // Ann with coins and furniture, saved; her file's bytes.
    std::vector<uint8_t> SaveAnnWithProgress(UserManager& users)
    {
        auto ann = std::make_unique<UserRecord>();
        ann->name = L"Ann";
        users.AddUser(std::move(ann));
        users.AddMoney(598);
        users.FindOrAddItem("wall100", LIST_FURNITURE)->placed = 1;
        users.GetProgress()->stageIndex = 3;
        EXPECT_TRUE(users.Save());
        return ReadFile("Users/Ann.dat");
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
    EXPECT_EQ(reloaded->GetItemCount(LIST_FURNITURE), 0); // its entry is not there whole
    EXPECT_EQ(ReadFile("Users/Ann.dat.bad"), cut);

    // A whole file keeps no copy.
    std::filesystem::remove(PathOf("Users/Ann.dat.bad"));
    mUsers.Save();
    Reload();
    EXPECT_FALSE(Exists("Users/Ann.dat.bad"));
}

// A list whose count its bytes cannot hold (two bytes a name at least), or whose names end
// early, is damaged: it names nobody, its bytes are kept as "users.dat.bad", the player is to
// be told once, and the players' files are all still there for their names typed again. A
// count that fits exactly is read.
TEST_F(ProfileFilesTest, ADamagedListNamesNobodyAndIsKeptAside)
{
    SaveAnnWithProgress(mUsers);
    struct Case {
        const char* what;
        int32_t count;
        std::vector<std::string> names;
        int expectedUsers; // -1: damaged
    };
    const Case cases[] = {
        {"as written", 2, {"Ann", "Bob"}, 2},
        {"an exact fit of empty names", 3, {"", "", ""}, 3},
        {"one too many for the bytes", 4, {"", "", ""}, -1},
        {"names that end early", 3, {"Ann", "Bob"}, -1},
        {"negative", -1, {"Ann"}, -1},
        {"huge", INT32_MAX, {"Ann"}, -1},
    };
    for (const Case& c : cases) {
        Buffer list;
        list.WriteInt32(c.count);
        list.WriteInt32(0);
        for (const std::string& name : c.names)
            list.WriteString(name);
        const std::vector<uint8_t> planted = BytesOf(list);
        WriteFile("Users/users.dat", std::string(planted.begin(), planted.end()));
        fs::remove(PathOf("Users/users.dat.bad"));

        UserManager users;
        const bool loaded = users.Load(ListPath());
        if (c.expectedUsers >= 0) {
            EXPECT_EQ(users.GetUserCount(), c.expectedUsers) << c.what;
            EXPECT_FALSE(users.TakeDamagedListNotice()) << c.what;
            EXPECT_FALSE(Exists("Users/users.dat.bad")) << c.what;
            continue;
        }
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_EQ(users.GetUserCount(), 0) << c.what;
        EXPECT_EQ(users.GetCurrentIndex(), -1) << c.what;
        EXPECT_EQ(ReadFile("Users/users.dat.bad"), planted) << c.what;
        EXPECT_TRUE(users.TakeDamagedListNotice()) << c.what;
        EXPECT_FALSE(users.TakeDamagedListNotice()) << c.what << ": told once";
        EXPECT_FALSE(users.TakeSaveWarning()) << c.what << ": saving works";

        // Nobody is lost: Ann named again has her progress, and the new list is saved.
        auto ann = std::make_unique<UserRecord>();
        ann->name = L"Ann";
        users.AddUser(std::move(ann));
        ASSERT_TRUE(users.LoadCurrentUser()) << c.what;
        EXPECT_EQ(users.GetMoney(), 598) << c.what;
        EXPECT_TRUE(users.Save()) << c.what;
        EXPECT_EQ(Reload()->GetUserCount(), 1) << c.what;
        EXPECT_EQ(ReadFile("Users/users.dat.bad"), planted) << c.what << ": the copy outlives the save";
    }
}

// A huge count over 8 MB of noise, or of zeros (which would read as four million empty
// names), is read as damage before any player is made for it: a start on such a list takes
// no more memory than the file itself.
TEST_F(ProfileFilesTest, AHugeCountOverMegabytesMakesNoPlayer)
{
    std::mt19937 noise(7);
    const std::pair<const char*, std::function<char()>> tails[] = {
        {"noise", [&] { return char(noise()); }},
        {"zeros", [] { return '\0'; }},
    };
    for (const auto& [what, next] : tails) {
        std::string planted("\xFF\xFF\xFF\x7F\0\0\0\0", 8);
        std::generate_n(std::back_inserter(planted), 8 << 20, next);
        WriteFile("Users/users.dat", planted);

        UserManager users;
        EXPECT_FALSE(users.Load(ListPath())) << what;
        EXPECT_EQ(users.GetUserCount(), 0) << what;
        EXPECT_TRUE(users.TakeDamagedListNotice()) << what;
        EXPECT_EQ(ReadFile("Users/users.dat.bad"), std::vector<uint8_t>(planted.begin(), planted.end())) << what;
    }
}

// Each count of a player file (the item lists', the extra values') must fit in the bytes left
// (an entry takes nine at least, an extra value four). One that does not is damage: the
// fields from there read as 0 and a copy of the file is kept, as for a file that ends early;
// nothing is made for the count. A count that fits exactly is read.
TEST_F(ProfileFilesTest, APlayerFileCountItsBytesCannotHoldIsDamage)
{
    SaveAnnWithProgress(mUsers);
    mUsers.GetProgress()->extraValues = {5};
    ASSERT_TRUE(mUsers.Save());
    const std::vector<uint8_t> whole = ReadFile("Users/Ann.dat");
    const size_t furnitureAt = kItemListsAt;
    const size_t extrasAt = whole.size() - 80 - 4 - 4;
    const int32_t furnitureFit = int32_t((whole.size() - furnitureAt - 4) / 9);
    const int32_t extrasFit = int32_t((whole.size() - extrasAt - 4) / 4);
    struct Case {
        const char* what;
        size_t at;
        int32_t count;
        bool damaged;
    };
    const Case cases[] = {
        {"furniture as written", furnitureAt, 1, false},
        {"furniture, an exact fit", furnitureAt, furnitureFit, false},
        {"furniture, one too many", furnitureAt, furnitureFit + 1, true},
        {"furniture, negative", furnitureAt, -1, true},
        {"furniture, huge", furnitureAt, INT32_MAX, true},
        {"extra values as written", extrasAt, 1, false},
        {"extra values, an exact fit", extrasAt, extrasFit, false},
        {"extra values, one too many", extrasAt, extrasFit + 1, true},
        {"extra values, negative", extrasAt, INT32_MIN, true},
        {"extra values, huge", extrasAt, INT32_MAX, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = whole;
        for (int i = 0; i < 4; ++i)
            bytes[c.at + size_t(i)] = uint8_t(uint32_t(c.count) >> (8 * i));
        WriteFile("Users/Ann.dat", std::string(bytes.begin(), bytes.end()));
        fs::remove(PathOf("Users/Ann.dat.bad"));

        testing::internal::CaptureStderr();
        auto reloaded = Reload();
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_EQ(reloaded->GetUserCount(), 1) << c.what;
        const ProgressRecord& p = *reloaded->GetProgress();
        const size_t read = c.at == furnitureAt ? p.itemLists[LIST_FURNITURE].size() : p.extraValues.size();
        EXPECT_EQ(read, c.damaged ? 0 : size_t(c.count)) << c.what;
        EXPECT_EQ(log.find("holds a count that its bytes cannot hold") != std::string::npos, c.damaged) << c.what;
        if (c.damaged) {
            EXPECT_EQ(ReadFile("Users/Ann.dat.bad"), bytes) << c.what;
            // The money lies after the item lists and before the extra values.
            EXPECT_EQ(p.money, c.at == furnitureAt ? 0 : 598) << c.what << ": the fields from the count on read as 0";
        } else if (c.count == 1) {
            EXPECT_EQ(p.money, 598) << c.what;
            EXPECT_FALSE(Exists("Users/Ann.dat.bad")) << c.what;
        }
    }
}

// A player deleted through the list keeps the file, as "<name>.dat.deleted", where no typed
// name finds it: the name given again is a new player. A later player of that name, in any
// letters, deleted in turn takes the next free name and never the first one's.
TEST_F(ProfileFilesTest, ADeletedPlayersFileIsKeptWhereNoNameTakesItBack)
{
    const std::vector<uint8_t> first = SaveAnnWithProgress(mUsers);
    mUsers.DeleteUser(0);
    EXPECT_FALSE(Exists("Users/Ann.dat"));
    EXPECT_EQ(ReadFile("Users/Ann.dat.deleted"), first);

    AddPlayer(L"ANN");
    EXPECT_FALSE(mUsers.LoadCurrentUser()) << "the deleted player came back";
    EXPECT_EQ(mUsers.GetMoney(), 0);
    mUsers.AddMoney(3);
    ASSERT_TRUE(mUsers.Save());
    const std::vector<uint8_t> second = ReadFile("Users/ANN.dat");
    mUsers.DeleteUser(0);
    EXPECT_EQ(ReadFile("Users/Ann.dat.deleted"), first);
    EXPECT_EQ(ReadFile("Users/ANN.dat.deleted2"), second);

    // A player never saved has no file to keep; the others are left alone.
    AddPlayer(L"Ann");
    mUsers.DeleteUser(0);
    EXPECT_FALSE(Exists("Users/Ann.dat.deleted3"));
    EXPECT_EQ(ReadFile("Users/Ann.dat.deleted"), first);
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

// Opening a file fails as with too many files open (EMFILE) while this object lives: the
// process may have no descriptor beyond those it holds.
class DescriptorsRunOut {
public:
    DescriptorsRunOut()
    {
        getrlimit(RLIMIT_NOFILE, &mSaved);
        int lowestFree = open("/dev/null", O_RDONLY);
        close(lowestFree);
        rlimit none{rlim_t(lowestFree), mSaved.rlim_max};
        setrlimit(RLIMIT_NOFILE, &none);
    }
    ~DescriptorsRunOut() { setrlimit(RLIMIT_NOFILE, &mSaved); }

private:
    rlimit mSaved{};
};

// What may stand under a profile file's name so that it will not be read: anything but a
// regular file, a link that loops, and regular files: one too large to be read whole, and
// (unless the superuser runs the test, who may open any file) one without the right to read
// it.
std::vector<Planted> Breakages()
{
    std::vector<Planted> breakages = NonRegularFiles();
    breakages.push_back(
        {"a link that loops", [](const fs::path& f) { return fs::create_symlink(f.filename(), f), true; }});
    breakages.push_back({"a file too large to read", [](const fs::path& f) {
                             std::ofstream(f) << "too large";
                             // Sparse: the disk keeps only its start.
                             fs::resize_file(f, uintmax_t(INT32_MAX) + 1);
                             return true;
                         }});
    if (geteuid() == 0) {
        std::cout << "[ SKIPPED  ] \"no right to read it\": the superuser may read any file\n";
        return breakages;
    }
    breakages.push_back({"no right to read it", [](const fs::path& f) {
                             std::ofstream(f) << "not to be read";
                             fs::permissions(f, fs::perms::none);
                             return true;
                         }});
    return breakages;
}

// What stands at a path, to tell afterwards that it is still there as it was: its kind, and
// for a regular file its size and its start.
class PlantedState {
public:
    explicit PlantedState(fs::path path) : mPath(std::move(path)), mType(fs::symlink_status(mPath).type())
    {
        if (mType == fs::file_type::regular) {
            mSize = fs::file_size(mPath);
            mStart = Start();
        }
    }
    // What differs from the state at construction, or "" when nothing does.
    std::string Change() const
    {
        if (fs::symlink_status(mPath).type() != mType)
            return "something else stands there";
        if (mType == fs::file_type::regular && (fs::file_size(mPath) != mSize || Start() != mStart))
            return "the file was written over";
        return {};
    }

private:
    // The first bytes, read with the right to read them given for the while.
    std::string Start() const
    {
        const fs::perms rights = fs::status(mPath).permissions();
        fs::permissions(mPath, fs::perms::owner_read, fs::perm_options::add);
        std::string start(64, '\0');
        std::ifstream in(mPath, std::ios::binary);
        in.read(start.data(), std::streamsize(start.size()));
        start.resize(size_t(in.gcount()));
        fs::permissions(mPath, rights);
        return start;
    }

    fs::path mPath;
    fs::file_type mType;
    uintmax_t mSize = 0;
    std::string mStart;
};

// A player file that is there but will not open is not a new player: the player is told,
// and no save writes a new profile over it. Once it reads again, so does saving. Reading
// never waits on it.
TEST_F(ProfileFilesTest, APlayerFileThatWillNotOpenIsNeverSavedOver)
{
    const fs::path file = PathOf("Users/Ann.dat");
    const fs::path kept = PathOf("Users/Ann.kept");
    for (const Planted& breakage : Breakages()) {
        fs::remove_all(mFolder / "Users");
        fs::create_directories(mFolder / "Users");
        UserManager users;
        users.Load(ListPath());
        const std::vector<uint8_t> saved = SaveAnnWithProgress(users);
        fs::rename(file, kept);
        ASSERT_TRUE(breakage.make(file)) << breakage.what;
        const PlantedState planted(file);
        PipeWatch watch(file);

        auto reloaded = Reload();
        EXPECT_EQ(reloaded->GetUserCount(), 1) << breakage.what;
        EXPECT_EQ(reloaded->GetMoney(), 0) << breakage.what;
        EXPECT_TRUE(reloaded->TakeSaveWarning()) << breakage.what;
        reloaded->AddMoney(5);
        EXPECT_FALSE(reloaded->Save()) << breakage.what;
        EXPECT_FALSE(reloaded->Save()) << breakage.what;
        EXPECT_FALSE(reloaded->TakeSaveWarning()) << breakage.what << ": told once";
        EXPECT_EQ(planted.Change(), "") << breakage.what;
        EXPECT_EQ(watch.Waiters(), 0) << "reading waited on " << breakage.what;

        fs::remove_all(file);
        fs::rename(kept, file);
        ASSERT_TRUE(reloaded->LoadCurrentUser()) << breakage.what;
        EXPECT_EQ(reloaded->GetMoney(), 598) << breakage.what;
        EXPECT_TRUE(reloaded->Save()) << breakage.what;
        EXPECT_EQ(ReadFile("Users/Ann.dat"), saved) << breakage.what;
        EXPECT_FALSE(reloaded->TakeSaveWarning()) << breakage.what;
    }
}

// The list that will not open at start (too many files open, or anything but a file under
// its name) reads as no players, but a player made then does not write a list of one over
// the real list.
TEST_F(ProfileFilesTest, AListThatWillNotOpenIsNeverSavedOver)
{
    AddPlayer(L"Ann");
    AddPlayer(L"Bob");
    ASSERT_TRUE(mUsers.Save());
    const std::vector<uint8_t> list = ReadFile("Users/users.dat");
    const fs::path kept = PathOf("Users/users.kept");

    struct Start {
        std::string what;
        std::function<bool(UserManager&)> load;
    };
    std::vector<Start> starts = {{"too many files open", [&](UserManager& users) {
                                      DescriptorsRunOut none;
                                      return users.Load(ListPath());
                                  }}};
    for (const Planted& breakage : Breakages())
        starts.push_back({breakage.what, [&, breakage](UserManager& users) {
                              fs::rename(ListPath(), kept);
                              return breakage.make(ListPath()) && users.Load(ListPath());
                          }});
    for (const Start& start : starts) {
        PipeWatch watch(ListPath());
        UserManager users;
        EXPECT_FALSE(start.load(users)) << start.what;
        EXPECT_EQ(users.GetUserCount(), 0) << start.what;
        EXPECT_TRUE(users.TakeSaveWarning()) << start.what;
        const PlantedState planted(ListPath());
        auto cid = std::make_unique<UserRecord>();
        cid->name = L"Cid";
        users.AddUser(std::move(cid));
        EXPECT_FALSE(users.Save()) << start.what;
        EXPECT_FALSE(users.TakeSaveWarning()) << start.what;
        EXPECT_EQ(planted.Change(), "") << start.what;
        EXPECT_TRUE(Exists("Users/Cid.dat")) << start.what << ": the player's own file is saved all the same";
        EXPECT_EQ(watch.Waiters(), 0) << "reading waited on " << start.what;

        if (fs::exists(kept)) {
            fs::remove_all(ListPath());
            fs::rename(kept, ListPath());
        }
        fs::remove(PathOf("Users/Cid.dat"));
        EXPECT_EQ(ReadFile("Users/users.dat"), list) << start.what;
        EXPECT_EQ(Reload()->GetUserCount(), 2) << start.what;
    }
}

// A save that fails (a full disk, the players' folder gone) leaves the old files and says
// once that progress is not being saved; the next save tries again, and once one has
// succeeded a new failure is told again.
TEST_F(ProfileFilesTest, FailedSavesAreToldOnceAndTriedAgainAtTheNextSave)
{
    struct Fault {
        const char* what;
        void (*begin)(const fs::path& users);
        void (*end)(const fs::path& users);
    };
    const Fault faults[] = {
        {"a full disk", [](const fs::path&) { platform::InjectWriteFailureAfter(0); },
         [](const fs::path&) { platform::InjectWriteFailureAfter(-1); }},
        {"a file where the players' folder was",
         [](const fs::path& users) {
             fs::rename(users, users.string() + ".kept");
             std::ofstream(users) << "x";
         },
         [](const fs::path& users) {
             fs::remove(users);
             fs::rename(users.string() + ".kept", users);
         }},
    };
    AddPlayer(L"Ann");
    for (const Fault& fault : faults) {
        mUsers.AddMoney(1);
        ASSERT_TRUE(mUsers.Save()) << fault.what;
        const std::vector<uint8_t> list = ReadFile("Users/users.dat");
        const std::vector<uint8_t> player = ReadFile("Users/Ann.dat");
        EXPECT_FALSE(mUsers.TakeSaveWarning()) << fault.what;

        fault.begin(mFolder / "Users");
        mUsers.AddMoney(10);
        EXPECT_FALSE(mUsers.Save()) << fault.what;
        EXPECT_TRUE(mUsers.TakeSaveWarning()) << fault.what;
        EXPECT_FALSE(mUsers.Save()) << fault.what;
        EXPECT_FALSE(mUsers.TakeSaveWarning()) << fault.what << ": told once";
        fault.end(mFolder / "Users");

        EXPECT_EQ(ReadFile("Users/users.dat"), list) << fault.what;
        EXPECT_EQ(ReadFile("Users/Ann.dat"), player) << fault.what;
        EXPECT_TRUE(mUsers.Save()) << fault.what;
        EXPECT_FALSE(mUsers.TakeSaveWarning()) << fault.what;
        EXPECT_EQ(Reload()->GetMoney(), mUsers.GetMoney()) << fault.what;
    }
}

// Two copies of the game on one data folder: the second starts saving, the first saves its
// longer list and its player whole in the middle of it, then the second ends its save. Each
// save succeeds, and each file ends as the last one wrote it, byte for byte: no copy writes
// into a file the other has already put in place.
TEST_F(ProfileFilesTest, TwoCopiesSavingAtOnceEachLeaveTheFilesWhole)
{
    AddPlayer(L"Ann");
    mUsers.AddMoney(2);
    Buffer childList;
    mUsers.WriteUserList(childList);
    PausedWrite child;
    ASSERT_TRUE(child.Start([&] { return mUsers.Save(); })) << "the child never saved";

    AddPlayer(L"Bob");
    AddPlayer(L"Carol");
    mUsers.SetCurrentUser(0);
    mUsers.AddMoney(-1);
    EXPECT_TRUE(mUsers.Save());
    Buffer list;
    mUsers.WriteUserList(list);
    EXPECT_EQ(ReadFile("Users/users.dat"), BytesOf(list));
    EXPECT_EQ(Reload()->GetMoney(), 1);

    std::string what;
    EXPECT_TRUE(child.Finish(&what)) << "the second copy: " << what;
    EXPECT_EQ(ReadFile("Users/users.dat"), BytesOf(childList));
    auto reloaded = Reload();
    EXPECT_EQ(reloaded->GetMoney(), 2);
    Buffer player;
    reloaded->WriteUser(reloaded->GetUser(0), player);
    EXPECT_EQ(ReadFile("Users/Ann.dat"), BytesOf(player));
}

// A player file whose name field is damaged keeps the player under the list's name, so the
// player goes on being saved; a name that is only written differently is the file's.
// Values out of their ranges are logged and kept.
TEST_F(ProfileFilesTest, ADamagedNameLeavesThePlayerTheListsName)
{
    const std::pair<std::string, std::wstring> cases[] = {
        {"", L"Ann"}, {"a/b", L"Ann"}, {"..", L"Ann"}, {"users", L"Ann"}, {"\x01x", L"Ann"}, {"ANN", L"ANN"},
    };
    InstallLayouts(3);
    for (const auto& [stored, expected] : cases) {
        fs::remove_all(mFolder / "Users");
        UserManager users;
        users.Load(ListPath());
        auto ann = std::make_unique<UserRecord>();
        ann->name = L"Ann";
        users.AddUser(std::move(ann));
        ASSERT_TRUE(users.Save());
        UserRecord damaged;
        damaged.name = StringToWString(stored);
        damaged.progress.money = -5;
        damaged.progress.boardIndex = 7;
        damaged.sfxVolume = 3;
        Buffer bytes;
        users.WriteUser(&damaged, bytes);
        std::vector<uint8_t> file = BytesOf(bytes);
        WriteFile("Users/Ann.dat", std::string(file.begin(), file.end()));

        testing::internal::CaptureStderr();
        auto reloaded = Reload();
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_EQ(reloaded->GetUserCount(), 1);
        EXPECT_EQ(reloaded->GetUser(0)->name, expected) << stored;
        EXPECT_EQ(reloaded->GetMoney(), -5) << stored << ": values out of range are kept";
        EXPECT_NE(log.find("sfxVolume 3"), std::string::npos) << log;
        EXPECT_NE(log.find("boardIndex 7, "), std::string::npos) << log;
        EXPECT_NE(log.find("money -5"), std::string::npos) << log;
        EXPECT_EQ(log.find("cannot be a player's name") != std::string::npos, expected == L"Ann") << log;

        EXPECT_TRUE(reloaded->Save()) << stored;
        EXPECT_EQ(Reload()->GetUser(0)->name, expected) << stored;
    }
}

// A save copied from Bob's file to Ann's names Bob (also when written in other letters):
// Ann keeps the name of the list, so each player is listed once and her saves go to her own
// file, never over Bob's.
TEST_F(ProfileFilesTest, AFileNamingAnotherPlayerLeavesThePlayerTheListsName)
{
    for (const char* stored : {"copied", "BOB"}) {
        fs::remove_all(mFolder / "Users");
        UserManager users;
        users.Load(ListPath());
        for (const wchar_t* name : {L"Ann", L"Bob"}) {
            auto user = std::make_unique<UserRecord>();
            user->name = name;
            users.AddUser(std::move(user));
        }
        users.AddMoney(7);
        ASSERT_TRUE(users.Save());
        const std::vector<uint8_t> bob = ReadFile("Users/Bob.dat");
        if (stored == std::string("copied")) {
            fs::copy_file(PathOf("Users/Bob.dat"), PathOf("Users/Ann.dat"));
        } else {
            UserRecord renamed = *users.GetUser(1);
            renamed.name = StringToWString(stored);
            Buffer bytes;
            users.WriteUser(&renamed, bytes);
            std::vector<uint8_t> file = BytesOf(bytes);
            WriteFile("Users/Ann.dat", std::string(file.begin(), file.end()));
        }
        users.SetCurrentUser(0);
        Buffer list;
        users.WriteUserList(list);
        std::vector<uint8_t> listBytes = BytesOf(list);
        WriteFile("Users/users.dat", std::string(listBytes.begin(), listBytes.end()));

        testing::internal::CaptureStderr();
        auto reloaded = Reload();
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_EQ(reloaded->GetUserCount(), 2) << stored;
        EXPECT_EQ(reloaded->GetUser(0)->name, L"Ann") << stored;
        EXPECT_EQ(reloaded->GetUser(1)->name, L"Bob") << stored;
        EXPECT_EQ(reloaded->GetMoney(), 7) << stored << ": the rest of the file is read";
        EXPECT_NE(log.find("another player"), std::string::npos) << log;

        reloaded->AddMoney(1);
        ASSERT_TRUE(reloaded->Save()) << stored;
        EXPECT_EQ(ReadFile("Users/Bob.dat"), bob) << stored << ": Bob's file was saved over";
        auto again = Reload();
        EXPECT_EQ(again->GetUser(0)->name, L"Ann") << stored;
        EXPECT_EQ(again->GetMoney(), 8) << stored;
    }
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
