#include "platform/AtomicFile.h"

#include "platform/FileInternal.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kTemporarySuffix[] = ".tmp";
constexpr size_t kSuffixLength = sizeof(kTemporarySuffix) - 1;
constexpr size_t kUniqueLength = 6;
constexpr char kUniqueLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Names taken by other writers, or lost to a cleaner before the lock was on them, are rare;
// this many in a row means something else is wrong.
constexpr int kCreateAttempts = 16;

std::atomic<long long> gFailAfter{-1};
std::atomic<void (*)(const std::string&)> gTemporaryHook{nullptr};

std::string UniqueLetters()
{
    unsigned char random[kUniqueLength];
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
        // Without the system's randomness (very early in boot) the names need only differ:
        // a clash just makes the creation try another one.
        static std::atomic<uint64_t> counter{0};
        uint64_t mix = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                       uint64_t(getpid()) << 32 ^ counter.fetch_add(0x9E3779B97F4A7C15ull);
        for (unsigned char& byte : random) {
            byte = static_cast<unsigned char>(mix);
            mix = mix >> 8 | mix << 56;
        }
    }
    std::string letters;
    for (unsigned char byte : random)
        letters += kUniqueLetters[byte % (sizeof(kUniqueLetters) - 1)];
    return letters;
}

// Whether `name` is a temporary file name of a write of the file called `target` (both
// without folder): the target, a dot, six letters or digits and ".tmp", or the older form,
// the target and ".tmp".
bool IsTemporaryOf(const std::string& name, const std::string& target)
{
    if (name == target + kTemporarySuffix)
        return true;
    const size_t unique = target.size() + 1;
    if (name.size() != unique + kUniqueLength + kSuffixLength || name.compare(0, target.size(), target) != 0 ||
        name[target.size()] != '.' || name.compare(unique + kUniqueLength, kSuffixLength, kTemporarySuffix) != 0)
        return false;
    return std::all_of(name.begin() + long(unique), name.begin() + long(unique + kUniqueLength),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Whether `path` still names the regular file open as `fd` (a cleaner or another writer may
// have removed or replaced it meanwhile).
bool NamesFile(const std::string& path, int fd)
{
    struct stat opened;
    struct stat named;
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int LockExclusive(int fd, int flags)
{
    int result;
    do {
        result = ::flock(fd, LOCK_EX | flags);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Removes the temporary file at `path` unless a write holds it. Links and anything but a
// regular file are left alone: this writer never makes them.
void RemoveIfUnheld(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    if (LockExclusive(fd, LOCK_NB) == 0 && NamesFile(path, fd))
        ::unlink(path.c_str());
    ::close(fd);
}

std::string FolderOf(const std::string& file)
{
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

std::string NameOf(const std::string& file)
{
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// The temporary files of `target` that earlier writes left behind.
void RemoveStaleTemporaries(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);
    auto entries = ListDirectory(folder);
    if (!entries)
        return;
    for (const DirEntry& entry : *entries) {
        if (!entry.isDirectory && !entry.isSymlink && IsTemporaryOf(entry.name, name))
            RemoveIfUnheld(folder + "/" + entry.name);
    }
}

// Creates this write's own temporary file beside `target` and locks it; the descriptor, or
// -1 with `temporary` naming nothing of ours.
int CreateTemporary(const std::string& target, std::string& temporary)
{
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        temporary = target + "." + UniqueLetters() + kTemporarySuffix;
        // O_EXCL: never an existing file, nor the target of a link planted under the name.
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR)
                continue;
            break;
        }
        // A cleaner may have found the file before the lock was on it and removed it. Where
        // the file system has no locks the write goes on without one.
        LockExclusive(fd, 0);
        if (NamesFile(temporary, fd))
            return fd;
        ::close(fd);
    }
    temporary.clear();
    return -1;
}

bool WriteAll(int fd, const char* bytes, size_t length)
{
    long long limit = gFailAfter.load();
    if (limit >= 0 && (long long)length > limit) {
        errno = ENOSPC;
        return false;
    }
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
    int fd = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool ReplaceFileContents(std::string_view path, const void* data, size_t length)
{
    ReportFileSizeLimitAsError();
    std::string target = ResolvePath(path);
    RemoveStaleTemporaries(target);
    std::string temporary;
    int fd = CreateTemporary(target, temporary);
    if (fd < 0)
        return false;
    if (auto hook = gTemporaryHook.load())
        hook(temporary);
    // The descriptor, and with it the lock, is kept until the rename: until then a cleaner
    // could take the file for one left behind. Once fsync has succeeded the bytes are on
    // the disk, so a failing close afterwards loses nothing.
    bool written = WriteAll(fd, static_cast<const char*>(data), length) && ::fsync(fd) == 0;
    bool renamed = written && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!renamed)
        ::unlink(temporary.c_str());
    ::close(fd);
    if (renamed)
        SyncFolderOf(target);
    return renamed;
}

void InjectWriteFailureAfter(long long bytes)
{
    gFailAfter = bytes;
}

void SetTemporaryFileHook(void (*hook)(const std::string& temporaryPath))
{
    gTemporaryHook = hook;
}

} // namespace platform
