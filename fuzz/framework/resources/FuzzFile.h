#pragma once
// The fuzz input as a file, for readers that take a file name. One file per process, in the
// temporary folder, rewritten for every input.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace Mivo::Fuzz {

inline std::string WriteInputFile(const char* stem, const uint8_t* data, size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / (stem + std::to_string(std::random_device{}()))).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return path;
}

} // namespace Mivo::Fuzz
