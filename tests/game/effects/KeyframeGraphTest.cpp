// Keyframe graphs (float and colour) read from their texts, and the gradient noise with its
// integral, built without disturbing the C library's generator.

#include "game/effects/ColorGraph_t.h"
#include "game/effects/GradientNoise.h"
#include "game/effects/ParamGraph_t.h"

#include "platform/CRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace Mivo {
namespace {

TEST(ParamGraph, EvaluatesFromTheFirstKeyAsIfItStoodAtZero)
{
    struct Case {
        const char* text;
        float x;
        float expected;
    } cases[] = {
        {"0,0;1,10", 0.5f, 5},
        {"0,0;1,10", 0.999f, 9.99f},
        {"0,0;1,10", 1.0f, 0},    // at the last key: the first key's y
        {"0,0;1,10", 7.0f, 0},    // above 1 read as 1
        {"0,0;1,10", -0.5f, -5},  // the first segment extrapolated
        {"0.5,0;1,10", 0.25f, 5}, // read as starting at 0
        {"0,0;0.5,1;1,0", 0.75f, 0.5f},
        {"0,7", 0.3f, 7},
        {"0,7", 2.0f, 7},
        {"", 0.5f, 0},
        {" 0,2 ;; ;1,4 ", 0.5f, 3},   // blanks round pieces and empty pieces
        {"0 , 2;1,4", 0.5f, 4},       // but not inside one: "0 , 2" is skipped
        {"0,2;x;1,4", 0.5f, 3},       // a piece that is not two numbers is skipped
        {"1,0;0,10", 0.5f, 0},        // keys are never sorted: a falling x finds no segment
    };
    for (const Case& c : cases) {
        ParamGraph_t graph;
        graph.Parse(c.text);
        EXPECT_NEAR(graph.Evaluate(c.x), c.expected, 1e-4) << '"' << c.text << "\" at " << c.x;
    }
}

TEST(ParamGraph, AddKeyAppendsOrReplacesAndParseReplaces)
{
    ParamGraph_t graph;
    graph.Parse("0,1;1,3");
    graph.AddKey(2, 7, false);
    ASSERT_EQ(graph.GetKeys().size(), 3u);
    EXPECT_FLOAT_EQ(graph.Evaluate(0.5f), 2);
    graph.AddKey(0, 40, true);
    ASSERT_EQ(graph.GetKeys().size(), 1u);
    EXPECT_FLOAT_EQ(graph.Evaluate(0.9f), 40);
    graph.Parse("0,5;1,6");
    EXPECT_EQ(graph.GetKeys().size(), 2u);
    EXPECT_FLOAT_EQ(graph.Evaluate(0.5f), 5.5f);
}

TEST(ColorGraph, InterpolatesRedGreenBlueAndKeepsEachSegmentsAlpha)
{
    ColorGraph_t ramp;
    ramp.Parse("0,0xFF000000;1,0xFFFFFFFF");
    EXPECT_EQ(ramp.Evaluate(0.5f), Color(127, 127, 127, 255));
    EXPECT_EQ(ramp.Evaluate(1.0f), Color(255, 255, 255, 255)); // at the last key: its colour
    EXPECT_EQ(ramp.Evaluate(3.0f), Color(255, 255, 255, 255)); // not clamped, still the last

    ColorGraph_t fadeIn;
    fadeIn.Parse("0,0x00FFFFFF;1,0xFFFFFFFF"); // the top byte 0 is alpha 0 here
    EXPECT_EQ(fadeIn.Evaluate(0.0f), Color(255, 255, 255, 0));
    EXPECT_EQ(fadeIn.Evaluate(0.9f).GetAlpha(), 0);

    ColorGraph_t three;
    three.Parse("0,0xFFFF0000; 0.5 , 0x8000FF00 ;1,255");
    EXPECT_EQ(three.Evaluate(0.25f), Color(128, 127, 0, 255));
    EXPECT_EQ(three.Evaluate(0.75f), Color(0, 128, 127, 128));
}

TEST(ColorGraph, EdgeTextsAndKeys)
{
    ColorGraph_t graph;
    EXPECT_EQ(graph.Evaluate(0.5f), Color(0, 0, 0, 255)); // no keys: opaque black
    graph.Parse("0,0xFF102030");
    EXPECT_EQ(graph.Evaluate(0.7f), Color(0x10, 0x20, 0x30, 255));
    graph.Parse("0;1,oops;x,0xFF0000FF"); // no comma: skipped; parts that do not parse read 0
    ASSERT_EQ(graph.GetKeys().size(), 2u);
    EXPECT_EQ(graph.GetKeys()[0].color, Color(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(graph.GetKeys()[0].position, 1);
    EXPECT_FLOAT_EQ(graph.GetKeys()[1].position, 0);
    graph.AddKey(0, Color(0xE7E7E7), true); // what owners pass keeps Color(int)'s opaque alpha
    EXPECT_EQ(graph.Evaluate(0.4f), Color(0xE7, 0xE7, 0xE7, 255));
}

TEST(GradientNoise, TheTableLeavesTheGeneratorsSequenceWhereItWas)
{
    // Built from its own seed, the table must not restart the sequence of the generator's
    // other users: a board refilling after every scene would deal the same chips again.
    platform::CSrand(7);
    platform::CRand();
    const int expected = platform::CRand();
    platform::CSrand(7);
    platform::CRand();
    InitNoiseTable();
    EXPECT_EQ(platform::CRand(), expected);
}

// The table built again from its description, as an oracle: g(i) = grad[perm[i mod 512]].
struct NoiseOracle {
    int perm[512];
    float grad[512];

    NoiseOracle()
    {
        platform::CSrand(548485);
        for (int i = 0; i < 512; ++i) {
            perm[i] = i;
            grad[i] = float(platform::CRand() % 1024 - 512) / 512;
        }
        for (int k = 511; k > 0; --k)
            std::swap(perm[k], perm[platform::CRand() % 512]);
    }
    double G(long i) const { return grad[perm[i % 512]]; }
    double Noise(double u) const
    {
        const long i = long(std::floor(u));
        const double t = u - double(i), s = 3 * t * t - 2 * t * t * t;
        return G(i) * t * (1 - s) + G(i + 1) * (t - 1) * s;
    }
    // Simpson's rule over [a, b], both shifted by 10000 as the integral shifts them.
    double Integral(double a, double b) const
    {
        const int n = 20000;
        const double h = (b - a) / n;
        double sum = Noise(a + 10000) + Noise(b + 10000);
        for (int i = 1; i < n; ++i)
            sum += (i % 2 ? 4 : 2) * Noise(a + 10000 + i * h);
        return sum * h / 3;
    }
};

TEST(GradientNoise, TheIntegralMatchesTheNoiseItIntegrates)
{
    const NoiseOracle oracle;
    InitNoiseTable();
    EXPECT_NEAR(NoiseIntegral(0, 1), 0.15 * (oracle.G(10000) - oracle.G(10001)), 1e-6);
    for (auto [a, b] : {std::pair{0.2f, 0.7f}, {0.3f, 2.7f}, {-3.4f, 5.9f}, {40.1f, 40.15f}, {511.5f, 513.25f}})
        EXPECT_NEAR(NoiseIntegral(a, b), oracle.Integral(a, b), 1e-5) << a << ".." << b;
}

TEST(GradientNoise, TheIntegralIsSymmetricAndAddsUpOverCells)
{
    InitNoiseTable();
    const float whole = NoiseIntegral(0, 1);
    EXPECT_EQ(NoiseIntegral(1, 0), whole);
    // A whole cell is 0.15 (g(10000) - g(10001)): the noise is 0 at both cell ends, so the
    // two halves add up to it, and cells chain.
    EXPECT_NEAR(NoiseIntegral(0, 0.5f) + NoiseIntegral(0.5f, 1), whole, 1e-6);
    EXPECT_NEAR(NoiseIntegral(0.25f, 3.75f),
                NoiseIntegral(0.25f, 1) + NoiseIntegral(1, 2) + NoiseIntegral(2, 3) + NoiseIntegral(3, 3.75f), 1e-5);
    EXPECT_EQ(NoiseIntegral(2.5f, 2.5f), 0);
    EXPECT_EQ(NoiseIntegral(0, INFINITY), 0);
    EXPECT_EQ(NoiseIntegral(NAN, 1), 0);
    // g lies in [-1, 1 - 1/512]: a cell's integral is at most 0.3 in size.
    for (int cell = 0; cell < 600; ++cell)
        EXPECT_LE(std::abs(NoiseIntegral(float(cell), float(cell + 1))), 0.3f);
}

} // namespace
} // namespace Mivo
