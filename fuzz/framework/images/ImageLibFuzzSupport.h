#pragma once
// Feeds one fuzz input to a picture reader. The readers open files by name, so the input is
// written to a file of this process first.

#include "framework/images/ImageLib.h"
#include "fuzz/ScratchPath.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace Mivo::ImageLib::Fuzzing {

// Readers clear or decode the whole picture their file declares before they find out how
// much of it the file holds, so a declared size costs its pixels whatever the input: beyond
// this many the input is not read, and the fuzzer spends its time in the readers' parsing
// rather than in clearing memory. The readers' own size limit has its tests.
constexpr uint64_t kMaxFuzzPixels = 256 * 256;

inline uint64_t Word(const uint8_t* at, bool bigEndian)
{
    return bigEndian ? uint64_t(at[0]) << 8 | at[1] : uint64_t(at[1]) << 8 | at[0];
}

// The size of a GIF's first frame, found as the reader finds it: past the screen descriptor
// and its colour table, skipping extension blocks and any other byte. 0 without one.
inline uint64_t GifFramePixels(const uint8_t* data, size_t size)
{
    if (size < 13)
        return 0;
    size_t at = 13 + ((data[10] & 0x80) ? 3u << ((data[10] & 7) + 1) : 0);
    while (at < size && data[at] != 0x3B) {
        if (data[at] == 0x2C)
            return at + 9 <= size ? Word(data + at + 5, false) * Word(data + at + 7, false) : 0;
        if (data[at] == 0x21) { // a label, then sub-blocks up to an empty one
            at += 2;
            while (at < size && data[at] != 0)
                at += 1 + data[at];
        }
        ++at;
    }
    return 0;
}

// The largest size any start-of-frame marker of a JPEG declares, wherever it stands (a
// decoder skips what it does not understand until it meets one).
inline uint64_t JpegFramePixels(const uint8_t* data, size_t size)
{
    uint64_t largest = 0;
    for (size_t at = 0; at + 9 <= size; ++at) {
        const uint8_t marker = data[at + 1];
        if (data[at] == 0xFF && marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            largest = std::max(largest, Word(data + at + 5, true) * Word(data + at + 7, true));
    }
    return largest;
}

inline uint64_t DeclaredPixels(const uint8_t* data, size_t size, std::string_view extension)
{
    if (extension == ".gif")
        return GifFramePixels(data, size);
    if (extension == ".jpg")
        return JpegFramePixels(data, size);
    return 0;
}

inline int ReadInput(const uint8_t* data, size_t size, const char* extension)
{
    if (DeclaredPixels(data, size, extension) > kMaxFuzzPixels)
        return 0;
    static const Mivo::Fuzzing::ScratchPath file("mivo-imagelib-fuzz-", extension);
    static const std::string path = file.Path().string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    // The first and the last pixel must lie inside the array the picture owns; the
    // address sanitizer checks both ends.
    if (auto image = LoadImageByExtension(path, false)) {
        const size_t count = size_t(image->mWidth) * size_t(image->mHeight);
        volatile uint32_t ends = image->mBits[0] ^ image->mBits[count - 1];
        (void)ends;
    }
    return 0;
}

} // namespace Mivo::ImageLib::Fuzzing
