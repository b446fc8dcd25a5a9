// The trajectories file, the natural spline, and the paths effects build.

#include "game/effects/TrajectorySet.h"

#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Mivo {
namespace {

// Bytes of "data/Trajectories.dat", built field by field.
class TrajectoryFile {
public:
    // The count is written as given and is not compared with the Path() calls that follow, so a
    // test can claim more paths than it writes.
    explicit TrajectoryFile(uint32_t paths) { U32(paths); }

    // Appends one record: the point count, a 20-byte name, then 28 bytes per point (two integers
    // and five floats). A path of two points takes 4 + 20 + 56 = 80 bytes.
    TrajectoryFile& Path(const std::string& nameField, const std::vector<float>& segmentLengths)
    {
        U32(uint32_t(segmentLengths.size()));
        std::string name = nameField;
        // Shorter names are padded with NULs; a name of exactly 20 characters leaves no room for
        // one.
        name.resize(20, '\0');
        mBytes += name;
        int x = 0;
        for (float length : segmentLengths) {
            // Points step by 10, so the second one is at (20, -20); the negative y goes out as its
            // two's complement bits.
            U32(uint32_t(x += 10));
            U32(uint32_t(-x));
            for (float f : {1.5f, 0.0f, 1.0f, 0.5f, length})
                F32(f);
        }
        return *this;
    }
    TrajectoryFile& U32(uint32_t v)
    {
        // The lowest byte goes first, whatever the byte order of the machine that runs the test.
        for (int i = 0; i < 4; ++i)
            mBytes += char(v >> (8 * i) & 0xFF);
        return *this;
    }
    const std::string& Bytes() const { return mBytes; }

private:
    void F32(float f)
    {
        uint32_t bits;
        // Copies the float's bits unchanged; a cast to uint32_t would turn 1.5 into 1.
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }

    std::string mBytes;
};

bool ParseInto(TrajectorySet& set, const std::string& bytes)
{
    return set.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true);
}

TEST(TrajectorySet, ReadsPathsWithTheirNamesAndStoredLengths)
{
    TrajectorySet set;
    // The explicit length of 17 (8 + 1 + 8) keeps the NUL and the junk after it, which a plain
    // literal would lose.
    const std::string junkName = std::string("Rank_1_2\0junkjunk", 17);
    ASSERT_TRUE(ParseInto(set, TrajectoryFile(3)
                                    .Path("Reward1", {100, 50, 7})
                                    .Path(junkName, {3})
                                    .Path("TwentyCharacterName!", {1, 2})
                                    .Bytes()));
    ASSERT_EQ(set.GetPathCount(), 3u);
    const TrajectoryPath* reward = set.FindPath("Reward1");
    ASSERT_NE(reward, nullptr);
    EXPECT_FLOAT_EQ(reward->mTotalLength, 150); // the last point's 7 does not count
    ASSERT_EQ(reward->mPoints.size(), 3u);
    EXPECT_EQ(reward->mPoints[1].mX, 20);
    EXPECT_EQ(reward->mPoints[1].mY, -20);
    EXPECT_FLOAT_EQ(reward->mPoints[1].mScale, 1.5f);
    EXPECT_FLOAT_EQ(reward->mPoints[1].mScaleFactor, 0.5f);

    ASSERT_NE(set.FindPath("Rank_1_2"), nullptr);
    EXPECT_FLOAT_EQ(set.FindPath("Rank_1_2")->mTotalLength, 0); // one point
    EXPECT_NE(set.FindPath("TwentyCharacterName!"), nullptr); // no NUL: all 20 bytes
    EXPECT_EQ(set.FindPath("reward1"), nullptr);
}

TEST(TrajectorySet, AFileCutShortLeavesTheSetEmpty)
{
    // In the last case 4 bytes of path count, 24 of point count and name and 28 for the first
    // point make 56, so the cut at 60 leaves four bytes of the second point.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no bytes", ""},
        {"a path count past the end", TrajectoryFile(2).Path("A", {1}).Bytes()},
        {"a point count past the end", TrajectoryFile(1).U32(1000).Bytes() + std::string(20, 'n')},
        {"a huge path count", TrajectoryFile(0xFFFFFFFF).Bytes()},
        {"a point cut short", TrajectoryFile(1).Path("A", {1, 2}).Bytes().substr(0, 60)},
    };
    for (const Case& c : cases) {
        TrajectorySet set;
        // The set starts with a path in it, so finding it empty afterwards shows that the failed
        // parse cleared it.
        ParseInto(set, TrajectoryFile(1).Path("Old", {1}).Bytes());
        EXPECT_FALSE(ParseInto(set, c.bytes)) << c.what;
        EXPECT_EQ(set.GetPathCount(), 0u) << c.what;
        EXPECT_EQ(set.FindPath("Old"), nullptr);
    }
}

