// PlaneTransform: a 2D transform built from translations, one rotation or scale, and
// translations again.
//
// It keeps the simple cases recognisable (translate only, rotate about a point, scale or
// mirror) so that drawing can pick a cheaper blit for them, and builds the full matrix
// only when asked. A combination it cannot keep apart (a rotation after a scale, a scale
// after a rotation or a pre-translation, a negative scale other than one mirror) makes
// it "complex": from then on it is held only as its matrix, until Reset.
//
// The built matrix maps a point by: translate by the pre translation, then rotate (or
// scale), then translate by the post translation. A plain value.
#pragma once

#include "framework/common/Matrix3x3.h"

namespace Mivo {

class PlaneTransform {
public:
    PlaneTransform() = default;

    // Back to the identity and the simple form.
    void Reset() { *this = PlaneTransform(); }

    void Translate(float tx, float ty);
    // Radians, counter-clockwise as seen on the screen.
    void Rotate(float angle);
    void Scale(float sx, float sy);

    // The whole transform, rebuilt first when a step changed it.
    const Matrix3x3& GetMatrix();

    bool IsComplex() const { return mComplex; }
    bool IsRotated() const { return mRotated; }
    bool IsScaled() const { return mScaled; }
    float GetPreX() const { return mPreX; }
    float GetPreY() const { return mPreY; }
    float GetPostX() const { return mPostX; }
    float GetPostY() const { return mPostY; }
    float GetScaleX() const { return mScaleX; }
    float GetScaleY() const { return mScaleY; }
    float GetAngle() const { return mAngle; }

private:
    void BecomeComplex();
    void Rebuild();

    Matrix3x3 mMatrix;
    bool mStale = true;
    bool mComplex = false;
    bool mRotated = false;
    bool mScaled = false;
    float mPreX = 0;
    float mPreY = 0;
    float mPostX = 0;
    float mPostY = 0;
    float mScaleX = 1;
    float mScaleY = 1;
    float mAngle = 0;
};

} // namespace Mivo
