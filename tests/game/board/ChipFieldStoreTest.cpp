// The field's block in the player file: its bytes, loading it back, refusing damaged blocks,
// and the field stored with a player through the profile code's board host.

#include "BoardTestSupport.h"

#include "framework/app/MivoAppBase.h"
#include "game/meta/SavedBoardHost.h"
#include "game/meta/UserManager.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Mivo {
namespace {

// The seven bytes are the active flag, the layers, the secret item and the item as two bytes each,
// low byte first, and the kind of the lock. An id of -1, no item, is stored as FF FF and a removed
// chip, -2, as FE FF.
constexpr int kCellBytes = 7;

// The records follow a header of five 16-bit values, row by row. Cell (1,1) starts at 10 + (16 +
// 1) * 7 = 129, and the block ends at 10 + 160 * 7 = 1130.
size_t CellOffset(int col, int row)
{
    return size_t(10 + (row * kBoardCols + col) * kCellBytes);
}

class ChipFieldStoreTest : public test::BoardTest {
protected:
    // A hand-made board: a removed chip, empty and inactive cells, a double field, locks of
    // kinds 1 and 3 (style 1), a secret item and a featured item.
    void HandBoard(ChipField& target)
    {
        // The lone chip at column 15 of the last row stretches the bounds to the full 16 by 10.
        test::LayOut(target, {"-123", "45_7", ".9..", "", "", "", "", "", "", "...............3"}, 1,
                     {"..3.", "1..."});
        target.Cell(0, 0).ItemId = kRemovedItem;
        target.Cell(1, 1).Layers = 2;
        target.Cell(2, 0).LockStyle = 1;
        target.Cell(3, 0).SecretItemId = 6;
        target.FeaturedItemId = 8;
    }

    std::vector<uint8_t> SavedBytes(const ChipField& source) const
    {
        Buffer buffer;
        source.Save(buffer);
        return test::BytesOf(buffer);
    }

    // Loads `bytes` into `target`; returns the result and checks that the whole block was read.
    bool LoadBytes(ChipField& target, const std::vector<uint8_t>& bytes)
    {
        Buffer buffer;
        buffer.SetData(bytes.data(), int(bytes.size()));
        const bool loaded = target.Load(buffer);
        // The position counts bits. It must stand at the end of the block even after a refusal,
        // because the player file goes on behind it and would otherwise be read from the wrong
        // place.
        EXPECT_EQ(buffer.GetReadBitPos(), ChipField::kSavedBytes * 8);
        return loaded;
    }
};

TEST_F(ChipFieldStoreTest, SaveWritesTheBoundsFeaturedItemAndSevenBytesPerCell)
{
    HandBoard(field);
    const std::vector<uint8_t> bytes = SavedBytes(field);
    ASSERT_EQ(bytes.size(), 1130u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10),
              (std::vector<uint8_t>{0, 0, 0, 0, 16, 0, 10, 0, 8, 0}));
    const auto record = [&](int col, int row) {
        return std::vector<uint8_t>(bytes.begin() + long(CellOffset(col, row)),
                                    bytes.begin() + long(CellOffset(col, row) + kCellBytes));
    };
    EXPECT_EQ(record(0, 0), (std::vector<uint8_t>{1, 1, 0xFF, 0xFF, 0xFE, 0xFF, 0}));
    EXPECT_EQ(record(2, 0), (std::vector<uint8_t>{1, 1, 0xFF, 0xFF, 2, 0, 3}));
    EXPECT_EQ(record(3, 0), (std::vector<uint8_t>{1, 1, 6, 0, 3, 0, 0}));
    EXPECT_EQ(record(1, 1), (std::vector<uint8_t>{1, 2, 0xFF, 0xFF, 5, 0, 0}));
    EXPECT_EQ(record(2, 1), (std::vector<uint8_t>{1, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0}));
    EXPECT_EQ(record(0, 2), (std::vector<uint8_t>{0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0}));

