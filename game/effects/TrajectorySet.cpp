/*
 * Reads named trajectories from bytes and builds short ones from two or three points. Load gathers
 * the whole file and hands it to Parse, which reads path after path through a bounds-checked
 * cursor and keeps the stored segment lengths. Built paths instead go through MeasureSegments,
 * which fits one spline to x and one to y and sums small chords. A shared pointer lets other code
 * reach one registered set.
 */
#include "game/effects/TrajectorySet.h"

#include "framework/resources/PakInterface.h"

#include <cmath>
#include <cstring>

namespace Mivo {
namespace {

constexpr size_t kNameBytes = 20;
constexpr size_t kPointBytes = 28;
constexpr size_t kPathHeaderBytes = 4 + kNameBytes;

// A cursor over the file's bytes that refuses to read past them.
class ByteReader {
public:
    ByteReader(const uint8_t* bytes, size_t size) : mBytes(bytes), mSize(size) {}

    size_t Remaining() const { return mSize - mAt; }
    bool Read(void* out, size_t count)
    {
        // Comparing with what is left, not adding count to mAt, cannot overflow; mAt never passes
        // mSize, so Remaining cannot wrap either.
        if (count > Remaining())
            return false;
        std::memcpy(out, mBytes + mAt, count);
        mAt += count;
        return true;
    }
    bool ReadU32(uint32_t& value)
    {
        uint8_t b[4];
        if (!Read(b, 4))
            return false;
        // Built byte by byte, so the result does not depend on the machine's byte order: 01 02 00
        // 00 reads as 513.
        value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool ReadFloat(float& value)
    {
        uint32_t bits = 0;
        if (!ReadU32(bits))
            return false;
        std::memcpy(&value, &bits, 4);
        return true;
    }

private:
    const uint8_t* mBytes;
    size_t mSize;
    size_t mAt = 0;
};

bool ReadPoint(ByteReader& in, TrajectoryPoint& p)
{
    uint32_t x = 0, y = 0;
    bool ok = in.ReadU32(x) && in.ReadU32(y) && in.ReadFloat(p.mScale) && in.ReadFloat(p.mRotationOffset) &&
              in.ReadFloat(p.mRotationFactor) && in.ReadFloat(p.mScaleFactor) && in.ReadFloat(p.mSegmentLength);
    p.mX = int32_t(x);
    p.mY = int32_t(y);
    return ok;
}

// Null when the path's counts need more bytes than remain.
std::unique_ptr<TrajectoryPath> ReadPath(ByteReader& in)
{
    uint32_t count = 0;
    char name[kNameBytes];
    // The count is checked by division before anything is allocated, so a huge value neither
    // overflows nor reserves memory. With 100 bytes left, at most 3 points pass.
    if (!in.ReadU32(count) || !in.Read(name, kNameBytes) || count > in.Remaining() / kPointBytes)
        return nullptr;
    auto path = std::make_unique<TrajectoryPath>();
    // A name that fills the field has no terminator, so the search stops at the field's end.
    path->mName.assign(name, strnlen(name, kNameBytes));
    path->mPoints.resize(count);
    for (TrajectoryPoint& point : path->mPoints)
        ReadPoint(in, point);
    // Written as i + 1 < count because count - 1 would wrap for an empty path. The last point's
    // stored length is left out of the total.
    for (uint32_t i = 0; i + 1 < count; ++i)
        path->mTotalLength += path->mPoints[i].mSegmentLength;
    return path;
}

// Splines through the points' x and y; each segment's length is walked in 500 straight steps.
void MeasureSegments(TrajectoryPath& path)
{
    const size_t n = path.mPoints.size();
    if (n < 2)
        return;
    std::vector<int> xs(n), ys(n);
    for (size_t i = 0; i < n; ++i) {
        xs[i] = path.mPoints[i].mX;
        ys[i] = path.mPoints[i].mY;
    }
    // n points make n - 1 segments, and both splines share the parameter s, so sx[i] and sy[i] at
    // the same s give one point of the curve.
    const std::vector<SplineSegment> sx = NaturalCubicSpline(n - 1, xs.data());
    const std::vector<SplineSegment> sy = NaturalCubicSpline(n - 1, ys.data());
    path.mTotalLength = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        float length = 0;
        for (int step = 0; step < 500; ++step) {
            const float s0 = float(step) * 0.002f, s1 = s0 + 0.002f;
            length += std::hypot(sx[i].At(s1) - sx[i].At(s0), sy[i].At(s1) - sy[i].At(s0));
        }
        path.mPoints[i].mSegmentLength = length;
        path.mTotalLength += length;
    }
    path.mPoints[n - 1].mSegmentLength = 0;
}

} // namespace

// Solves for the slope d at each value, then writes each segment from its end values and slopes.
// Matching second derivatives at inner points gives d[i-1] + 4 d[i] + d[i+1] = 3 (q[i+1] -
// q[i-1]); the natural ends give a 2 in place of the 4. The forward pass fills g and e, the
// backward pass d.
std::vector<SplineSegment> NaturalCubicSpline(size_t segments, const int* values)
{
    const size_t n = segments;
    if (n == 0)
        return {};
    std::vector<float> q(values, values + n + 1), g(n + 1), e(n + 1), d(n + 1);
    g[0] = 0.5f;
    for (size_t i = 1; i < n; ++i)
        g[i] = 1 / (4 - g[i - 1]);
    g[n] = 1 / (2 - g[n - 1]);
    e[0] = 3 * (q[1] - q[0]) * g[0];
    for (size_t i = 1; i < n; ++i)
        e[i] = (3 * (q[i + 1] - q[i - 1]) - e[i - 1]) * g[i];
    e[n] = (3 * (q[n] - q[n - 1]) - e[n - 1]) * g[n];
    d[n] = e[n];
    // The index is unsigned, so it is tested before it is decreased; the loop runs from n - 1 down
    // to 0.
    for (size_t i = n; i-- > 0;)
        d[i] = e[i] - g[i] * d[i + 1];

    std::vector<SplineSegment> spline(n);
    for (size_t i = 0; i < n; ++i) {
        const float step = q[i + 1] - q[i];
        // Neighbouring segments use the same slope at their common point, which keeps the joint
        // smooth. For the two values 0 and 10 both slopes come out as 10, so the segment is {0,
        // 10, 0, 0}, a straight line.
        spline[i] = {q[i], d[i], 3 * step - 2 * d[i] - d[i + 1], -2 * step + d[i] + d[i + 1]};
    }
    return spline;
}

TrajectorySet::TrajectorySet(const std::string& fileName)
{
    Load(fileName, true);
}

bool TrajectorySet::Load(const std::string& fileName, bool clear)
{
    PakFilePtr file(OpenPakFile(fileName, "rb"));
    if (!file)
        return false;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    for (size_t got; (got = ReadPakFile(chunk, 1, sizeof chunk, file.get())) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    return Parse(bytes.data(), bytes.size(), clear);
}

bool TrajectorySet::Parse(const uint8_t* bytes, size_t size, bool clear)
{
    if (clear)
        mPaths.clear();
    ByteReader in(bytes, size);
    uint32_t count = 0;
    // Each path takes at least its 24 header bytes, so a count that cannot fit is refused before
    // any path is read.
    bool ok = in.ReadU32(count) && count <= in.Remaining() / kPathHeaderBytes;
    for (uint32_t i = 0; ok && i < count; ++i) {
        std::unique_ptr<TrajectoryPath> path = ReadPath(in);
        ok = path != nullptr;
        if (ok)
            mPaths.push_back(std::move(path));
    }
    // A file cut short gives nothing at all rather than a part of it.
    if (!ok)
        mPaths.clear();
    return ok;
}

const TrajectoryPath* TrajectorySet::FindPath(const std::string& name) const
{
    for (const auto& path : mPaths)
        if (path->mName == name)
            return path.get();
    return nullptr;
}

std::unique_ptr<TrajectoryPath> TrajectorySet::MakeLinePath(int x0, int y0, int x1, int y1)
{
    auto path = std::make_unique<TrajectoryPath>();
    path->mPoints.resize(2);
    path->mPoints[0].mX = x0;
    path->mPoints[0].mY = y0;
    path->mPoints[1].mX = x1;
    path->mPoints[1].mY = y1;
    MeasureSegments(*path);
    return path;
}

std::unique_ptr<TrajectoryPath> TrajectorySet::MakeArcPath(int x0, int y0, int x1, int y1, float bend)
{
    const Vec2f direction = Vec2f{float(x1) - float(x0), float(y1) - float(y0)}.Normalized();
    const float middleX = (float(x0) + float(x1)) / 2, middleY = (float(y0) + float(y1)) / 2;
    auto path = std::make_unique<TrajectoryPath>();
    path->mPoints.resize(3);
    path->mPoints[0].mX = x0;
    path->mPoints[0].mY = y0;
    // (-y, x) is the direction turned by a right angle. From (0, 0) to (100, 0) with bend 20 the
    // middle point is (50, 20). Equal ends give a zero direction, so all three points coincide.
    path->mPoints[1].mX = int(middleX - direction.y * bend);
    path->mPoints[1].mY = int(middleY + direction.x * bend);
    path->mPoints[2].mX = x1;
    path->mPoints[2].mY = y1;
    MeasureSegments(*path);
    return path;
}

std::unique_ptr<TrajectoryPath> TrajectorySet::MakeArcPathF(Vec2f from, Vec2f to, float bend)
{
    return MakeArcPath(int(from.x), int(from.y), int(to.x), int(to.y), bend);
}

namespace {
const TrajectorySet* gSharedTrajectories = nullptr;
}

void TrajectorySet::SetShared(const TrajectorySet* set)
{
    // Only the pointer is kept, so the caller's set must outlive its registration.
    gSharedTrajectories = set;
}

const TrajectorySet* TrajectorySet::GetShared()
{
    return gSharedTrajectories;
}

} // namespace Mivo
