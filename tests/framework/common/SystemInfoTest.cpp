/*
 * Checks the system description and debug output, and the lookup that turns DirectX error codes
 * into names. The lookup is tested twice: chosen codes against their exact names, then a sweep
 * over whole code ranges that counts the names found.
 */
#include "framework/common/DirectXErrors.h"
#include "framework/common/SystemInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace Mivo {
namespace {

TEST(SystemInfoTest, ModernSystemFamily)
{
    EXPECT_FALSE(IsWin9x());
    EXPECT_TRUE(IsVistaOrLater());
}

TEST(SystemInfoTest, DescriptionIsOneCrLfLine)
{
    std::string text = GetSystemInfoText();
    char name[64], release[128], machine[64];
    int major = -1, minor = -1;
    // Each width is one less than its buffer to leave room for the terminator, and a result of 5
    // means that all fields were read.
    EXPECT_EQ(std::sscanf(text.c_str(), "%63s Ver: %d.%d %127s %63s", name, &major, &minor, release, machine), 5)
        << text;
    EXPECT_GE(major, 0);
    // A shorter text would make size() - 2 wrap around in the next check, so the test stops here.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // The first newline being the last character rules out any other.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
}

TEST(SystemInfoTest, DebugOutputGoesToStandardError)
{
    ::testing::internal::CaptureStderr();
    OutputDebugW(L"%ls=%d\n", L"value", 5);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "value=5\n");
}

TEST(DirectXErrorsTest, NamesCodesAndFallsBackToHex)
{
    struct Case {
        uint32_t code;
        const char* name;
    } cases[] = {
        {0x8876017C, "DDERR_OUTOFVIDEOMEMORY"},
        {0x80004001, "DDERR_UNSUPPORTED"},
        {0x80004002, "DSERR_NOINTERFACE"},
        {0x80004005, "DSERR_GENERIC"},
        {0x80040110, "DSERR_NOAGGREGATION"},
        {0x800401F0, "DDERR_NOTINITIALIZED"},
        {0x8007000E, "E_OUTOFMEMORY"},
        {0x80070057, "DDERR_INVALIDPARAMS"},
        {0x887601C2, "DDERR_SURFACELOST"},
        {0x8876021C, "DDERR_WASSTILLDRAWING"},
        {0x887602BC, "D3DERR_BADMAJORVERSION"},
        {0x88760836, "D3DERR_NOTINBEGINSTATEBLOCK"},
        {0x8878000A, "DSERR_ALLOCATED"},
        {0x88780096, "DSERR_BUFFERLOST"},
        {0x887800AA, "DSERR_UNINITIALIZED"},
        {0x12345, "12345"},
        {0, "0"},
        {0x8876021E, "8876021e"}, // a code of the family the table leaves out
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDirectXErrorString(c.code), c.name) << std::hex << c.code;
}

TEST(DirectXErrorsTest, TableIsCompleteAndUnambiguous)
{
    // Every code of the three families that has a name, and no code named twice.
    int named = 0;
    std::set<std::string> names;
    auto count = [&](uint32_t code) {
        std::string name = GetDirectXErrorString(code);
        // The hex fallback holds only digits and a-f, so an underscore marks a real name.
        if (name.find('_') != std::string::npos) {
            ++named;
            names.insert(name);
        }
    };
    for (uint32_t low = 0; low < 0x1000; ++low) {
        count(0x88760000u | low);
        count(0x88780000u | low);
    }
    for (uint32_t code : {0x80004001u, 0x80004002u, 0x80004005u, 0x80040110u, 0x800401F0u, 0x8007000Eu, 0x80070057u})
        count(code);
    // The first count is of codes and the second of distinct names; their being equal shows that
    // no two codes share a name.
    EXPECT_EQ(named, 192);
    EXPECT_EQ(names.size(), 192u);
}

} // namespace
} // namespace Mivo
