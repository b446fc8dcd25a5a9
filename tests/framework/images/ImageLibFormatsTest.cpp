// Each reader on the fixture set and on damaged files.

#include "framework/images/ImageLibInternal.h"
#include "framework/resources/PakInterface.h"
#include "platform/J2kCodec.h"
#include "tests/framework/images/ImageLibTestSupport.h"
#include "tools/pack/PackWriter.h"

namespace Mivo::ImageLib::Testing {
namespace {

std::unique_ptr<Image> Read(const std::string& fixture)
{
    return LoadImageByExtension(Fixture(fixture), false);
}

TEST(ImageLibPng, ChannelsAlphaAndPalettes)
{
    auto soft = Read("soft.png");
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(Pixel(*soft, 0, 0), 0x000000C8u);
    EXPECT_EQ(Pixel(*soft, 3, 2), 0xE0B478C8u);

    // 4-bit indexes 0 1 2 3; the tRNS chunk covers entries 0 and 1 only.
    auto palette = Read("palette.png");
    ASSERT_NE(palette, nullptr);
    const uint32_t expected[] = {0x00FF0000, 0x8000FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Pixel(*palette, x, 1), expected[x % 4]) << x;

    auto deep = Read("deep.png");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(Pixel(*deep, 3, 0), 0xFF12ABFFu);

    auto interlaced = Read("interlaced.png");
    ASSERT_NE(interlaced, nullptr);
    EXPECT_TRUE(SamePixels(*interlaced, *Read("gradient.png")));
}

TEST(ImageLibJpeg, ColourGreyAndFourColourFiles)
{
    auto opaque = Read("opaque.jpg");
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(opaque->mWidth, 16);
    EXPECT_TRUE(Near(Pixel(*opaque, 2, 8), 0xFFFF0000, 8));
    EXPECT_TRUE(Near(Pixel(*opaque, 13, 8), 0xFF0000FF, 8));

    auto grey = Read("grey.jpg");
    ASSERT_NE(grey, nullptr);
    for (int y : {2, 13}) {
        uint32_t p = Pixel(*grey, 5, y);
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_EQ(p >> 16 & 0xFF, p & 0xFF);
        EXPECT_EQ(p >> 8 & 0xFF, p & 0xFF);
        EXPECT_TRUE(Near(p, y < 8 ? 0xFF606060 : 0xFFC0C0C0, 4));
    }

    auto cmyk = Read("cmyk.jpg");
    ASSERT_NE(cmyk, nullptr);
    EXPECT_TRUE(Near(Pixel(*cmyk, 4, 4), 0xFFFF0000, 8));
}

TEST(ImageLibGif, InterlacedTransparentAndLongData)
{
    auto interlaced = Read("interlaced.gif");
    ASSERT_NE(interlaced, nullptr);
    EXPECT_TRUE(SamePixels(*interlaced, *Read("interlaced-expected.png")));

    // Codes up to 12 bits with the table cleared on the way.
    auto noise = Read("noise.gif");
    ASSERT_NE(noise, nullptr);
    EXPECT_TRUE(SamePixels(*noise, *Read("noise-expected.png")));

    // The first of two frames, at its own size rather than the screen's.
    auto frames = Read("twoframes.gif");
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->mWidth, 4);
    EXPECT_EQ(frames->mHeight, 3);
    EXPECT_EQ(Pixel(*frames, 3, 2), 0xFFFF0000u);
}

TEST(ImageLibTga, TopFirst32BitWithIdField)
{
    auto image = Read("picture.tga");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mWidth, 3);
    EXPECT_EQ(image->mHeight, 2);
    EXPECT_EQ(Pixel(*image, 0, 0), 0x80FF0000u);
    EXPECT_EQ(Pixel(*image, 2, 0), 0x000000FFu);
    EXPECT_EQ(Pixel(*image, 2, 1), 0x01020304u);
}

class ImageLibJpeg2000 : public ScratchFolderWithCodec {};

TEST_F(ImageLibJpeg2000, CodestreamAndJp2FilesAreOpaque)
{
    // No coded data: each component sits at the middle of its range (8, 4 and 1 bits).
    auto colour = Read("colour.j2k");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->mWidth, 8);
    EXPECT_EQ(colour->mHeight, 4);
    EXPECT_EQ(Pixel(*colour, 7, 3), 0xFF8088FFu);

    auto grey = Read("grey.jp2");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->mWidth, 6);
    EXPECT_EQ(grey->mHeight, 5);
    EXPECT_EQ(Pixel(*grey, 0, 4), 0xFF808080u);

    FreeJpeg2000Codec();
    EXPECT_EQ(Read("colour.j2k"), nullptr);
}

// A codec that claims an interface older than the readers need.
class OldCodec final : public platform::J2kCodec {
public:
    explicit OldCodec(int* opened) : mOpened(opened) {}
    uint32_t GetVersion() const override { return platform::kJ2kCodecVersion - 1; }
    std::unique_ptr<platform::J2kDecoder> Open(platform::J2kStream&) override
    {
        ++*mOpened;
        return nullptr;
    }

private:
    int* mOpened;
};

