#pragma once
// One-dimensional gradient noise over a table of 512 shuffled gradients, and its exact
// integral, which gives the particles of effect-scene emitters their wobble (EffectItem_t.h).
//
// `InitNoiseTable` reseeds the C library's generator (platform/CRandom.h) with 548485 and
// draws the table from it (1,023 values), so every other user's sequence restarts there: the
// rand() values after it are always the 1,024th and on of that seed. Every emitter
// construction calls it. The table is process-wide.
//
// Noise at u, in cell i = floor(u) with t = u - i and the fade s(t) = 3t² - 2t³:
//     n(u) = g(i) t (1 - s(t)) + g(i + 1) (t - 1) s(t),   g(i) = grad[perm[i mod 512]].
//
// Threads: main thread only.

namespace Mivo {

// Reseeds the generator with 548485 and fills the table from it.
void InitNoiseTable();

// The integral of the noise between a and b, taken from the smaller to the larger whatever
// their order. Both are shifted by 10000 first (cells stay positive for the game's inputs).
// 0 for a non-finite bound.
float NoiseIntegral(float a, float b);

} // namespace Mivo
