// The product version the build stamps into the program, read back from program files.
#include "AppTestSupport.h"

#include "framework/app/ProductVersion.h"
#include "platform/FileSystem.h"

#include <fstream>

namespace Mivo::test {
namespace {

TEST(ProductVersion, TheProgramCarriesTheBuildsVersion)
{
    std::string built = BuiltProductVersion();
    EXPECT_FALSE(built.empty());
    // Compares the version compiled into the code with the one found by reading the running
    // program's own file.
    EXPECT_EQ(ReadProductVersion(platform::ProgramPath()), built);
}

TEST(ProductVersion, OnlyAWholeStampCounts)
{
    std::string folder = ::testing::TempDir();
    // Joined at run time, so this line adds no whole marker literal to the test program, whose
    // file the first test searches.
    std::string marker = std::string("\x7f") + "MIVO-PRODUCT-VERSION:";
    struct Case {
        const char* name;
        std::string bytes;
        std::string version;
    };
    // A stamp needs the marker, readable text and a closing zero byte. The zero is appended as a
    // string of its own because one inside a literal would cut it short.
    const Case cases[] = {
        {"stamped", "ELF..." + marker + "2.5.1" + std::string(1, '\0') + "tail", "2.5.1"},
        {"no stamp", "just some bytes", ""},
        {"no end", "xx" + marker + "2.5.1", ""},
        {"not text", marker + "2.\x01" + std::string(1, '\0'), ""},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) {
        // Only the third character is replaced: "no stamp" gives "no_stamp", "stamped" gives
        // "st_mped". The file names stay distinct.
        std::string path = folder + "version-" + std::string(c.name).replace(2, 1, "_") + ".bin";
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the read.
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(ReadProductVersion(path), c.version) << c.name;
    }
    EXPECT_EQ(ReadProductVersion(folder + "missing.bin"), "");
}

using ProductVersionAppTest = AppTest;

TEST_F(ProductVersionAppTest, TheApplicationTakesItsProgramsVersion)
{
    TestApp app(*mClock);
    EXPECT_EQ(app.mProductVersion, BuiltProductVersion());
    EXPECT_NE(app.AppendDebugInfo().find(std::string("Version: ") + BuiltProductVersion() + "\r\n"),
              std::string::npos);
}

} // namespace
} // namespace Mivo::test
