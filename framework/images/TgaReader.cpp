// TGA files: only uncompressed 32-bit true-colour pictures with their first row at the top
// (the form the game's tools write), read in one request straight into the pixel array.

#include "framework/images/ImageLibInternal.h"
#include "framework/resources/PakInterface.h"

#include <array>
#include <bit>

namespace Mivo::ImageLib {
namespace {

constexpr int kHeaderSize = 18;
constexpr int kTrueColour = 2;
constexpr int kTopFirst32 = 0x28; // 8 attribute (alpha) bits, first row at the top

struct TgaHeader {
    int idLength = 0;
    int colourMapType = 0;
    int imageType = 0;
    int colourMapLength = 0;
    int colourMapEntryBits = 0;
    int width = 0;
    int height = 0;
    int pixelDepth = 0;
    int descriptor = 0;
};

bool ReadHeader(PakFileHandle* file, TgaHeader& header)
{
    std::array<uint8_t, kHeaderSize> raw{};
    if (ReadPakFile(raw.data(), raw.size(), 1, file) != 1)
        return false;
    auto word = [&](int at) { return raw[at] | raw[at + 1] << 8; };
    header.idLength = raw[0];
    header.colourMapType = raw[1];
    header.imageType = raw[2];
    header.colourMapLength = word(5);
    header.colourMapEntryBits = raw[7];
    header.width = word(12);
    header.height = word(14);
    header.pixelDepth = raw[16];
    header.descriptor = raw[17];
    return true;
}

// Where the pixels start: after the header, the image ID and any colour map (which a
// true-colour picture does not use).
int64_t PixelOffset(const TgaHeader& header)
{
    int64_t offset = kHeaderSize + header.idLength;
    if (header.colourMapType != 0)
        offset += int64_t{header.colourMapLength} * ((header.colourMapEntryBits + 7) / 8);
    return offset;
}

int64_t FileSize(PakFileHandle* file)
{
    if (SeekPakFile(file, 0, 2) != 0)
        return -1;
    return TellPakFile(file);
}

} // namespace

std::unique_ptr<Image> ReadTgaImage(std::string_view path)
{
    PakFilePtr file(OpenPakFile(path, "rb"));
    TgaHeader header;
    if (!file || !ReadHeader(file.get(), header))
        return nullptr;
    if (header.imageType != kTrueColour || header.pixelDepth != 32 || header.descriptor != kTopFirst32)
        return nullptr;

    if (!FitsPixelBudget(path, header.width, header.height))
        return nullptr;
    // A file shorter than its header announces fails before anything is allocated.
    const int64_t offset = PixelOffset(header);
    const int64_t bytes = int64_t{header.width} * header.height * 4;
    if (FileSize(file.get()) < offset + bytes || SeekPakFile(file.get(), offset, 0) != 0)
        return nullptr;
    auto image = AllocateImage(header.width, header.height, false);
    if (!image)
        return nullptr;
    const size_t count = size_t(header.width) * size_t(header.height);
    if (ReadPakFile(image->mBits, 4, count, file.get()) != count)
        return nullptr;
    // The file's bytes B, G, R, A are the word 0xAARRGGBB in little-endian order.
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i < count; ++i) {
            uint32_t v = image->mBits[i];
            image->mBits[i] = v >> 24 | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | v << 24;
        }
    }
    return image;
}

} // namespace Mivo::ImageLib
