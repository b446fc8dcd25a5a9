#pragma once
// The slide-in of a new board: the background's tiles fly out from a start cell in the
// middle row, each tile leaving from its neighbour once that one has landed and turned
// opaque, until every tile reachable from the start cell sits in place.
//
// Made by the board screen when a board starts (on the background it owns), updated once
// per logic update (`Update`) and once per frame (`UpdateSmooth`), and cleared once settled
// or when the board is left. Plays "cellmove" again whenever it has ended while tiles fly.
// Main thread only.

#include "framework/graphics/Rect.h"

#include <memory>
#include <vector>

namespace Mivo {

class BoardBackground;
class Graphics;
class Image;

struct CellPiece {
    float Alpha = 255.0f;
    Image* PieceImage = nullptr; // the background picture of the cell's kind; not owned
    float X = 0;
    float Y = 0;
    int MoveX = 0;
    int MoveY = 0;
    int Col = 0;
    int Row = 0;
    float TargetX = 0;
    float TargetY = 0;
    bool Active = false;
    float Speed = 6.0f;
    Rect SourceRect;
    std::vector<CellPiece*> Dependents; // not owned

    bool IsMoving() const { return MoveX != 0 || MoveY != 0; }
};

class BoardCellMover {
public:
    // Builds the pieces from the start cell; without an active cell in the middle row of the
    // background's bounds there are none and the mover settles at its first update.
    explicit BoardCellMover(BoardBackground* background);

    // Fades the active pieces in; settled once every piece rests, opaque.
    void Update();
    // Moves the active pieces; a landed opaque piece sends its dependents off.
    void UpdateSmooth(float step);
    // The active pieces, until settled.
    void Draw(Graphics* g);
    // Deletes every piece.
    void Clear() { Pieces.clear(); }
    bool IsSettled() const { return Settled; }

    std::vector<std::unique_ptr<CellPiece>> Pieces;
    float FadeStep = 6.0f;
    bool Settled = false;
    BoardBackground* Background; // not owned
    int CellMoveSound = 0;

private:
    CellPiece* AddPiece(int col, int row);
    void Spread(CellPiece& piece);
    bool StartCell(int& col, int& row) const;
    void Move(CellPiece& piece, float step);
    void PlayCellMove();
};

} // namespace Mivo
