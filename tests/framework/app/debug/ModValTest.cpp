/*
 * Exercises the table that lets tunable numbers in source code be re-read while the program runs.
 * Tests copy small source files into a temporary folder, register tags naming a file and line,
 * call Reparse, and then look at the slots Register returned and at the message boxes shown.
 * Whether a file counts as changed depends on its date, so SetAge sets dates relative to a
 * reference file instead of waiting. The last test drives the real macro through the global
 * functions.
 */
#include "platform/WindowSystem.h"
#include "platform/test/TestWindowSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// Last: the `M` macro would rewrite template parameters named M in the headers above.
#include "framework/app/debug/ModValTable.h"

namespace fs = std::filesystem;

namespace Mivo {
namespace {

// A copy of fixture source files in a fresh folder, a reference file standing in for the
// executable, and the scripted window system that keeps every message box.
class ModValTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDir = fs::temp_directory_path() /
               ("modval_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        mReference = (mDir / "program").string();
        std::ofstream(mReference) << "program";
        // The reference lies 100 seconds in the past, between Copy's default of -200, which counts
        // as unchanged, and the +10 that tests pass to make a file count as changed.
        SetAge(mReference, -100);
        platform::SetActiveWindowSystem(&mWindows);
    }
    void TearDown() override
    {
        // The window system is a member of this fixture, so it must be unhooked before the fixture
        // is destroyed.
        platform::SetActiveWindowSystem(nullptr);
        fs::remove_all(mDir);
    }

    // Copies a fixture, dated `age` seconds from now (older than the reference by default).
    std::string Copy(const std::string& name, int age = -200)
    {
        std::string path = (mDir / name).string();
        fs::copy_file(fs::path(MIVO_TEST_DATA_DIR) / "modval" / name, path);
        SetAge(path, age);
        return path;
    }
    static void SetAge(const std::string& path, int seconds)
    {
        fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(seconds));
    }
    static std::string Tag(const std::string& path, int sequence, int line)
    {
        return "MIVO_MIVOMODVAL" + path + std::to_string(sequence) + "," + std::to_string(line);
    }
    // Registers one site per (line, count) and returns the slots in order.
    std::vector<const ModValRecord*> RegisterSites(ModValTable& table, const std::string& path,
                                                   const std::vector<int>& lines)
    {
        // The index doubles as the sequence number, so two sites on the same line still get
        // different tags and keep their left-to-right order.
        std::vector<const ModValRecord*> slots;
        for (size_t i = 0; i < lines.size(); ++i)
            slots.push_back(table.Register(Tag(path, int(i), lines[i])));
        return slots;
    }
    // Gives an empty text when no box was shown, so it can be used in failure messages without a
    // check.
    std::string LastBox() const { return mWindows.mBoxes.empty() ? "" : mWindows.mBoxes.back().text; }

    fs::path mDir;
    std::string mReference;
    platform::TestWindowSystem mWindows;
};

// Registering alone does not read the file; the slot only becomes valid through a reparse.
TEST_F(ModValTableTest, SlotsStayInvalidUntilTheFirstReparse)
{
    ModValTable table(mReference);
    std::string path = Copy("tunables.cpp");
    const ModValRecord* slot = table.Register(Tag(path, 0, 2));
    EXPECT_FALSE(slot->valid);
}

TEST_F(ModValTableTest, ReparseReadsEveryTunableOutsideCommentsAndStrings)
{
    ModValTable table(mReference);
    std::string path = Copy("tunables.cpp", +10);
    //                                          2  3  4  4  5  6  8  9 10 11 12
    auto slots = RegisterSites(table, path, {2, 3, 4, 4, 5, 6, 8, 9, 10, 11, 12});
    EXPECT_TRUE(table.Reparse());
    EXPECT_TRUE(mWindows.mBoxes.empty()) << LastBox();

    // Both number fields are compared for every site, so a value stored in the wrong field is
    // caught too: 2.5 must leave intValue at 0, and 3 must leave doubleValue at 0.
    struct Expected {
        bool valid;
        int intValue;
        double doubleValue;
    };
    const Expected expected[] = {
        {true, 3, 0.0},   // line 2: integer
        {true, 0, 2.5},   // line 3: decimal with "f"
        {true, 4, 0.0},   // line 4, first on the line
        {true, 16, 0.0},  // line 4, second: hexadecimal
        {true, 7, 0.0},   // line 5: after a block comment holding a macro
        {true, -8, 0.0},  // line 6: after a string holding a macro and an escaped quote
        {false, 0, 0.0},  // line 8: inside a continued line comment
        {true, 0, 0.0},   // line 9: "()" is the integer 0
        {true, 0, 0.0},   // line 10: a string gives no number
        {true, 3, 0.0},   // line 11: "3" at a decimal site sets only the integer
        {true, 12, 0.0},  // line 12: "/*/" does not close the comment
    };
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE("site " + std::to_string(i));
        EXPECT_EQ(slots[i]->valid, expected[i].valid);
        EXPECT_EQ(slots[i]->intValue, expected[i].intValue);
        EXPECT_EQ(slots[i]->doubleValue, expected[i].doubleValue);
    }
}

