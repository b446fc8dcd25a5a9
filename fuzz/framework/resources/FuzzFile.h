#pragma once
// The fuzz input as a file, for readers that take a file name. One file per process, in the
// scratch folder, rewritten for every input.

#include "fuzz/ScratchPath.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace Mivo::Fuzz {

inline std::string WriteInputFile(const char* stem, const uint8_t* data, size_t size)
{
    static const Mivo::Fuzzing::ScratchPath file(stem);
    static const std::string path = file.Path().string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return path;
}

} // namespace Mivo::Fuzz
