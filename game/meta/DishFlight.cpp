/*
 * Moves a dish along a curve fixed at construction: Update advances a tick counter, GetPosition
 * works out the point from it, and the listener hears of the arrival once per run.
 */
#include "game/meta/DishFlight.h"

#include <algorithm>
#include <cmath>

namespace Mivo {
namespace {

// Pixels per tick along the chord.
constexpr float kSpeed = 6.0f;

} // namespace

DishFlightStandIn::DishFlightStandIn(float fromX, float fromY, float toX, float toY, int phase,
                                     DishFlightListener* listener)
    : mFrom{fromX, fromY}, mTo{toX, toY}, mListener(listener)
{
    Vec2f chord{toX - fromX, toY - fromY};
    float side = (phase % 2 == 0) ? 1.0f : -1.0f;
    // The chord turned a quarter and cut to a third: (0, 0) to (300, 0) with an even phase gives
    // (0, -100), so halfway the dish is 50 pixels above the chord.
    mBulge = {chord.y * side / 3.0f, -chord.x * side / 3.0f};
    mTicks = chord.Length() == 0 ? 0 : std::max(1, int(std::ceil(chord.Length() / kSpeed)));
}

bool DishFlightStandIn::Update()
{
    if (mDone)
        return true;
    mTick = std::min(mTick + 1, mTicks);
    if (mTick >= mTicks) {
        // Set before the call and returned after it, so a listener that calls Restart keeps the
        // flight going.
        mDone = true;
        if (mListener)
            mListener->OnDishFlightDone(this);
    }
    return mDone;
}

Vec2f DishFlightStandIn::GetPosition() const
{
    float t = mTicks == 0 ? 1.0f : float(mTick) / float(mTicks);
    // A quadratic curve whose middle lies half the bulge off the chord's centre.
    float bend = 2.0f * t * (1.0f - t);
    return {mFrom.x + (mTo.x - mFrom.x) * t + mBulge.x * bend, mFrom.y + (mTo.y - mFrom.y) * t + mBulge.y * bend};
}

void DishFlightStandIn::Restart()
{
    mTick = 0;
    mDone = false;
}

} // namespace Mivo
