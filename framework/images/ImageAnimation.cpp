#include "framework/images/ImageAnimation.h"

#include <numeric>

namespace Mivo {

void ImageAnimation::Compute(int celCount, int beginDelay, int endDelay)
{
    mCelCount = celCount > 0 ? celCount : 1;
    if (mFrameDelay <= 0)
        mFrameDelay = 1;

    if (mType == ANIM_PING_PONG && mCelCount > 1) {
        // 0, 1, ..., n - 1, then back down to 1: the end cels are shown once per cycle.
        mFrameMap.clear();
        for (int i = 0; i < mCelCount; ++i)
            mFrameMap.push_back(i);
        for (int i = mCelCount - 2; i >= 1; --i)
            mFrameMap.push_back(i);
    }
    if (!mFrameMap.empty())
        mCelCount = int(mFrameMap.size());

    if (beginDelay > 0) {
        if (mPerFrameDelays.empty())
            mPerFrameDelays.push_back(0);
        mPerFrameDelays[0] = beginDelay;
    }
    if (endDelay > 0) {
        if (int(mPerFrameDelays.size()) < mCelCount)
            mPerFrameDelays.resize(mCelCount, 0);
        mPerFrameDelays[mCelCount - 1] = endDelay;
    }

    if (!mPerFrameDelays.empty()) {
        mPerFrameDelays.resize(mCelCount, 0);
        for (int& delay : mPerFrameDelays)
            if (delay < 1)
                delay = mFrameDelay;
        mTotalTime = std::accumulate(mPerFrameDelays.begin(), mPerFrameDelays.end(), 0);
    } else {
        mTotalTime = mCelCount * mFrameDelay;
    }

    if (!mFrameMap.empty())
        mFrameMap.resize(mCelCount);
}

int ImageAnimation::GetCel(int time) const
{
    const int celCount = mCelCount > 0 ? mCelCount : 1;
    if (time < 0)
        time = 0;

    int step;
    if (mType == ANIM_ONCE && time >= mTotalTime) {
        step = celCount - 1;
    } else if (mTotalTime < 1) {
        // Not computed yet: there is no cycle to place the time in.
        step = 0;
    } else {
        int rest = time % mTotalTime;
        if (!mPerFrameDelays.empty()) {
            step = celCount - 1;
            for (int i = 0; i < celCount && i < int(mPerFrameDelays.size()); ++i) {
                rest -= mPerFrameDelays[i];
                if (rest < 0) {
                    step = i;
                    break;
                }
            }
        } else {
            step = (rest / (mFrameDelay > 0 ? mFrameDelay : 1)) % celCount;
        }
    }

    if (mFrameMap.empty())
        return step;
    // The last map entry for "once" past its end; the map may be shorter than the cel count
    // on a record that did not go through Compute.
    if (step >= int(mFrameMap.size()) || (mType == ANIM_ONCE && time >= mTotalTime))
        return mFrameMap.back();
    return mFrameMap[step];
}

} // namespace Mivo