TEST_F(ImageLibJpeg2000, OldCodecIsReleasedAtTheFirstRead)
{
    int opened = 0;
    UseJpeg2000Codec(std::make_unique<OldCodec>(&opened));
    EXPECT_EQ(Read("colour.j2k"), nullptr);
    EXPECT_EQ(Read("grey.jp2"), nullptr);
    EXPECT_EQ(opened, 0);
    // Released for good: another file type still reads.
    EXPECT_NE(Read("soft.png"), nullptr);
    EXPECT_EQ(Read("colour.j2k"), nullptr);
}

// Damaged files: each case is a fixture cut or patched, and what must come of it.
struct Damage {
    const char* fixture;
    const char* name;       // written under this name in the scratch folder
    size_t keep;            // bytes kept from the start, 0 for all
    std::vector<std::pair<size_t, uint8_t>> patches;
    bool picture;           // a picture still comes out
};

class ImageLibDamage : public ScratchFolderWithCodec {
protected:
    std::unique_ptr<Image> Load(const Damage& d)
    {
        std::vector<uint8_t> bytes = ReadBytes(Fixture(d.fixture));
        if (d.keep)
            bytes.resize(d.keep);
        for (auto [at, value] : d.patches)
            bytes.at(at) = value;
        WriteBytes(Path(d.name), bytes);
        return LoadImageByExtension(Path(d.name), false);
    }
};

TEST_F(ImageLibDamage, CorruptFilesFailAndCutGifsAndJpegsStillLoad)
{
    const Damage cases[] = {
        {"soft.png", "cut.png", 60, {}, false},             // inside the image data
        {"soft.png", "sig.png", 0, {{1, 'Q'}}, false},       // signature
        {"gradient.png", "empty.png", 1, {}, false},
        {"opaque.jpg", "cut.jpg", 620, {}, true},            // premature end: the rest is filled
        {"opaque.jpg", "notjpeg.jpg", 0, {{0, 0x00}}, false},
        {"opaque.jpg", "short.jpg", 1, {}, false},
        {"noise.gif", "cut.gif", 2000, {}, true},
        {"noise.gif", "header.gif", 0, {{3, '7'}, {4, '0'}}, false},
        {"noise.gif", "bigcode.gif", 0, {{88, 12}}, false}, // minimum code size 12
        {"noise.gif", "zerowidth.gif", 0, {{83, 0}}, false},
        {"picture.tga", "bottom.tga", 0, {{17, 0x08}}, false},
        {"picture.tga", "depth24.tga", 0, {{16, 24}}, false},
        {"picture.tga", "rle.tga", 0, {{2, 10}}, false},
        {"picture.tga", "cut.tga", 40, {}, false},
        {"colour.j2k", "cut.j2k", 20, {}, false},
        {"colour.j2k", "notj2k.j2k", 0, {{1, 0x00}}, false},
        {"grey.jp2", "cut.jp2", 50, {}, false},
    };
    for (const Damage& d : cases) {
        auto image = Load(d);
        EXPECT_EQ(image != nullptr, d.picture) << d.name;
    }
}

// A comment whose length runs about 64 KB past the end of the file (both parities of the
// part left over), after the scan and before the frame: the file ends there, so the picture
// stands as the whole file gives it in the first case and there is none in the second.
TEST_F(ImageLibDamage, JpegMarkerRunningPastTheEndEndsTheFile)
{
    for (uint8_t low : {0xFF, 0xFE}) {
        const std::vector<uint8_t> comment = {0xFF, 0xFE, 0xFF, low, 'x'};
        std::vector<uint8_t> bytes = ReadBytes(Fixture("opaque.jpg"));
        bytes.resize(bytes.size() - 2); // the end-of-image marker
        bytes.insert(bytes.end(), comment.begin(), comment.end());
        WriteBytes(Path("long-comment.jpg"), bytes);
        auto image = LoadImageByExtension(Path("long-comment.jpg"), false);
        ASSERT_NE(image, nullptr) << int(low);
        EXPECT_TRUE(SamePixels(*image, *Read("opaque.jpg")));

        std::vector<uint8_t> header = {0xFF, 0xD8};
        header.insert(header.end(), comment.begin(), comment.end());
        WriteBytes(Path("long-header.jpg"), header);
        EXPECT_EQ(LoadImageByExtension(Path("long-header.jpg"), false), nullptr) << int(low);
    }
}

TEST_F(ImageLibDamage, CutGifKeepsTheRowsThatArrivedAndZeroesTheRest)
{
    auto image = Load({"noise.gif", "cut.gif", 2000, {}, true});
    ASSERT_NE(image, nullptr);
    auto whole = Read("noise-expected.png");
    EXPECT_EQ(Pixel(*image, 0, 0), Pixel(*whole, 0, 0));
    EXPECT_EQ(Pixel(*image, 119, 119), 0u);
}

// Small GIFs put together byte by byte: header, a two-entry global table (red, green) or
// none, the given extension blocks, and one image of the given size and flags whose LZW
// data (minimum code size 2) is given.
struct GifShape {
    uint8_t width = 2, height = 1, flags = 0;
};

