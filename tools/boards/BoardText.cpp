/*
 * Turns board layouts into editable text and back. Reading goes through Lines, which drops
 * comments and blank lines but remembers line numbers for the error messages; each board is then
 * read in a fixed order of number, kinds, optional locks, bevels and "end". Writing produces the
 * same order and refuses cell values that the text has no character for. Both directions share the
 * character tables and SetAutoBevels, so a change to either affects reading and writing alike.
 * Functions that can fail report the first error as a string, empty on success.
 */
#include "tools/boards/BoardText.h"

#include <sstream>

namespace Mivo::BoardsTool {
namespace {

// In these three tables a character's position is the value it stands for, so the order must not
// change.
constexpr char kKinds[] = ".12";
constexpr char kLocks[] = ".123";
constexpr char kStyledLocks[] = "?abc"; // style 1; a styled cell without a lock has no letter
// The leading semicolon makes the reader skip this line as a comment.
constexpr const char* kHeader = "; Board layouts, made into data/boards.dat by: mivo-boards pack <this file> <dat>";

// Tests both ends of each range, because the neighbours of an edge cell can lie at -1 as well as
// past the last row or column.
bool IsActive(const BoardLayout& layout, int row, int col)
{
    return row >= 0 && row < kBoardRows && col >= 0 && col < kBoardCols && layout.IsActive(row, col);
}

// The lines of the text with comments and blank lines left out, each with its line number.
class Lines {
public:
    // Trailing CRs and spaces are cut before the blank test, so CRLF and LF files read alike and a
    // line of spaces counts as blank. A semicolon starts a comment only as the first character.
    // Dropped lines are still counted: a comment, a blank line and "board 0" leave one entry, with
    // number 3.
    explicit Lines(const std::string& text)
    {
        std::istringstream in(text);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            if (!line.empty() && line[0] != ';')
                mLines.push_back({number, line});
        }
    }
    bool AtEnd() const { return mNext >= mLines.size(); }
    // The next line, or "" at the end.
    const std::string& Peek() const
    {
        static const std::string kNone;
        return AtEnd() ? kNone : mLines[mNext].second;
    }
    // At the end this gives "" and keeps the last number. The empty line matches no keyword and no
    // row length, so text that is cut short fails with an error at its last line.
    std::string Take()
    {
        std::string line = Peek();
        mLast = AtEnd() ? mLast : mLines[mNext++].first;
        return line;
    }
    // Names the line taken last, so a line must be taken, not just peeked at, before an error
    // about it is made.
    std::string Error(const std::string& what) const
    {
        return "line " + std::to_string(mLast) + ": " + what;
    }

private:
    std::vector<std::pair<int, std::string>> mLines;
    size_t mNext = 0;
    int mLast = 0;
};

// Reads ten rows of sixteen cells; `put` stores a cell's character, false when it is not one
// of the grid's characters.
template <typename Put>
std::string ReadGrid(Lines& lines, const char* what, Put put)
{
    // The length is tested before the row is indexed. Cells of value 0 are written as dots, not
    // spaces, so the trimming in Lines cannot shorten a valid row.
    for (int row = 0; row < kBoardRows; ++row) {
        std::string line = lines.Take();
        if (line.size() != size_t(kBoardCols))
            return lines.Error(std::string(what) + " rows hold 16 cells");
        for (int col = 0; col < kBoardCols; ++col) {
            if (!put(row, col, line[size_t(col)]))
                return lines.Error(std::string("'") + line[size_t(col)] + "' is no " + what + " cell");
        }
    }
    return {};
}

bool PutKind(BoardLayout& layout, int row, int col, char c)
{
    // The length 3 keeps the terminating zero of the table out of the search.
    const char* found = std::char_traits<char>::find(kKinds, 3, c);
    if (!found)
        return false;
    layout.At(row, col).Kind = int32_t(found - kKinds);
    return true;
}

bool PutLock(BoardLayout& layout, int row, int col, char c)
{
    const char* plain = std::char_traits<char>::find(kLocks, 4, c);
    // The "?" only fills position 0 so that "a" stands for 1; it is ruled out as input. "2" gives
    // lock kind 2 in style 0, "b" gives kind 2 in style 1.
    const char* styled = c == '?' ? nullptr : std::char_traits<char>::find(kStyledLocks, 4, c);
    if (!plain && !styled)
        return false;
    BoardCell& cell = layout.At(row, col);
    cell.LockKind = int32_t(plain ? plain - kLocks : styled - kStyledLocks);
    cell.LockStyle = plain ? 0 : 1;
    return true;
}

// "out ROW COL PIECE:VARIANT ..." or "in ...".
std::string ReadBevelLine(Lines& lines, BoardLayout& layout)
{
    std::istringstream in(lines.Take());
    std::string list;
    int row = -1;
    int col = -1;
    in >> list >> row >> col;
    if (!in || row < 0 || row >= kBoardRows || col < 0 || col >= kBoardCols)
        return lines.Error("a bevel line is \"out|in ROW COL PIECE:VARIANT ...\"");
    BoardCell& cell = layout.At(row, col);
    // ReadBevels passes on only lines that start with "out " or "in ", so anything but "out" means
    // the inner list here.
    std::vector<BevelPair>& pairs = list == "out" ? cell.OuterBevels : cell.InnerBevels;
    // A list that already holds pairs was filled by an earlier line. This works because a line
    // without pairs is refused below.
    if (!pairs.empty())
        return lines.Error("the cell's " + list + " pairs are listed twice");
    std::string token;
    while (in >> token) {
        int piece = -1;
        int variant = -1;
        char colon = 0;
        std::istringstream pair(token);
        pair >> piece >> colon >> variant;
        // The eof test refuses leftovers: "3:1" is read to its end, while "3:1x" stops at the x.
        // "3:" fails because the variant is missing.
        if (!pair || colon != ':' || !pair.eof() || piece < 0 || piece > 255 || variant < 0 || variant > 255)
            return lines.Error("\"" + token + "\" is no PIECE:VARIANT pair of bytes");
        pairs.push_back({piece, variant});
    }
    return pairs.empty() ? lines.Error("a bevel line lists no pair") : std::string();
}

std::string ReadBevels(Lines& lines, BoardLayout& layout)
{
    std::string line = lines.Take();
    // The automatic bevels are worked out from the kinds, so the kinds grid must have been read by
    // now.
    if (line == "bevels auto") {
        SetAutoBevels(layout);
        return {};
    }
    if (line != "bevels")
        return lines.Error("expected \"bevels\" or \"bevels auto\"");
    // Peeking leaves the first line that is no bevel line, normally "end", for ReadBoard to take.
    // No bevel lines at all is valid too.
    while (lines.Peek().rfind("out ", 0) == 0 || lines.Peek().rfind("in ", 0) == 0) {
        if (std::string error = ReadBevelLine(lines, layout); !error.empty())
            return error;
    }
    return {};
}

// The number must equal the board's place in the text, counted from 0, so a board that is left
// out, repeated or moved is noticed. After an error the later steps are skipped, which keeps both
// the message and its line number.
std::string ReadBoard(Lines& lines, BoardLayout& layout, size_t number)
{
    if (lines.Take() != "board " + std::to_string(number))
        return lines.Error("expected \"board " + std::to_string(number) + "\"");
    if (lines.Take() != "kinds")
        return lines.Error("expected \"kinds\"");
    std::string error =
        ReadGrid(lines, "kind", [&](int row, int col, char c) { return PutKind(layout, row, col, c); });
    // The locks grid may be missing, so the keyword is only peeked at; otherwise the line is left
    // for ReadBevels.
    if (error.empty() && lines.Peek() == "locks") {
        lines.Take();
        error = ReadGrid(lines, "lock", [&](int row, int col, char c) { return PutLock(layout, row, col, c); });
    }
    if (error.empty())
        error = ReadBevels(lines, layout);
    if (error.empty() && lines.Take() != "end")
        error = lines.Error("expected \"end\"");
    return error;
}

// Writes one line such as "out 3 4 0:0 1:0". An empty list gets no line, as ReadBevelLine refuses
// one without pairs.
void AppendPairs(std::string& text, const char* list, int row, int col, const std::vector<BevelPair>& pairs)
{
    if (pairs.empty())
        return;
    text += std::string(list) + " " + std::to_string(row) + " " + std::to_string(col);
    for (auto [piece, variant] : pairs)
        text += " " + std::to_string(piece) + ":" + std::to_string(variant);
    text += "\r\n";
}

bool HasLocks(const BoardLayout& layout)
{
    for (const BoardCell& cell : layout.cells) {
        if (cell.LockKind != 0 || cell.LockStyle != 0)
            return true;
    }
    return false;
}

// The layout's text, or the first cell the text cannot express.
std::string FormatBoard(const BoardLayout& layout, size_t number, std::string& text)
{
    std::string kinds;
    std::string locks;
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < kBoardCols; ++col) {
            const BoardCell& cell = layout.At(row, col);
            std::string where = "board " + std::to_string(number) + " cell " + std::to_string(row) + "," +
                                std::to_string(col);
            if (cell.Kind < 0 || cell.Kind > 2)
                return where + " has kind " + std::to_string(cell.Kind);
            // Style 1 without a lock would come out as "?", which PutLock does not accept, so it
            // is refused here. These tests also keep the table indexes below in range.
            if (cell.LockKind < 0 || cell.LockKind > 3 || cell.LockStyle < 0 || cell.LockStyle > 1 ||
                (cell.LockStyle == 1 && cell.LockKind == 0))
                return where + " has lock " + std::to_string(cell.LockKind) + " in style " +
                       std::to_string(cell.LockStyle);
            kinds += kKinds[cell.Kind];
            locks += (cell.LockStyle ? kStyledLocks : kLocks)[cell.LockKind];
        }
        kinds += "\r\n";
        locks += "\r\n";
    }
    // Text is added only after every cell has passed, so a refused board leaves the text as it
    // was.
    text += "board " + std::to_string(number) + "\r\nkinds\r\n" + kinds;
    if (HasLocks(layout))
        text += "locks\r\n" + locks;
    // The copy can differ from the layout only in its bevels, so this comparison tells whether the
    // short form gives the same ones back. Otherwise every pair is written out.
    BoardLayout automatic = layout;
    SetAutoBevels(automatic);
    if (automatic == layout) {
        text += "bevels auto\r\n";
    } else {
        text += "bevels\r\n";
        for (int row = 0; row < kBoardRows; ++row) {
            for (int col = 0; col < kBoardCols; ++col) {
                AppendPairs(text, "out", row, col, layout.At(row, col).OuterBevels);
                AppendPairs(text, "in", row, col, layout.At(row, col).InnerBevels);
            }
        }
    }
    text += "end\r\n";
    return {};
}

} // namespace

