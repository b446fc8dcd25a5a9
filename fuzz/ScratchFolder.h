#pragma once
// Where fuzz targets put the files they feed their input through. Every input is written and
// read back at least once; in a memory file system, when there is one, that costs next to
// nothing and the fuzzer runs the parser instead of waiting on the disk.

#include <filesystem>
#include <system_error>

namespace Mivo::Fuzzing {

inline std::filesystem::path ScratchFolder()
{
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error))
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

} // namespace Mivo::Fuzzing
