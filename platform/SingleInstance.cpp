#include "platform/SingleInstance.h"

#include "platform/CrashCatcher.h"
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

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

std::string RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && IsDirectory(runtime))
        return std::string(runtime) + "/";
    std::string data = DataHome();
    MakeDirectory(data);
    return data;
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
    std::string base = RuntimeFolder() + SafeName(name);
    mLockPath = base + ".lock";
    mSocketPath = base + ".sock";
    mLockFd = open(mLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (mLockFd < 0)
        return; // no lock possible: behave as the only instance
    if (flock(mLockFd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        mAlreadyRunning = true;
}

SingleInstance::~SingleInstance()
{
    if (mListenFd >= 0) {
        shutdown(mListenFd, SHUT_RDWR); // wakes the blocked accept
        if (mListener.joinable())
            mListener.join();
        close(mListenFd);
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
    if (!bound || listen(fd, 4) != 0) {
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
    for (;;) {
        int client = accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // shut down by the destructor
        }
        char byte = 0;
        bool notified = read(client, &byte, 1) == 1;
        close(client);
        if (notified && mOnNotified)
            mOnNotified();
    }
}

} // namespace platform
