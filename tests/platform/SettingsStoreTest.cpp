/*
 * Checks the settings store by writing values through its calls and reading them back, or by
 * planting a settings file by hand and reading that. Each test gets a fresh temporary folder as
 * the store's root, and the fixture takes both away afterwards. The root belongs to the whole
 * process, so a forked child inherits it and meets its parent only in the files below it. A key's
 * backslashes become folders and its last part names a ".settings" file, which is why the planted
 * files for SOFTWARE\Game lie at SOFTWARE/Game.settings.
 */
#include "platform/SettingsStore.h"

#include "platform/AtomicFile.h"
#include "tests/support/PlantedFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::SettingValue;

// The four bytes go lowest first whatever the machine's own order: 800 is 0x320 and becomes 20 03
// 00 00 in hex.
SettingValue Dword(uint32_t n)
{
    return {platform::kSettingDword, {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)}};
}

// The data holds the characters alone, with no closing zero byte, so an empty text has no data at
// all.
SettingValue Text(const std::string& s) { return {platform::kSettingString, {s.begin(), s.end()}}; }

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the finished name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/mivo-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        platform::SetSettingsRoot(mRoot);
    }
    void TearDown() override
    {
        // The root outlives the fixture object, so it is moved off this folder before the folder
        // is deleted.
        platform::SetSettingsRoot("");
        std::filesystem::remove_all(mRoot);
    }
    std::string mRoot;
};

TEST_F(SettingsStoreTest, ValuesOfEveryTypeRoundTripThroughTheFile)
{
    std::string awkward("quote\" back\\slash\nnewline \x01\xff", 25);
    // The less usual cases are a dword of two bytes, which must not come back padded to four, a
    // type number without a name here (77), and a value name holding quotes, spaces and an equals
    // sign. For -12 the bytes are F4 FF FF FF.
    const std::pair<std::string, SettingValue> cases[] = {
        {"MusicVolume", Dword(85)},
        {"PreferredX", Dword(uint32_t(-12))},
        {"Name", Text(awkward)},
        {"Empty", Text("")},
        {"Blob", {platform::kSettingBinary, {0, 1, 0xfe, 0xff}}},
        {"ShortDword", {platform::kSettingDword, {7, 0}}},
        {"Odd \"name\" = x", {77, {9}}},
    };
    for (const auto& [name, value] : cases)
        ASSERT_TRUE(platform::WriteSetting("SOFTWARE\\Maker\\Game", name, value)) << name;
    // Reading starts only after the last write, so each value must also have survived the writes
    // of those after it.
    for (const auto& [name, value] : cases) {
        SettingValue read;
        ASSERT_TRUE(platform::ReadSetting("SOFTWARE\\Maker\\Game", name, &read)) << name;
        EXPECT_EQ(read.type, value.type) << name;
        EXPECT_EQ(read.data, value.data) << name;
    }
    std::ifstream file(mRoot + "/SOFTWARE/Maker/Game.settings");
    std::stringstream text;
    text << file.rdbuf();
    // Pins the form on disk: a dword stands as a decimal number after its quoted name, one value
    // to a line.
    EXPECT_NE(text.str().find("dword \"MusicVolume\" 85\n"), std::string::npos) << text.str();
}

TEST_F(SettingsStoreTest, AnotherProcessReadsWhatOneWrote)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves by _exit, so it neither runs on into the checks below nor flushes output
    // buffers copied from the parent.
    if (child == 0)
        _exit(platform::WriteSetting("SOFTWARE\\Game", "Muted", Dword(3)) ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SettingValue read;
    ASSERT_TRUE(platform::ReadSetting("SOFTWARE\\Game", "Muted", &read));
    EXPECT_EQ(read.data, Dword(3).data);
}

TEST_F(SettingsStoreTest, MissingKeysAndValuesAreNotFound)
{
    SettingValue read;
    EXPECT_FALSE(platform::ReadSetting("SOFTWARE\\None", "X", &read));
    ASSERT_TRUE(platform::WriteSetting("SOFTWARE\\Game", "A", Dword(1)));
    EXPECT_FALSE(platform::ReadSetting("SOFTWARE\\Game", "B", &read));
    EXPECT_FALSE(platform::DeleteSetting("SOFTWARE\\Game", "B"));
    EXPECT_TRUE(platform::DeleteSetting("SOFTWARE\\Game", "A"));
    EXPECT_FALSE(platform::ReadSetting("SOFTWARE\\Game", "A", &read));
}

TEST_F(SettingsStoreTest, DeletingAKeyRemovesItsSubkeysAndLeavesSiblings)
{
    ASSERT_TRUE(platform::WriteSetting("SOFTWARE\\Game\\Test3D", "RuntimeError", Dword(1)));
    ASSERT_TRUE(platform::WriteSetting("SOFTWARE\\Game\\Test3D\\Deep", "X", Dword(2)));
    ASSERT_TRUE(platform::WriteSetting("SOFTWARE\\Game", "Muted", Dword(0)));
    EXPECT_TRUE(platform::DeleteSettingsKey("SOFTWARE\\Game\\Test3D"));
    // The second call finds nothing left to delete, which counts as a failure.
    EXPECT_FALSE(platform::DeleteSettingsKey("SOFTWARE\\Game\\Test3D"));
    SettingValue read;
    EXPECT_FALSE(platform::ReadSetting("SOFTWARE\\Game\\Test3D\\Deep", "X", &read));
    EXPECT_TRUE(platform::ReadSetting("SOFTWARE\\Game", "Muted", &read));
}

