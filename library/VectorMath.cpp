/*
 * Both transforms use column 3 to form the divisor w and the upper 3 x 3 block for the linear
 * part. They differ in whether row 3 is added and in how a vanishing w is answered.
 */
#include "library/VectorMath.h"

#include <cfloat>
#include <cmath>

namespace Math {
namespace {

float ProjectiveW(const Vector3_t& v, const Matrix4_t& a)
{
    return v.x * a.At(0, 3) + v.y * a.At(1, 3) + v.z * a.At(2, 3) + a.At(3, 3);
}

// Column `c` of the upper 3 x 3 block applied to `v`.
float Linear(const Vector3_t& v, const Matrix4_t& a, int c)
{
    return v.x * a.At(0, c) + v.y * a.At(1, c) + v.z * a.At(2, c);
}

} // namespace

Vector3_t TransformCoord(const Vector3_t& v, const Matrix4_t& a)
{
    float w = ProjectiveW(v, a);
    // Only an exact zero is caught here; a tiny w still divides and can give huge or infinite
    // components.
    if (w == 0.0f)
        return {FLT_MAX, FLT_MAX, FLT_MAX};
    float k = 1.0f / w;
    return {(Linear(v, a, 0) + a.At(3, 0)) * k, (Linear(v, a, 1) + a.At(3, 1)) * k,
            (Linear(v, a, 2) + a.At(3, 2)) * k};
}

Vector3_t TransformCoordStrict(const Vector3_t& v, const Matrix4_t& a)
{
    float w = ProjectiveW(v, a);
    static const float kMinW = std::sqrt(FLT_EPSILON);
    // FLT_EPSILON is about 1.19e-7, so the limit is about 3.45e-4: w = 0.0003 throws, w = -0.001
    // divides.
    if (std::fabs(w) < kMinW)
        throw InvalidSecondArgument_e();
    float k = 1.0f / w;
    return {Linear(v, a, 0) * k, Linear(v, a, 1) * k, Linear(v, a, 2) * k};
}

} // namespace Math
