// The debug log: one file per run in its folder with the newest few kept, the output in it
// instead of on stderr unless echoed (errors always on stderr too), and stderr again once it
// is closed.
#include "platform/Debug.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Every test gets an emptied folder under the system's temporary one. The process id in its name
// keeps test programs running at the same time apart, while tests of one process share the name,
// so the constructor clears whatever an earlier one left there.
class DebugLogTest : public ::testing::Test {
protected:
    DebugLogTest() : mFolder(fs::temp_directory_path() / ("mivo-debug-log-" + std::to_string(getpid())))
    {
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        SetDebugEcho(false); // whatever MIVO_DEBUG_STDERR says
    }
    ~DebugLogTest() override
    {
        // The log and the echo flag belong to the process, not to the fixture, so they are reset
        // here even when a test stopped halfway. The log is closed before its folder is removed.
        CloseDebugLog();
        SetDebugEcho(false);
        fs::remove_all(mFolder);
    }

    void Touch(const std::string& name) { std::ofstream(mFolder / name) << "old\n"; }
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(mFolder))
            names.insert(entry.path().filename().string());
        return names;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path mFolder;
};

TEST_F(DebugLogTest, ANewLogKeepsTheNewestEarlierOnesAndLeavesOtherFilesAlone)
{
    Touch("debug-20200101-000000-1.log");
    Touch("debug-20210101-000000-1.log");
    Touch("debug-20220101-000000-1.log");
    Touch("notes.txt");
    // The limit of 3 counts earlier logs beside the new one: 2021, 2022 and the new file stay,
    // 2020 goes. The text file neither counts nor is removed.
    ASSERT_TRUE(OpenDebugLog(mFolder.string(), 3));
    const std::string path = DebugLogPath();
    EXPECT_EQ(Names(), (std::set<std::string>{"debug-20210101-000000-1.log", "debug-20220101-000000-1.log",
                                              fs::path(path).filename().string(), "notes.txt"}));
}

TEST_F(DebugLogTest, OutputGoesToTheLogAndToStderrOnlyWhenEchoed)
{
    // Neither "made" nor "below" exists yet, so opening has to create both levels.
    ASSERT_TRUE(OpenDebugLog((mFolder / "made" / "below").string(), 5));
    testing::internal::CaptureStderr();
    DebugOutput("quiet line\n");
    SetDebugEcho(true);
    DebugOutput("echoed line\n");
    SetDebugEcho(false);
    // The path is taken while the log is open, because it is empty after closing.
    const std::string path = DebugLogPath();
    CloseDebugLog();
    DebugOutput("after the log\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "echoed line\nafter the log\n");
    EXPECT_EQ(Read(path), "quiet line\nechoed line\n");
    EXPECT_EQ(DebugLogPath(), "");
}

// A fatal error that no window can show must reach whoever started the program, echo or not.
TEST_F(DebugLogTest, ErrorOutputGoesToTheLogAndToStderrAlways)
{
    ASSERT_TRUE(OpenDebugLog(mFolder.string(), 5));
    testing::internal::CaptureStderr();
    ErrorOutput("error line\n");
    DebugOutput("quiet line\n");
    SetDebugEcho(true);
    ErrorOutput("echoed error\n");
    SetDebugEcho(false);
    // Kept for reading the file back below, since closing forgets the path.
    const std::string path = DebugLogPath();
    CloseDebugLog();
    ErrorOutput("after the log\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error line\nechoed error\nafter the log\n");
    EXPECT_EQ(Read(path), "error line\nquiet line\nechoed error\n");
}

TEST_F(DebugLogTest, AFolderThatCannotBeMadeLeavesTheOutputOnStderr)
{
    // A plain file where a parent folder is needed makes the creation fail whatever rights the
    // test runs with.
    Touch("file");
    EXPECT_FALSE(OpenDebugLog((mFolder / "file" / "logs").string(), 5));
    testing::internal::CaptureStderr();
    DebugOutput("still here\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "still here\n");
}

} // namespace
} // namespace platform
