#pragma once
// A 2D vector of floats: screen points and directions of flying things. A plain value.

#include <cmath>

namespace Mivo {

struct Vec2f {
    float x = 0;
    float y = 0;

    float Length() const { return std::sqrt(x * x + y * y); }
    // The vector divided by its length; a zero vector comes back unchanged.
    Vec2f Normalized() const
    {
        const float length = Length();
        return length == 0 ? *this : Vec2f{x / length, y / length};
    }
};

} // namespace Mivo
