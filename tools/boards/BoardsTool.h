#pragma once
// mivo-boards: makes "data/boards.dat" from the text form of the layouts (see BoardText.h)
// and turns a boards file back into text. Both directions refuse a board that cannot be
// played (see BoardCheck.h), naming the board and what it lacks.

#include "game/meta/BoardLayouts.h"

#include <string>
#include <vector>

namespace Mivo {
class Buffer;
}

namespace Mivo::BoardsTool {

// The boards file's bytes for `layouts`: the count, then each record.
void WriteBoardsFile(const std::vector<BoardLayout>& layouts, Buffer& buffer);
// The records of a boards file, as the game reads them.
std::vector<BoardLayout> ReadBoardsFile(Buffer& buffer);

// Every unplayable board's problems, one line each ("board 3: no active cell"); "" when all
// boards can be played and there is at least one.
std::string CheckBoards(const std::vector<BoardLayout>& layouts);

// Text file to boards file; the error, or "" when written.
std::string Pack(const std::string& textPath, const std::string& datPath);
// Boards file to text file; the error, or "" when written.
std::string Unpack(const std::string& datPath, const std::string& textPath);

} // namespace Mivo::BoardsTool
