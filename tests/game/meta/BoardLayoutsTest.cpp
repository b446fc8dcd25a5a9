// The board layouts file: records in order, the lock nibbles, bevel lists, and what short,
// empty or hostile files give.
#include "MetaTestSupport.h"

namespace Mivo::test {
namespace {

// One board record: kinds, outer and inner bevel lists, lock bytes.
struct RecordSpec {
    uint8_t kind = 1;
    std::vector<std::pair<uint8_t, uint8_t>> outerOfCell0;
    uint8_t lockOfCell5 = 0;
};

void WriteRecord(Buffer& out, const RecordSpec& spec)
{
    for (int i = 0; i < kBoardCells; ++i)
        out.WriteByte(i == 0 ? 0 : spec.kind);
    for (int i = 0; i < kBoardCells; ++i) {
        const auto& pairs = i == 0 ? spec.outerOfCell0 : std::vector<std::pair<uint8_t, uint8_t>>();
        out.WriteInt32(int32_t(pairs.size()));
        for (auto [piece, variant] : pairs) {
            out.WriteByte(piece);
            out.WriteByte(variant);
        }
    }
    for (int i = 0; i < kBoardCells; ++i)
        out.WriteInt32(0);
    for (int i = 0; i < kBoardCells; ++i)
        out.WriteByte(i == 5 ? spec.lockOfCell5 : 0);
}

TEST(BoardLayoutsTest, RecordsLoadInOrderAndGetWrapsTheIndex)
{
    Buffer file;
    file.WriteInt32(2);
    WriteRecord(file, {1, {{1, 0}, {10, 3}}, 0x13});
    WriteRecord(file, {2, {}, 0});
    BoardLayouts layouts;
    ASSERT_EQ(layouts.Load(file), 2);

    const BoardLayout* first = layouts.Get(0);
    ASSERT_NE(first, nullptr);
    // A cell of kind 0 keeps its bevel pairs: the frame still draws them.
    EXPECT_EQ(first->cells[0].Kind, 0);
    EXPECT_EQ(first->cells[0].OuterBevels, (std::vector<BevelPair>{{1, 0}, {10, 3}}));
    EXPECT_TRUE(first->cells[0].InnerBevels.empty());
    EXPECT_EQ(first->cells[5].LockKind, 3);
    EXPECT_EQ(first->cells[5].LockStyle, 1);
    EXPECT_EQ(first->At(9, 15).Kind, 1);

    EXPECT_EQ(layouts.Get(5), layouts.Get(1));
    EXPECT_EQ(layouts.Get(1)->cells[1].Kind, 2);
    EXPECT_EQ(layouts.Get(-1), layouts.Get(1));
}

TEST(BoardLayoutsTest, ACutRecordReadsZerosForItsMissingPart)
{
    Buffer full;
    full.WriteInt32(2);
    WriteRecord(full, {1, {}, 0x21});
    WriteRecord(full, {2, {}, 0x21});
    std::vector<uint8_t> bytes = BytesOf(full);
    // Keep the second record's kinds and a few of its bevel counts.
    const int cut = 4 + 1600 + 200;
    Buffer shortFile;
    shortFile.SetData(bytes.data(), cut);
    BoardLayouts layouts;
    ASSERT_EQ(layouts.Load(shortFile), 2);
    EXPECT_EQ(layouts.Get(0)->cells[5].LockKind, 1);
    EXPECT_EQ(layouts.Get(0)->cells[5].LockStyle, 2);
    EXPECT_EQ(layouts.Get(1)->cells[1].Kind, 2);
    EXPECT_EQ(layouts.Get(1)->cells[5].LockKind, 0);
}

TEST(BoardLayoutsTest, CountsNeverOutgrowTheData)
{
    struct Case {
        int32_t boards;
        int32_t bevelCount;
        int expectedBoards;
    };
    const Case cases[] = {
        {-3, 0, 0},         // a negative count is 0
        {INT32_MAX, 0, 1},  // only the record that starts in the data
        {1, INT32_MAX, 1},  // a huge bevel count takes what is there, not 4 GB
        {1, -7, 1},
    };
    for (const Case& c : cases) {
        Buffer file;
        file.WriteInt32(c.boards);
        for (int i = 0; i < kBoardCells; ++i)
            file.WriteByte(1);
        file.WriteInt32(c.bevelCount);
        file.WriteByte(1);
        file.WriteByte(2);
        BoardLayouts layouts;
        EXPECT_EQ(layouts.Load(file), c.expectedBoards) << c.boards << " " << c.bevelCount;
        if (c.expectedBoards > 0) {
            size_t pairs = layouts.Get(0)->cells[0].OuterBevels.size();
            EXPECT_LE(pairs, 1u);
        }
    }
}

class BoardFileTest : public MetaTest {};

TEST_F(BoardFileTest, LoadsThroughTheApplicationAndAMissingFileIsEmpty)
{
    Buffer file;
    file.WriteInt32(1);
    WriteRecord(file, {});
    std::vector<uint8_t> bytes = BytesOf(file);
    WriteFile("boards.dat", std::string(bytes.begin(), bytes.end()));
    BoardLayouts layouts;
    EXPECT_EQ(layouts.Load(PathOf("boards.dat")), 1);
    EXPECT_EQ(layouts.Load(PathOf("none.dat")), 0);
    EXPECT_EQ(layouts.Get(3), nullptr);
}

} // namespace
} // namespace Mivo::test
