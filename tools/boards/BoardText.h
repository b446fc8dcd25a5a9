#pragma once
// The text form of the board layouts, from which "data/boards.dat" is made.
//
// A file is a run of boards numbered from 0 in file order. Lines starting with ';' are
// comments, blank lines are skipped, and lines may end in LF or CR LF:
//
//   board 0
//   kinds                      10 rows of 16 cells: '.' no cell, '1' one field layer,
//   ..11111111111111..           '2' a double field
//   ...
//   locks                      optional, 10 rows: '.' no lock, '1'-'3' a lock of that kind,
//   ....2...........             'a'-'c' the same kind in lock style 1
//   ...
//   bevels auto                or "bevels" followed by lines "out ROW COL PIECE:VARIANT ..."
//   end                        and "in ROW COL PIECE:VARIANT ..." listing every cell's pairs
//
// "bevels auto" frames the active cells: each active cell gets, in its outer list, the edge
// pieces (top 1, right 4, bottom 7, left 10) of every side whose neighbour is not active and
// the corner pieces (left-top 0, right-top 3, right-bottom 6, left-bottom 9) where both sides
// of the corner are open; in its inner list, the corner piece of every inner (concave) corner,
// where both sides are active but the cell across the corner is not. Every variant is 0.
// `FormatBoards` writes "bevels auto" whenever the pairs are exactly these, and CR LF line
// ends; parsing its output gives the same layouts, and formatting those the same text.

#include "game/meta/BoardLayouts.h"

#include <string>
#include <vector>

namespace Mivo::BoardsTool {

// The bevel pairs "bevels auto" gives the active cells of `layout`, replacing what it holds.
void SetAutoBevels(BoardLayout& layout);

// Reads the text into `layouts` (replacing them); the error, naming the line, or "" when
// the text is well formed. Whether the boards are playable is `CheckLayout`'s business.
std::string ParseBoards(const std::string& text, std::vector<BoardLayout>& layouts);

// The text of `layouts`, or "" with `error` set when a cell holds a kind or lock that the
// text cannot express (a kind above 2, a lock kind above 3 or a style above 1).
std::string FormatBoards(const std::vector<BoardLayout>& layouts, std::string& error);

} // namespace Mivo::BoardsTool
