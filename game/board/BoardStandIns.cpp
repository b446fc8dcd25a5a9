/*
 * Plays a timed growth of a field's chips: each update advances one tick counter and hands the end
 * condition to `ReportDone`, and drawing turns the same counter into a scale for the active cells
 * that have a picture. Drawing leaves the counter alone, so the speed depends on updates only.
 */
#include "game/board/BoardStandIns.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "game/board/ChipField.h"

#include <algorithm>

namespace Mivo {

namespace {

// `picture` scaled by `scale` around (x, y), tinted white at `alpha`.
void DrawScaled(Graphics& g, Image* picture, float x, float y, float scale, int alpha)
{
    int w = int(float(picture->GetWidth()) * scale);
    int h = int(float(picture->GetHeight()) * scale);
    // In the first ticks a small picture truncates to zero pixels.
    if (w <= 0 || h <= 0)
        return;
    g.SetColor(Color(255, 255, 255, alpha));
    g.SetTintImages(alpha != 255);
    g.DrawImage(picture, Rect(int(x) - w / 2, int(y) - h / 2, w, h),
                Rect(0, 0, picture->GetWidth(), picture->GetHeight()));
    g.SetTintImages(false);
}

} // namespace

StandInScaleIn::StandInScaleIn(const ChipField* field, EffectListener* listener) : mField(field), mListener(listener)
{
}

bool StandInScaleIn::Update()
{
    ++mTicks;
    return ReportDone(mTicks >= kTicks, mListener);
}

void StandInScaleIn::Draw(Graphics& g)
{
    if (mDone)
        return;
    // Tick 25 of 50 gives 0.5; without the casts, integer division would give 0 until the last
    // tick.
    float scale = float(mTicks) / float(kTicks);
    for (int row = mField->FirstRow; row < mField->FirstRow + mField->Height; ++row) {
        for (int col = mField->FirstCol; col < mField->FirstCol + mField->Width; ++col) {
            const ChipCell& cell = mField->Cell(col, row);
            Image* picture = cell.Active && cell.ItemId >= 0 ? ChipField::ChipPicture(cell.ItemId) : nullptr;
            if (picture != nullptr)
                DrawScaled(g, picture, float(mField->CellX(col, true)), float(mField->CellY(row, true)), scale, 255);
        }
    }
}

} // namespace Mivo
