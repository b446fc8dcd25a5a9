/*
 * Fades a field's chips out from a random cell and back in again. The constructor records
 * position, picture and distance for the chips, after which `Update` runs `FadeOut` until nothing
 * shows and then `FadeIn` until all are opaque. The listener is called between the phases and at
 * the end. Cells are matched to chips by scan order, so the same cells must hold chips throughout.
 */
#include "game/board/ChipAppearWave.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "game/board/ChipField.h"
#include "game/board/RandomInRange.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

bool HoldsChip(const ChipCell& cell) { return cell.Active && cell.ItemId >= 0; }

// Calls `visit` on every active cell with a chip, in scan order.
template <typename Visit>
void ForEachChip(ChipField& field, Visit visit)
{
    for (int row = 0; row < kBoardRows; ++row)
        for (int col = 0; col < kBoardCols; ++col)
            if (HoldsChip(field.Cell(col, row)))
                visit(col, row, field.Cell(col, row));
}

} // namespace

ChipAppearWave::ChipAppearWave(ChipField* field, WaveListener* listener) : Listener(listener), Field(field)
{
    int col = RandomInRange(field->FirstCol, field->FirstCol + field->Width);
    int row = RandomInRange(field->FirstRow, field->FirstRow + field->Height);
    OriginX = float(field->CellX(col, true));
    OriginY = float(field->CellY(row, true));
    ForEachChip(*field, [&](int c, int r, ChipCell& cell) {
        WaveCell& wave = Cells.emplace_back();
        wave.ChipImage = cell.ChipSprite.mImage;
        wave.X = float(field->CellX(c, false));
        wave.Y = float(field->CellY(r, false));
        // Measured from the cell's corner, the point `Draw` uses, to the centre of the origin
        // cell.
        wave.Distance = std::hypot(wave.X - OriginX, wave.Y - OriginY);
    });
    Count = int(Cells.size());
}

void ChipAppearWave::TakePictures()
{
    // The scan order is the constructor's, so the k-th chip found belongs to the k-th wave cell.
    size_t k = 0;
    ForEachChip(*Field, [&](int, int, ChipCell& cell) {
        if (k < Cells.size())
            Cells[k++].ChipImage = cell.ChipSprite.mImage;
    });
}

void ChipAppearWave::Update()
{
    if (Done)
        return;
    ++Ticks;
    if (Phase == 0)
        FadeOut();
    else
        FadeIn();
}

void ChipAppearWave::FadeOut()
{
    // `MaxRadius` must exceed the largest `Distance`; a cell beyond it would never start and the
    // phase would not end.
    Radius = std::min(Radius + Speed, MaxRadius);
    bool allOut = true;
    for (WaveCell& cell : Cells) {
        if (cell.Distance < Radius)
            cell.Started = true;
        // From 255 in steps of 10 a chip reaches 5 after 25 updates and is clamped to 0 on the
        // 26th.
        if (cell.Started)
            cell.Alpha = std::max(cell.Alpha - AlphaStep, 0.0f);
        allOut = allOut && cell.Alpha <= 0;
    }
    if (!allOut)
        return;
    // `FadeIn` uses the same flags, so they are cleared or all chips would return at once.
    for (WaveCell& cell : Cells)
        cell.Started = false;
    // The listener changes the chips first; pictures taken before the call would show the old
    // ones.
    if (Listener != nullptr)
        Listener->OnWaveFadedOut();
    TakePictures();
    Phase = 1;
    Ticks = 0;
}

void ChipAppearWave::FadeIn()
{
    // The radius shrinks from where the fade-out left it. By then it has grown about 250 past the
    // farthest chip, unless capped, so roughly 25 updates pass before the first chip returns.
    Radius = std::max(Radius - Speed, 0.0f);
    bool allIn = true;
    for (WaveCell& cell : Cells) {
        if (Radius < cell.Distance)
            cell.Started = true;
        if (cell.Started)
            cell.Alpha = std::min(cell.Alpha + AlphaStep, 255.0f);
        allIn = allIn && cell.Alpha >= 255;
    }
    if (!allIn)
        return;
    // Set before the call, so the listener already finds the wave done; no member is touched
    // afterwards.
    Done = true;
    if (Listener != nullptr)
        Listener->OnWaveFinished();
}

void ChipAppearWave::Draw(Graphics* g)
{
    if (Done)
        return;
    bool smooth = gMivoAppBase != nullptr && gMivoAppBase->IsHardwareRendering();
    g->PushState();
    g->SetTintImages(true);
    const Rect cellRect(0, 0, 50, 50);
    for (const WaveCell& cell : Cells) {
        if (cell.ChipImage == nullptr)
            continue;
        g->SetColor(Color(255, 255, 255, int(cell.Alpha)));
        if (smooth)
            g->DrawImageSubpixel(cell.ChipImage, cell.X, cell.Y, cellRect);
        else
            g->DrawImage(cell.ChipImage, int(cell.X), int(cell.Y), cellRect);
    }
    g->PopState();
}

} // namespace Mivo
