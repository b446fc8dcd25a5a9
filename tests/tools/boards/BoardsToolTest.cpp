// The boards tool: its text form both ways, the automatic frame, the checks that refuse
// unplayable boards, and the committed content made with it.
#include "tools/boards/BoardCheck.h"
#include "tools/boards/BoardText.h"
#include "tools/boards/BoardsTool.h"

#include "framework/common/Buffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace Mivo::BoardsTool {
namespace {

const std::string kContent = MIVO_CONTENT_DIR;

// Binary mode keeps the CRLF line ends, so the comparisons made with this text are byte for byte.
// A file that cannot be opened reads as empty text, not as a failure.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A layout from ten rows of '.', '1' and '2'.
BoardLayout Layout(const std::vector<std::string>& rows)
{
    // The shortest form the parser takes: bare LF line ends, no header comment and no "locks"
    // section.
    std::string text = "board 0\nkinds\n";
    for (const std::string& row : rows)
        text += row + "\n";
    text += "bevels auto\nend\n";
    std::vector<BoardLayout> layouts;
    std::string error = ParseBoards(text, layouts);
    EXPECT_EQ(error, "");
    // EXPECT_EQ does not stop the helper, so a text that failed to parse gives an empty layout
    // here instead of an index into an empty list.
    return layouts.empty() ? BoardLayout() : layouts[0];
}

// Starts from a board with no active cell and replaces whole rows, so each given text must be a
// full 16 cells wide. The row index is not checked.
std::vector<std::string> Rows(std::initializer_list<std::pair<int, const char*>> filled)
{
    std::vector<std::string> rows(kBoardRows, std::string(kBoardCols, '.'));
    for (auto [row, text] : filled)
        rows[size_t(row)] = text;
    return rows;
}

TEST(BoardsToolTest, TheTextReadsBackAsWritten)
{
    // Must stay exactly what FormatBoards writes, with its header comment, blank line and CRLF
    // ends, since the test ends by comparing the whole string.
    const std::string text =
        "; Board layouts, made into data/boards.dat by: mivo-boards pack <this file> <dat>\r\n"
        "\r\nboard 0\r\nkinds\r\n"
        "................\r\n.111............\r\n.121............\r\n.111............\r\n................\r\n"
        "................\r\n................\r\n................\r\n................\r\n................\r\n"
        "locks\r\n"
        "................\r\n.3..............\r\n..a.............\r\n...c............\r\n................\r\n"
        "................\r\n................\r\n................\r\n................\r\n................\r\n"
        "bevels\r\nout 1 1 0:0 1:2\r\nin 1 1 9:255\r\nout 9 15 4:1\r\nend\r\n";
    std::vector<BoardLayout> layouts;
    ASSERT_EQ(ParseBoards(text, layouts), "");
    ASSERT_EQ(layouts.size(), 1u);
    const BoardLayout& layout = layouts[0];
    // At takes the row first, then the column, both from 0: row 2 is ".121", so column 2 holds the
    // '2'.
    EXPECT_EQ(layout.At(2, 2).Kind, 2);
    EXPECT_EQ(layout.At(1, 1).LockKind, 3);
    // One lock character carries two values: the digit '3' above gave lock kind 3, while the
    // letter 'a' gives kind 1 with style 1.
    EXPECT_EQ(layout.At(2, 2).LockKind, 1);
    EXPECT_EQ(layout.At(2, 2).LockStyle, 1);
    EXPECT_EQ(layout.At(1, 1).OuterBevels, (std::vector<BevelPair>{{0, 0}, {1, 2}}));
    EXPECT_EQ(layout.At(1, 1).InnerBevels, (std::vector<BevelPair>{{9, 255}}));
    EXPECT_EQ(layout.At(9, 15).OuterBevels, (std::vector<BevelPair>{{4, 1}})); // on an empty cell
    std::string error;
    EXPECT_EQ(FormatBoards(layouts, error), text);
    EXPECT_EQ(error, "");
}

TEST(BoardsToolTest, TheAutomaticFrame)
{
    // A 2 x 2 block with its right-bottom cell missing: one inner corner.
    BoardLayout layout = Layout(Rows({{0, "11.............."}, {1, "1..............."}}));
    using P = std::vector<BevelPair>;
    // The cell's only side neighbours are filled, to the right and below. It still gets outer
    // pieces, so the edge of the board counts as open. The empty cell diagonal to it, at 1,1,
    // brings the inner piece.
    EXPECT_EQ(layout.At(0, 0).OuterBevels, (P{{0, 0}, {1, 0}, {10, 0}}));
    EXPECT_EQ(layout.At(0, 0).InnerBevels, (P{{6, 0}}));
    // This cell and the one at 1,0 each touch one filled neighbour and are open on three sides,
    // hence five outer pieces instead of three.
    EXPECT_EQ(layout.At(0, 1).OuterBevels, (P{{1, 0}, {3, 0}, {4, 0}, {6, 0}, {7, 0}}));
    EXPECT_EQ(layout.At(1, 0).OuterBevels, (P{{4, 0}, {6, 0}, {7, 0}, {9, 0}, {10, 0}}));
    EXPECT_TRUE(layout.At(1, 1).OuterBevels.empty());
}

TEST(BoardsToolTest, MalformedTextNamesItsLine)
{
    // Each row is 17 characters with its line end, so substr(0, 17) below is one whole row, and
    // substr(0, 20) is a row plus the first three cells of the next.
    const std::string row = "................\n";
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += row;
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"board 1\n", "line 1: expected \"board 0\""},
        {"board 0\nkinds\n" + rows.substr(0, 20) + "short\n", "line 4: kind rows hold 16 cells"},
        {"board 0\nkinds\n" + rows.substr(0, 17) + "...3............\n", "line 4: '3' is no kind cell"},
        {"board 0\nkinds\n" + rows + "locks\n" + "....x...........\n", "line 14: 'x' is no lock cell"},
        {"board 0\nkinds\n" + rows + "bevel\n", "line 13: expected \"bevels\" or \"bevels auto\""},
        {"board 0\nkinds\n" + rows + "bevels\nout 1 2 3-4\nend\n", "line 14: \"3-4\" is no PIECE:VARIANT"},
        {"board 0\nkinds\n" + rows + "bevels\nout 10 2 3:4\nend\n", "line 14: a bevel line is"},
        {"board 0\nkinds\n" + rows + "bevels\nin 1 2 3:4\nin 1 2 5:0\nend\n", "line 15: the cell's in pairs"},
        {"board 0\nkinds\n" + rows + "bevels auto\n", "expected \"end\""},
    };
    for (const Case& c : cases) {
        std::vector<BoardLayout> layouts;
        std::string error = ParseBoards(c.text, layouts);
        // Looks for a fragment, so the cases fix the line number and the gist while the rest of
        // the message may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error << "\nwanted: " << c.error;
    }
}

