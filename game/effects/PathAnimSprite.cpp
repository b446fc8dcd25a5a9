#include "game/effects/PathAnimSprite.h"

#include <cmath>

namespace Mivo {

PathAnimSprite::PathAnimSprite(float speed, const TrajectoryPath* path, bool exact) : mExact(exact), mSpeed(speed)
{
    SetPath(path);
}

void PathAnimSprite::SetPath(const TrajectoryPath* path)
{
    mPath = path;
    mSplineX.clear();
    mSplineY.clear();
    const size_t n = path ? path->mPoints.size() : 0;
    if (n >= 2) {
        std::vector<int> xs(n), ys(n);
        for (size_t i = 0; i < n; ++i) {
            xs[i] = path->mPoints[i].mX;
            ys[i] = path->mPoints[i].mY;
        }
        mSplineX = NaturalCubicSpline(n - 1, xs.data());
        mSplineY = NaturalCubicSpline(n - 1, ys.data());
    }
    mAtEnd = !HasCurve();
    MoveToFirstPoint();
}

void PathAnimSprite::MoveToFirstPoint()
{
    if (mPath && !mPath->mPoints.empty()) {
        mX = float(mPath->mPoints[0].mX);
        mY = float(mPath->mPoints[0].mY);
    }
}

bool PathAnimSprite::Update()
{
    if (mDone || mStopped)
        ResetFrames();
    mStep = 0.01f;
    // The frames' own transform: the path does not advance on a tick.
    if (StepFrames())
        AnimSprite::UpdateTransform();
    return false;
}

void PathAnimSprite::UpdateSmooth(float frameTime)
{
    mStep = frameTime * 0.01f;
    UpdateTransform();
}

void PathAnimSprite::Restart()
{
    mT = 0;
    mAtEnd = !HasCurve();
    ResetFrames();
    MoveToFirstPoint();
    AnimSprite::UpdateTransform();
}

void PathAnimSprite::UpdateTransform()
{
    StepAlongPath();
    AnimSprite::UpdateTransform();
}

void PathAnimSprite::StepAlongPath()
{
    mT += mStep;
    if (!HasCurve()) {
        mAtEnd = true;
        return;
    }
    float d = mT * mSpeed;
    if (d > mPath->mTotalLength) {
        d = mPath->mTotalLength;
        mAtEnd = true;
    }
    // The first segment whose end lies at or past d holds the point; a rounding case at the
    // very end may find none, and then nothing moves.
    float covered = 0;
    for (size_t i = 0; i < mSplineX.size(); ++i) {
        covered += mPath->mPoints[i].mSegmentLength;
        const float r = d - covered;
        if (r <= 0 && PlaceOnSegment(i, std::fabs(r)))
            return;
    }
}

bool PathAnimSprite::PlaceOnSegment(size_t i, float back)
{
    const TrajectoryPoint& from = mPath->mPoints[i];
    const TrajectoryPoint& to = mPath->mPoints[i + 1];
    const float length = from.mSegmentLength;
    if (!mExact) {
        // A segment of no length holds only its end point.
        const float u = length > 0 ? 1 - back / length : 1;
        mX = mSplineX[i].At(u);
        mY = mSplineY[i].At(u);
        mScale = from.mScale + (to.mScale - from.mScale) * from.mScaleFactor * u;
        return true;
    }
    if (!(length >= 1 && length < 1e7f))
        return false; // no whole step to walk (or a length no curve of the game has)
    const int steps = int(length);
    const float ds = 1 / length;
    const float goal = length - back;
    float walked = 0, s = 0;
    float px = mSplineX[i].At(0), py = mSplineY[i].At(0);
    for (int step = 0; step < steps; ++step) {
        s += ds;
        const float qx = mSplineX[i].At(s), qy = mSplineY[i].At(s);
        walked += std::hypot(qx - px, qy - py);
        px = qx;
        py = qy;
        if (walked >= goal) {
            mX = qx;
            mY = qy;
            mScale = (from.mScale + (to.mScale - from.mScale) * s) * from.mScaleFactor;
            return true;
        }
    }
    return false;
}

} // namespace Mivo
