/*
 * Steps a shown number toward its target, one Update at a time.
 */
#include "game/shell/NumberLabel.h"

#include "framework/common/Strings.h"

#include <cmath>

namespace Mivo {

void NumberLabel::SetValue(int value, bool immediately)
{
    const float target = float(value);
    if (immediately || mCurrent == kNeverSet) {
        mCurrent = mTarget = target;
        mLabel = GroupThousands(value);
        Invalidate();
        return;
    }
    mStep = target > mCurrent ? std::fabs(mStep) : -std::fabs(mStep);
    mTarget = target;
}

void NumberLabel::Update()
{
    ButtonWidget::Update();
    if (mCurrent == mTarget)
        return;
    mCurrent += mStep;
    // From 0 to 10 by 4 the count goes 4, 8, then 12, which passes the target and is set to 10.
    const bool arrived = (mStep > 0 && mTarget <= mCurrent) || (mStep < 0 && mTarget >= mCurrent);
    if (arrived) {
        mCurrent = mTarget;
        if (mArrivalListener != nullptr)
            mArrivalListener->OnNumberReached(this);
    }
    // Built after the listener has run, so a value it sets immediately is the one shown.
    mLabel = GroupThousands(int(std::trunc(mCurrent)));
    Invalidate();
}

} // namespace Mivo
