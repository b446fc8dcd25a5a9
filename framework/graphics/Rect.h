#pragma once
// Integer and double rectangles. A rectangle covers x .. x + width - 1 and
// y .. y + height - 1: the right and bottom edges are exclusive.

#include <type_traits>

namespace Mivo {

// Shared by `Rect` and `DoubleRect`: the overlap of two rectangles. Rectangles that only
// touch give an empty rectangle on the shared edge; disjoint ones give all zeros.
template <typename RectT>
constexpr RectT IntersectRects(const RectT& a, const RectT& b)
{
    using T = decltype(a.mX);
    // Integer edges are summed in 64 bits: a position plus a size near the int limit must
    // not overflow. A non-empty overlap is never wider or higher than either rectangle.
    using Sum = std::conditional_t<std::is_integral_v<T>, long long, T>;
    // Written as "larger = b unless a wins" so that a NaN picks the argument's value.
    T left = a.mX > b.mX ? a.mX : b.mX;
    T top = a.mY > b.mY ? a.mY : b.mY;
    const Sum aRight = Sum(a.mX) + a.mWidth, bRight = Sum(b.mX) + b.mWidth;
    const Sum aBottom = Sum(a.mY) + a.mHeight, bBottom = Sum(b.mY) + b.mHeight;
    Sum width = (aRight < bRight ? aRight : bRight) - left;
    Sum height = (aBottom < bBottom ? aBottom : bBottom) - top;
    if (width < 0 || height < 0)
        return RectT();
    return RectT(left, top, T(width), T(height));
}

class Rect {
public:
    constexpr Rect() = default;
    constexpr Rect(int x, int y, int width, int height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

    constexpr Rect Intersection(const Rect& other) const { return IntersectRects(*this, other); }
    constexpr bool operator==(const Rect& other) const = default;

    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace Mivo
