#include "framework/graphics/SysFont.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/MemoryImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Mivo;

TEST(SysFont, PointsBecomePixelsAtNinetySixDotsPerInch)
{
    SysFont font("Arial", 12);
    ASSERT_TRUE(font.IsValid());
    EXPECT_EQ(font.GetRequestedPixelHeight(), 16);
    EXPECT_GT(font.GetHeight(), font.GetAscent());
    EXPECT_EQ(font.GetAscentPadding(), 0);
    EXPECT_EQ(font.GetLineSpacingOffset(), 0);
}

TEST(SysFont, MeasuresBothFamiliesAlike)
{
    SysFont font("Tahoma", 10);
    EXPECT_EQ(font.StringWidth(L""), 0);
    EXPECT_EQ(font.CharWidthUnicode(0), 0);
    EXPECT_EQ(font.CharWidth(0), font.StringWidth(std::wstring(1, L'\0')));
    EXPECT_EQ(font.StringWidth(L"Hello & bye"), font.StringWidthUnicode(L"Hello & bye"));
    EXPECT_EQ(font.StringWidth(L"a&b"), font.CharWidth('a') + font.CharWidth('&') + font.CharWidth('b'));
    EXPECT_EQ(font.CharWidthWithKerning('b', 'a'), font.CharWidth('b'));

    SysFont bold("Tahoma", 10, true);
    EXPECT_GT(bold.StringWidth(L"Hello"), font.StringWidth(L"Hello"));
}

TEST(SysFont, CopiesKeepTheMetrics)
{
    SysFont font("Courier New", 14, false, true);
    std::unique_ptr<Font> copy(font.Duplicate());
    EXPECT_EQ(copy->GetHeight(), font.GetHeight());
    EXPECT_EQ(copy->GetAscent(), font.GetAscent());
    EXPECT_EQ(copy->GetAscentPadding(), 0);
    EXPECT_EQ(copy->StringWidth(L"abc"), font.StringWidth(L"abc"));
}

TEST(SysFont, DrawingOntoAMemoryImageChangesNothing)
{
    SysFont font("Arial", 12);
    MemoryImage canvas;
    std::vector<uint32_t> pixels(32 * 16, 0xFF102030);
    canvas.SetPixels(pixels.data(), 32, 16, true);
    Graphics g(&canvas);
    g.SetFont(&font);
    g.DrawString(L"Hi", 1, 12);
    g.DrawStringUnicode(L"Hi", 1, 12);
    EXPECT_EQ(std::vector<uint32_t>(canvas.GetPixels(), canvas.GetPixels() + 32 * 16), pixels);
}
