/*
 * Multiplies 3 x 3 matrices and applies them to points and vectors. Translate, Rotate and Scale
 * each fill in an identity matrix and multiply it from the left, so the order of calls matters:
 * Translate(10, 0) then Scale(2, 2) takes the origin to (20, 0), the reverse order to (10, 0).
 */
#include "framework/common/Matrix3x3.h"

#include <cmath>

namespace Mivo {

void Matrix3x3::LoadIdentity()
{
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m[row][col] = row == col ? 1.0f : 0.0f;
}

Matrix3x3 Matrix3x3::operator*(const Matrix3x3& other) const
{
    // A separate result keeps both operands intact while their entries are still being read.
    Matrix3x3 product;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            product.m[row][col] = m[row][0] * other.m[0][col] + m[row][1] * other.m[1][col]
                + m[row][2] * other.m[2][col];
    return product;
}

Vector2 Matrix3x3::TransformPoint(float x, float y) const
{
    // The third row is ignored, so this suits only matrices whose third row is 0, 0, 1.
    return {m[0][0] * x + m[0][1] * y + m[0][2], m[1][0] * x + m[1][1] * y + m[1][2]};
}

Vector3 Matrix3x3::TransformVector(float x, float y, float z) const
{
    return {m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z,
            m[2][0] * x + m[2][1] * y + m[2][2] * z};
}

void Matrix3x3::Translate(float tx, float ty)
{
    Matrix3x3 step;
    step.m[0][2] = tx;
    step.m[1][2] = ty;
    *this = step * *this;
}

void Matrix3x3::Rotate(float angle)
{
    // sin and cos in extended precision, rounded once when stored.
    long double radians = angle;
    float c = static_cast<float>(std::cos(radians));
    float s = static_cast<float>(std::sin(radians));
    Matrix3x3 step;
    step.m[0][0] = c;
    step.m[0][1] = s;
    step.m[1][0] = -s;
    step.m[1][1] = c;
    *this = step * *this;
}

void Matrix3x3::Scale(float sx, float sy)
{
    Matrix3x3 step;
    step.m[0][0] = sx;
    step.m[1][1] = sy;
    *this = step * *this;
}

} // namespace Mivo
