// The JPEG 2000 codec on pictures with coded data, written for the test by OpenJPEG's own
// encoder: colour spaces and palettes must come out as the colours they stand for.

#include "platform/J2kCodec.h"

#include <openjpeg.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Hands a byte vector to the decoder. mPosition never passes mBytes.size(), because Read stops at
// the end and Seek refuses to go beyond it; the subtraction in Read would wrap round if that did
// not hold.
class BytesStream final : public platform::J2kStream {
public:
    explicit BytesStream(Bytes bytes) : mBytes(std::move(bytes)) {}
    size_t Read(void* buffer, size_t count) override
    {
        const size_t n = std::min(count, mBytes.size() - mPosition);
        std::memcpy(buffer, mBytes.data() + mPosition, n);
        mPosition += n;
        return n;
    }
    bool Seek(uint64_t offset) override
    {
        // An offset equal to the size is allowed and makes the next Read return 0. A refused seek
        // leaves the position where it was.
        if (offset > mBytes.size())
            return false;
        mPosition = size_t(offset);
        return true;
    }
    uint64_t Size() override { return mBytes.size(); }

private:
    Bytes mBytes;
    size_t mPosition = 0;
};

// Where the encoder writes: the JP2 writer goes back to fill in box lengths.
struct Sink {
    Bytes bytes;
    // Index of the next write. It may lie past the end of bytes after a seek or skip; WriteBytes
    // then grows the vector and the gap is filled with zeros.
    size_t position = 0;
};

// Overwrites what is already there and extends only when needed. With 10 bytes held, 4 bytes
// written at position 4 leave the length at 10, while at position 8 they make it 12.
OPJ_SIZE_T WriteBytes(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    if (sink->bytes.size() < sink->position + count)
        sink->bytes.resize(sink->position + count);
    std::memcpy(sink->bytes.data() + sink->position, buffer, count);
    sink->position += count;
    return count;
}

OPJ_BOOL SeekBytes(OPJ_OFF_T offset, void* user)
{
    static_cast<Sink*>(user)->position = size_t(offset);
    return OPJ_TRUE;
}

OPJ_OFF_T SkipBytes(OPJ_OFF_T count, void* user)
{
    // A negative count moves back, since the unsigned addition wraps: position 10 with a count of
    // -4 gives 6.
    static_cast<Sink*>(user)->position += size_t(count);
    return count;
}

// A lossless picture of 8-bit components (component c of pixel i is samples[c][i]) in the
// given colour space, as a JP2 file or a bare codestream; the library's own component
// transform is left off, so the components are stored as they are given.
Bytes Encode(int width, int height, const std::vector<std::vector<int>>& samples, OPJ_COLOR_SPACE space, bool jp2)
{
    std::vector<opj_image_cmptparm_t> parts(samples.size());
    for (opj_image_cmptparm_t& part : parts) {
        part = {};
        // A step of 1 both ways means no subsampling, so a component has width times height
        // samples.
        part.dx = part.dy = 1;
        part.w = OPJ_UINT32(width);
        part.h = OPJ_UINT32(height);
        part.prec = 8;
    }
    opj_image_t* image = opj_image_create(OPJ_UINT32(parts.size()), parts.data(), space);
    // opj_image_create sizes the components but leaves the picture's own extent to the caller. The
    // origin stays at 0,0, so the far corner equals the size.
    image->x1 = OPJ_UINT32(width);
    image->y1 = OPJ_UINT32(height);
    for (size_t c = 0; c < samples.size(); ++c)
        std::copy(samples[c].begin(), samples[c].end(), image->comps[c].data);

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_mct = 0;
    // A single resolution is needed for such small pictures: the encoder's default of six asks for
    // sides of at least 32 samples, and the tests use 4 by 2.
    parameters.numresolution = 1;
    opj_codec_t* codec = opj_create_compress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    Sink out;
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_user_data(stream, &out, nullptr);
    opj_stream_set_write_function(stream, WriteBytes);
    opj_stream_set_seek_function(stream, SeekBytes);
    opj_stream_set_skip_function(stream, SkipBytes);
    // The chain stops at the first step that fails, yet the three objects below are released
    // either way. The result is checked only after that.
    const bool written = opj_setup_encoder(codec, &parameters, image) && opj_start_compress(codec, image, stream) &&
                         opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    EXPECT_TRUE(written);
    return out.bytes;
}