TEST(BoardsToolTest, UnplayableBoardsAreRefused)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        const char* problem; // "" for a playable board
    };
    // Each refused board breaks a single rule and keeps the others. The last one has two good
    // runs, but its rows span 2 to 6 and the middle row, 4, is empty.
    const Case cases[] = {
        {"one row of three", Rows({{4, ".....111........"}}), ""},
        {"no cell", Rows({}), "no active cell"},
        {"no run", Rows({{2, "..11.11.11......"}, {3, ".1..1..1..1....."}, {4, "..11.11.11......"}}), "run"},
        // An upside-down L: every active cell lies in the bounds' last row or last column.
        {"no anchor",
         Rows({{2, "..........1....."}, {3, "..........1....."}, {4, "..........1....."}, {5, "......11111....."}}),
         "reshuffle"},
        {"no middle cell", Rows({{2, "...111.........."}, {6, "...111.........."}}), "middle row 4"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems = CheckLayout(Layout(c.rows));
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems[0]);
        } else {
            // Exactly one problem is wanted, so a new case must not break a second rule on the
            // side.
            ASSERT_EQ(problems.size(), 1u) << c.what;
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.what << ": " << problems[0];
        }
    }
    BoardLayout odd = Layout(Rows({{4, ".....111........"}}));
    // Set directly in the layout, because the parser already refuses a '3' among the kind rows.
    odd.At(0, 0).Kind = 3;
    EXPECT_NE(CheckLayout(odd)[0].find("kind 3"), std::string::npos);
    std::string error;
    // A layout with no text form gives empty text, and the reason comes back through the error
    // argument.
    EXPECT_EQ(FormatBoards({odd}, error), "");
    EXPECT_NE(error.find("board 0 cell 0,0 has kind 3"), std::string::npos);
    EXPECT_EQ(CheckBoards({}), "there is no board: the game needs one");
}

