#include "platform/CRandom.h"

#include <gtest/gtest.h>

#include <thread>

namespace platform {
namespace {

TEST(CRandom, SequenceAfterSeedIsTheClassicOne)
{
    CSrand(1);
    EXPECT_EQ(CRand(), 41);
    EXPECT_EQ(CRand(), 18467);
    EXPECT_EQ(CRand(), 6334);
    CSrand(1);
    EXPECT_EQ(CRand(), 41);
}

TEST(CRandom, StaysInFifteenBits)
{
    CSrand(12345);
    for (int i = 0; i < 10000; ++i) {
        int value = CRand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, kCRandMax);
    }
}

TEST(CRandom, EachThreadHasItsOwnSequence)
{
    CSrand(1);
    CRand();
    int other = -1;
    std::thread([&] {
        other = CRand(); // a new thread starts at seed 1
        for (int i = 0; i < 100; ++i)
            CRand();
    }).join();
    EXPECT_EQ(other, 41);
    EXPECT_EQ(CRand(), 18467); // the main thread's sequence went on undisturbed
}

} // namespace
} // namespace platform
