/*
 * Fills a LeakTracker by hand, has it write its report, and compares the text of mem_leaks.txt
 * with the expected lines.
 */
#include "framework/app/debug/LeakTracker.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Mivo {
namespace {

// Records are added out of address order, and 0x4000 is removed again, so it must be missing from
// both the list and the total: 1 + 2 + 2048 = 2051 bytes, shown as 2KB.
TEST(LeakTracker, ReportListsLiveBlocksInAddressOrderWithTheirTotal)
{
    fs::path dir = fs::temp_directory_path() / ("leaks_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string oldFolder = platform::WorkingFolder();
    // The report goes to the working folder, so that is switched first and restored before the
    // directory is deleted.
    ASSERT_TRUE(platform::SetWorkingFolder(dir.string()));

    LeakTracker tracker;
    tracker.AddRecord(0x3000, {2048, "effects.cpp", 30});
    tracker.AddRecord(0x1000, {1, "board.cpp", 10});
    tracker.AddRecord(0x2000, {2, "board.cpp", 20});
    tracker.AddRecord(0x4000, {7, "freed.cpp", 40});
    tracker.RemoveRecord(0x4000);
    tracker.WriteLeakReport();

    std::ifstream in(dir / "mem_leaks.txt");
    std::string title;
    std::getline(in, title);
    std::stringstream rest;
    rest << in.rdbuf();
    platform::SetWorkingFolder(oldFolder);
    fs::remove_all(dir);

    // Only the title's fixed beginning is compared.
    EXPECT_EQ(title.rfind("Memory Leak Report for ", 0), 0u) << title;
    EXPECT_EQ(rest.str(), "\n"
                          "board.cpp(10) : Leak 1 byte\n"
                          "board.cpp(20) : Leak 2 bytes\n"
                          "effects.cpp(30) : Leak 2048 bytes\n" +
                              std::string(59, '-') +
                              "\n"
                              "Total Unfreed: 2051 bytes (2KB)\n\n");
}

} // namespace
} // namespace Mivo
