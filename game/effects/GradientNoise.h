#pragma once
// One-dimensional gradient noise over a table of 512 shuffled gradients, and its exact
// integral, which gives the particles of effect-scene emitters their wobble (EffectItem_t.h).
//
// `InitNoiseTable` draws the table from the C library's generator (platform/CRandom.h)
// seeded with 548485 (1,023 values), then puts the generator back where it was: every
// emitter construction calls it, and a restarted sequence would hand the board the same
// new chips after every scene, cascading without end. The table is process-wide.
//
// Noise at u, in cell i = floor(u) with t = u - i and the fade s(t) = 3t² - 2t³:
//     n(u) = g(i) t (1 - s(t)) + g(i + 1) (t - 1) s(t),   g(i) = grad[perm[i mod 512]].
//
// Threads: main thread only.

namespace Mivo {

// Fills the table from the generator seeded with 548485; the generator's sequence goes on
// afterwards as if the table had not been built.
void InitNoiseTable();

// The integral of the noise between a and b, taken from the smaller to the larger whatever
// their order. Both are shifted by 10000 first (cells stay positive for the game's inputs).
// 0 for a non-finite bound.
float NoiseIntegral(float a, float b);

} // namespace Mivo
