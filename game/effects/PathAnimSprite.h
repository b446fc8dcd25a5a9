#pragma once
// An animated sprite that travels along a `TrajectoryPath` at a constant speed along the
// curve's arc length while it plays its frames: coins, stars, bonus pieces and knives fly
// this way.
//
// The sprite covers `mSpeed` units of arc length per 100 units of frame time: the path
// parameter t grows by frameTime x 0.01 in `UpdateSmooth` (and by the last step in `SetPos`),
// never in `Update`, which only plays the frames and restarts them when they end, so they
// loop for as long as the sprite flies. Once t x speed passes the path's length the sprite
// stays on the end point and `IsAtEnd` is true until `Restart`.
//
// On no path, or on one of fewer than two points, there is no curve: the sprite is at its end
// at once and does not move.
//
// Ownership: the path belongs to the caller (the effect that built or chose it) and must
// outlive the sprite. Threads: main thread only.

#include "game/effects/AnimSprite.h"
#include "game/effects/TrajectorySet.h"

#include <vector>

namespace Mivo {

class PathAnimSprite : public AnimSprite {
public:
    // `exact` walks each segment by arc length instead of by the spline parameter.
    PathAnimSprite(float speed, const TrajectoryPath* path, bool exact);

    // Restarts the frames when they ended (the position stays), then one frame tick.
    bool Update() override;
    // Advances the path by frameTime x 0.01, then the transform.
    void UpdateSmooth(float frameTime) override;
    // One path step, then the `AnimSprite` transform at the new position.
    void UpdateTransform() override;
    // Back to the first point with t = 0, then the `AnimSprite` restart.
    void Restart() override;
    virtual bool IsAtEnd() { return mAtEnd; }
    virtual bool IsNotAtEnd() { return !mAtEnd; }

    // Follows `path` (may be null) from its first point; builds its splines.
    void SetPath(const TrajectoryPath* path);
    const TrajectoryPath* GetPath() const { return mPath; }

    // Path parameter: arc length covered = t x speed.
    float mT = 0;
    bool mExact;
    // Arc length per unit of t.
    float mSpeed;
    // What the next path step adds to t.
    float mStep = 0.01f;
    bool mAtEnd = false;

private:
    bool HasCurve() const { return !mSplineX.empty(); }
    void StepAlongPath();
    // Places the sprite on segment i, `back` arc length before its end; false when the exact
    // walk does not reach that point within the segment.
    bool PlaceOnSegment(size_t i, float back);
    void MoveToFirstPoint();

    const TrajectoryPath* mPath = nullptr;
    std::vector<SplineSegment> mSplineX;
    std::vector<SplineSegment> mSplineY;
};

} // namespace Mivo
