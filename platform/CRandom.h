#pragma once
// The C library's small random generator as the program's formulas expect it: results
// 0..32767 and a fixed sequence after `CSrand`. The system rand() has another range and
// sequence on Linux, so the program never calls it; it calls these.
//
// One generator for the process, seeded with 1 at start like the C library's. Not
// synchronised: like the rest of the game logic it runs on the main thread.

namespace platform {

constexpr int kCRandMax = 32767;

// Next value, 0..kCRandMax.
int CRand();
// Restarts the sequence; the same seed gives the same sequence.
void CSrand(unsigned seed);
// The generator's state: `CSrand` with it continues the sequence from where it was read.
unsigned CRandState();

} // namespace platform
