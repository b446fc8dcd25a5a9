// Choosing readers by name, alpha companions, and the writers.

#include "tests/framework/images/ImageLibTestSupport.h"

#include <algorithm>
#include <array>

namespace Mivo::ImageLib::Testing {
namespace {

class ImageLibNames : public ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        // Three pictures of different sizes under one name, in a folder with a dot.
        Copy("opaque.jpg", "pics.old/ball.jpg"); // 16 x 16
        Copy("soft.png", "pics.old/ball.png");   // 4 x 4
        Copy("twoframes.gif", "pics.old/ball.gif"); // 4 x 3
    }
};

TEST_F(ImageLibNames, ExtensionPicksTheReaderAndNoneTriesAllInOrder)
{
    struct Case {
        const char* name;
        int width; // 0: no picture
    } cases[] = {
        {"pics.old/ball", 16},      // the dot before the slash is no extension; JPEG before PNG
        {"pics.old/ball.PNG", 4},   // any case of extension
        {"pics.old/BALL.gif", 4},   // any case of file name on the disk
        {"pics.old\\ball.png", 4},  // either separator
        {"pics.old/ball.bmp", 0},   // no such reader
        {"pics.old/ball.jpeg", 0},
        {"pics.old/ball.", 0},
        {"pics.old/ball.png.gif", 0},
        {"pics.old/missing", 0},
    };
    for (const Case& c : cases) {
        auto image = LoadImageByExtension(Path(c.name), false);
        if (c.width == 0) {
            EXPECT_EQ(image, nullptr) << c.name;
        } else {
            ASSERT_NE(image, nullptr) << c.name;
            EXPECT_EQ(image->mWidth, c.width) << c.name;
        }
    }
}

class ImageLibCompanions : public ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        for (const char* name : {"ball.jpg", "_ball.png", "wrongsize.jpg", "_wrongsize.png", "_lonely.png",
                                 "tail.jpg", "tail_.gif"})
            Copy(name, std::string("images/") + name);
    }
    void TearDown() override
    {
        AlphaColor = 0x00FFFFFF;
        ScratchFolder::TearDown();
    }
};

TEST_F(ImageLibCompanions, CompanionBlueBecomesAlphaWhenSizesMatch)
{
    // "ball" finds ball.jpg, and "_ball" finds the grey _ball.png through probing too.
    auto image = LoadImageByExtension(Path("images/ball"), true);
    ASSERT_NE(image, nullptr);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(Pixel(*image, x, y) >> 24, uint32_t(x * 32 + y)) << x << ", " << y;
            EXPECT_TRUE(Near(Pixel(*image, x, y) & 0xFFFFFF, 0x00C800, 6));
        }
    auto plain = LoadImageByExtension(Path("images/ball.jpg"), false);
    EXPECT_EQ(Pixel(*plain, 3, 3) >> 24, 0xFFu);
    // With an extension the companion keeps it: "_ball.jpg" does not exist.
    auto withExtension = LoadImageByExtension(Path("images/ball.jpg"), true);
    EXPECT_EQ(Pixel(*withExtension, 3, 3) >> 24, 0xFFu);
}

TEST_F(ImageLibCompanions, CompanionOfAnotherSizeLeavesThePicture)
{
    auto image = LoadImageByExtension(Path("images/wrongsize"), true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mWidth, 8);
    EXPECT_EQ(Pixel(*image, 0, 0) >> 24, 0xFFu);
}

TEST_F(ImageLibCompanions, CompanionAloneTakesTheAlphaColour)
{
    auto white = LoadImageByExtension(Path("images/lonely"), true);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->mWidth, 3);
    EXPECT_EQ(white->mHeight, 2);
    EXPECT_EQ(Pixel(*white, 2, 1), 0xC8FFFFFFu);

    AlphaColor = 0x00123456;
    auto coloured = LoadImageByExtension(Path("images/lonely"), true);
    EXPECT_EQ(Pixel(*coloured, 0, 0), 0x00123456u);
    EXPECT_EQ(Pixel(*coloured, 1, 0), 0x64123456u);
    EXPECT_EQ(LoadImageByExtension(Path("images/lonely"), false), nullptr);
}

TEST_F(ImageLibCompanions, TrailingUnderscoreFormServesNamesWithoutExtension)
{
    // tail_.gif is grey 0x80 throughout.
    auto image = LoadImageByExtension(Path("images/tail"), true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Pixel(*image, 1, 1) >> 24, 0x80u);
    EXPECT_EQ(Pixel(*LoadImageByExtension(Path("images/tail.jpg"), true), 1, 1) >> 24, 0xFFu);
}

// Pixels of every alpha and colour, so a channel mix-up or a lost byte shows.
std::unique_ptr<Image> Pattern(int width, int height)
{
    auto image = std::make_unique<Image>();
    image->mWidth = width;
    image->mHeight = height;
    image->mBits = new uint32_t[size_t(width) * size_t(height)];
    uint32_t seed = 99;
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        seed = seed * 1664525 + 1013904223;
        image->mBits[i] = seed;
    }
    return image;
}

class ImageLibWriters : public ScratchFolder {};

TEST_F(ImageLibWriters, PngRoundTripIsExact)
{
    for (auto [width, height] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{1024, 768}}) {
        auto original = Pattern(width, height);
        ASSERT_TRUE(WritePngImage(Path("out.png"), *original));
        auto read = ReadPngImage(Path("out.png"));
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(SamePixels(*read, *original)) << width << "x" << height;
    }
}

TEST_F(ImageLibWriters, JpegIsWrittenOpaqueAtQuality80)
{
    auto original = Pattern(1024, 768);
    for (size_t i = 0; i < 1024 * 768; ++i) // smooth colours, so the lossy result stays close
        original->mBits[i] = 0x20000000 | uint32_t(i % 1024 / 4) << 16 | uint32_t(i / 1024 / 3) << 8 | 0x40;
    ASSERT_TRUE(WriteJpegImage(Path("out.jpg"), *original));
    auto read = ReadJpegImage(Path("out.jpg"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->mWidth, 1024);
    ASSERT_EQ(read->mHeight, 768);
    for (int y = 0; y < 768; y += 97)
        for (int x = 0; x < 1024; x += 101)
            EXPECT_TRUE(Near(Pixel(*read, x, y), Pixel(*original, x, y) | 0xFF000000, 4)) << x << ", " << y;

    // The first luminance quantiser of the standard table at quality 80: 16 * 40% = 6.
    std::vector<uint8_t> bytes = ReadBytes(Path("out.jpg"));
    const std::array<uint8_t, 2> marker = {0xFF, 0xDB};
    auto dqt = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(dqt, bytes.end());
    EXPECT_EQ(dqt[5], 6);
}

TEST_F(ImageLibWriters, FailuresToWriteAreReported)
{
    auto image = Pattern(64, 64);
    // A folder that does not exist, and a device that takes no data.
    for (const std::string& path : {Path("missing/out"), std::string("/dev/full")}) {
        EXPECT_FALSE(WritePngImage(path, *image)) << path;
        EXPECT_FALSE(WriteJpegImage(path, *image)) << path;
    }
    Image empty;
    EXPECT_FALSE(WritePngImage(Path("empty.png"), empty));
    EXPECT_FALSE(WriteJpegImage(Path("empty.jpg"), empty));
}

} // namespace
} // namespace Mivo::ImageLib::Testing
