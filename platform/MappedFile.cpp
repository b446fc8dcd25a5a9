#include "platform/MappedFile.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace platform {

std::unique_ptr<MappedFile> MappedFile::Open(std::string_view path)
{
    std::string resolved = ResolvePath(path);
    int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    void* view = MAP_FAILED;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        view = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping keeps its own reference to the file.
    close(fd);
    if (view == MAP_FAILED)
        return nullptr;
    return std::unique_ptr<MappedFile>(
        new MappedFile(static_cast<const uint8_t*>(view), static_cast<uint64_t>(st.st_size)));
}

MappedFile::~MappedFile()
{
    munmap(const_cast<uint8_t*>(data_), static_cast<size_t>(size_));
}

} // namespace platform