class TrajectoryFileTest : public Testing::ScratchFolderTest {};

TEST_F(TrajectoryFileTest, LoadsThroughTheFileLayer)
{
    WriteFile("data/Trajectories.dat", TrajectoryFile(1).Path("Reward0", {4, 0}).Bytes());
    TrajectorySet set("data/Trajectories.dat");
    ASSERT_NE(set.FindPath("Reward0"), nullptr);
    EXPECT_FALSE(set.Load("data/none.dat", true));
    EXPECT_NE(set.FindPath("Reward0"), nullptr); // an unreadable file changes nothing
    EXPECT_EQ(TrajectorySet("data/none.dat").GetPathCount(), 0u);
}

TEST(NaturalCubicSpline, TwoValuesGiveALineAndTheCurvePassesThroughEveryValue)
{
    const int line[] = {0, 300};
    // The first argument counts segments, so the array holds one value more than that.
    const std::vector<SplineSegment> straight = NaturalCubicSpline(1, line);
    ASSERT_EQ(straight.size(), 1u);
    EXPECT_FLOAT_EQ(straight[0].b, 300);
    EXPECT_NEAR(straight[0].c, 0, 1e-4);
    EXPECT_NEAR(straight[0].d, 0, 1e-4);

    const int values[] = {0, 40, -10, 25, 100};
    const std::vector<SplineSegment> curve = NaturalCubicSpline(4, values);
    ASSERT_EQ(curve.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(curve[i].At(0), values[i], 1e-3);
        EXPECT_NEAR(curve[i].At(1), values[i + 1], 1e-3);
    }
    // Smooth joins: the slope at the end of one segment is the slope at the start of the next.
    for (size_t i = 0; i + 1 < 4; ++i)
        EXPECT_NEAR(curve[i].b + 2 * curve[i].c + 3 * curve[i].d, curve[i + 1].b, 1e-3);
    EXPECT_TRUE(NaturalCubicSpline(0, values).empty());
}

TEST(TrajectorySet, BuiltPathsMeasureTheirCurve)
{
    // The square root of 300 * 300 + 400 * 400 is 500.
    const auto line = TrajectorySet::MakeLinePath(0, 0, 300, 400);
    ASSERT_EQ(line->mPoints.size(), 2u);
    EXPECT_NEAR(line->mTotalLength, 500, 0.01);
    // No segment starts at the last point, so its length is 0.
    EXPECT_FLOAT_EQ(line->mPoints[1].mSegmentLength, 0);
    EXPECT_TRUE(line->mName.empty());

    // The middle point is the chord's midpoint (50, 0) moved 20 at right angles to the chord,
    // which makes the path longer than the chord's 100.
    const auto arc = TrajectorySet::MakeArcPath(0, 0, 100, 0, 20);
    ASSERT_EQ(arc->mPoints.size(), 3u);
    EXPECT_EQ(arc->mPoints[1].mX, 50);
    EXPECT_EQ(arc->mPoints[1].mY, 20);
    EXPECT_GT(arc->mTotalLength, 100);
    EXPECT_NEAR(arc->mTotalLength, arc->mPoints[0].mSegmentLength + arc->mPoints[1].mSegmentLength, 1e-3);

    const auto up = TrajectorySet::MakeArcPathF({100.9f, 0}, {0, 0}, 20);
    // Coordinates are cut to whole numbers: 100.9 becomes 100.
    EXPECT_EQ(up->mPoints[0].mX, 100);
    EXPECT_EQ(up->mPoints[1].mY, -20); // the other way along the chord bends the other side

    // A chord without length has no direction to bend away from, so the bend of 30 has no effect
    // and the middle point stays at (7, 9).
    const auto still = TrajectorySet::MakeArcPath(7, 9, 7, 9, 30);
    for (const TrajectoryPoint& p : still->mPoints) {
        EXPECT_EQ(p.mX, 7);
        EXPECT_EQ(p.mY, 9);
    }
    EXPECT_FLOAT_EQ(still->mTotalLength, 0);
}

} // namespace
} // namespace Mivo