// The most significant byte goes first, as box fields need: 0x00000102 becomes 00 00 01 02.
void PutBig32(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void PutBox(Bytes& out, const char* type, const Bytes& content)
{
    // The length counts its own four bytes and the four of the type, so 12 bytes of content give
    // 20.
    PutBig32(out, uint32_t(8 + content.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), content.begin(), content.end());
}

// A JP2 file around a one-component codestream of indices into `palette` (0xRRGGBB),
// mapped to red, green and blue through a component mapping box.
Bytes PalettedJp2(int width, int height, const Bytes& codestream, const std::vector<uint32_t>& palette)
{
    Bytes header, ihdr, colr{1, 0, 0}, pclr, cmap;
    // Height comes before width in this box; the pictures are not square, so swapping them would
    // show in the size checks of Decode.
    PutBig32(ihdr, uint32_t(height));
    PutBig32(ihdr, uint32_t(width));
    ihdr.insert(ihdr.end(), {0, 1, 7, 7, 0, 0});
    PutBig32(colr, 16); // sRGB
    // The entry count takes two bytes, high byte first, so eight colours give 0 and 8. The 3 is
    // the number of columns, filled per entry below as red, green and blue.
    pclr.insert(pclr.end(), {uint8_t(palette.size() >> 8), uint8_t(palette.size()), 3, 7, 7, 7});
    for (uint32_t entry : palette)
        pclr.insert(pclr.end(), {uint8_t(entry >> 16), uint8_t(entry >> 8), uint8_t(entry)});
    // The three mappings read the same component, number 0, and differ only in the palette column,
    // so one index yields three channels.
    for (uint8_t column = 0; column < 3; ++column)
        cmap.insert(cmap.end(), {0, 0, 1, column});
    PutBox(header, "ihdr", ihdr);
    PutBox(header, "colr", colr);
    PutBox(header, "pclr", pclr);
    PutBox(header, "cmap", cmap);
    Bytes out;
    // The signature and file type boxes must open the file, and the header box with the palette
    // must precede the codestream it describes.
    PutBox(out, "jP  ", {0x0D, 0x0A, 0x87, 0x0A});
    PutBox(out, "ftyp", {'j', 'p', '2', ' ', 0, 0, 0, 0, 'j', 'p', '2', ' '});
    PutBox(out, "jp2h", header);
    PutBox(out, "jp2c", codestream);
    return out;
}

std::vector<uint32_t> Decode(const Bytes& file, int width, int height)
{
    // Locals are destroyed in reverse order, so the decoder goes before the stream it reads from
    // and the codec that opened it. A failed open or decode returns an empty vector, which callers
    // catch by checking the size.
    std::unique_ptr<platform::J2kCodec> codec = platform::LoadJ2kCodec();
    BytesStream stream(file);
    std::unique_ptr<platform::J2kDecoder> decoder = codec->Open(stream);
    if (!decoder)
        return {};
    EXPECT_EQ(decoder->GetInfo().width, width);
    EXPECT_EQ(decoder->GetInfo().height, height);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    if (!decoder->Decode(pixels.data(), size_t(width)))
        return {};
    return pixels;
}

::testing::AssertionResult NearRgb(uint32_t actual, uint32_t expected, int tolerance)
{
    // Only red, green and blue are compared, and a difference equal to the tolerance still passes.
    // Alpha is left to the caller.
    for (int shift : {16, 8, 0})
        if (std::abs(int(actual >> shift & 0xFF) - int(expected >> shift & 0xFF)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << actual << ", expected " << expected;
    return ::testing::AssertionSuccess();
}

// Eight colours fill the 4 by 2 pictures of the tests below exactly; changing their number means
// changing those sizes and the palette indices too.
const std::vector<uint32_t> kColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                        0x000000, 0x808080, 0xFFA040, 0x2060C0};

TEST(J2kCodec, SyccPicturesComeOutAsRgb)
{
    // Full-range YCbCr of the colours, rounded to whole samples.
    std::vector<std::vector<int>> ycc(3);
    for (uint32_t rgb : kColours) {
        const double r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
        // Clamping comes before rounding because pure blue gives 128 + 127.5 = 255.5 in the second
        // component, which would round to 256 and not fit 8 bits.
        auto sample = [](double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); };
        ycc[0].push_back(sample(0.299 * r + 0.587 * g + 0.114 * b));
        ycc[1].push_back(sample(128 - 0.168736 * r - 0.331264 * g + 0.5 * b));
        ycc[2].push_back(sample(128 + 0.5 * r - 0.418688 * g - 0.081312 * b));
    }
    const std::vector<uint32_t> pixels = Decode(Encode(4, 2, ycc, OPJ_CLRSPC_SYCC, true), 4, 2);
    ASSERT_EQ(pixels.size(), kColours.size());
    for (size_t i = 0; i < kColours.size(); ++i) {
        // Rounding and clamping the samples loses a little, so exact equality cannot be asked for
        // here.
        EXPECT_TRUE(NearRgb(pixels[i], kColours[i], 2)) << "pixel " << i;
        EXPECT_EQ(pixels[i] >> 24, 0xFFu);
    }
}

TEST(J2kCodec, PalettesGiveTheirColours)
{
    std::vector<std::vector<int>> indices(1);
    // The indices run backwards so that the palette's own order cannot pass by accident: pixel 0
    // must be entry 7, 0x2060C0, and pixel 7 entry 0, red.
    for (int i = 0; i < 8; ++i)
        indices[0].push_back(7 - i);
    const Bytes codestream = Encode(4, 2, indices, OPJ_CLRSPC_UNSPECIFIED, false);
    const std::vector<uint32_t> pixels = Decode(PalettedJp2(4, 2, codestream, kColours), 4, 2);
    ASSERT_EQ(pixels.size(), kColours.size());
    for (size_t i = 0; i < kColours.size(); ++i)
        EXPECT_EQ(pixels[i], 0xFF000000 | kColours[7 - i]) << "pixel " << i;
}

TEST(J2kCodec, RgbPicturesStayAsTheyAre)
{
    std::vector<std::vector<int>> rgb(3);
    // The shifts are 16, 8 and 0, so 0xFFA040 is split into FF, A0 and 40.
    for (uint32_t colour : kColours)
        for (int c = 0; c < 3; ++c)
            rgb[size_t(c)].push_back(int(colour >> (16 - 8 * c) & 0xFF));
    const std::vector<uint32_t> pixels = Decode(Encode(4, 2, rgb, OPJ_CLRSPC_SRGB, true), 4, 2);
    ASSERT_EQ(pixels.size(), kColours.size());
    for (size_t i = 0; i < kColours.size(); ++i)
        EXPECT_EQ(pixels[i], 0xFF000000 | kColours[i]) << "pixel " << i;
}

} // namespace
