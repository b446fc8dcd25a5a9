/*
 * Turns the bevel lists of a board layout into placed pictures and draws them at one shared alpha.
 * SetLayout copies the lists into the cells, and Build then makes sprites from them, so a layout
 * has to be set before Build can produce anything. Draw reads the sprites and the fader value,
 * which StartFade and StepFade move between frames.
 */
#include "game/board/BoardFrame.h"

#include "framework/graphics/Graphics.h"
#include "game/board/BevelSet.h"
#include "game/board/BoardBackground.h"

namespace Mivo {

void BoardFrame::SetLayout(const BoardLayout& layout)
{
    Clear();
    for (int i = 0; i < kBoardCells; ++i) {
        mCells[size_t(i)].outer = layout.cells[size_t(i)].OuterBevels;
        mCells[size_t(i)].inner = layout.cells[size_t(i)].InnerBevels;
    }
}

void BoardFrame::Clear()
{
    for (FrameCell& cell : mCells)
        cell = FrameCell();
    mFader = kOpaque;
}

void BoardFrame::Build(BevelSet* set, const BoardBackground& background)
{
    mBevelSet = set;
    if (set == nullptr) {
        Clear();
        return;
    }
    const ActiveArea& area = background.mActiveArea;
    for (int row = area.firstRow; row < area.firstRow + area.rows; ++row) {
        for (int col = area.firstCol; col < area.firstCol + area.cols; ++col) {
            // The active area may reach past the grid, and At does no range check, so a stray
            // column would land in the next row's cell or outside the array.
            if (row < 0 || row >= kBoardRows || col < 0 || col >= kBoardCols)
                continue;
            FrameCell& cell = At(row, col);
            cell.sprites.clear();
            cell.sprites.reserve(cell.outer.size() + cell.inner.size());
            // Sprites are drawn in list order, so the inner pieces added second lie over the outer
            // ones.
            AddPieces(cell, *set, true, background.CellX(col), background.CellY(row));
            AddPieces(cell, *set, false, background.CellX(col), background.CellY(row));
        }
    }
}

// A direction without rectangles still takes its place in the list, as an empty picture.
void BoardFrame::AddPieces(FrameCell& cell, const BevelSet& set, bool outer, int px, int py)
{
    for (const BevelPair& piece : outer ? cell.outer : cell.inner) {
        Rect rect;
        int dx = 0;
        int dy = 0;
        bool found = outer ? set.GetOutPiece(piece.first, piece.second, rect, dx, dy)
                           : set.GetInPiece(piece.first, piece.second, rect, dx, dy);
        Sprite& sprite = cell.sprites.emplace_back();
        sprite.mSourceRect = rect;
        sprite.mX = float(px + dx);
        sprite.mY = float(py + dy);
        sprite.mSmooth = false;
        // A zero source rectangle would mean the whole picture: an empty piece has none.
        if (found)
            sprite.SetImagePtr(outer ? set.mOutImage : set.mInImage);
    }
}

void BoardFrame::StartFade(float from, float to, float step)
{
    mFader.value = from;
    mFader.target = to;
    mFader.step = step;
    mFader.done = false;
}

void BoardFrame::Draw(Graphics& g)
{
    if (mBevelSet == nullptr)
        return;
    g.PushState();
    for (FrameCell& cell : mCells) {
        for (Sprite& sprite : cell.sprites) {
            // The fader holds a fraction that is cut to a whole alpha here: 1.7 is drawn as 1.
            sprite.mColor = Color(255, 255, 255, int(mFader.value));
            sprite.Draw(g, 255.0f);
        }
    }
    g.PopState();
}

} // namespace Mivo
