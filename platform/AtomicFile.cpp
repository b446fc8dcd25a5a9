#include "platform/AtomicFile.h"

#include "platform/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<long long> gFailAfter{-1};

bool WriteAll(int fd, const char* bytes, size_t length)
{
    long long limit = gFailAfter.load();
    if (limit >= 0 && (long long)length > limit)
        return false;
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::write(fd, bytes + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// The rename is only durable once the folder holding the name is on the disk too. A
// failure here loses nothing that is not lost anyway, so it is not reported.
void SyncFolderOf(const std::string& file)
{
    size_t slash = file.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool ReplaceFileContents(std::string_view path, const void* data, size_t length)
{
    std::string target = ResolvePath(path);
    std::string temporary = target + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool written = WriteAll(fd, static_cast<const char*>(data), length) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (written && RenameFile(temporary, target)) {
        SyncFolderOf(target);
        return true;
    }
    RemoveFile(temporary);
    return false;
}

void InjectWriteFailureAfter(long long bytes)
{
    gFailAfter = bytes;
}

} // namespace platform