std::vector<uint8_t> TinyGif(const std::vector<uint8_t>& data, bool globalTable = true, GifShape shape = {},
                             const std::vector<uint8_t>& extensions = {})
{
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '7', 'a', shape.width, 0, shape.height, 0,
                                uint8_t(globalTable ? 0x80 : 0), 0, 0};
    if (globalTable)
        out.insert(out.end(), {255, 0, 0, 0, 255, 0});
    out.insert(out.end(), extensions.begin(), extensions.end());
    out.insert(out.end(), {',', 0, 0, 0, 0, shape.width, 0, shape.height, 0, shape.flags, 2, uint8_t(data.size())});
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), {0, ';'});
    return out;
}

// 3-bit codes: clear 4, the given indexes, end 5.
std::vector<uint8_t> Codes(std::vector<int> indexes)
{
    uint32_t bits = 4;
    int count = 3;
    for (int i : indexes) {
        bits |= uint32_t(i) << count;
        count += 3;
    }
    bits |= 5u << count;
    return {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16)};
}

TEST_F(ImageLibDamage, GifIndexesOutsideTheTable)
{
    WriteBytes(Path("inside.gif"), TinyGif(Codes({1, 0})));
    WriteBytes(Path("outside.gif"), TinyGif(Codes({1, 3})));
    WriteBytes(Path("notable.gif"), TinyGif(Codes({1, 3}), false));
    auto inside = ReadGifImage(Path("inside.gif"));
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(Pixel(*inside, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(*inside, 1, 0), 0xFFFF0000u);
    EXPECT_EQ(ReadGifImage(Path("outside.gif")), nullptr);
    auto black = ReadGifImage(Path("notable.gif"));
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(Pixel(*black, 1, 0), 0xFF000000u);
}

TEST_F(ImageLibDamage, GifPassesAndTransparentIndex)
{
    // Three rows interlaced: the passes starting at rows 4 and 2 give row 2, then row 1.
    WriteBytes(Path("passes.gif"), TinyGif(Codes({1, 0, 0}), true, {1, 3, 0x40}));
    auto passes = ReadGifImage(Path("passes.gif"));
    ASSERT_NE(passes, nullptr);
    EXPECT_EQ(Pixel(*passes, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(*passes, 0, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(*passes, 0, 2), 0xFFFF0000u);

    // Index 1 made transparent; a later control block without the flag keeps it so.
    const std::vector<uint8_t> setsOne = {0x21, 0xF9, 4, 0x01, 0, 0, 1, 0};
    const std::vector<uint8_t> setsNone = {0x21, 0xF9, 4, 0x00, 0, 0, 0, 0};
    std::vector<uint8_t> both = setsOne;
    both.insert(both.end(), setsNone.begin(), setsNone.end());
    WriteBytes(Path("transparent.gif"), TinyGif(Codes({1, 0}), true, {}, both));
    auto transparent = ReadGifImage(Path("transparent.gif"));
    ASSERT_NE(transparent, nullptr);
    EXPECT_EQ(Pixel(*transparent, 0, 0), 0u);
    EXPECT_EQ(Pixel(*transparent, 1, 0), 0xFFFF0000u);
}

TEST_F(ImageLibDamage, PackEntriesReadAsTheirFilesDo)
{
    // Binary data with every byte value, carriage returns included, read through each reader.
    const char* names[] = {"soft.png", "interlaced.png", "opaque.jpg", "grey.jpg", "noise.gif",
                           "interlaced.gif", "picture.tga", "colour.j2k", "grey.jp2"};
    std::vector<PackTool::PackSource> sources;
    for (const char* name : names) {
        std::vector<uint8_t> bytes = ReadBytes(Fixture(name));
        sources.push_back({std::string("packed\\") + name, std::string(bytes.begin(), bytes.end())});
    }
    auto pack = PackTool::BuildPack(sources);
    ASSERT_TRUE(pack);
    WriteBytes(Path("test.pak"), std::vector<uint8_t>(pack->begin(), pack->end()));
    // The process's own layer; the pack stays mounted until the process ends.
    auto* layer = dynamic_cast<PakInterface*>(GetPakInterface());
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->MountPackFile(Path("test.pak")));
    for (const char* name : names) {
        auto packed = LoadImageByExtension(std::string("packed/") + name, false);
        ASSERT_NE(packed, nullptr) << name;
        EXPECT_TRUE(SamePixels(*packed, *Read(name))) << name;
    }
}

TEST(ImageLibSizes, PicturesBeyondTheCapAreRefusedBeforeAllocation)
{
    EXPECT_EQ(AllocateImage(0, 5, false), nullptr);
    EXPECT_EQ(AllocateImage(5, -1, false), nullptr);
    EXPECT_EQ(AllocateImage(65535, 65535, true), nullptr);
    EXPECT_EQ(AllocateImage(kMaxPixels + 1, 1, true), nullptr);
    auto one = AllocateImage(1, 1, true);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->mBits[0], 0u);
}

} // namespace
} // namespace Mivo::ImageLib::Testing
