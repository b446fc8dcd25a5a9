#include "platform/SingleInstance.h"

#include "platform/CrashCatcher.h"
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

namespace platform {
namespace {

constexpr int kClientTimeoutMs = 1000;

std::string SafeName(std::string_view name)
{
    std::string out;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '-' || c == '_';
        out += plain ? c : '_';
    }
    return out.empty() ? "_" : out;
}

// Waits until `fd` can be read, `stop` is written or `timeoutMs` passes (-1: no limit);
// true only for `fd`.
bool WaitReadable(int fd, int stop, int timeoutMs)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
    int ready = 0;
    do
        ready = poll(fds, 2, timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0 && fds[1].revents == 0 && fds[0].revents != 0;
}

std::string WithSlash(std::string_view folder)
{
    std::string out(folder);
    if (out.back() != '/')
        out += '/';
    return out;
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The folders locked by this process. A lock on an open folder is shared by every process
// that shares the open folder, and a forked copy of the program does: were the program
// killed while the copy lives (a message box of the window system), the copy would keep the
// next start out. So the copy closes its share as it begins (the program's own stays), and
// a copy made for another program (posix_spawn, exec) closes it on exec. Only the crash
// catcher's copies skip fork handlers: they live for a bounded time, or exec at once.
class HeldLocks {
public:
    static void Add(int fd)
    {
        static const bool registered = pthread_atfork(Lock, Unlock, CloseInCopy) == 0;
        (void)registered;
        std::lock_guard lock(Mutex());
        Fds().push_back(fd);
    }
    static void Remove(int fd)
    {
        std::lock_guard lock(Mutex());
        std::erase(Fds(), fd);
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<int>& Fds()
    {
        static std::vector<int> fds;
        return fds;
    }
    // Held across the fork, so that the copy finds the list whole.
    static void Lock() { Mutex().lock(); }
    static void Unlock() { Mutex().unlock(); }
    static void CloseInCopy()
    {
        for (int fd : Fds())
            close(fd); // never LOCK_UN: that would end the program's lock too
        Fds().clear();
        Mutex().unlock();
    }
};

} // namespace

SingleInstance::SingleInstance(std::string_view name, std::string_view folder)
{
    const std::string leaf = SafeName(name);
    mSocketLeaf = leaf + ".sock";
    if (!folder.empty() && LockFolder(WithSlash(folder)))
        return;
    const std::string runtime = RuntimeFolder();
    if (!runtime.empty())
        LockFolder(runtime + leaf + "/");
    // Otherwise there is nowhere to keep a lock: this copy behaves as the only one.
}

bool SingleInstance::LockFolder(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    int taken = 0;
    do
        taken = flock(folderFd, LOCK_EX | LOCK_NB);
    while (taken != 0 && errno == EINTR);
    if (taken != 0 && errno != EWOULDBLOCK) {
        close(folderFd); // the folder's file system keeps no locks
        return false;
    }
    mAlreadyRunning = taken != 0;
    mFolderFd = folderFd;
    mSocketPath = folder + mSocketLeaf;
    if (!mAlreadyRunning)
        HeldLocks::Add(folderFd);
    return true;
}

SingleInstance::~SingleInstance()
{
    if (mListenFd >= 0) {
        // Every wait of the listener also watches the stop pipe, so the join never waits
        // on a blocked thread, whatever a client does.
        char stop = 1;
        while (write(mStopPipe[1], &stop, 1) < 0 && errno == EINTR) {
        }
        if (mListener.joinable())
            mListener.join();
        close(mListenFd);
        close(mStopPipe[0]);
        close(mStopPipe[1]);
        unlinkat(mFolderFd, mSocketLeaf.c_str(), 0);
    }
    if (mFolderFd >= 0) {
        if (!mAlreadyRunning)
            HeldLocks::Remove(mFolderFd);
        close(mFolderFd); // releases the lock
    }
}

bool SingleInstance::SocketAddress(sockaddr_un& address) const
{
    if (mFolderFd < 0)
        return false;
    // A long data folder does not fit a socket address; the open folder's own name does.
    return FillAddress(mSocketPath, address) ||
           FillAddress("/proc/self/fd/" + std::to_string(mFolderFd) + "/" + mSocketLeaf, address);
}

bool SingleInstance::NotifyFirst() const
{
    sockaddr_un address;
    if (!SocketAddress(address))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A first instance that no longer accepts must not hold this one up.
    timeval limit{kClientTimeoutMs / 1000, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    bool sent = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                write(fd, "N", 1) == 1;
    close(fd);
    return sent;
}

bool SingleInstance::Listen(std::function<void()> onNotified)
{
    sockaddr_un address;
    if (mAlreadyRunning || mListenFd >= 0 || !SocketAddress(address))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    unlinkat(mFolderFd, mSocketLeaf.c_str(), 0); // left behind by a process that died; we hold the lock
    mode_t old = umask(0077);    // only this user may connect
    bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    umask(old);
    if (!bound || listen(fd, 4) != 0 || pipe2(mStopPipe, O_CLOEXEC) != 0) {
        close(fd);
        return false;
    }
    mListenFd = fd;
    mOnNotified = std::move(onNotified);
    mListener = std::thread([this] {
        PrepareThreadForCrashes();
        ListenLoop();
    });
    return true;
}

void SingleInstance::ListenLoop()
{
    while (WaitReadable(mListenFd, mStopPipe[0], -1)) {
        int client = accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN)
                continue;
            return;
        }
        // A client that connects and says nothing is given up on after the time limit.
        char byte = 0;
        bool notified = WaitReadable(client, mStopPipe[0], kClientTimeoutMs) && read(client, &byte, 1) == 1;
        close(client);
        if (notified && mOnNotified)
            mOnNotified();
    }
}

} // namespace platform
