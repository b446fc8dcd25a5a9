#pragma once
// Solving a picture puzzle as a player would, whatever carries the presses to the board (the
// dialog's handlers directly, or the application's input).

#include "game/meta/PuzzleBoard.h"

#include <functional>

namespace Mivo::test {

// The slot holding the tile whose home is `home`, or -1.
inline int SlotOfTile(const PuzzleBoard& board, int home)
{
    const auto& tiles = board.Tiles();
    for (size_t s = 0; s < tiles.size(); ++s)
        if (tiles[s].index == home)
            return int(s);
    return -1;
}

// Every tile turned upright with right clicks, then each slot's tile walked home by swaps
// with neighbours: along its row first, then up its column, so the slots passed are never
// home ones already filled. `press(col, row, clicks)` presses a slot (clicks -1 for the right
// button); `settle()` runs the puzzle until a turn or a swap has ended.
inline void SolvePuzzle(PuzzleBoard& board, const std::function<void(int, int, int)>& press,
                        const std::function<void()>& settle)
{
    for (int s = 0; s < int(board.Tiles().size()); ++s)
        while (board.Tiles()[size_t(s)].turns % 4 != 0)
            press(s % board.mCols, s / board.mCols, -1);
    settle();
    for (int s = 0; s < int(board.Tiles().size()) && board.mState != PuzzleBoard::kSolved; ++s) {
        for (int at = SlotOfTile(board, s), tries = 0; at != s && tries < 100; at = SlotOfTile(board, s), ++tries) {
            const int col = at % board.mCols, row = at / board.mCols, homeCol = s % board.mCols;
            const int next = col != homeCol ? at + (col > homeCol ? -1 : 1) : at - board.mCols;
            press(col, row, 1);
            press(next % board.mCols, next / board.mCols, 1);
            settle();
        }
    }
}

} // namespace Mivo::test
