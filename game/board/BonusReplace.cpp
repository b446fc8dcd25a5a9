/*
 * Shows what a recolouring would do before it is used. OnArm shuffles the candidates and looks up
 * their pictures, Update steps through them on a counter, and ChosenItem returns the one at the
 * current index, so cursor and result share one index. MouseMove lights the cells that hold the
 * hovered item. Separately, OnCharged starts a spin and a swap effect, which Update advances and
 * the drawing methods show.
 */
#include "game/board/BonusReplace.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "game/board/BonusTimer.h"
#include "game/board/ChipField.h"
#include "game/board/RandomInRange.h"
#include "game/effects/EffectSwapImages.h"
#include "game/effects/Effect.h"
#include "game/meta/ItemCatalog.h"
#include "game/shell/ResourceId.h"

namespace Mivo {

BonusReplace::BonusReplace()
{
    Describe(BONUS_REPLACE, false, "Replace", "Replace", Res::IMAGE_BONUS_RECOLOR, Res::IMAGE_CUSTOM_POINTER,
             "ReplaceHintShort");
}

BonusReplace::~BonusReplace() = default;

int32_t BonusReplace::ChosenItem() const
{
    // The remainder keeps the index valid if the list has become shorter: index 5 with 3
    // candidates reads entry 2.
    return mCandidates.empty() ? kNoItem : mCandidates[size_t(mCandidateIndex) % mCandidates.size()];
}

void BonusReplace::OnCharged()
{
    mSpinStep = BonusTimer::kSpinStep;
    mSpinAngle = BonusTimer::kSpinStep;
    mSpinning = true;
    mSwap.reset();
    Image* first = ChipField::ChipPicture(kSwapItemA);
    Image* second = ChipField::ChipPicture(kSwapItemB);
    if (first != nullptr && second != nullptr)
        mSwap = std::make_unique<EffectSwapImages>(first, second, int(mX + mWidth / 2), int(mY + mHeight / 2),
                                                    kSwapRadius);
}

void BonusReplace::OnArm(int x, int y)
{
    Bonus::OnArm(x, y);
    RandomShuffle(mCandidates);
    mArmedCounter = 0;
    mCandidateIndex = 0;
    mCandidateImages.clear();
    for (int32_t item : mCandidates)
        mCandidateImages.push_back(ChipField::ChipPicture(item));
}

void BonusReplace::Update()
{
    Bonus::Update();
    if (mState == BONUS_ARMED && ++mArmedCounter % kCursorUpdates == 0)
        ShowNextCandidate();
    if (mSpinning) {
        mSpinAngle += mSpinStep;
        if (mSpinAngle >= BonusTimer::kFullTurn) {
            mSpinAngle = 0;
            mSpinning = false;
        }
    }
    // Leaving the ready and hover states ends the spin at once, whatever angle it had reached.
    if (mState != BONUS_READY && mState != BONUS_HOVER) {
        mSpinAngle = 0;
        mSpinning = false;
    }
    if (mSwap) {
        mSwap->Update();
        if (mSwap->IsDone())
            mSwap.reset();
    }
}

void BonusReplace::ShowNextCandidate()
{
    if (mListener == nullptr)
        return;
    // Off the chips the index stays, so ChosenItem keeps its answer.
    if (ChipUnderCursor() == nullptr || mCandidates.empty()) {
        mListener->SetBonusCursor(mKind, Res::IMAGE_CUSTOM_POINTER, mCandidateIndex);
        return;
    }
    // The index moves before it is shown: with 3 candidates the first cursor is entry 1, then 2,
    // then 0.
    mCandidateIndex = (mCandidateIndex + 1) % int32_t(mCandidates.size());
    mListener->SetBonusCursor(mKind, mCandidateImages[size_t(mCandidateIndex)], mCandidateIndex);
}

bool BonusReplace::MouseMove(int x, int y)
{
    const bool over = Bonus::MouseMove(x, y);
    if (mState != BONUS_ARMED)
        return over;
    ChipCell* cell = ChipUnderCursor();
    if (cell == nullptr) {
        if (mListener != nullptr)
            mListener->SetBonusCursor(mKind, Res::IMAGE_CUSTOM_POINTER, mCandidateIndex);
        ClearHighlight();
        // Forgetting the cell makes the return to a chip light its item again, even when it is the
        // same item.
        mHovered = nullptr;
    } else if (mHovered == nullptr || cell->ItemId != mHovered->ItemId) {
        mHovered = cell;
        ClearHighlight();
        std::vector<ChipCell*> same;
        mField->CollectCellsWithItem(cell->ItemId, same);
        for (const ChipCell* other : same)
            HighlightCell(*other);
    }
    return over;
}

void BonusReplace::StartCharging()
{
    Bonus::StartCharging();
    mHovered = nullptr;
    mSwap.reset();
}

void BonusReplace::Draw(Graphics& g)
{
    Bonus::Draw(g);
    if (mSwap)
        mSwap->Draw(g);
}

void BonusReplace::DrawNormal(Graphics& g)
{
    if (!mSpinning) {
        DrawCel(g, 0);
        return;
    }
    // The arrows picture is drawn whole in 3D mode; in software cut by the state's cel.
    const bool whole = gMivoAppBase != nullptr && gMivoAppBase->IsHardwareRendering();
    // The state serves as an index into mCels, so a value outside it selects the whole picture.
    const Rect* source = whole || mState < 0 || mState >= int(mCels.size()) ? nullptr : &mCels[size_t(mState)];
    DrawBonusTurned(g, *this, Res::IMAGE_RECOLORARROWS, source, mSpinAngle);
}

} // namespace Mivo
