/*
 * Checks the number generator, the 3x3 matrix, the plane transform and the aspect ratio against
 * reference values or results worked out by hand. Matrix steps apply in the order they are called,
 * and PlaneTransform has to agree with a plain Matrix3x3 given the same steps. PlaneTransform
 * keeps separate offsets, angle and scale while the steps allow it, and turns complex, working on
 * a matrix alone, once they do not.
 */
#include "framework/common/AspectRatio.h"
#include "framework/common/Matrix3x3.h"
#include "framework/common/MersenneTwister.h"
#include "framework/common/PlaneTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace Mivo {
namespace {

TEST(MersenneTwisterTest, MatchesReferenceWithTopBitCleared)
{
    // The standard library's mt19937 gives 32-bit outputs; masking with 0x7FFFFFFF leaves the 31
    // bits that Next returns.
    for (unsigned seed : {1u, 5489u, 4357u, 123456789u, 0xFFFFFFFFu}) {
        MersenneTwister ours;
        ours.Seed(seed);
        std::mt19937 reference(seed);
        // Past 624 outputs, so the regeneration is covered too.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(ours.Next(), reference() & 0x7FFFFFFFu) << "seed " << seed << " output " << i;
    }
}

TEST(MersenneTwisterTest, SeedingRules)
{
    MersenneTwister generator;
    generator.Seed(5489);
    // The full 32-bit output for this seed is 3499211612; without its top bit, 2147483648, this
    // value remains.
    EXPECT_EQ(generator.Next(), 1351727964u);

    MersenneTwister fresh, zero, classic;
    zero.Seed(0);
    classic.Seed(4357);
    for (int i = 0; i < 10; ++i) {
        unsigned expected = classic.Next();
        // Seed 0 and a generator that was never seeded both act as seed 4357.
        EXPECT_EQ(zero.Next(), expected);
        EXPECT_EQ(fresh.Next(), expected);
    }
}

TEST(MersenneTwisterTest, GlobalGeneratorRepeatsAfterReseed)
{
    SeedRandom(77);
    unsigned first = NextRandom();
    unsigned second = NextRandom();
    SeedRandom(77);
    EXPECT_EQ(NextRandom(), first);
    EXPECT_EQ(NextRandom(), second);
}

// The tolerance is needed because a float cannot hold pi/2 exactly, so a quarter turn leaves tiny
// remainders where zeros are expected.
void ExpectPoint(const Matrix3x3& m, float x, float y, float ex, float ey)
{
    Vector2 p = m.TransformPoint(x, y);
    EXPECT_NEAR(p.x, ex, 1e-5f);
    EXPECT_NEAR(p.y, ey, 1e-5f);
}

TEST(Matrix3x3Test, StepsApplyAfterWhatTheMatrixHolds)
{
    Matrix3x3 rotate;
    rotate.Rotate(std::numbers::pi_v<float> / 2);
    ExpectPoint(rotate, 1, 0, 0, -1);

    Matrix3x3 translateThenScale;
    translateThenScale.Translate(10, 0);
    translateThenScale.Scale(2, 2);
    // Order matters: translating first gives (1 + 10) * 2 = 22, while scaling first, below, gives
    // 1 * 2 + 10 = 12.
    ExpectPoint(translateThenScale, 1, 0, 22, 0);

    Matrix3x3 scaleThenTranslate;
    scaleThenTranslate.Scale(2, 2);
    scaleThenTranslate.Translate(10, 0);
    ExpectPoint(scaleThenTranslate, 1, 0, 12, 0);
}

TEST(Matrix3x3Test, ProductIsRowsTimesColumns)
{
    Matrix3x3 a, b;
    // Runs on through both matrices, so a holds 1 to 9 and b 10 to 18. Such small whole numbers
    // are exact in float, which allows the exact comparisons below.
    float value = 1;
    for (auto& row : a.m)
        for (float& cell : row)
            cell = value++;
    for (auto& row : b.m)
        for (float& cell : row)
            cell = value++;
    Matrix3x3 p = a * b;
    // [1 2 3; 4 5 6; 7 8 9] x [10 11 12; 13 14 15; 16 17 18]
    const float expected[3][3] = {{84, 90, 96}, {201, 216, 231}, {318, 342, 366}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(p.m[r][c], expected[r][c]) << r << "," << c;

    // Each row is multiplied with the column (1, 0, 2); the first gives 1 * 1 + 2 * 0 + 3 * 2 = 7.
    Vector3 v = a.TransformVector(1, 0, 2);
    EXPECT_EQ(v.x, 7);
    EXPECT_EQ(v.y, 16);
    EXPECT_EQ(v.z, 25);
}

TEST(PlaneTransformTest, TranslateRotateTranslateStaysSimple)
{
    PlaneTransform t;
    t.Translate(5, 5);
    t.Rotate(0.5f);
    // Once there is a rotation, a translation goes to the offset applied after it, so the first
    // offset stays at (5, 5).
    t.Translate(1, 0);
    EXPECT_FALSE(t.IsComplex());
    EXPECT_TRUE(t.IsRotated());
    EXPECT_EQ(t.GetPreX(), 5);
    EXPECT_EQ(t.GetPreY(), 5);
    EXPECT_EQ(t.GetPostX(), 1);
    EXPECT_EQ(t.GetAngle(), 0.5f);

    Matrix3x3 expected;
    expected.Translate(5, 5);
    expected.Rotate(0.5f);
    expected.Translate(1, 0);
    ExpectPoint(t.GetMatrix(), 3, 4, expected.TransformPoint(3, 4).x, expected.TransformPoint(3, 4).y);

    // A step after the matrix was built is seen by the next GetMatrix.
    t.Translate(0, 2);
    expected.Translate(0, 2);
    ExpectPoint(t.GetMatrix(), 3, 4, expected.TransformPoint(3, 4).x, expected.TransformPoint(3, 4).y);
    EXPECT_FALSE(t.IsComplex());
}

TEST(PlaneTransformTest, ScaleAfterTranslateBecomesComplex)
{
    PlaneTransform t;
    t.Translate(5, 5);
    t.Scale(2, 2);
    EXPECT_TRUE(t.IsComplex());
    // The offset is scaled along with the point: ((1 + 5) * 2, (0 + 5) * 2) = (12, 10).
    ExpectPoint(t.GetMatrix(), 1, 0, 12, 10); // S x T(5, 5)

    t.Translate(1, 1); // now works on the matrix directly
    ExpectPoint(t.GetMatrix(), 1, 0, 13, 11);

    t.Reset();
    EXPECT_FALSE(t.IsComplex());
    ExpectPoint(t.GetMatrix(), 1, 0, 1, 0);
}

TEST(PlaneTransformTest, MirrorStaysSimpleOnlyOnce)
{
    PlaneTransform t;
    t.Scale(-1, 1);
    EXPECT_FALSE(t.IsComplex());
    EXPECT_EQ(t.GetScaleX(), -1);
    t.Scale(2, 3); // non-negative factors keep the mirror
    EXPECT_FALSE(t.IsComplex());
    EXPECT_EQ(t.GetScaleX(), -2);
    EXPECT_EQ(t.GetScaleY(), 3);

    PlaneTransform twice;
    twice.Scale(-1, 1);
    // A second mirror in x ends the simple form even though the two cancel out; the matrix still
    // maps (2, 3) to itself.
    twice.Scale(-1, 1);
    EXPECT_TRUE(twice.IsComplex());
    ExpectPoint(twice.GetMatrix(), 2, 3, 2, 3);

    PlaneTransform flipY;
    // The simple form takes a mirror in x only, so a negative y factor makes it complex at once.
    flipY.Scale(1, -1);
    EXPECT_TRUE(flipY.IsComplex());
}

TEST(PlaneTransformTest, RotationAndScaleDoNotMix)
{
    PlaneTransform rotateThenScale;
    rotateThenScale.Rotate(1);
    rotateThenScale.Scale(2, 2);
    EXPECT_TRUE(rotateThenScale.IsComplex());

    PlaneTransform scaleThenRotate;
    scaleThenRotate.Scale(2, 2);
    scaleThenRotate.Translate(3, 0);
    scaleThenRotate.Rotate(std::numbers::pi_v<float> / 2);
    EXPECT_TRUE(scaleThenRotate.IsComplex());
    // (1, 0) -> scale (2, 0) -> post (5, 0) -> rotate (0, -5)
    ExpectPoint(scaleThenRotate.GetMatrix(), 1, 0, 0, -5);
}

TEST(AspectRatioTest, KeptInLowestTerms)
{
    // Both parts are divided by their greatest common divisor: 1024 and 768 share 256, giving 4:3.
    // With one part zero the divisor is the other part, so 0:5 becomes 0:1 and 5:0 becomes 1:0.
    struct Case {
        int numerator, denominator, expectedNumerator, expectedDenominator;
    } cases[] = {
        {1024, 768, 4, 3},
        {1920, 1080, 16, 9},
        {800, 600, 4, 3},
        {0, 5, 0, 1},
        {5, 0, 1, 0},
        {7, 7, 1, 1},
    };
    for (const Case& c : cases) {
        AspectRatio ratio(c.numerator, c.denominator);
        EXPECT_EQ(ratio.GetNumerator(), c.expectedNumerator) << c.numerator << ":" << c.denominator;
        EXPECT_EQ(ratio.GetDenominator(), c.expectedDenominator) << c.numerator << ":" << c.denominator;
    }
}

TEST(AspectRatioTest, ZeroByZeroKeepsPreviousValue)
{
    AspectRatio ratio;
    EXPECT_EQ(ratio, AspectRatio(1, 1));
    ratio.Set(1280, 1024);
    // 0:0 has no ratio to reduce, so the call leaves the 5:4 that 1280:1024 was reduced to.
    ratio.Set(0, 0);
    EXPECT_EQ(ratio.GetNumerator(), 5);
    EXPECT_EQ(ratio.GetDenominator(), 4);
}

} // namespace
} // namespace Mivo
