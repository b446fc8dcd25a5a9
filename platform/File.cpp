/*
 * Opens, reads, writes and positions files through POSIX descriptors, with names passed through
 * `ResolvePath` first. Both ways of opening for reading, as a `File` or as a C stream, go through
 * `OpenRegularForReading`, and `ReadRegularFile` builds on the former. A `File` is made only once
 * its descriptor is valid, and `Close` sets that descriptor to -1, so the destructor can call it
 * again harmlessly.
 */
#include "platform/File.h"

#include "platform/FileInternal.h"
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

namespace platform {

void ReportFileSizeLimitAsError()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        // `sa_handler` is meaningful only while SA_SIGINFO is clear, so the flag is tested before
        // the handler is compared.
        if (sigaction(SIGXFSZ, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
            current.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(SIGXFSZ, &ignore, nullptr);
        }
    });
}

int OpenRegularForReading(const std::string& resolved)
{
    // Looked at before it is opened, so that a device is never opened at all; and again once
    // open, as the name may have been given to something else in between.
    struct stat st;
    if (stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    // O_NONBLOCK keeps this open from waiting if a pipe took the name after `stat`; O_NOCTTY keeps
    // a terminal from becoming the controlling one.
    int fd = open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::unique_ptr<File> File::OpenRead(std::string_view path)
{
    int fd = OpenRegularForReading(ResolvePath(path));
    return fd < 0 ? nullptr : std::unique_ptr<File>(new File(fd));
}

std::FILE* OpenReadStream(std::string_view path, const char* mode)
{
    int fd = OpenRegularForReading(ResolvePath(path));
    if (fd < 0)
        return nullptr;
    // On success the stream owns the descriptor and `fclose` closes it; on failure it still
    // belongs to this function.
    std::FILE* stream = fdopen(fd, mode);
    if (!stream)
        close(fd);
    return stream;
}

std::optional<std::string> ReadRegularFile(std::string_view path)
{
    std::unique_ptr<File> file = File::OpenRead(path);
    std::optional<uint32_t> size = file ? file->Size() : std::nullopt;
    if (!size)
        return std::nullopt;
    std::string bytes(*size, '\0');
    uint32_t count = 0;
    if (!file->Read(bytes.data(), *size, count))
        return std::nullopt;
    // The file may have shrunk since `Size`: with 100 bytes expected and 60 read, the result is
    // cut to 60. Bytes appended after `Size` are not read.
    bytes.resize(count);
    return bytes;
}

std::unique_ptr<File> File::Create(std::string_view path)
{
    ReportFileSizeLimitAsError();
    int fd = open(ResolvePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<File>(new File(fd));
}

File::~File() { Close(); }

bool File::Read(void* destination, uint32_t length, uint32_t& count)
{
    count = 0;
    auto* out = static_cast<char*>(destination);
    while (count < length) {
        ssize_t n = read(fd, out + count, length - count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        count += static_cast<uint32_t>(n);
    }
    return true;
}

bool File::Write(const void* source, uint32_t length)
{
    auto* in = static_cast<const char*>(source);
    uint32_t done = 0;
    while (done < length) {
        ssize_t n = write(fd, in + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero result counts as failure too, since retrying it could loop for ever. Earlier
        // rounds may already have put part of the data in the file.
        if (n <= 0)
            return false;
        done += static_cast<uint32_t>(n);
    }
    return true;
}

std::optional<uint32_t> File::Seek(int origin, int32_t offset)
{
    off_t base = 0;
    if (origin == 1) {
        base = lseek(fd, 0, SEEK_CUR);
    } else if (origin == 2) {
        // The end comes from `fstat`, not from seeking there, so a rejected target leaves the
        // position untouched.
        struct stat st;
        base = fstat(fd, &st) == 0 ? st.st_size : -1;
    }
    if (base < 0)
        return std::nullopt;
    // Added in 64 bits so the range test sees the true sum: position 10 with offset -20 gives -10
    // and is refused before `lseek`.
    int64_t target = static_cast<int64_t>(base) + offset;
    if (target < 0 || target > UINT32_MAX || lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0)
        return std::nullopt;
    return static_cast<uint32_t>(target);
}

std::optional<uint32_t> File::Size()
{
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size > UINT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(st.st_size);
}

bool File::Close()
{
    if (fd < 0)
        return true;
    // The descriptor is released even when close reports an error; retrying could close
    // a descriptor that another thread has opened meanwhile.
    int result = close(fd);
    fd = -1;
    return result == 0;
}

bool ClearReadOnly(std::string_view path)
{
    std::string real = ResolvePath(path);
    struct stat st;
    if (lstat(real.c_str(), &st) != 0)
        return false;
    // `chmod` follows links, so a link must return here or its target would be changed.
    if (S_ISLNK(st.st_mode) || (st.st_mode & S_IWUSR))
        return true;
    // The mask drops the file-type bits and keeps the permissions: 0444 becomes 0644.
    return chmod(real.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

} // namespace platform