// Replaces whatever bevels the layout had, and leaves cells of kind 0 with none. The pairs are
// added in a fixed corner order, all with variant 0, and FormatBoard compares against that result.
void SetAutoBevels(BoardLayout& layout)
{
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < kBoardCols; ++col) {
            BoardCell& cell = layout.At(row, col);
            cell.OuterBevels.clear();
            cell.InnerBevels.clear();
            if (!cell.Kind)
                continue;
            auto active = [&](int dr, int dc) { return IsActive(layout, row + dr, col + dc); };
            const bool up = active(-1, 0), down = active(1, 0), left = active(0, -1), right = active(0, 1);
            // Each corner: its piece, the two sides that meet there and the cell across it.
            const struct {
                int piece, edgePiece;
                bool sideA, sideB, across;
                bool edgeOpen;
            } corners[] = {
                {BEVEL_LEFT_TOP, BEVEL_TOP, up, left, active(-1, -1), !up},
                {BEVEL_RIGHT_TOP, BEVEL_RIGHT, up, right, active(-1, 1), !right},
                {BEVEL_RIGHT_BOTTOM, BEVEL_BOTTOM, down, right, active(1, 1), !down},
                {BEVEL_LEFT_BOTTOM, BEVEL_LEFT, down, left, active(1, -1), !left},
            };
            // A corner with both sides open gets an outer corner piece; one with both sides active
            // but the cell across inactive gets an inner one. Each corner also handles one edge,
            // so every open edge is added once. A lone cell gets four corners and four edges. With
            // only the cells above and to the left active, a cell gets the right edge, right
            // bottom corner and bottom edge outside and the left top corner inside.
            for (const auto& corner : corners) {
                if (!corner.sideA && !corner.sideB)
                    cell.OuterBevels.push_back({corner.piece, 0});
                if (corner.edgeOpen)
                    cell.OuterBevels.push_back({corner.edgePiece, 0});
                if (corner.sideA && corner.sideB && !corner.across)
                    cell.InnerBevels.push_back({corner.piece, 0});
            }
        }
    }
}

std::string ParseBoards(const std::string& text, std::vector<BoardLayout>& layouts)
{
    // Earlier contents are dropped. After an error the list holds the boards read before the
    // faulty one, and text without any boards gives an empty list and no error.
    layouts.clear();
    Lines lines(text);
    while (!lines.AtEnd()) {
        BoardLayout layout;
        if (std::string error = ReadBoard(lines, layout, layouts.size()); !error.empty())
            return error;
        layouts.push_back(std::move(layout));
    }
    return {};
}

std::string FormatBoards(const std::vector<BoardLayout>& layouts, std::string& error)
{
    std::string text = std::string(kHeader) + "\r\n";
    error.clear();
    for (size_t i = 0; i < layouts.size() && error.empty(); ++i) {
        text += "\r\n";
        error = FormatBoard(layouts[i], i, text);
    }
    // A failure gives no text at all, so the boards formatted before it are not returned.
    return error.empty() ? text : std::string();
}

} // namespace Mivo::BoardsTool
