#include "platform/CRandom.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace platform
