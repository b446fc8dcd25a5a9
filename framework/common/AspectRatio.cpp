#include "framework/common/AspectRatio.h"

namespace Mivo {

namespace {

// Euclid by repeated remainders; the numerator when the denominator is 0.
int GreatestCommonDivisor(int a, int b)
{
    while (b != 0) {
        int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

} // namespace

void AspectRatio::Set(int numerator, int denominator)
{
    int g = GreatestCommonDivisor(numerator, denominator);
    if (g == 0)
        return; // 0:0 has no proportion; keep the last good one rather than divide by 0

    mNumerator = numerator / g;
    mDenominator = denominator / g;
}

bool AspectRatio::operator<(const AspectRatio& other) const
{
    return mNumerator * other.mDenominator / mDenominator < other.mNumerator ||
           mNumerator < other.mNumerator * mDenominator / other.mDenominator;
}

} // namespace Mivo
