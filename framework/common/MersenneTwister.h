// MersenneTwister: the program-wide random generator.
//
// Game effects and the board draw every random number from the global instance
// through NextRandom(); the demo recorder stores the seed given to SeedRandom() so
// that a replayed demo sees the same numbers. The generator is MT19937 with the top
// bit of each output cleared, so values run 0 .. 0x7FFFFFFF.
//
// Threads: no lock. Only the main thread draws from the global instance; other
// instances are plain values owned by their users.
#pragma once

#include <array>
#include <cstdint>

namespace Mivo {

class MersenneTwister {
public:
    // Seeded with 4357, the generator's classic default.
    MersenneTwister();

    // Standard MT19937 initialisation; a seed of 0 is replaced by 4357.
    void Seed(unsigned seed);

    // The next number, 0 .. 0x7FFFFFFF: the reference MT19937 output with its top
    // bit cleared.
    unsigned Next();

private:
    static constexpr int kStateSize = 624;

    void Regenerate();

    std::array<uint32_t, kStateSize> mState{};
    int mIndex = kStateSize;
};

// Reseeds the global generator.
void SeedRandom(unsigned seed);

// The next number of the global generator, 0 .. 0x7FFFFFFF.
unsigned NextRandom();

} // namespace Mivo