    const std::string golden = std::string(MIVO_TEST_DATA_DIR) + "/game/board/field_block.bin";
    // With the variable set the golden file is written anew before the comparison, which then
    // reads back these same bytes.
    if (std::getenv("MIVO_UPDATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    EXPECT_EQ(bytes, test::ReadBytes(golden));
}

TEST_F(ChipFieldStoreTest, LoadRebuildsTheCellsAndKeepsWhatTheBlockDoesNotHold)
{
    HandBoard(field);
    std::vector<uint8_t> bytes = SavedBytes(field);
    bytes[4] = 3; // a stored width that the cells contradict

    test::RecordingFieldListener loaded;
    ChipField target;
    target.Listener = &loaded;
    target.SetOrigin(test::OX, test::OY);
    target.SetItemList({4, 5});
    target.State = FieldState::NoMoves;
    ASSERT_TRUE(LoadBytes(target, bytes));

    EXPECT_EQ(loaded.log, std::vector<std::string>{"MovesChanged"});
    EXPECT_EQ(target.State, FieldState::NoMoves);
    EXPECT_EQ(target.GetItemList(), (std::vector<int32_t>{4, 5}));
    // The bounds come from the loaded cells, so the width is 16 and not the stored 3. For the same
    // reason saving again gives the original bytes.
    EXPECT_EQ(std::vector<int>({target.FirstCol, target.FirstRow, target.Width, target.Height}),
              std::vector<int>({0, 0, 16, 10}));
    // The style was 1 on the saved board but has no byte in the block, so the loaded lock has
    // style 0.
    EXPECT_EQ(target.Cell(2, 0).LockStyle, 0);
    EXPECT_EQ(target.Cell(2, 0).LockKind, 3);
    EXPECT_EQ(target.FeaturedItemId, 8);
    EXPECT_EQ(target.Cell(1, 1).ChipSprite.mX, float(test::CentreX(1)));
    EXPECT_EQ(test::ItemsOf(target), test::ItemsOf(field));
    EXPECT_EQ(SavedBytes(target), SavedBytes(field));
    EXPECT_EQ(test::ListedSwaps(target), test::OracleSwaps(target));
}

TEST_F(ChipFieldStoreTest, ADamagedBlockIsRefusedAndChangesNothing)
{
    HandBoard(field);
    const std::vector<uint8_t> good = SavedBytes(field);
    // This cell lies past the text of its row and is inactive, yet its values are checked like
    // those of a cell in play. Ids are written low byte first: 77, 0 is item 77, and FD FF is -3.
    const size_t cell = CellOffset(5, 1);
    const struct {
        const char* what;
        size_t at;
        std::vector<uint8_t> value;
        bool loads;
    } cases[] = {
        {"three layers", cell + 1, {3}, false},
        {"lock kind 4", cell + 6, {4}, false},
        {"an item not in the catalogue", cell + 4, {77, 0}, false},
        {"the reshuffle's marker", cell + 4, {0xFD, 0xFF}, false},
        {"a secret not in the catalogue", cell + 2, {42, 0}, false},
        {"a featured item not in the catalogue", 8, {99, 0}, false},
        {"two layers", cell + 1, {2}, true},
        {"a removed chip", cell + 4, {0xFE, 0xFF}, true},
        {"no featured item", 8, {0xFF, 0xFF}, true},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        std::copy(c.value.begin(), c.value.end(), bytes.begin() + long(c.at));
        ChipField target;
        test::RecordingFieldListener quiet;
        target.Listener = &quiet;
        HandBoard(target);
        // The block has a removed chip here. With a 9 in its place the two boards differ, so a
        // refused load that had copied even this first cell would show in the comparison.
        target.Cell(0, 0).ItemId = 9;
        const std::vector<uint8_t> before = SavedBytes(target);
        EXPECT_EQ(LoadBytes(target, bytes), c.loads) << c.what;
        if (!c.loads) {
            EXPECT_EQ(SavedBytes(target), before) << c.what;
            EXPECT_TRUE(quiet.log.empty()) << c.what;
        }
    }
}

TEST_F(ChipFieldStoreTest, AShortBlockReadsAsZeros)
{
    HandBoard(field);
    // The bytes give a first column of 3, and the rest reads as zero. The bounds are worked out
    // from the cells, none of which is active, so they become -1 and not 3.
    const std::vector<uint8_t> bytes = {3, 0};
    Buffer buffer;
    buffer.SetData(bytes.data(), int(bytes.size()));
    ASSERT_TRUE(field.Load(buffer)); // every cell inactive, holding item 0
    EXPECT_EQ(std::vector<int>({field.FirstCol, field.FirstRow, field.Width, field.Height}),
              std::vector<int>({-1, -1, -1, -1}));
    EXPECT_TRUE(field.PossibleMoves.empty());
}

// The board's part of the player file, as the board screen will provide it.
class FieldHost : public SavedBoardHost {
public:
    explicit FieldHost(ChipField& field) : mField(field) {}
    void SaveField(Buffer& buffer) override { mField.Save(buffer); }
    bool LoadField(Buffer& buffer) override { return mField.Load(buffer); }
    void SaveBonuses(Buffer& buffer) override
    {
        // Fills the bonus part with a counting pattern that starts over after 255, so that bytes
        // read from a shifted place do not match.
        for (int i = 0; i < kBonusCount * kBonusBlockBytes; ++i)
            buffer.WriteByte(uint8_t(i));
    }
    void LoadBonuses(Buffer& buffer) override
    {
        // The byte is read before the && can stop, so the whole part is used up even after a
        // mismatch. The first byte starts a new verdict, and one mismatch keeps it false to the
        // end.
        for (int i = 0; i < kBonusCount * kBonusBlockBytes; ++i)
            bonusesIntact = buffer.ReadByte() == uint8_t(i) && (i == 0 || bonusesIntact);
    }
    void ResetBonusesForNewGame() override {}

    bool bonusesIntact = false;

private:
    ChipField& mField;
};

TEST_F(ChipFieldStoreTest, TheFieldTravelsWithThePlayerFile)
{
    static_assert(ChipField::kSavedBytes == kFieldBlockBytes);
    MivoAppBase app; // the profile files are written through the application object
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mivo_board_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "Users");
    const std::string list = (folder / "Users/users.dat").string();
    const std::string player = (folder / "Users/Ann.dat").string();

    HandBoard(field);
    FieldHost host(field);
    {
        UserManager users;
        users.SetBoardHost(&host);
        users.Load(list);
        auto ann = std::make_unique<UserRecord>();
        ann->name = L"Ann";
        users.AddUser(std::move(ann));
        users.SetGameFlags();
        ASSERT_TRUE(users.Save());
    }
    const std::vector<uint8_t> board = SavedBytes(field);

    ChipField restored;
    restored.SetOrigin(test::OX, test::OY);
    FieldHost restoredHost(restored);
    // Each call reads the files with a new manager, so nothing is left in memory from the saving
    // one. The board goes through restoredHost into restored, and the returned manager lives to
    // the end of the expression using it.
    const auto reload = [&] {
        auto users = std::make_unique<UserManager>();
        users->SetBoardHost(&restoredHost);
        users->Load(list);
        return users;
    };
    EXPECT_TRUE(reload()->GetUser(0)->progress.boardSaved);
    EXPECT_EQ(SavedBytes(restored), board);
    EXPECT_TRUE(restoredHost.bonusesIntact);

    // A damaged field block: the player keeps the rest of the file but no stored board.
    std::vector<uint8_t> file = test::ReadBytes(player);
    // The field block and then the bonuses close the file, so the block is found by counting back
    // from the end.
    const size_t block = file.size() - size_t(kBonusCount * kBonusBlockBytes + kFieldBlockBytes);
    file[block + CellOffset(4, 4) + 1] = 9;
    std::ofstream(player, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), long(file.size()));
    // Cleared so that a true afterwards proves the bonuses were read again, from the right place,
    // behind the refused field block.
    restoredHost.bonusesIntact = false;
    EXPECT_FALSE(reload()->GetUser(0)->progress.boardSaved);
    EXPECT_TRUE(restoredHost.bonusesIntact);
    EXPECT_EQ(SavedBytes(restored), board);

    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Mivo
