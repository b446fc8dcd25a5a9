/*
 * Checks how Color is built from packed integers, arrays and single channels, and how it is
 * indexed, compared and packed again.
 */
#include "framework/graphics/Color.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

void ExpectChannels(const Color& c, int r, int g, int b, int a)
{
    EXPECT_EQ(c.GetRed(), r);
    EXPECT_EQ(c.GetGreen(), g);
    EXPECT_EQ(c.GetBlue(), b);
    EXPECT_EQ(c.GetAlpha(), a);
}

TEST(Color, PackedFormTreatsTopByteZeroAsOpaque)
{
    ExpectChannels(Color(0x123456), 0x12, 0x34, 0x56, 255);
    ExpectChannels(Color(static_cast<int>(0x80123456)), 0x12, 0x34, 0x56, 0x80);
    ExpectChannels(Color(-1), 255, 255, 255, 255);
    // The separate alpha replaces the packed 7F.
    ExpectChannels(Color(0x7F123456, 10), 0x12, 0x34, 0x56, 10);
    ExpectChannels(Color(), 0, 0, 0, 255);
    const int rgb[3] = {7, 8, 9};
    ExpectChannels(Color(rgb), 7, 8, 9, 255);
}

TEST(Color, ConstantsAreBlackAndWhite)
{
    ExpectChannels(Color::Black, 0, 0, 0, 255);
    ExpectChannels(Color::White, 255, 255, 255, 255);
    EXPECT_EQ(Color::White.ToInt(), 0xFFFFFFFFu);
}

TEST(Color, IndexOutsideChannelsUsesSharedScratch)
{
    Color c(1, 2, 3);
    EXPECT_EQ(c[3], 255);
    // Index 4 is no channel, so c keeps its colour, and the 7 turns up again through another
    // object's index -1.
    c[4] = 7;
    ExpectChannels(c, 1, 2, 3, 255);
    Color other(9, 9, 9);
    EXPECT_EQ(other[-1], 7);
    c[0] = 11;
    EXPECT_EQ(c.GetRed(), 11);
}

TEST(Color, EqualityIncludesAlpha)
{
    EXPECT_NE(Color(1, 2, 3, 4), Color(1, 2, 3, 5));
    EXPECT_EQ(Color(1, 2, 3, 4), Color(1, 2, 3, 4));
    // The first has a top byte of 0, which means alpha 255, so both are the same colour.
    EXPECT_EQ(Color(0x102030), Color(static_cast<int>(0xFF102030)));
}

} // namespace
} // namespace Mivo
