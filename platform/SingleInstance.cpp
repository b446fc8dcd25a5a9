#include "platform/SingleInstance.h"

#include "platform/CrashCatcher.h"
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

SingleInstance::SingleInstance(std::string_view name)
{
    std::string folder = RuntimeFolder();
    if (folder.empty())
        return; // nowhere to keep a lock: behave as the only instance
    std::string base = folder + SafeName(name);
    mLockPath = base + ".lock";
    mSocketPath = base + ".sock";
    mLockFd = open(mLockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (mLockFd < 0)
        return; // no lock possible: behave as the only instance
    if (flock(mLockFd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        mAlreadyRunning = true;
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
        unlink(mSocketPath.c_str());
    }
    if (mLockFd >= 0)
        close(mLockFd); // releases the lock; the file stays for the next run
}

bool SingleInstance::NotifyFirst() const
{
    sockaddr_un address;
    if (!FillAddress(mSocketPath, address))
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
    if (mAlreadyRunning || mListenFd >= 0 || !FillAddress(mSocketPath, address))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    unlink(mSocketPath.c_str()); // left behind by a process that died; we hold the lock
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
