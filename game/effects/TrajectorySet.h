#pragma once
// Smooth paths through a few integer points, along which flying sprites travel at constant
// speed (PathAnimSprite.h).
//
// A path's curve is a natural cubic spline through its points, one cubic per segment, and
// every point stores the arc length of the segment that starts at it. Named paths are
// designed in advance and read from the binary file "data/Trajectories.dat" (little-endian,
// no header):
//
//     uint32 path count, then per path:
//         uint32 point count n
//         char[20] name, NUL-terminated inside the field (a full field is a 20-byte name)
//         n points of 28 bytes: int32 x, y; float scale, rotation offset, rotation factor,
//         scale factor, segment length (the stored lengths are used as they are)
//
// Effects also build short paths of their own: a straight two-point line or a three-point arc.
//
// Ownership: the set owns the paths it read; `FindPath` pointers stay valid until the set
// goes. Built paths belong to the caller. Threads: read on the main thread while the game
// loads its base data; read-only afterwards.

#include "game/effects/Vec2f.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

struct TrajectoryPoint {
    int32_t mX = 0;
    int32_t mY = 0;
    // Sprite scale at this point.
    float mScale = 1;
    // Rotation key and its interpolation factor; stored, used by no part of the game.
    float mRotationOffset = 0;
    float mRotationFactor = 1;
    // Interpolation factor of the scale toward the next point.
    float mScaleFactor = 1;
    // Arc length of the curve from this point to the next; 0 on the last point of a built path.
    float mSegmentLength = 0;
};

struct TrajectoryPath {
    std::vector<TrajectoryPoint> mPoints;
    // Empty for built paths.
    std::string mName;
    // The segment lengths of every point but the last (0 for fewer than two points).
    float mTotalLength = 0;
};

// One segment of a spline: value(s) = a + b s + c s^2 + d s^3 for s in [0, 1].
struct SplineSegment {
    float a = 0;
    float b = 0;
    float c = 0;
    float d = 0;

    float At(float s) const { return a + s * (b + s * (c + s * d)); }
};

// The natural cubic spline (second derivative zero at both ends) through values[0 ..
// segments], in single precision: `segments` cubics, segment i running from value i to
// value i + 1. Empty for no segments; `values` holds at least segments + 1 entries.
std::vector<SplineSegment> NaturalCubicSpline(size_t segments, const int* values);

class TrajectorySet {
public:
    TrajectorySet() = default;
    // Reads the file; a file that cannot be read leaves the set empty.
    explicit TrajectorySet(const std::string& fileName);

    // Reads the file through the pack-file layer, replacing the paths when `clear` is set.
    // False when the file cannot be opened, and false with the set emptied when it is cut
    // short (a count that needs more bytes than remain).
    bool Load(const std::string& fileName, bool clear);
    // The same over bytes already in memory.
    bool Parse(const uint8_t* bytes, size_t size, bool clear);
    // The first path in file order with exactly this name (case counts); null for none.
    const TrajectoryPath* FindPath(const std::string& name) const;
    size_t GetPathCount() const { return mPaths.size(); }
    // Path `index` in file order (index below the count).
    const TrajectoryPath* GetPath(size_t index) const { return mPaths[index].get(); }

    // The set the named effects take their named paths from (the game's "data/Trajectories.dat",
    // registered by the game once it is read); null for none.
    static void SetShared(const TrajectorySet* set);
    static const TrajectorySet* GetShared();

    // A path of the two points, its segment length measured along the curve.
    static std::unique_ptr<TrajectoryPath> MakeLinePath(int x0, int y0, int x1, int y1);
    // A path of three points: the ends and a middle point on the chord's perpendicular
    // bisector at distance |bend| (a positive bend lies below a chord that points right).
    static std::unique_ptr<TrajectoryPath> MakeArcPath(int x0, int y0, int x1, int y1, float bend);
    // `MakeArcPath` with the points truncated toward zero.
    static std::unique_ptr<TrajectoryPath> MakeArcPathF(Vec2f from, Vec2f to, float bend);

private:
    std::vector<std::unique_ptr<TrajectoryPath>> mPaths;
};

} // namespace Mivo
