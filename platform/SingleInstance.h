#pragma once
// The guard that keeps one copy of the program running on one user's data: a lock file plus
// a local socket beside it, both in the data folder that the copies share. Two sessions of
// one user may have different runtime folders but still share the data folder, so the data
// folder is where they meet. The first instance holds the lock and listens; a later one
// finds the lock taken, tells the first through the socket, and ends. A client that says
// nothing is dropped after a second, and never delays the end of the first instance.
//
// Where the data folder cannot hold the lock (it cannot be made, is read-only, or the lock
// file there is not a plain file of this user), the user's runtime folder
// (`platform::RuntimeFolder`: never one shared with other users) holds it instead.
//
// The lock belongs to the process, not to an open file: a process forked from the program
// (a message box of the window system, a crash collector) never holds it, and it ends with
// the process that took it, so a crashed or killed instance never blocks the next one. As
// a consequence a process keeps one guard: two guards in one process do not see each other,
// and the end of either frees the lock.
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
    // Takes the lock named after `name` (characters outside letters, digits, '.', '-' and
    // '_' become '_') in `folder`, which is made when missing; "" means the runtime folder.
    // When another process holds it, `AlreadyRunning` is true.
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

    // Where the lock and socket live, for tests; "" when no lock could be taken anywhere.
    const std::string& LockPath() const { return mLockPath; }

private:
    bool TakeLock(const std::string& folder, const std::string& leaf);
    // The socket's address: its path, or the path through the open folder when the path
    // is too long for a socket address. False when neither fits.
    bool SocketAddress(sockaddr_un& address) const;
    void ListenLoop();

    std::string mLockPath;
    std::string mSocketLeaf; // the socket's file name in the folder
    std::string mSocketPath;
    int mFolderFd = -1; // the folder of the lock and the socket
    int mLockFd = -1;
    int mListenFd = -1;
    int mStopPipe[2] = {-1, -1}; // written once to end the listener
    bool mAlreadyRunning = false;
    std::function<void()> mOnNotified;
    std::thread mListener;
};

} // namespace platform
