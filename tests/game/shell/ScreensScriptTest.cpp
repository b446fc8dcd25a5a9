// scripts/screens.sh run on the built program up to the quit question: it must leave a picture
// of every screen it visits, and the screens that do not move by themselves must look as their golden
// pictures do. The script takes its pictures at moments of wall-clock time, so a few pixels
// of a fade or a sparkle may differ; anything more is a change of the screen. Skipped
// without a virtual X server or xdotool.
#include "framework/images/ImageLib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace Mivo::test {
namespace {

// A pixel differs when one of its channels is this far off; at most this share may.
constexpr int kChannelTolerance = 24;
constexpr double kDifferingShare = 0.01;

bool Installed(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

bool FarApart(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > kChannelTolerance)
            return true;
    }
    return false;
}

void ExpectCloseToGolden(const std::filesystem::path& shot, const std::string& golden)
{
    if (std::getenv("MIVO_UPDATE_GOLDEN"))
        std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
    auto actual = ImageLib::ReadPngImage(shot.string());
    auto expected = ImageLib::ReadPngImage(golden);
    ASSERT_NE(actual, nullptr) << shot;
    ASSERT_NE(expected, nullptr) << golden;
    ASSERT_EQ(actual->mWidth, expected->mWidth) << golden;
    ASSERT_EQ(actual->mHeight, expected->mHeight) << golden;
    const int pixels = actual->mWidth * actual->mHeight;
    int differing = 0;
    for (int i = 0; i < pixels; ++i)
        differing += FarApart(actual->mBits[i], expected->mBits[i]);
    EXPECT_LE(differing, int(pixels * kDifferingShare)) << shot.filename() << " against " << golden;
}

TEST(ScreensScriptTest, EveryScreenIsShotAndTheStillOnesMatchTheirGoldens)
{
#ifdef MIVO_SANITIZED_BUILD
    GTEST_SKIP() << "the script waits by the clock, set for the program at its normal speed";
#endif
    if (!Installed("xvfb-run") || !Installed("xdotool"))
        GTEST_SKIP() << "xvfb-run or xdotool is not installed: the screens are not taken";
    // A folder of this run's own: builds side by side on one machine run this test together.
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("mivo-screens-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(out);
    // The still screens come first. The deeper ones never rest (the comic's lines come one
    // by one, the board's clock runs) and take minutes more, so the test stops after the last
    // still one.
    const std::string command = std::string("SCREENS_UNTIL=quit bash ") + MIVO_SOURCE_DIR + "/scripts/screens.sh " + out.string() + " " +
                                MIVO_PROGRAM + " >" + (out.string() + ".log") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << out.string() << ".log";
    for (const char* name : {"logos", "title", "new_player", "main_menu", "options", "users", "help", "quit"})
        EXPECT_TRUE(std::filesystem::exists(out / (std::string(name) + ".png"))) << name;
    for (const char* name : {"title", "new_player", "main_menu", "options", "users", "help", "quit"})
        ExpectCloseToGolden(out / (std::string(name) + ".png"),
                            std::string(MIVO_TEST_DATA_DIR) + "/game/shell/screens/" + name + ".png");
    std::filesystem::remove_all(out);
    if (!HasFailure())
        std::filesystem::remove(out.string() + ".log");
}

} // namespace
} // namespace Mivo::test