// AddTag makes a site known before it has run. The reparse must store its value already then, so
// that a later Register with the same tag returns a slot that is valid at once.
TEST_F(ModValTableTest, ASiteThatRunsAfterTheReparseFindsItsValue)
{
    ModValTable table(mReference);
    std::string path = Copy("tunables.cpp", +10);
    table.Register(Tag(path, 0, 2));
    table.AddTag(Tag(path, 1, 13)); // known, not run yet
    EXPECT_TRUE(table.Reparse());
    const ModValRecord* late = table.Register(Tag(path, 1, 13));
    EXPECT_TRUE(late->valid);
    EXPECT_EQ(late->intValue, 13);
}

TEST_F(ModValTableTest, EditedLinesAreReadAndMovedLinesKeepTheirValues)
{
    ModValTable table(mReference);
    std::string path = Copy("tunables.cpp", +10);
    auto slots = RegisterSites(table, path, {2, 3, 13});
    ASSERT_TRUE(table.Reparse());

    // M(3) -> M(5) on line 2, M(2.5f) -> M(2.75f) on line 3, and a line inserted above line 13.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string source = text.str();
    // The replacements work on the exact fixture text, so each searched string has to be present
    // in tunables.cpp.
    source.replace(source.find("M(3)"), 4, "M(5)");
    source.replace(source.find("M(2.5f)"), 7, "M(2.75f)");
    source.insert(source.find("int Unknown"), "int Inserted();\n");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the date is set.
    std::ofstream(path, std::ios::trunc) << source;
    // Writing stamped the file with the present time, which is older than the +10 already
    // reparsed. Moving it to +20 makes it count as changed again.
    SetAge(path, +20);

    EXPECT_TRUE(table.Reparse());
    EXPECT_EQ(slots[0]->intValue, 5);
    EXPECT_EQ(slots[1]->doubleValue, 2.75);
    // The tunable now sits one line lower than its tag says, yet its slot must stay valid and keep
    // 13.
    EXPECT_TRUE(slots[2]->valid);
    EXPECT_EQ(slots[2]->intValue, 13);
}

// Both copies are older than the reference, so nothing is read and the broken literal in
// bad_value.cpp raises no error. The list names files with registered sites, here in path order
// and not in order of registration; never_run.cpp was only added as a tag and is left out.
TEST_F(ModValTableTest, AnUnchangedFileGivesTheWarningListingParsedFiles)
{
    ModValTable table(mReference);
    std::string first = Copy("tunables.cpp");
    std::string second = Copy("bad_value.cpp");
    table.Register(Tag(first, 0, 2));
    table.Register(Tag(second, 0, 1));
    table.AddTag(Tag((mDir / "never_run.cpp").string(), 0, 1));

    EXPECT_FALSE(table.Reparse());
    ASSERT_EQ(mWindows.mBoxes.size(), 1u);
    EXPECT_EQ(mWindows.mBoxes[0].caption, "MODVAL WARNING!");
    EXPECT_FALSE(mWindows.mBoxes[0].error);
    EXPECT_EQ(mWindows.mBoxes[0].text,
              "WARNING: No file changes detected.  Files parsed: \r\n  " + second + "\r\n  " + first);
}

TEST_F(ModValTableTest, NoUsedFileIsListedAsNone)
{
    ModValTable table(mReference);
    EXPECT_FALSE(table.Reparse());
    EXPECT_EQ(LastBox(), "WARNING: No file changes detected.  Files parsed: \r\n  none");
}

// The file is still dated ahead of the clock at the second call, so an unmoved date must not count
// as a change twice. Moving it from +10 to +30 does. The single box is the warning from the middle
// call.
TEST_F(ModValTableTest, OnlyAFileNewerThanTheLastReparseCountsAsChanged)
{
    ModValTable table(mReference);
    std::string path = Copy("tunables.cpp", +10);
    table.Register(Tag(path, 0, 2));
    EXPECT_TRUE(table.Reparse());
    EXPECT_FALSE(table.Reparse());
    SetAge(path, +30);
    EXPECT_TRUE(table.Reparse());
    EXPECT_EQ(mWindows.mBoxes.size(), 1u);
}

