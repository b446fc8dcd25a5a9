#include "platform/CRandom.h"

#include <cstdint>

namespace platform {
namespace {

// Linear congruential step of the original C library; bits 16..30 of the state are the
// result, which is what gives the 15-bit range.
thread_local uint32_t gState = 1;

} // namespace

int CRand()
{
    gState = gState * 214013u + 2531011u;
    return static_cast<int>((gState >> 16) & 0x7FFF);
}

void CSrand(unsigned seed) { gState = seed; }

unsigned CRandState() { return gState; }

} // namespace platform
