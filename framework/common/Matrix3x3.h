// Matrix3x3: a 3 x 3 float matrix for 2D affine transforms.
//
// Row-major: m[row][column]. A 2D point (x, y) is the column vector (x, y, 1), so m[0][2]
// and m[1][2] hold the translation. Translate, Rotate and Scale apply their step after
// the transform the matrix already holds (they multiply from the left). With y growing
// downwards on the screen, a positive angle turns counter-clockwise as seen.
//
// Used by the 3D renderer, the image blitters and the drawing context. A plain value.
#pragma once

namespace Mivo {

struct Vector2 {
    float x = 0;
    float y = 0;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

class Matrix3x3 {
public:
    // The identity.
    Matrix3x3() { LoadIdentity(); }

    void LoadIdentity();

    // The product this x other (rows of this times columns of other).
    Matrix3x3 operator*(const Matrix3x3& other) const;

    // (m00 x + m01 y + m02, m10 x + m11 y + m12).
    Vector2 TransformPoint(float x, float y) const;
    // The full product with the column vector (x, y, z).
    Vector3 TransformVector(float x, float y, float z) const;

    // this = T x this, T moving by (tx, ty).
    void Translate(float tx, float ty);
    // this = R x this, R = [cos a, sin a, 0; -sin a, cos a, 0; 0, 0, 1]; radians.
    void Rotate(float angle);
    // this = S x this, S = diag(sx, sy, 1).
    void Scale(float sx, float sy);

    float m[3][3];
};

} // namespace Mivo
