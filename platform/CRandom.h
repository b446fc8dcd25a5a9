#pragma once
// The C library's small random generator as the program's formulas expect it: results
// 0..32767 and a fixed sequence after `CSrand`. The system rand() has another range and
// sequence on Linux, so the program never calls it; it calls these.
//
// One generator per thread, seeded with 1 when the thread starts, as the C library the
// formulas come from keeps it: what the loading thread draws (the animations it reads)
// never shift the main thread's sequence, so a seeded run deals the same boards whatever
// the loading took.

namespace platform {

constexpr int kCRandMax = 32767;

// Next value, 0..kCRandMax.
int CRand();
// Restarts the sequence; the same seed gives the same sequence.
void CSrand(unsigned seed);
// The generator's state: `CSrand` with it continues the sequence from where it was read.
unsigned CRandState();

} // namespace platform
