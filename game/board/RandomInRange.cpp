#include "game/board/RandomInRange.h"

#include <cstdint>

namespace Mivo {

int RandomInRange(int a, int b)
{
    // Integer arithmetic is exact where a float product would round at the range's edges;
    // division truncates toward zero as the formula does.
    const int64_t span = int64_t(b) - int64_t(a);
    const int result = int(int64_t(a) + int64_t(platform::CRand()) * span / platform::kCRandMax);
    return result == b ? a : result;
}

} // namespace Mivo
