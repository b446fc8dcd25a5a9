/*
 * Draws random numbers from a table of 624 words that is renewed in one pass once it is used up.
 * Seed fills the table and marks it as used up, so the first Next renews it before taking a word
 * and mixing its bits.
 */
#include "framework/common/MersenneTwister.h"

namespace Mivo {

namespace {

constexpr unsigned kDefaultSeed = 4357;
constexpr int kMiddleOffset = 397;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr uint32_t kMatrixA = 0x9908B0DFu;

uint32_t Twist(uint32_t upper, uint32_t lower, uint32_t far)
{
    // Joins the top bit of one word to the low 31 bits of the next.
    uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
    return far ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
}

MersenneTwister& GlobalGenerator()
{
    // Created on first use, so it has the default seed even without a SeedRandom call.
    static MersenneTwister generator;
    return generator;
}

} // namespace

MersenneTwister::MersenneTwister()
{
    Seed(kDefaultSeed);
}

void MersenneTwister::Seed(unsigned seed)
{
    if (seed == 0)
        seed = kDefaultSeed;
    mState[0] = seed;
    for (int i = 1; i < kStateSize; ++i) {
        uint32_t prev = mState[i - 1];
        mState[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<uint32_t>(i);
    }
    mIndex = kStateSize;
}

void MersenneTwister::Regenerate()
{
    // Works in place: from i = 227 on, far wraps round to words already renewed in this pass,
    // which the algorithm requires.
    for (int i = 0; i < kStateSize; ++i) {
        int next = (i + 1) % kStateSize;
        int far = (i + kMiddleOffset) % kStateSize;
        mState[i] = Twist(mState[i], mState[next], mState[far]);
    }
    mIndex = 0;
}

unsigned MersenneTwister::Next()
{
    if (mIndex >= kStateSize)
        Regenerate();
    uint32_t y = mState[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y & 0x7FFFFFFFu;
}

void SeedRandom(unsigned seed)
{
    GlobalGenerator().Seed(seed);
}

unsigned NextRandom()
{
    return GlobalGenerator().Next();
}

} // namespace Mivo
