/*
 * Builds a tree of tiles over the active cells and plays it as a chain of short slides. The
 * constructor reads the background's area, active flags, kinds and origin, so these must be set
 * before it runs; `Spread` then links each tile to the neighbours that leave from it. `Update`
 * fades tiles and decides whether all is settled, while `UpdateSmooth` moves them and releases the
 * next ones. A tile is released only after its parent is both at rest and opaque, so both calls
 * are needed for progress.
 */
#include "game/board/BoardCellMover.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/board/BoardBackground.h"
#include "game/board/RandomInRange.h"
#include "game/shell/GameApp.h"
#include "library/Sound.h"

#include <algorithm>

namespace Mivo {

BoardCellMover::BoardCellMover(BoardBackground* background) : Background(background)
{
    const ActiveArea& area = background->mActiveArea;
    // Marks left by an earlier run would make `Spread` skip those cells.
    for (int row = area.firstRow; row < area.firstRow + area.rows; ++row)
        for (int col = area.firstCol; col < area.firstCol + area.cols; ++col)
            background->At(row, col).placed = false;
    int col = 0;
    int row = 0;
    if (!StartCell(col, row))
        return;
    CellPiece* start = AddPiece(col, row);
    // Only the start tile fades in, in place; the others keep the default alpha of 255 and slide.
    // At a `FadeStep` of 6 it takes 43 updates to become opaque.
    start->Alpha = 0;
    start->Active = true;
    start->X = start->TargetX;
    start->Y = start->TargetY;
    Spread(*start);
}

// The first active cell of the middle row from the middle column rightward, else the
// nearest one leftward.
bool BoardCellMover::StartCell(int& col, int& row) const
{
    const ActiveArea& area = Background->mActiveArea;
    row = area.firstRow + area.rows / 2;
    int middle = area.firstCol + area.cols / 2;
    // The area is not trusted to lie on the board: `At` does no range check of its own.
    if (row < 0 || row >= kBoardRows)
        return false;
    auto active = [&](int c) { return c >= 0 && c < kBoardCols && Background->At(row, c).active; };
    for (col = middle; col < area.firstCol + area.cols; ++col)
        if (active(col))
            return true;
    for (col = middle - 1; col >= area.firstCol; --col)
        if (active(col))
            return true;
    return false;
}

CellPiece* BoardCellMover::AddPiece(int col, int row)
{
    BackgroundCell& cell = Background->At(row, col);
    cell.placed = true;
    auto piece = std::make_unique<CellPiece>();
    piece->Col = col;
    piece->Row = row;
    piece->TargetX = float(Background->CellX(col));
    piece->TargetY = float(Background->CellY(row));
    piece->PieceImage = Background->KindImage(cell.kind);
    if (piece->PieceImage != nullptr)
        piece->SourceRect = cell.kind == 0 ? piece->PieceImage->GetCellRect(0, 0)
                                           : piece->PieceImage->GetCellRect(col, row);
    // Each piece has its own heap allocation, so the plain pointers in `Dependents` stay valid
    // while this vector grows. They end with `Clear`.
    Pieces.push_back(std::move(piece));
    return Pieces.back().get();
}

// Depth first: the free neighbours (up, down, left, right) leave from this piece's cell,
// then each of them, in random order, spreads further.
void BoardCellMover::Spread(CellPiece& piece)
{
    static const int kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    const ActiveArea& area = Background->mActiveArea;
    for (const auto& step : kSteps) {
        int col = piece.Col + step[0];
        int row = piece.Row + step[1];
        if (col < area.firstCol || col >= area.firstCol + area.cols || row < area.firstRow ||
            row >= area.firstRow + area.rows || col < 0 || col >= kBoardCols || row < 0 || row >= kBoardRows)
            continue;
        const BackgroundCell& cell = Background->At(row, col);
        if (!cell.active || cell.placed)
            continue;
        // `AddPiece` marks the cell as placed at once, before any recursion, so no cell gets two
        // parents and the recursion ends after at most one call per cell.
        CellPiece* next = AddPiece(col, row);
        // Starts on the parent's resting place, so the slide covers one cell in the direction of
        // the step.
        next->X = piece.TargetX;
        next->Y = piece.TargetY;
        next->MoveX = step[0];
        next->MoveY = step[1];
        piece.Dependents.push_back(next);
    }
    RandomShuffle(piece.Dependents);
    for (CellPiece* next : piece.Dependents)
        Spread(*next);
}

void BoardCellMover::Update()
{
    Settled = true;
    for (auto& piece : Pieces) {
        if (piece->Active)
            piece->Alpha = std::min(piece->Alpha + FadeStep, 255.0f);
        // Tiles not yet released already carry their direction and count as moving, which keeps
        // the board unsettled until the last one has landed. With no pieces at all the result
        // stays settled.
        if (piece->IsMoving() || piece->Alpha < 255.0f)
            Settled = false;
    }
}

// Vertical motion is tested first, then horizontal; a piece that reaches or passes its
// target snaps onto it.
void BoardCellMover::Move(CellPiece& piece, float step)
{
    // At speed 6 and a step of 1, a slide from X 100 to 150 reaches 148 after eight calls; the
    // ninth gives 154 and snaps to 150.
    piece.X += float(piece.MoveX) * piece.Speed * step;
    piece.Y += float(piece.MoveY) * piece.Speed * step;
    if ((piece.MoveY > 0 && piece.Y >= piece.TargetY) || (piece.MoveY < 0 && piece.Y <= piece.TargetY)) {
        piece.Y = piece.TargetY;
        piece.MoveY = 0;
    }
    if ((piece.MoveX > 0 && piece.X >= piece.TargetX) || (piece.MoveX < 0 && piece.X <= piece.TargetX)) {
        piece.X = piece.TargetX;
        piece.MoveX = 0;
    }
}

void BoardCellMover::PlayCellMove()
{
    if (gGameApp != nullptr && !Sound::IsPlaying(CellMoveSound))
        CellMoveSound = gGameApp->PlaySoundByName("cellmove", false);
}

void BoardCellMover::UpdateSmooth(float step)
{
    for (auto& piece : Pieces) {
        if (!piece->Active)
            continue;
        if (piece->IsMoving()) {
            Move(*piece, step);
        } else if (piece->Alpha >= 255.0f) {
            PlayCellMove();
            // Repeated on each call for a landed tile, which changes nothing for tiles already
            // released. Dependents stand later in `Pieces` than their parent, so a tile released
            // here makes its first move in this same pass.
            for (CellPiece* next : piece->Dependents)
                next->Active = true;
        }
    }
}

void BoardCellMover::Draw(Graphics* g)
{
    if (Settled)
        return;
    g->PushState();
    g->SetTintImages(true);
    for (const auto& piece : Pieces) {
        if (!piece->Active || piece->PieceImage == nullptr)
            continue;
        g->SetColor(Color(255, 255, 255, int(piece->Alpha)));
        g->DrawImage(piece->PieceImage, int(piece->X), int(piece->Y), piece->SourceRect);
    }
    g->PopState();
}

} // namespace Mivo
