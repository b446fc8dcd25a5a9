/*
 * Animates a shuffle as chips flying between paired cells and trailing sparks, and plays a blender
 * in place of the icon once charged. Use launches the chips from the field's ShufflePairs;
 * UpdateSmooth moves them, throws sparks, and ends the use when the chips have landed and the
 * sparks are gone. The field is only read here; the owner learns of the end through
 * OnBonusApplied. Update runs the blender and the base, whatever the state.
 */
#include "game/board/BonusShuffle.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/MersenneTwister.h"
#include "framework/images/Image.h"
#include "game/board/ChipField.h"
#include "game/effects/AnimSprite.h"
#include "game/effects/ImageSheet.h"
#include "game/effects/ImageSheetCache.h"
#include "game/effects/PathAnimSprite.h"
#include "game/effects/RectParticle.h"
#include "game/effects/TrajectorySet.h"
#include "game/shell/ResourceId.h"
#include "platform/CRandom.h"

#include <algorithm>
#include <cmath>

#include "framework/app/debug/ModVal.h"

namespace Mivo {

BonusShuffle::BonusShuffle() : mBlender(std::make_unique<AnimSprite>())
{
    Describe(BONUS_SHUFFLE, true, "Shuffle", "Shuffle", Res::IMAGE_BONUS_SHUFFLE, Res::IMAGE_CUSTOM_POINTER, "");
    mBlender->LoadFromFile("data/blender.anim");
    // Placed on the icon's corner, it covers the icon.
    mBlender->mCentred = false;
}

BonusShuffle::~BonusShuffle() = default;

void BonusShuffle::OnCharged()
{
    mBlender->SetPos(mX, mY);
    mBlender->Restart();
}

void BonusShuffle::Update()
{
    if (mBlender->IsPlaying())
        mBlender->Update();
    Bonus::Update();
}

void BonusShuffle::Draw(Graphics& g)
{
    // The blender replaces the base drawing while it plays, so what the base draws is missing for
    // that time.
    if (mBlender->IsPlaying()) {
        mBlender->mAlpha = mAlpha;
        mBlender->Draw(g);
    } else {
        Bonus::Draw(g);
    }
    for (FlyingChip& chip : mFlyingChips) {
        chip.sprite->mAlpha = mAlpha;
        chip.sprite->Draw(g);
    }
    // Software drawing cannot afford every spark.
    const size_t step = gMivoAppBase != nullptr && gMivoAppBase->IsHardwareRendering() ? 1 : 3;
    // In software mode sparks 0, 3, 6 and so on are drawn; the others are still updated.
    for (size_t i = 0; i < mSparks.size(); i += step)
        mSparks[i]->Draw(g, mAlpha);
}

void BonusShuffle::Use(int x, int y)
{
    BeginRunning(x, y);
    if (mField != nullptr) {
        for (const CellPair& pair : mField->ShufflePairs) {
            // A cell paired with itself keeps its chip, so nothing flies.
            if (pair.Col1 == pair.Col2 && pair.Row1 == pair.Row2)
                continue;
            const ChipCell& first = mField->Cell(pair.Col1, pair.Row1);
            const ChipCell& second = mField->Cell(pair.Col2, pair.Row2);
            const Point a(int(first.X), int(first.Y));
            const Point b(int(second.X), int(second.Y));
            // A tenth of the distance: cells 300 and 400 apart on the two axes are 500 apart,
            // which gives a bend of 50.
            const float bend = 0.1f * std::hypot(float(b.mX - a.mX), float(b.mY - a.mY));
            // Each side is tested alone, so an empty or locked cell sends nothing while its
            // partner may still fly.
            if (first.ItemId >= 0 && first.LockKind == 0)
                Launch(first.ItemId, a, b, bend);
            if (second.ItemId >= 0 && second.LockKind == 0)
                Launch(second.ItemId, b, a, -bend);
        }
    }
    mFrameCounter = 0;
}

void BonusShuffle::Launch(int itemId, Point from, Point to, float bend)
{
    FlyingChip chip;
    chip.path = TrajectorySet::MakeArcPath(from.mX, from.mY, to.mX, to.mY, bend);
    // The sprite is given a raw pointer to the path; moving chip into the list later moves only
    // the owning pointers, so that pointer stays valid.
    chip.sprite = std::make_unique<PathAnimSprite>(chip.path->mTotalLength, chip.path.get(), false);
    // A local copy is changed, so the cached sheet keeps its own picture.
    ImageSheet sheet;
    if (const ImageSheet* cached = ImageSheetCache::Get().Find("data/item.anim"))
        sheet.CopyFrom(*cached);
    sheet.mImage = ChipField::ChipPicture(itemId);
    if (sheet.mCells.empty() && sheet.mImage != nullptr) {
        sheet.mCells.push_back(Rect(0, 0, sheet.mImage->GetWidth(), sheet.mImage->GetHeight()));
        sheet.mActiveCell = sheet.mCells.front();
    }
    chip.sprite->CopySheet(sheet);
    chip.sprite->Restart();
    mFlyingChips.push_back(std::move(chip));
}

void BonusShuffle::UpdateSmooth(float frameTime)
{
    if (mState != BONUS_RUNNING)
        return;
    ++mFrameCounter;
    for (size_t i = 0; i < mFlyingChips.size(); ++i) {
        PathAnimSprite& sprite = *mFlyingChips[i].sprite;
        sprite.UpdateSmooth(frameTime);
        // Sparks come only from every kSparkChipStep-th chip still in flight, and only on every
        // kSparkFrameStep-th call, which limits their number.
        if (!sprite.IsAtEnd() && i % kSparkChipStep == 0 && mFrameCounter % kSparkFrameStep == 0)
            ThrowSparks(sprite.mX, sprite.mY);
    }
    for (auto& spark : mSparks)
        spark->UpdateSmooth(frameTime);
    std::erase_if(mSparks, [](const std::unique_ptr<RectParticle>& spark) { return spark->IsDone(); });
    // True for an empty list too, so a use that launched nothing can end on the first call.
    const bool landed = std::all_of(mFlyingChips.begin(), mFlyingChips.end(),
                                    [](const FlyingChip& chip) { return chip.sprite->IsAtEnd(); });
    if (!landed || !mSparks.empty())
        return;
    // Charging starts before the owner is told, so a call back into the bonus finds the run
    // already ended.
    StartCharging();
    if (mListener != nullptr)
        mListener->OnBonusApplied(mKind);
    mFlyingChips.clear();
}

void BonusShuffle::ThrowSparks(float x, float y)
{
    Image* rings = Res::IMAGE_SHUFFLE_RINGS;
    if (rings == nullptr)
        return;
    const auto offset = [] {
        // -20 .. 19: a draw of exactly 32767 would give +20, which counts as -20.
        const int value = -20 + int(platform::CRand() * 40 / 32767);
        return float(value == 20 ? -20 : value);
    };
    for (int ring = 0; ring < 5; ++ring) {
        const double angle = double(NextRandom() % 360) * 3.14159265358979 / 180;
        const float vx = float(std::cos(angle) * ModValDouble(M(0.25f)));
        // Screen y grows downward, so the minus makes an angle of 90 degrees point up.
        const float vy = float(-std::sin(angle) * ModValDouble(M(0.25f)));
        const float gravity = float(double(NextRandom() % 100) / ModValDouble(M(50000.0f)));
        auto spark = std::make_unique<RectParticle>(vx, vy, gravity, rings, rings->GetCellRect(ring, 0));
        spark->mColor = Color::White;
        spark->mAlpha = 255;
        spark->mAlphaLoss = 5;
        spark->mAdditive = true;
        spark->mX = x + offset();
        spark->mY = y + offset();
        mSparks.push_back(std::move(spark));
    }
}

} // namespace Mivo
