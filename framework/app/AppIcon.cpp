#include "framework/app/AppIcon.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

struct Rgb {
    double r, g, b;
};

// Coverage of a pixel centre at distance `d` from an edge that lies at distance 0: one
// pixel of smoothing across the edge.
double Coverage(double d)
{
    return std::clamp(0.5 - d, 0.0, 1.0);
}

// Signed distance from (x, y) to a rounded square of half size `h` and corner radius `r`,
// centred at `c`.
double RoundedSquare(double x, double y, double c, double h, double r)
{
    double qx = std::abs(x - c) - (h - r);
    double qy = std::abs(y - c) - (h - r);
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

Rgb Mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint32_t Pack(Rgb c, double alpha)
{
    auto channel = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 255.0))); };
    return channel(alpha * 255) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

} // namespace

std::vector<uint32_t> MakeAppIcon()
{
    const Rgb tileTop{236, 132, 52};
    const Rgb tileBottom{196, 78, 36};
    const Rgb plate{250, 246, 238};
    const Rgb rim{214, 204, 190};
    const Rgb dish{120, 186, 72};
    const double c = (kAppIconSize - 1) / 2.0;
    std::vector<uint32_t> pixels(size_t(kAppIconSize) * kAppIconSize);
    for (int y = 0; y < kAppIconSize; ++y) {
        for (int x = 0; x < kAppIconSize; ++x) {
            double tile = Coverage(RoundedSquare(x, y, c, 15.5, 6.0));
            Rgb colour = Mix(tileTop, tileBottom, double(y) / (kAppIconSize - 1));
            double r = std::hypot(x - c, y - c);
            colour = Mix(colour, rim, Coverage(r - 11.0));
            colour = Mix(colour, plate, Coverage(r - 9.5));
            // The dish sits a little high, with a light on its upper left.
            double d = std::hypot(x - c, y - c + 1.0);
            double light = std::clamp(1.0 - std::hypot(x - c + 2.5, y - c + 3.5) / 6.0, 0.0, 1.0);
            colour = Mix(colour, Mix(dish, plate, 0.45 * light), Coverage(d - 6.0));
            pixels[size_t(y) * kAppIconSize + size_t(x)] = Pack(colour, tile);
        }
    }
    return pixels;
}

} // namespace Mivo
