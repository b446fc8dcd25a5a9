/*
 * Pins down the path and wildcard rules as tables of inputs and results, since the functions are
 * pure and need no folder. Paths are normalized to lower case with backslashes before they are
 * split, and patterns are simplified before they are matched.
 */
#include "library/StgPath.h"

#include <gtest/gtest.h>

namespace {

TEST(StgPathTest, NormalizesSeparatorsCaseAndOneTrailingSeparator)
{
    EXPECT_EQ(NormalizePath("C:/Game/Sounds/"), "c:\\game\\sounds");
    // Only one trailing separator is removed, so a path ending in two keeps one. The literal below
    // is split in two because "Ab" would otherwise be read as further hex digits of the escape.
    EXPECT_EQ(NormalizePath("a\\\\"), "a\\");
    EXPECT_EQ(NormalizePath("\xC4" "Ab"), "\xC4" "ab"); // only ASCII letters are lowered
    EXPECT_EQ(NormalizePath(""), "");
}

TEST(StgPathTest, SplitsKeepingLeadingSeparatorAndEmptyComponents)
{
    SplitPath_t split = SplitPath("sub\\dir\\voice.wav");
    EXPECT_EQ(split.dirs, (std::vector<std::string>{"sub", "dir"}));
    EXPECT_EQ(split.last, "voice.wav");

    EXPECT_TRUE(SplitPath("voice.wav").dirs.empty());
    EXPECT_EQ(SplitPath("").last, "");
    // A leading separator stays attached to the first component, and a doubled one gives an empty
    // component in between.
    EXPECT_EQ(SplitAllPath("\\tmp\\x"), (std::vector<std::string>{"\\tmp", "x"}));
    EXPECT_EQ(SplitAllPath("a\\\\b"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(StgPathTest, RecognisesParentReferences)
{
    EXPECT_TRUE(IsParentReference(".."));
    EXPECT_TRUE(IsParentReference("\\.."));
    EXPECT_FALSE(IsParentReference("..a"));
    EXPECT_FALSE(IsParentReference("."));
}

TEST(StgPathTest, SimplifiesMemoryPatterns)
{
    EXPECT_EQ(SimplifyPattern("*.*"), "*");
    EXPECT_EQ(SimplifyPattern("A**B"), "a*b");
    // In a run of wildcards the last one stays, so "?*" becomes "*" and "*?" becomes "?".
    EXPECT_EQ(SimplifyPattern("a?*"), "a*");
    EXPECT_EQ(SimplifyPattern("a*?"), "a?");
    EXPECT_EQ(SimplifyPattern("@@x"), "@x");
}

TEST(StgPathTest, WildcardMatchTable)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool digits;
        bool match;
    };
    // An empty pattern matches any name, but "*" does not match an empty one. A pattern must reach
    // the end of the name, hence no match for "x.wav.bak". In "xxaxxab" the star has to stretch
    // over "xxa" to find the "b".
    const Case cases[] = {
        {"snd##.wav", "snd01.wav", true, true},
        {"snd##.wav", "snd1x.wav", true, false},
        {"snd##.wav", "snd01.wav", false, false}, // "#" is literal on the disk
        {"a*", "a", true, true},
        {"ab?", "ab", true, false},
        {"*", "", true, false},
        {"", "", true, true},
        {"", "anything", true, true},
        {"*.wav", "x.wav.bak", true, false},
        {"*a*b", "xxaxxab", true, true},
        {"a*b*c", "abxbxc", true, true},
        {"a*b*c", "abxbx", true, false},
        {"?x", "ax", true, true},
        {"A", "a", true, false}, // case-sensitive: callers lower both sides
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name, c.digits), c.match) << c.pattern << " vs " << c.name;
}

} // namespace
