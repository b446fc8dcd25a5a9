#include "game/effects/GradientNoise.h"

#include "platform/CRandom.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Mivo {
namespace {

constexpr int kTableSize = 512;
constexpr unsigned kNoiseSeed = 548485;

// The table repeats its first 514 entries behind the 512, as the reference noise keeps it.
int gPerm[2 * kTableSize + 2];
float gGrad[2 * kTableSize + 2];

// g(i) for a whole cell index (a double, so that no bound overflows an int).
double GradientAt(double cell)
{
    double index = std::fmod(cell, double(kTableSize));
    if (index < 0)
        index += kTableSize;
    return gGrad[gPerm[int(index)]];
}

// The integral of the noise over [0, c] inside a cell with gradients g0 and g1.
double CellIntegral(double g0, double g1, double c)
{
    const double c2 = c * c, c3 = c2 * c, c4 = c3 * c, c5 = c4 * c;
    return 0.05 * (g0 * (8 * c5 - 15 * c4 + 10 * c2) + g1 * (-8 * c5 + 25 * c4 - 20 * c3));
}

} // namespace

void InitNoiseTable()
{
    const unsigned resume = platform::CRandState();
    platform::CSrand(kNoiseSeed);
    for (int i = 0; i < kTableSize; ++i) {
        gPerm[i] = i;
        gGrad[i] = float(platform::CRand() % 1024 - 512) / 512;
    }
    // The partner is drawn from all 512 entries, not from those below k.
    for (int k = kTableSize - 1; k > 0; --k)
        std::swap(gPerm[k], gPerm[platform::CRand() % kTableSize]);
    for (int j = 0; j < kTableSize + 2; ++j) {
        gPerm[kTableSize + j] = gPerm[j];
        gGrad[kTableSize + j] = gGrad[j];
    }
    platform::CSrand(resume);
}

float NoiseIntegral(float a, float b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return 0;
    const double lo = double(std::min(a, b)) + 10000, hi = double(std::max(a, b)) + 10000;
    const double i0 = std::floor(lo), f0 = lo - i0;
    const double i1 = std::floor(hi), f1 = hi - i1;
    const double g0 = GradientAt(i0), g1 = GradientAt(i0 + 1);
    if (i0 == i1)
        return float(CellIntegral(g0, g1, f1) - CellIntegral(g0, g1, f0));
    const double head = CellIntegral(g0, g1, 1) - CellIntegral(g0, g1, f0);
    // The whole cells i0 + 1 .. i1 - 1 give 0.15 (g(i) - g(i + 1)) each; the sum telescopes.
    const double whole = i1 - i0 > 1 ? 0.15 * (GradientAt(i0 + 1) - GradientAt(i1)) : 0.0;
    const double tail = CellIntegral(GradientAt(i1), GradientAt(i1 + 1), f1);
    return float(head + whole + tail);
}

} // namespace Mivo
