// AspectRatio: the screen's proportions as a fraction in lowest terms.
//
// Kept by the display and the application; the display compares two ratios to find the
// narrower. A plain value.
#pragma once

namespace Mivo {

class AspectRatio {
public:
    AspectRatio() = default;
    AspectRatio(int numerator, int denominator) { Set(numerator, denominator); }

    // Stores both values divided by their greatest common divisor (signs included).
    // Callers pass screen sizes; 0:0 is a caller error and keeps the previous value.
    void Set(int numerator, int denominator);

    int GetNumerator() const { return mNumerator; }
    int GetDenominator() const { return mDenominator; }

    bool operator==(const AspectRatio& other) const = default;
    // True when this ratio is narrower than `other` (for positive sizes); computed with the
    // integer divisions the display has always used.
    bool operator<(const AspectRatio& other) const;

private:
    int mNumerator = 1;
    int mDenominator = 1;
};

} // namespace Mivo
