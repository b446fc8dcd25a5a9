#pragma once
// An integer point, the vertex type of polygon fills.

namespace Mivo {

class Point {
public:
    constexpr Point() = default;
    constexpr Point(int x, int y) : mX(x), mY(y) {}

    constexpr bool operator==(const Point& other) const = default;

    int mX = 0;
    int mY = 0;
};

} // namespace Mivo
