// Small files that announce far more work than their size: each reader refuses them from
// the header, naming the file, instead of allocating or decoding for what they claim.

#include "framework/images/ImageLibInternal.h"
#include "tests/framework/images/ImageLibTestSupport.h"

namespace Mivo::ImageLib::Testing {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.insert(out.end(), {uint8_t(value >> 8), uint8_t(value)});
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

// A grey progressive JPEG of the given size: one quantisation table, one DC Huffman table
// whose only code (a single 0 bit) means "no change", and `scans` copies of a DC scan.
std::vector<uint8_t> ProgressiveJpeg(uint16_t width, uint16_t height, int scans)
{
    std::vector<uint8_t> out = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    out.insert(out.end(), 64, 1);
    out.insert(out.end(), {0xFF, 0xC2, 0x00, 0x0B, 0x08});
    Put16(out, height);
    Put16(out, width);
    out.insert(out.end(), {0x01, 0x01, 0x11, 0x00});
    out.insert(out.end(), {0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01});
    out.insert(out.end(), 15, 0);
    out.push_back(0x00);
    // Every block's difference is the one-bit code; the bytes are enough for 8 x 8 blocks.
    const size_t dataBytes = (size_t(width + 7) / 8 * ((height + 7) / 8) + 7) / 8;
    for (int i = 0; i < scans; ++i) {
        out.insert(out.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00});
        out.insert(out.end(), std::max<size_t>(dataBytes, 1), 0x00);
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// A JPEG 2000 codestream that stops after its size segment: the picture and tile grid and
// `components` 8-bit components.
std::vector<uint8_t> J2kHeaderOnly(uint32_t width, uint32_t height, uint32_t tile, uint16_t components)
{
    std::vector<uint8_t> out = {0xFF, 0x4F, 0xFF, 0x51};
    Put16(out, 38 + 3 * components);
    Put16(out, 0);
    for (uint32_t field : {width, height, 0u, 0u, tile, tile, 0u, 0u})
        Put32(out, field);
    Put16(out, components);
    for (int i = 0; i < components; ++i)
        out.insert(out.end(), {0x07, 0x01, 0x01});
    return out;
}

// A GIF whose one image is as big as its header says, with no image data.
std::vector<uint8_t> GifHeaderOnly(uint16_t width, uint16_t height)
{
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a', uint8_t(width), uint8_t(width >> 8),
                                uint8_t(height), uint8_t(height >> 8), 0, 0, 0};
    out.insert(out.end(), {',', 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height),
                           uint8_t(height >> 8), 0, 2, 0, ';'});
    return out;
}

class ImageLibBudget : public ScratchFolderWithCodec {};

TEST_F(ImageLibBudget, CraftedHeadersAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason; // in the line on the standard error stream; null for a picture
    };
    const Case cases[] = {
        {"few-scans.jpg", ProgressiveJpeg(16, 16, 3), nullptr},
        {"many-scans.jpg", ProgressiveJpeg(16, 16, kMaxJpegScans + 1), "scans"},
        {"huge.jpg", ProgressiveJpeg(8192, 8192, 1), "over the limit"},
        {"components.j2k", J2kHeaderOnly(8192, 8192, 8192, 64), "64 components"},
        {"huge.j2k", J2kHeaderOnly(8192, 8192, 8192, 3), "over the limit"},
        {"huge.gif", GifHeaderOnly(65535, 1024), "over the limit"},
    };
    for (const Case& c : cases) {
        WriteBytes(Path(c.name), c.bytes);
        ::testing::internal::CaptureStderr();
        auto image = LoadImageByExtension(Path(c.name), false);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        if (!c.reason) {
            EXPECT_NE(image, nullptr) << c.name << ": " << errors;
            continue;
        }
        EXPECT_EQ(image, nullptr) << c.name;
        EXPECT_NE(errors.find("ImageLib: " + Path(c.name) + ": "), std::string::npos) << c.name << ": " << errors;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << c.name << ": " << errors;
    }
}

TEST_F(ImageLibBudget, Jpeg2000TileGridsTooFineAreRefusedBeforeTheLibraryReadsThem)
{
    // Within the pixel budget, but a one-pixel tile grid would have the library keep state
    // for sixteen million tiles.
    WriteBytes(Path("tiles.j2k"), J2kHeaderOnly(4096, 4096, 1, 3));
    EXPECT_EQ(LoadImageByExtension(Path("tiles.j2k"), false), nullptr);
}

} // namespace
} // namespace Mivo::ImageLib::Testing
