/*
 * Copies position and chip picture of each active cell into a shuffled list, then works only on
 * that list. Update fades the front of the list and drops what is gone, so later items move up
 * into the batch. UpdateSmooth turns an empty list into Finished, and only then does Update count
 * IdleTicks, so the ending needs both calls.
 */
#include "game/board/ChipVanishEffect.h"

#include "game/board/ChipField.h"
#include "game/board/RandomInRange.h"
#include "game/shell/ResourceId.h"

#include <algorithm>

namespace Mivo {

namespace {

void Place(FadingImage& image, Image* picture, const ChipCell& cell, float step)
{
    image.SetImagePtr(picture);
    image.mCentred = true;
    image.mX = cell.X;
    image.mY = cell.Y;
    image.mAlpha = 255.0f;
    image.mTarget = 0;
    image.mStep = step;
}

} // namespace

ChipVanishEffect::ChipVanishEffect(ChipField* field, VanishListener* listener) : Listener(listener)
{
    for (int row = field->FirstRow; row < field->FirstRow + field->Height; ++row) {
        for (int col = field->FirstCol; col < field->FirstCol + field->Width; ++col) {
            const ChipCell& cell = field->Cell(col, row);
            if (!cell.Active)
                continue;
            // Between 10 and 20 updates, so alpha falls by 25.5 to 12.75 per step; tile and chip
            // share the step and fade together.
            float updates = 10.0f + 10.0f * float(platform::CRand()) / float(platform::kCRandMax);
            auto item = std::make_unique<VanishItem>();
            Place(item->Tile, Res::IMAGE_DEEP0, cell, -255.0f / updates);
            Place(item->Chip, cell.ChipSprite.mImage, cell, -255.0f / updates);
            Items.push_back(std::move(item));
        }
    }
    RandomShuffle(Items);
}

void ChipVanishEffect::Update()
{
    if (Finished)
        ++IdleTicks;
    // A negative Batch becomes 0 before the cast, which would otherwise turn it into a huge size.
    size_t batch = std::min(size_t(std::max(Batch, 0)), Items.size());
    for (size_t i = 0; i < batch; ++i) {
        Items[i]->Tile.Step();
        Items[i]->Chip.Step();
    }
    auto gone = [](const std::unique_ptr<VanishItem>& item) { return item->Tile.mAlpha <= 0; };
    // Only stepped items can have run out, so the search stops at the batch's end.
    Items.erase(std::remove_if(Items.begin(), Items.begin() + std::ptrdiff_t(batch), gone),
                Items.begin() + std::ptrdiff_t(batch));
}

void ChipVanishEffect::UpdateSmooth(float step)
{
    (void)step;
    Finished = Items.empty();
    if (Finished && IdleTicks == kIdleTicks && Listener != nullptr)
        Listener->OnVanishFinished();
}

void ChipVanishEffect::Draw(Graphics* g)
{
    if (Finished)
        return;
    // Back to front, so the fading items at the head are drawn on top.
    for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
        (*it)->Tile.Draw(*g, 255.0f);
        (*it)->Chip.Draw(*g, 255.0f);
    }
}

} // namespace Mivo