class BoardsFileTest : public ::testing::Test {
protected:
    BoardsFileTest()
    {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        mFolder = std::filesystem::temp_directory_path() / ("mivo_boards_" + std::to_string(getpid()) + "_" +
                                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mFolder);
    }
    ~BoardsFileTest() override { std::filesystem::remove_all(mFolder); }
    std::string PathOf(const std::string& name) { return (mFolder / name).string(); }
    std::filesystem::path mFolder;
};

// Holds the committed text and binary boards to each other in both directions: a change to one
// without remaking the other fails here.
TEST_F(BoardsFileTest, TheContentRoundTrips)
{
    const std::string source = kContent + "/source/boards.txt";
    const std::string dat = kContent + "/data/boards.dat";
    ASSERT_EQ(Unpack(dat, PathOf("boards.txt")), "");
    EXPECT_EQ(ReadText(PathOf("boards.txt")), ReadText(source));
    ASSERT_EQ(Pack(source, PathOf("boards.dat")), "");
    EXPECT_EQ(ReadText(PathOf("boards.dat")), ReadText(dat));

    Buffer buffer;
    std::string bytes = ReadText(dat);
    buffer.SetData(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
    std::vector<BoardLayout> layouts = ReadBoardsFile(buffer);
    // A lower bound, so boards can be added without touching the test.
    EXPECT_GE(layouts.size(), 15u);
    EXPECT_EQ(CheckBoards(layouts), "");
}

TEST_F(BoardsFileTest, PackRefusesAndWritesNothing)
{
    // The dots form one line of 170 cells with no row breaks, so parsing fails at the first kind
    // row. The temporary stream closes at the end of the statement, which puts the text on disk
    // before Pack reads it.
    std::ofstream(PathOf("bad.txt"), std::ios::binary) << "board 0\nkinds\n" + std::string(10 * 17, '.') + "\n";
    std::string rows;
    // Every row is 16 cells wide, so this text parses; with only two active cells it is the
    // playability check that refuses it.
    for (int i = 0; i < 10; ++i)
        rows += (i == 4 ? "..11............" : "................") + std::string("\n");
    std::ofstream(PathOf("unplayable.txt"), std::ios::binary) << "board 0\nkinds\n" + rows + "bevels auto\nend\n";
    EXPECT_NE(Pack(PathOf("unplayable.txt"), PathOf("out.dat")).find("board 0: no three active cells"),
              std::string::npos);
    EXPECT_NE(Pack(PathOf("bad.txt"), PathOf("out.dat")), "");
    EXPECT_NE(Pack(PathOf("missing.txt"), PathOf("out.dat")).find("cannot read"), std::string::npos);
    // All three refused packs named this same output, so one look covers them all.
    EXPECT_FALSE(std::filesystem::exists(PathOf("out.dat")));
    EXPECT_NE(Unpack(PathOf("missing.dat"), PathOf("out.txt")), "");
}

} // namespace
} // namespace Mivo::BoardsTool
