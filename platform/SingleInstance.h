#pragma once
// The guard that keeps one copy of the program running on one user's data: a lock on the
// data folder itself, plus a local socket in it. Two sessions of one user may have different
// runtime folders but still share the data folder, so the data folder is where they meet.
// The first instance holds the lock and listens; a later one finds the lock taken, tells the
// first through the socket, and ends. A client that says nothing is dropped after a second,
// and never delays the end of the first instance.
//
// The lock is the folder's (flock on the open folder), not a file's in it: nothing that lies
// in the folder (another user's file, a folder or a pipe where a lock file would be) can
// keep two copies apart or keep one out, and whatever the name, one folder holds one
// guard. Whatever lies at the socket's name only costs the notice. Where the data folder
// cannot be opened (it cannot be made, or its user may not read it) or its file system
// keeps no locks, a folder of the name's own in the user's runtime folder
// (`platform::RuntimeFolder`: never one shared with other users) is locked instead.
//
// The lock belongs to the process: a process forked from the program (a message box of the
// window system, the link opener) gives up its share of the open folder at once, so the
// lock ends with the process that took it, and a crashed or killed instance never blocks
// the next one.
//
// Ownership: the object holds the lock and the listening socket until it is destroyed.
// Threads: `Listen` calls its callback on a thread of its own.

#include <functional>
#include <string>
#include <string_view>
#include <thread>

struct sockaddr_un;

namespace platform {

class SingleInstance {
public:
    // Takes the lock of `folder`, which is made when missing; "" means the runtime folder.
    // `name` (characters outside letters, digits, '.', '-' and '_' become '_') names the
    // socket, and the folder of the runtime folder that stands in. When another process
    // holds the lock, `AlreadyRunning` is true.
    explicit SingleInstance(std::string_view name, std::string_view folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool AlreadyRunning() const { return mAlreadyRunning; }

    // Tells the instance that holds the lock; false when it cannot be reached.
    bool NotifyFirst() const;

    // Holder only: calls `onNotified` on a listener thread each time a later instance
    // notifies. False when the socket cannot be opened (the lock still holds).
    bool Listen(std::function<void()> onNotified);

    // The socket's path, in the locked folder; "" when no lock could be taken anywhere.
    const std::string& SocketPath() const { return mSocketPath; }

private:
    // Locks `folder` (ending in '/'); false when it cannot be opened or locked at all.
    bool LockFolder(const std::string& folder);
    // The socket's address: its path, or the path through the open folder when the path
    // is too long for a socket address. False when neither fits.
    bool SocketAddress(sockaddr_un& address) const;
    void ListenLoop();

    std::string mSocketLeaf; // the socket's file name in the folder
    std::string mSocketPath;
    int mFolderFd = -1; // the locked folder, which holds the socket
    int mListenFd = -1;
    int mStopPipe[2] = {-1, -1}; // written once to end the listener
    bool mAlreadyRunning = false;
    std::function<void()> mOnNotified;
    std::thread mListener;
};

} // namespace platform
