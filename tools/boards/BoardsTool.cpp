/*
 * Converts board layouts between their text and the binary boards file. Packing reads the text,
 * parses it, checks the boards, serialises them into a `Buffer` and writes that out; unpacking
 * loads the bytes through the game's own reader, checks the boards the same way and formats them
 * as text. The target is replaced only in the last step, so an unreadable source or a refused
 * board leaves it as it was. Errors travel as strings, with "" for success.
 */
#include "tools/boards/BoardsTool.h"

#include "framework/common/Buffer.h"
#include "platform/AtomicFile.h"
#include "tools/boards/BoardCheck.h"
#include "tools/boards/BoardText.h"

#include <fstream>
#include <iterator>

namespace Mivo::BoardsTool {
namespace {

// The count is written even when a cell has no pairs, so an empty list still takes four bytes and
// the reader stays in step.
void WriteBevels(const std::vector<BevelPair>& pairs, Buffer& buffer)
{
    buffer.WriteInt32(int32_t(pairs.size()));
    for (auto [piece, variant] : pairs) {
        buffer.WriteByte(uint8_t(piece));
        buffer.WriteByte(uint8_t(variant));
    }
}

// Binary mode keeps CR LF pairs and the bytes of a boards file unchanged. An empty file is read
// successfully as "".
bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

} // namespace

void WriteBoardsFile(const std::vector<BoardLayout>& layouts, Buffer& buffer)
{
    buffer.WriteInt32(int32_t(layouts.size()));
    for (const BoardLayout& layout : layouts) {
        // A record is stored field by field: the kinds of all cells, then all outer lists, all
        // inner lists and all locks. The four loops must keep this order.
        for (const BoardCell& cell : layout.cells)
            buffer.WriteByte(uint8_t(cell.Kind));
        for (const BoardCell& cell : layout.cells)
            WriteBevels(cell.OuterBevels, buffer);
        for (const BoardCell& cell : layout.cells)
            WriteBevels(cell.InnerBevels, buffer);
        // The kind takes the low four bits and the style the next ones: kind 2 in style 1 gives 2
        // | 16 = 18.
        for (const BoardCell& cell : layout.cells)
            buffer.WriteByte(uint8_t(cell.LockKind | cell.LockStyle << 4));
    }
}

std::vector<BoardLayout> ReadBoardsFile(Buffer& buffer)
{
    BoardLayouts loaded;
    loaded.Load(buffer);
    std::vector<BoardLayout> layouts;
    // Each layout is copied out, because `loaded` ends with this function.
    for (int i = 0; i < loaded.Count(); ++i)
        layouts.push_back(*loaded.Get(i));
    return layouts;
}

std::string CheckBoards(const std::vector<BoardLayout>& layouts)
{
    if (layouts.empty())
        return "there is no board: the game needs one";
    std::string report;
    for (size_t i = 0; i < layouts.size(); ++i) {
        for (const std::string& problem : CheckLayout(layouts[i]))
            report += (report.empty() ? "" : "\n") + ("board " + std::to_string(i) + ": " + problem);
    }
    return report;
}

std::string Pack(const std::string& textPath, const std::string& datPath)
{
    std::string text;
    if (!ReadWholeFile(textPath, text))
        return "cannot read " + textPath;
    std::vector<BoardLayout> layouts;
    if (std::string error = ParseBoards(text, layouts); !error.empty())
        return textPath + ": " + error;
    if (std::string problems = CheckBoards(layouts); !problems.empty())
        return textPath + ":\n" + problems;
    Buffer buffer;
    WriteBoardsFile(layouts, buffer);
    if (!platform::ReplaceFileContents(datPath, buffer.GetBytes(), size_t(buffer.GetByteLength())))
        return "cannot write " + datPath;
    return {};
}

std::string Unpack(const std::string& datPath, const std::string& textPath)
{
    std::string bytes;
    if (!ReadWholeFile(datPath, bytes))
        return "cannot read " + datPath;
    Buffer buffer;
    buffer.SetData(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
    std::vector<BoardLayout> layouts = ReadBoardsFile(buffer);
    if (std::string problems = CheckBoards(layouts); !problems.empty())
        return datPath + ":\n" + problems;
    std::string error;
    std::string text = FormatBoards(layouts, error);
    if (!error.empty())
        return datPath + ": " + error;
    if (!platform::ReplaceFileContents(textPath, text.data(), text.size()))
        return "cannot write " + textPath;
    return {};
}

} // namespace Mivo::BoardsTool
