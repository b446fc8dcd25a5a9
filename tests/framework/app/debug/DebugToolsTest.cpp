/*
 * Checks the screenshot and image dump tools by running them against a throwaway user data folder
 * and reading back the files they leave. The fixture points the shared user data folder setting at
 * its own temporary directory and puts the old one back afterwards, so TakeScreenshot and
 * DumpImages write below mDir. Screenshots land in _screenshots and are checked for numbering,
 * pixels and leftovers. The dump lands in _dump and is checked as an HTML page plus its full-size
 * pictures and thumbnails.
 */
#include "framework/app/debug/ImageDump.h"
#include "framework/app/debug/Screenshots.h"
#include "framework/common/Paths.h"
#include "framework/images/ImageLib.h"
#include "framework/images/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace Mivo {
namespace {

// A fresh user data folder for each test.
class DebugToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder setting outlives a single test, so the old value is kept here for TearDown to
        // put back.
        mOldFolder = GetUserDataFolder();
        // Process id and test name together keep test processes running side by side out of each
        // other's folders.
        mDir = fs::temp_directory_path() / ("debugtools_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        SetUserDataFolder(mDir.string());
    }
    void TearDown() override
    {
        // Restored before the folder is deleted, so the setting never names a directory that is
        // gone.
        SetUserDataFolder(mOldFolder);
        fs::remove_all(mDir);
    }
    static void Touch(const fs::path& path) { std::ofstream(path) << "x"; }
    static std::string ReadText(const fs::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string mOldFolder;
    fs::path mDir;
};

// Only names of the form image<number>.png count: picture40.png and image50.jpg are passed over,
// so the highest is 12 and the next number is 13. A folder that does not exist starts at 1.
TEST_F(DebugToolsTest, ScreenshotsTakeTheNumberAboveTheHighestPresent)
{
    fs::path shots = mDir / "_screenshots";
    fs::create_directories(shots);
    for (const char* name : {"image3.png", "image12.png", "picture40.png", "image50.jpg"})
        Touch(shots / name);
    EXPECT_EQ(NextScreenshotNumber(shots.string()), 13);
    EXPECT_EQ(NextScreenshotNumber((mDir / "missing").string()), 1);

    // The alpha bytes differ on purpose: the written picture must be opaque whatever the screen
    // holds there, so 0x00112233 is expected back as 0xFF112233.
    const uint32_t pixels[] = {0x00112233, 0x80FF0000, 0xFF00FF00, 0x12345678, 0xFFFFFFFF, 0x00000000};
    MemoryImage screen;
    screen.SetPixels(pixels, 3, 2, false);
    EXPECT_EQ(TakeScreenshot(&screen), (shots / "image13.png").string());
    EXPECT_EQ(TakeScreenshot(&screen), (shots / "image14.png").string());
    // The earlier file still holds the "x" from Touch, so new shots did not overwrite it.
    EXPECT_EQ(ReadText(shots / "image12.png"), "x");

    auto written = ImageLib::ReadPngImage((shots / "image13.png").string());
    ASSERT_TRUE(written);
    ASSERT_EQ(written->mWidth, 3);
    ASSERT_EQ(written->mHeight, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(written->mBits[i], pixels[i] | 0xFF000000u) << "pixel " << i;
}

// The picture is written beside its name and renamed: the folder never holds a partial
// picture under a screenshot's name, nor a leftover once the shot is done or has failed.
TEST_F(DebugToolsTest, AScreenshotAppearsOnlyWhole)
{
    // The folder is not created here; the first TakeScreenshot has to make it.
    fs::path shots = mDir / "_screenshots";
    const uint32_t pixels[] = {0xFF102030, 0xFF405060};
    MemoryImage screen;
    screen.SetPixels(pixels, 2, 1, false);
    ASSERT_EQ(TakeScreenshot(&screen), (shots / "image1.png").string());
    // The partial file's name taken by a folder: the write fails and leaves no picture.
    fs::create_directories(shots / "image2.png.part");
    // The next number is 2, so the shot wants image2.png.part, which cannot be opened for writing
    // while a folder has that name. Failure is reported as an empty path.
    EXPECT_EQ(TakeScreenshot(&screen), "");
    fs::remove(shots / "image2.png.part");

    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(shots))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"image1.png"});
}

// Both a null screen and an image without pixels give an empty path, and no image1.png appears.
TEST_F(DebugToolsTest, AScreenshotNeedsAScreen)
{
    EXPECT_EQ(TakeScreenshot(nullptr), "");
    MemoryImage empty;
    EXPECT_EQ(TakeScreenshot(&empty), "");
    EXPECT_FALSE(fs::exists(mDir / "_screenshots" / "image1.png"));
}

