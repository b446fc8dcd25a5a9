/*
 * Gathers translation, rotation and scale steps in plain fields and builds a matrix from them only
 * when GetMatrix asks. While the form is simple, a step just marks the matrix stale. BecomeComplex
 * folds the fields into the matrix, and from then on each step is applied to the matrix directly.
 */
#include "framework/common/PlaneTransform.h"

namespace Mivo {

void PlaneTransform::Translate(float tx, float ty)
{
    if (mComplex) {
        mMatrix.Translate(tx, ty);
        return;
    }
    mStale = true;
    if (mRotated || mScaled) {
        mPostX += tx;
        mPostY += ty;
    } else {
        mPreX += tx;
        mPreY += ty;
    }
}

void PlaneTransform::Rotate(float angle)
{
    if (!mComplex && mScaled)
        BecomeComplex();
    if (mComplex) {
        mMatrix.Rotate(angle);
        return;
    }
    mAngle += angle;
    mRotated = true;
    mStale = true;
}

void PlaneTransform::Scale(float sx, float sy)
{
    // A scale stays simple only about the origin and without a rotation; a negative x
    // factor is allowed only when it mirrors (leaves exactly -1).
    bool simple = !mComplex && !mRotated && mPreX == 0 && mPreY == 0
        && (sx >= 0 || sx * mScaleX == -1.0f) && sy >= 0;
    // A first Scale(-1, 1) gives -1 * 1 = -1 and stays simple; a second gives 1 and goes complex.
    if (!simple) {
        if (!mComplex)
            BecomeComplex();
        mMatrix.Scale(sx, sy);
        return;
    }
    mScaleX *= sx;
    mScaleY *= sy;
    mScaled = true;
    mStale = true;
}

const Matrix3x3& PlaneTransform::GetMatrix()
{
    if (mStale)
        Rebuild();
    return mMatrix;
}

void PlaneTransform::BecomeComplex()
{
    // Rebuild works from the fields, so the earlier steps are in the matrix before the next one
    // joins them.
    mComplex = true;
    if (mStale)
        Rebuild();
}

void PlaneTransform::Rebuild()
{
    mMatrix.LoadIdentity();
    mMatrix.m[0][2] = mPreX;
    mMatrix.m[1][2] = mPreY;
    mStale = false;
    if (mScaled) {
        mMatrix.m[0][0] = mScaleX;
        mMatrix.m[1][1] = mScaleY;
    } else if (mRotated) {
        mMatrix.Rotate(mAngle);
    }
    if (mPostX != 0 || mPostY != 0)
        mMatrix.Translate(mPostX, mPostY);
}

} // namespace Mivo
