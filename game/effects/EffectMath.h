#pragma once
// The number formulas of the emitters (effect items, particle systems, keyframe graphs): the
// random values over the C library's generator (platform/CRandom.h), and the float-to-int
// truncation that content values need.
//
// The formulas keep the float arithmetic of the program's data, so the same seed gives the
// same emitters bit for bit. Threads: main thread only (the generator is not synchronised).

#include "platform/CRandom.h"

#include <cmath>
#include <cstdint>

namespace Mivo {

// a + rand() x (b - a) / 32767: uniform in [a, b] (b itself included).
inline float RandomFloat(float a, float b)
{
    return a + float(platform::CRand()) * (b - a) / float(platform::kCRandMax);
}

// a + trunc(rand() x (b - a) / 32767), with a result of b replaced by a: an int in [a, b).
inline int RandomInt(int a, int b)
{
    const int value = a + int(int64_t(platform::CRand()) * (int64_t(b) - a) / platform::kCRandMax);
    return value == b ? a : value;
}

// trunc(rand() x count / 32767) with the result count replaced by 0: an index below count.
inline int RandomPick(int count)
{
    const int value = int(int64_t(platform::CRand()) * count / platform::kCRandMax);
    return value == count ? 0 : value;
}

// trunc(value), saturated at int's ends; NaN gives 0. Counts and sizes come from content
// graphs, whose values are not bounded.
inline int TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return int(value);
}

} // namespace Mivo
