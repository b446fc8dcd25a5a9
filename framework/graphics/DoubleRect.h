#pragma once
// A rectangle in doubles for fractional layout and clipping; same rules as `Rect`.

#include "framework/graphics/Rect.h"

namespace Mivo {

class DoubleRect {
public:
    constexpr DoubleRect() = default;
    constexpr DoubleRect(double x, double y, double width, double height)
        : mX(x), mY(y), mWidth(width), mHeight(height)
    {
    }

    constexpr DoubleRect Intersection(const DoubleRect& other) const { return IntersectRects(*this, other); }
    constexpr bool operator==(const DoubleRect& other) const = default;

    double mX = 0.0;
    double mY = 0.0;
    double mWidth = 0.0;
    double mHeight = 0.0;
};

} // namespace Mivo
