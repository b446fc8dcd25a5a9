// Drawing the field: hover, selection, secret items under all chips, then chips with their
// locks, row by row so that lower chips cover upper ones. Everything at the field's opacity.

#include "game/board/ChipField.h"

#include "framework/graphics/Graphics.h"
#include "game/shell/ResourceId.h"

namespace Mivo {

void ChipField::Draw(Graphics& g)
{
    // Returns before `PushState`, so pushes and pops stay balanced.
    if (!Visible)
        return;
    g.PushState();
    DrawHoverAndSelection(g);
    DrawCells(g);
    g.PopState();
}

void ChipField::DrawHoverAndSelection(Graphics& g)
{
    // Half of the field's opacity, cut to a whole number: `Alpha` 255 gives 127, and 128 gives 63.
    const int halfAlpha = int(Alpha * 127 / 255);
    // The selected cell gets no hover mark, so the two translucent layers never add up on one
    // cell.
    if (HoverCol >= 0 && (HoverCol != SelCol || HoverRow != SelRow) && Res::IMAGE_WHITECELL) {
        // Tinting makes the image take the colour set next, and with it the opacity. It is
        // switched off again so that later images are drawn untinted.
        g.SetTintImages(true);
        g.SetColor(Color(255, 255, 255, halfAlpha));
        g.DrawImage(Res::IMAGE_WHITECELL, CellX(HoverCol, false), CellY(HoverRow, false));
        g.SetTintImages(false);
    }
    if (SelCol >= 0) {
        g.SetColor(Color(0, 0, 255, halfAlpha));
        g.FillRect(CellX(SelCol, false), CellY(SelRow, false), kCellSize, kCellSize);
    }
}

void ChipField::DrawCells(Graphics& g)
{
    const bool leaving = State == FieldState::DroppingOut || State == FieldState::Gone;
    if (State != FieldState::Gone) {
        for (int row = FirstRow; row < FirstRow + Height; ++row) {
            for (int col = FirstCol; col < FirstCol + Width; ++col) {
                ChipCell& cell = Cell(col, row);
                if (!cell.Active || cell.SecretItemId < 0)
                    continue;
                // While the chips drop out the secret falls with its chip.
                const bool dropping = State == FieldState::DroppingOut;
                // Set anew on every draw. Outside a drop-out the secret stays at its cell's centre
                // even while a chip moves over it.
                cell.SecretSprite.mX = dropping ? cell.X : float(CellX(col, true));
                cell.SecretSprite.mY = dropping ? cell.Y : float(CellY(row, true));
                cell.SecretSprite.SetAlpha(Alpha);
                cell.SecretSprite.Draw(g, 255);
            }
        }
    }
    for (int row = FirstRow; row < FirstRow + Height; ++row) {
        for (int col = FirstCol; col < FirstCol + Width; ++col) {
            ChipCell& cell = Cell(col, row);
            // A `kNoItem` cell passes this test; `FallColumn` has taken the picture off its
            // sprite.
            if (!cell.Active || cell.ItemId == kRemovedItem || !cell.ChipVisible)
                continue;
            cell.ChipSprite.SetAlpha(Alpha);
            cell.ChipSprite.Draw(g, 255);
            // The lock is left out while its cell's chip moves vertically and once the field is
            // dropping out.
            if (cell.LockKind != 0 && cell.MoveY == 0 && !leaving) {
                cell.LockSprite.SetAlpha(Alpha);
                cell.LockSprite.Draw(g, 255);
            }
        }
    }
}

} // namespace Mivo
