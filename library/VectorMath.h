#pragma once
// Transforming 3-component vectors by a 4 x 4 matrix with a projective divide.
//
// A matrix is sixteen floats in row-major order, m[r][c] at index 4r + c, applied to the row
// vector [x y z 1] from the right: row 3 holds the translation, column 3 the projective
// terms. Pure functions, safe on any thread.

#include <exception>

struct Vector3_t {
    float x = 0, y = 0, z = 0;
};

struct Matrix4_t {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // identity
    float At(int row, int column) const { return m[4 * row + column]; }
};

namespace Math {

// Thrown when a direction transform would divide by (nearly) zero.
class InvalidSecondArgument_e : public std::exception {
public:
    const char* what() const noexcept override { return "Invalid second argument"; }
};

// The point transform: translation included, divided by w. A w of exactly 0 gives FLT_MAX
// in all three components.
Vector3_t TransformCoord(const Vector3_t& v, const Matrix4_t& matrix);
// The direction transform: the upper 3 x 3 block only, divided by w (which includes
// m[3][3]). Throws InvalidSecondArgument_e when |w| < sqrt(FLT_EPSILON); a NaN w does not
// throw and gives NaN.
Vector3_t TransformCoordStrict(const Vector3_t& v, const Matrix4_t& matrix);

} // namespace Math