// Three images go in as tuned, empty, plain and must come out by total size: 2,112, 1,024 and 0
// bytes. The row order also fixes the file numbers, so plain becomes img0001.png although it was
// passed last.
TEST_F(DebugToolsTest, ImageDumpListsEveryImageLargestFirstWithItsPictures)
{
    std::vector<uint32_t> redBlue(16 * 16);
    for (int i = 0; i < 256; ++i)
        redBlue[i] = (i % 16) < 8 ? 0xFFFF0000 : 0xFF0000FF;
    MemoryImage plain;
    plain.SetPixels(redBlue.data(), 16, 16, true);
    plain.mFilePath = "images/plate";

    std::vector<uint32_t> small(4 * 4, 0x80808080);
    MemoryImage tuned;
    tuned.SetPixels(small.data(), 4, 4, false);
    tuned.SetVolatile(true);
    tuned.ForceAlphaFlags(true, false);

    MemoryImage empty; // no pixels at all

    // The stale dump goes away.
    fs::create_directories(mDir / "_dump");
    Touch(mDir / "_dump" / "img0009.png");

    // The dump asks this callback about each image's texture. Rows it leaves untouched show an
    // empty texture cell; for tuned, format 2 is printed as A4R4G4B4.
    auto textures = [&](const MemoryImage& image, ImageDumpRow& row) {
        if (&image == &tuned) {
            row.texture = 2048;
            row.textureFormat = 2;
        }
    };
    DumpImages({&tuned, &empty, &plain}, textures);

    std::string page = ReadText(mDir / "_dump" / "imagelist.html");
    std::string head = "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The title between the head and the closing tags is not compared.
    ASSERT_EQ(page.rfind(head, 0), 0u);
    size_t body = page.find("</B></FONT><BR>\n");
    ASSERT_NE(body, std::string::npos);
    // Pixels take 4 bytes each: tuned has 4 x 4 x 4 = 64 plus 2,048 of texture, making 2,112, and
    // plain has 16 x 16 x 4 = 1,024. The totals row therefore shows 3,136 overall, 1,088 for mBits
    // and 2,048 for textures.
    EXPECT_EQ(page.substr(body),
              "</B></FONT><BR>\n"
              "Total Image Allocation: 3,136 bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4><TR>\n"
              "<TD><A HREF=img0000.png><IMG SRC=thumb0000.jpg WIDTH=64 HEIGHT=64></A></TD>\n"
              "<TD ALIGN=RIGHT>4 x 4<BR>2,112 bytes</TD>\n"
              "<TD>mBits<BR>64</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>Texture<BR>A4R4G4B4<BR>2,048</TD>\n"
              "<TD>Volatile</TD>\n<TD>Forced</TD>\n<TD>&nbsp;</TD>\n<TD>HasTrans</TD>\n"
              "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>&nbsp;</TD>\n"
              "</TR>\n"
              "<TR>\n"
              "<TD><A HREF=img0001.png><IMG SRC=thumb0001.jpg WIDTH=64 HEIGHT=64></A></TD>\n"
              "<TD ALIGN=RIGHT>16 x 16<BR>1,024 bytes</TD>\n"
              "<TD>mBits<BR>1,024</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>&nbsp;</TD>\n"
              "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>images/plate</TD>\n"
              "</TR>\n"
              "<TR>\n"
              "<TD><A HREF=img0002.png><IMG SRC=thumb0002.jpg WIDTH=64 HEIGHT=64></A></TD>\n"
              "<TD ALIGN=RIGHT>0 x 0<BR>0 bytes</TD>\n"
              "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>&nbsp;</TD>\n"
              "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>&nbsp;</TD>\n"
              "</TR>\n"
              "<TD>Totals</TD>\n"
              "<TD>3,136</TD>\n<TD>1,088</TD>\n<TD>0</TD>\n<TD>0</TD>\n<TD>2,048</TD>\n"
              "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>0</TD>\n<TD>0</TD>\n<TD>0</TD>\n"
              "<TD>&nbsp;</TD>\n"
              "</TABLE></CENTER></BODY></HTML>\n");

    EXPECT_FALSE(fs::exists(mDir / "_dump" / "img0009.png"));
    // An image without pixels keeps its row and links in the page, but no picture files are
    // written for it.
    EXPECT_FALSE(fs::exists(mDir / "_dump" / "img0002.png"));
    EXPECT_FALSE(fs::exists(mDir / "_dump" / "thumb0002.jpg"));

    auto full = ImageLib::ReadPngImage((mDir / "_dump" / "img0001.png").string());
    ASSERT_TRUE(full);
    EXPECT_TRUE(std::equal(redBlue.begin(), redBlue.end(), full->mBits));

    // The thumbnail keeps the left half red and the right half blue (within JPEG's loss).
    auto thumb = ImageLib::ReadJpegImage((mDir / "_dump" / "thumb0001.jpg").string());
    ASSERT_TRUE(thumb);
    ASSERT_EQ(thumb->mWidth, 64);
    ASSERT_EQ(thumb->mHeight, 64);
    // Picks one 8-bit channel out of a 64-pixel-wide thumbnail: shift 16 is red, shift 0 is blue.
    auto channel = [&](int x, int y, int shift) { return int(thumb->mBits[y * 64 + x] >> shift & 0xFF); };
    // The 16-pixel picture is enlarged four times, so thumbnail column 10 comes from source column
    // 2 (red) and column 53 from column 13 (blue). Both lie well away from the colour edge at
    // column 32, where JPEG blurs most.
    EXPECT_GT(channel(10, 30, 16), 200);
    EXPECT_LT(channel(10, 30, 0), 60);
    EXPECT_LT(channel(53, 30, 16), 60);
    EXPECT_GT(channel(53, 30, 0), 200);
}

} // namespace
} // namespace Mivo