// Each case is a fixture with one error. The reparse must return false and show exactly one error
// box that names the path and line.
TEST_F(ModValTableTest, SourceErrorsStopTheReparseWithTheirLine)
{
    struct Case {
        const char* file;
        const char* text; // %s is the path
    };
    const Case cases[] = {
        {"open_quote.cpp", "ERROR in %s on line 2: Error parsing quotes"},
        {"open_block.cpp", "ERROR in %s on line 3: Error parsing c comment"},
        {"open_line_comment.cpp", "ERROR in %s on line 2: Error parsing c++ comment"},
        {"bad_value.cpp", "ERROR in %s on line 2.  Parsing Error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ModValTable table(mReference);
        std::string path = Copy(c.file, +10);
        auto slots = RegisterSites(table, path, {1, 2, 3});
        // The window system is shared by all cases, so the previous case's box has to go before
        // boxes are counted.
        mWindows.mBoxes.clear();
        EXPECT_FALSE(table.Reparse());
        ASSERT_EQ(mWindows.mBoxes.size(), 1u);
        EXPECT_EQ(mWindows.mBoxes[0].caption, "MODVAL ERROR");
        EXPECT_TRUE(mWindows.mBoxes[0].error);
        std::string expected = c.text;
        // Replaces the two characters of the placeholder with the copied file's full path.
        expected.replace(expected.find("%s"), 2, path);
        EXPECT_EQ(mWindows.mBoxes[0].text, expected);
        // What was read before the error stays; nothing after it is read.
        EXPECT_TRUE(slots[0]->valid);
        EXPECT_FALSE(slots[2]->valid);
    }
}

// The site is registered, so its file is needed, and being unable to open it ends the reparse with
// an error box instead of the no-changes warning.
TEST_F(ModValTableTest, AMissingSourceFileStopsTheReparse)
{
    ModValTable table(mReference);
    std::string path = (mDir / "gone.cpp").string();
    table.Register(Tag(path, 0, 1));
    EXPECT_FALSE(table.Reparse());
    ASSERT_EQ(mWindows.mBoxes.size(), 1u);
    EXPECT_EQ(mWindows.mBoxes[0].caption, "MODVAL ERROR!");
    EXPECT_EQ(mWindows.mBoxes[0].text, "ERROR: Unable to open " + path + " for reparsing.");
}

TEST_F(ModValTableTest, VeryLongLinesAreReadWholeAndKeepTheLineCount)
{
    ModValTable table(mReference);
    std::string path = (mDir / "long.cpp").string();
    {
        // The inner scope closes the file before SetAge; a later flush would overwrite the date.
        std::ofstream out(path);
        out << "int a = " << std::string(20000, '1') << "; int b = ModValInt(M(4));\n";
        out << "int c = ModValInt(M(" << std::string(9000, '0') << "6));\n";
        out << "int d = ModValInt(M(8));\n";
    }
    SetAge(path, +10);
    auto slots = RegisterSites(table, path, {1, 2, 3});
    EXPECT_TRUE(table.Reparse());
    EXPECT_EQ(slots[0]->intValue, 4);
    EXPECT_EQ(slots[1]->intValue, 6);
    EXPECT_EQ(slots[2]->intValue, 8);
}

// Without a readable sequence and line, everything after the prefix is taken as the file name,
// which is why the error names "not-a-position".
TEST_F(ModValTableTest, ATagWhoseTailDoesNotParseIsKeptUnderItsWholeText)
{
    ModValTable table(mReference);
    const ModValRecord* slot = table.Register("MIVO_MIVOMODVALnot-a-position");
    EXPECT_FALSE(table.Reparse());
    EXPECT_EQ(LastBox(), "ERROR: Unable to open not-a-position for reparsing.");
    EXPECT_FALSE(slot->valid);
}

// The macro itself, on this file's own sites.
int TunedFrames() { return ModValInt(M(42)); }
// 1.5 has an exact float value, so the "f" suffix loses nothing and the test can compare for
// equality.
double TunedSpeed() { return ModValDouble(M(1.5f)); }

// Calling both functions first runs their sites, so they are registered when ReparseModValues is
// called. The values must be the same before and after.
TEST(ModValMacro, YieldsTheSourceLiteralAndReadsItBackUnchanged)
{
    EXPECT_EQ(TunedFrames(), 42);
    EXPECT_EQ(TunedSpeed(), 1.5);
    platform::TestWindowSystem windows;
    platform::SetActiveWindowSystem(&windows);
    ReparseModValues();
    // The window system is a local object, so it is unhooked before it goes out of scope.
    platform::SetActiveWindowSystem(nullptr);
    // Only the caption of a parse error fails the test. The no-changes warning and the "MODVAL
    // ERROR!" for a source that cannot be opened have other captions and are accepted.
    for (const auto& box : windows.mBoxes)
        EXPECT_NE(box.caption, "MODVAL ERROR") << box.text;
    EXPECT_EQ(TunedFrames(), 42);
    EXPECT_EQ(TunedSpeed(), 1.5);
}

} // namespace
} // namespace Mivo
