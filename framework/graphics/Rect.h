#pragma once
// Integer and double rectangles. A rectangle covers x .. x + width - 1 and
// y .. y + height - 1: the right and bottom edges are exclusive.

namespace Mivo {

// Shared by `Rect` and `DoubleRect`: the overlap of two rectangles. Rectangles that only
// touch give an empty rectangle on the shared edge; disjoint ones give all zeros.
template <typename RectT>
constexpr RectT IntersectRects(const RectT& a, const RectT& b)
{
    using T = decltype(a.mX);
    // Written as "larger = b unless a wins" so that a NaN picks the argument's value.
    T left = a.mX > b.mX ? a.mX : b.mX;
    T top = a.mY > b.mY ? a.mY : b.mY;
    T right = a.mX + a.mWidth < b.mX + b.mWidth ? a.mX + a.mWidth : b.mX + b.mWidth;
    T bottom = a.mY + a.mHeight < b.mY + b.mHeight ? a.mY + a.mHeight : b.mY + b.mHeight;
    T width = right - left;
    T height = bottom - top;
    if (width < 0 || height < 0)
        return RectT();
    return RectT(left, top, width, height);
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
