/*
 * Maps a whole file read-only and keeps its descriptor open beside the view, because `ReadAt`
 * reads through the descriptor and not the mapping; the destructor releases both.
 */
#include "platform/MappedFile.h"

#include "platform/FileInternal.h"
#include "platform/FileSystem.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

std::unique_ptr<MappedFile> MappedFile::Open(std::string_view path)
{
    int fd = OpenRegularForReading(ResolvePath(path));
    if (fd < 0)
        return nullptr;
    struct stat st;
    void* view = MAP_FAILED;
    // `mmap` rejects a length of 0, so an empty file leaves `view` at MAP_FAILED and shares the
    // failure path below.
    if (fstat(fd, &st) == 0 && st.st_size > 0)
        view = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<MappedFile>(
        new MappedFile(static_cast<const uint8_t*>(view), static_cast<uint64_t>(st.st_size), fd));
}

MappedFile::~MappedFile()
{
    munmap(const_cast<uint8_t*>(data_), static_cast<size_t>(size_));
    close(fd_);
}

size_t MappedFile::ReadAt(uint64_t offset, void* out, size_t count) const
{
    size_t done = 0;
    // `pread` may deliver less than asked: with 60 of 100 bytes read, the next round asks for 40
    // at `offset` + 60.
    while (done < count) {
        ssize_t n = pread(fd_, static_cast<uint8_t*>(out) + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

} // namespace platform
