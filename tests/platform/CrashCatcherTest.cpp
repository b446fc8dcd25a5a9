#include "platform/CrashCatcher.h"
#include "platform/Socket.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace platform {
namespace {

TEST(CrashCatcher, FindsTheModuleOfAnAddress)
{
    uint64_t here = reinterpret_cast<uint64_t>(&CurrentThreadId);
    ModuleLocation module = FindModule(getpid(), here);
    EXPECT_EQ(module.path, std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_GE(module.section, 1);
    EXPECT_LT(module.offset, here);

    ModuleLocation nowhere = FindModule(getpid(), 16);
    EXPECT_EQ(nowhere.path, "");
    EXPECT_EQ(nowhere.section, 0);
    EXPECT_EQ(nowhere.offset, 0u);
}

TEST(CrashCatcher, ReadsOnlyWholeRecords)
{
    std::string path = (std::filesystem::temp_directory_path() / ("record-" + std::to_string(getpid()))).string();
    CrashRecord written;
    written.code = kCodeAccessViolation;
    written.frameCount = 2;
    CrashRecord read;
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(&written), sizeof written);
    }
    ASSERT_TRUE(ReadCrashRecord(path, read));
    EXPECT_EQ(read.code, kCodeAccessViolation);

    written.frameCount = CrashRecord::kMaxFrames + 1;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(&written), sizeof written);
    EXPECT_FALSE(ReadCrashRecord(path, read)) << "frame count out of range";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(&written), 10);
    EXPECT_FALSE(ReadCrashRecord(path, read)) << "cut short";
    std::filesystem::remove(path);
    EXPECT_FALSE(ReadCrashRecord(path, read)) << "missing";
}

TEST(Socket, ResolvesDottedAddressesWithoutALookup)
{
    uint32_t address = 0;
    ASSERT_TRUE(ResolveIPv4("127.0.0.1", address));
    EXPECT_EQ(address, 0x7F000001u);
    EXPECT_FALSE(ResolveIPv4("255.255.255.255", address)) << "the all-ones address is refused";
}

} // namespace
} // namespace platform
