#pragma once
// Where fuzz targets put the files they feed their input through. Every input is written and
// read back at least once; in a memory file system, when there is one, that costs next to
// nothing and the fuzzer runs the parser instead of waiting on the disk.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace Mivo::Fuzzing {

inline std::filesystem::path ScratchFolder()
{
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error))
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// A file or folder of this process in the scratch folder, "<stem><process id><extension>",
// removed with everything in it when the object goes (a static one: when the process ends),
// so that runs do not pile up files in memory.
class ScratchPath {
public:
    explicit ScratchPath(const std::string& stem, const std::string& extension = "")
        : mPath(ScratchFolder() / (stem + std::to_string(getpid()) + extension))
    {
    }
    ~ScratchPath()
    {
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
    }
    ScratchPath(const ScratchPath&) = delete;
    ScratchPath& operator=(const ScratchPath&) = delete;

    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

} // namespace Mivo::Fuzzing
