/*
 * Keeps a grid of cells filled from a board layout and draws the active ones. `SetLayout` copies
 * the kinds and bevels and then places the cells again from the stored origin, so it and
 * `SetOrigin` may be called in either order. `Draw` works out positions from the origin and does
 * not read the coordinates stored in the cells.
 */
#include "game/board/BoardBackground.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/shell/ResourceId.h"

namespace Mivo {

BoardBackground::BoardBackground() : mKindImages{Res::IMAGE_DEEP0, Res::IMAGE_DEEP1, Res::IMAGE_DEEP2} {}

void BoardBackground::SetOrigin(float x, float y)
{
    mOriginX = x;
    mOriginY = y;
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < kBoardCols; ++col) {
            BackgroundCell& cell = At(row, col);
            cell.x = float(col * kCellSize) + x;
            cell.y = float(row * kCellSize) + y;
            cell.ix = int32_t(cell.x);
            cell.iy = int32_t(cell.y);
        }
    }
}

void BoardBackground::SetLayout(const BoardLayout& layout)
{
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < kBoardCols; ++col) {
            const BoardCell& source = layout.At(row, col);
            BackgroundCell& cell = At(row, col);
            // Clears everything left from the previous board, including `placed`, the speed and
            // the position; the `SetOrigin` call at the end is what puts the cells back on the
            // grid.
            cell = BackgroundCell();
            cell.kind = source.Kind;
            // Fixed when the layout is set: a cell whose `kind` is lowered to 0 later stays active
            // and is still drawn, while one that starts at 0 is not.
            cell.active = source.Kind > 0;
            cell.outerBevels = source.OuterBevels;
            cell.innerBevels = source.InnerBevels;
        }
    }
    SetOrigin(mOriginX, mOriginY);
}

int BoardBackground::CellX(int column, bool centre) const
{
    // Truncated after the sum, not before: column 3 with an origin of 12.5 gives 162, and its
    // centre 187.
    return int(float(column * kCellSize) + mOriginX + (centre ? kCellSize / 2 : 0));
}

int BoardBackground::CellY(int row, bool centre) const
{
    return int(float(row * kCellSize) + mOriginY + (centre ? kCellSize / 2 : 0));
}

Image* BoardBackground::KindImage(int kind) const
{
    return kind >= 0 && kind < 3 ? mKindImages[kind] : nullptr;
}

void BoardBackground::Draw(Graphics& g)
{
    if (!mVisible)
        return;
    // The tint and colour set below apply to these cells only, since `PopState` restores the
    // state; the early return above comes before the push, so the two stay paired.
    g.PushState();
    if (mAlpha != 255.0f) {
        g.SetTintImages(true);
        g.SetColor(Color(255, 255, 255, int(mAlpha)));
    }
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < kBoardCols; ++col) {
            const BackgroundCell& cell = At(row, col);
            Image* image = KindImage(cell.kind);
            if (!cell.active || image == nullptr)
                continue;
            int x = CellX(col);
            int y = CellY(row);
            if (cell.kind == 0)
                g.DrawImage(image, x, y);
            else
                g.DrawImageCell(image, Rect(x, y, image->GetCellWidth(), image->GetCellHeight()), col, row);
        }
    }
    g.PopState();
}

} // namespace Mivo
