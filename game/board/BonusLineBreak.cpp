/*
 * Chains the charged effect and turns the line direction while armed. A toast started by OnCharged
 * moves until UpdateSmooth finds it done and puts a full shine in its place; Update then counts
 * the wait and fades the shine. Update also drives Turn, which keeps the cursor, the direction and
 * the lit cells in step, while MouseMove only adds the handling of leaving the chips.
 */
#include "game/board/BonusLineBreak.h"

#include "game/board/ChipField.h"
#include "game/effects/EffectBounce.h"
#include "game/shell/ResourceId.h"

#include <vector>

namespace Mivo {

BonusLineBreak::BonusLineBreak()
{
    Describe(BONUS_LINEBREAK, false, "LineBreak", "LineBreak", Res::IMAGE_BONUS_BREAKLINE, Res::IMAGE_CUSTOM_POINTER,
             "LineBreakHintShort");
    mShine.SetImagePtr(Res::IMAGE_BONUS_BREAKLINE2);
    mShine.mAlpha = 0;
    mShine.mTarget = 0;
}

BonusLineBreak::~BonusLineBreak() = default;

void BonusLineBreak::OnCharged()
{
    auto bounce = std::make_unique<EffectBounce>();
    bounce->Setup(int(mX) + 42, int(mY) + 38, int(mY) - 60, int(mY));
    mBounce = std::move(bounce);
}

void BonusLineBreak::UpdateSmooth(float frameTime)
{
    if (!mBounce)
        return;
    mBounce->UpdateSmooth(frameTime);
    if (!mBounce->IsDone())
        return;
    mBounce.reset();
    mShine.mX = mX;
    mShine.mY = mY;
    mShine.mCentred = false;
    mShine.mAlpha = 255;
    mShine.mTarget = 0;
    mShine.mStep = 0;
    mShineCountdown = 100;
}

void BonusLineBreak::Update()
{
    Bonus::Update();
    // The counter moves only while armed, since the state is tested first; at 100, 200 and so on
    // the line turns.
    if (mState == BONUS_ARMED && ++mArmedCounter % kTurnUpdates == 0)
        Turn();
    if (mBounce)
        mBounce->Update();
    // The shine holds at 255 until the count runs out; 2.55 is a hundredth of that alpha.
    if (mShineCountdown != 0 && --mShineCountdown == 0)
        mShine.mStep = -2.55f;
    if (int(mShine.mAlpha) > 0)
        mShine.Step();
}

void BonusLineBreak::Turn()
{
    // Off the chips mOrientation stays as it was, so the turning resumes from the same direction.
    if (ChipUnderCursor() == nullptr) {
        ClearHighlight();
        if (mListener != nullptr)
            mListener->SetBonusCursor(mKind, Res::IMAGE_CUSTOM_POINTER, mOrientation);
        return;
    }
    mOrientation = (mOrientation + 1) % 2;
    if (mListener != nullptr)
        mListener->SetBonusCursor(mKind, mCursors[size_t(mOrientation)], mOrientation);
    // The old line must go dark before the cells of the other direction are lit.
    ClearHighlight();
    std::vector<Point> line;
    mField->GetLine(mTargetX, mTargetY, mOrientation == 1, line);
    for (const Point& at : line)
        HighlightCell(mField->Cell(at.mX, at.mY));
}

void BonusLineBreak::Draw(Graphics& g)
{
    if (mBounce)
        mBounce->Draw(g);
    Bonus::Draw(g);
    mShine.Draw(g, 255);
}

void BonusLineBreak::OnArm(int x, int y)
{
    Bonus::OnArm(x, y);
    mOrientation = 1;
    mArmedCounter = 0;
    mCursors = {Res::IMAGE_BONUS_BREAKLINECURV, Res::IMAGE_BONUS_BREAKLINECURH};
}

bool BonusLineBreak::MouseMove(int x, int y)
{
    const bool over = Bonus::MouseMove(x, y);
    if (mState == BONUS_ARMED && ChipUnderCursor() == nullptr) {
        if (mListener != nullptr)
            mListener->SetBonusCursor(mKind, Res::IMAGE_CUSTOM_POINTER, mOrientation);
        ClearHighlight();
    }
    return over;
}

void BonusLineBreak::StartCharging()
{
    Bonus::StartCharging();
    mBounce.reset();
    mShine.mAlpha = 0;
    mShine.mTarget = 0;
    // Zero keeps a pending wait from starting a fade after the charge is gone.
    mShineCountdown = 0;
}

void BonusLineBreak::Use(int x, int y) { UseUncounted(x, y); }

} // namespace Mivo
