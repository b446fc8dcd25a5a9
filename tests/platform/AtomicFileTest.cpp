// Whole-file replacement against what a user's machine does to it: a second process writing
// the same file at the same moment, temporary files left by a kill, a file-size limit.
// Processes are forked children of the test; they report through their exit status.
#include "platform/AtomicFile.h"
#include "tests/support/PausedWrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Mivo::test::PausedWrite;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Replace(const fs::path& path, const std::string& bytes)
{
    return platform::ReplaceFileContents(path.string(), bytes.data(), bytes.size());
}

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The exit code of a child that exited, or -1 with the signal that ended it in `signal`.
int ExitCode(pid_t child, int* signal)
{
    int status = 0;
    waitpid(child, &status, 0);
    *signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/mivo-atomic-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
        mFile = mFolder / "save.dat";
    }
    void TearDown() override { fs::remove_all(mFolder); }

    fs::path mFolder;
    fs::path mFile;
};

// Two copies of a program saving one file: the second starts its write, the first saves
// whole in the middle of it, then the second ends its own. Each save that reports success
// leaves exactly its bytes; the second, shorter content must not land on the first's inode
// and leave its tail behind.
TEST_F(AtomicFileTest, TwoProcessesWritingOneFileEachLeaveItWhole)
{
    const std::string first(40, 'F');
    const std::string second = "second, shorter";
    PausedWrite child;
    ASSERT_TRUE(child.Start([&] { return Replace(mFile, second); })) << "the child never began its write";

    EXPECT_TRUE(Replace(mFile, first));
    EXPECT_EQ(ReadAll(mFile), first);
    std::string what;
    EXPECT_TRUE(child.Finish(&what)) << what;
    EXPECT_EQ(ReadAll(mFile), second);
    EXPECT_EQ(Names(mFolder), std::set<std::string>{"save.dat"});
}

// Temporary files that a killed write left are removed by the next write of the same file;
// one that a write in progress holds, and every other name, stay.
TEST_F(AtomicFileTest, AWriteRemovesTheTemporaryFilesThatKilledWritesLeft)
{
    ASSERT_TRUE(Replace(mFile, "old"));
    const char* stale[] = {"save.dat.AbC123.tmp", "save.dat.tmp"};
    const char* kept[] = {"save.dat.AbC12.tmp", "save.dat.AbC1234.tmp", "save.dat.AbC-23.tmp",
                          "save.dat.AbC123.tmp.x", "other.dat.AbC123.tmp", "save.dat.bad"};
    for (const char* name : stale)
        std::ofstream(mFolder / name) << "half";
    for (const char* name : kept)
        std::ofstream(mFolder / name) << "other";
    fs::create_symlink(mFile, mFolder / "save.dat.Link00.tmp");
    std::ofstream(mFolder / "save.dat.Held00.tmp") << "being written";
    int held = open((mFolder / "save.dat.Held00.tmp").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    ASSERT_TRUE(Replace(mFile, "new"));
    close(held);

    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert({"save.dat", "save.dat.Link00.tmp", "save.dat.Held00.tmp"});
    EXPECT_EQ(Names(mFolder), expected);
    EXPECT_EQ(ReadAll(mFile), "new");
    EXPECT_EQ(ReadAll(mFolder / "save.dat.Held00.tmp"), "being written");
}

// Under `ulimit -f` a write past the limit fails like a full disk: the old file stays and
// the program goes on, instead of being ended by SIGXFSZ.
TEST_F(AtomicFileTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram)
{
    ASSERT_TRUE(Replace(mFile, "old"));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(2);
        bool small = Replace(mFile, std::string(100, 's'));
        bool large = Replace(mFile, std::string(10000, 'L'));
        _exit(small && !large ? 0 : 1);
    }
    int signal = 0;
    EXPECT_EQ(ExitCode(child, &signal), 0) << "ended by signal " << signal;
    EXPECT_EQ(ReadAll(mFile), std::string(100, 's'));
    EXPECT_EQ(Names(mFolder), std::set<std::string>{"save.dat"});
}

} // namespace