TEST_F(SettingsStoreTest, KeyNamesThatCouldLeaveTheRootAreRefused)
{
    // Refused are the empty key, parts that are "." or "..", a slash inside a part, and an empty
    // part in the middle, at the end or at the start.
    for (const char* key : {"", "SOFTWARE\\..\\..\\etc", "SOFTWARE\\a/b", "SOFTWARE\\\\Game", "SOFTWARE\\",
                            "\\SOFTWARE", "SOFTWARE\\."}) {
        EXPECT_FALSE(platform::WriteSetting(key, "X", Dword(1))) << key;
        EXPECT_FALSE(platform::DeleteSettingsKey(key)) << key;
    }
    // A refusal must come before any folder is made: not even SOFTWARE may be left behind.
    EXPECT_TRUE(std::filesystem::is_empty(mRoot));
}

TEST_F(SettingsStoreTest, DamagedLinesAreSkippedAndTheRestIsRead)
{
    std::filesystem::create_directories(mRoot + "/SOFTWARE");
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the first read. TooBig exceeds 4294967295, the most 32 bits hold; Open lacks its
    // closing quote; Odd has three hex digits, which make no whole number of bytes.
    std::ofstream(mRoot + "/SOFTWARE/Game.settings") << "# note\n"
                                                       "dword \"Good\" 5\n"
                                                       "dword \"TooBig\" 99999999999\n"
                                                       "sz \"Open\n"
                                                       "hex(3) \"Odd\" abc\n"
                                                       "garbage\n";
    SettingValue read;
    EXPECT_TRUE(platform::ReadSetting("SOFTWARE\\Game", "Good", &read));
    for (const char* name : {"TooBig", "Open", "Odd"})
        EXPECT_FALSE(platform::ReadSetting("SOFTWARE\\Game", name, &read)) << name;
}

// What a damaged folder may hold under a settings file's name reads as no file, and reading
// never waits on it.
TEST_F(SettingsStoreTest, ASettingsFileThatIsNoFileReadsAsNone)
{
    std::filesystem::create_directories(mRoot + "/SOFTWARE");
    const std::filesystem::path file = mRoot + "/SOFTWARE/Game.settings";
    for (const Mivo::test::Planted& planted : Mivo::test::NonRegularFiles()) {
        // The entry planted in the round before may be a folder with contents, which a plain
        // remove would refuse.
        std::filesystem::remove_all(file);
        ASSERT_TRUE(planted.make(file)) << planted.what;
        Mivo::test::PipeWatch watch(file);
        SettingValue read;
        EXPECT_FALSE(platform::ReadSetting("SOFTWARE\\Game", "Muted", &read)) << planted.what;
        EXPECT_EQ(watch.Waiters(), 0) << "reading waited on " << planted.what;
    }
}

TEST_F(SettingsStoreTest, HandEditsWithCrLfAreReadAndKeptOnTheNextWrite)
{
    std::filesystem::create_directories(mRoot + "/SOFTWARE");
    std::ofstream(mRoot + "/SOFTWARE/Game.settings") << "# edited elsewhere\r\n"
                                                       "dword \"Width\" 800\r\n"
                                                       "sz \"Name\" \"Ann\"\r\n";
    // The write comes before the first read, so the checks below see what it kept of the
    // hand-written lines.
    ASSERT_TRUE(platform::WriteSetting("SOFTWARE\\Game", "Height", Dword(600)));
    SettingValue read;
    ASSERT_TRUE(platform::ReadSetting("SOFTWARE\\Game", "Width", &read));
    EXPECT_EQ(read.data, Dword(800).data);
    ASSERT_TRUE(platform::ReadSetting("SOFTWARE\\Game", "Name", &read));
    // Exactly three bytes are expected: a carriage return taken into the value would fail here.
    EXPECT_EQ(read.data, Text("Ann").data);
}

TEST_F(SettingsStoreTest, TwoProcessesWritingOneKeyKeepEachOthersValues)
{
    constexpr int kWrites = 20;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            bool ok = true;
            // The write stands before "&& ok", so one failure does not skip the writes after it.
            // The names run from 0-0 to 1-19, so the two children never write the same value.
            for (int i = 0; i < kWrites; ++i)
                ok = platform::WriteSetting("SOFTWARE\\Game", std::to_string(c) + "-" + std::to_string(i), Dword(i)) && ok;
            _exit(ok ? 0 : 1);
        }
    }
    // Both children must have ended before the values are read. If each rewrote the file from a
    // copy read before the other's write, some of the 40 values would be missing.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kWrites; ++i) {
            SettingValue read;
            EXPECT_TRUE(platform::ReadSetting("SOFTWARE\\Game", std::to_string(c) + "-" + std::to_string(i), &read))
                << c << "-" << i;
        }
}

TEST_F(SettingsStoreTest, AnUnwritableKeyReportsFailureAndKeepsTheOldFile)
{
    ASSERT_TRUE(platform::WriteSetting("SOFTWARE\\Game", "A", Dword(1)));
    // A full disk makes the write fail.
    platform::InjectWriteFailureAfter(0);
    // EXPECT and not ASSERT: a fatal failure would return here and leave the injected fault on for
    // later tests.
    EXPECT_FALSE(platform::WriteSetting("SOFTWARE\\Game", "A", Dword(2)));
    platform::InjectWriteFailureAfter(-1);
    SettingValue read;
    ASSERT_TRUE(platform::ReadSetting("SOFTWARE\\Game", "A", &read));
    EXPECT_EQ(read.data, Dword(1).data);
}

} // namespace
