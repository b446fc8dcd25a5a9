#pragma once
// Feeds one fuzz input to a picture reader. The readers open files by name, so the input is
// written to a file of this process first.

#include "framework/images/ImageLib.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace Mivo::ImageLib::Fuzzing {

// The input file of this process, removed when the process ends.
class InputFile {
public:
    explicit InputFile(const char* extension)
        : mPath((std::filesystem::temp_directory_path() /
                 ("mivo-imagelib-fuzz-" + std::to_string(std::random_device()()) + extension))
                    .string())
    {
    }
    ~InputFile() { std::filesystem::remove(mPath); }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

inline int ReadInput(const uint8_t* data, size_t size, const char* extension)
{
    static const InputFile file(extension);
    const std::string& path = file.Path();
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
