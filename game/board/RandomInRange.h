#pragma once
// The board's random numbers: an integer range and a list shuffle, both drawn from the
// program's 15-bit C-library generator (`platform::CRand`).
//
// The order and number of draws is part of the game: a recorded demo replays a board only
// when every call here happens in the same order with the same arguments. Main thread only,
// like the generator.

#include "platform/CRandom.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Mivo {

// a + trunc(CRand() x (b - a) / 32767), with a result equal to b replaced by a: for b > a the
// result lies in a .. b - 1, and (a, a) gives a. Draws exactly one number.
int RandomInRange(int a, int b);

// For each position i from the second to the last, exchanges element i with element
// CRand() mod (i + 1): one draw per element after the first.
template <typename T>
void RandomShuffle(std::vector<T>& list)
{
    for (std::size_t i = 1; i < list.size(); ++i)
        std::swap(list[i], list[size_t(platform::CRand()) % (i + 1)]);
}

} // namespace Mivo
