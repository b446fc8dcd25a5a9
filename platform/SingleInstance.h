#pragma once
// The guard that keeps one copy of the program running per user: a lock file plus a local
// socket beside it, both in the user's runtime folder (`platform::RuntimeFolder`: never one
// shared with other users). The first instance holds the lock and listens; a later one
// finds the lock taken, tells the first through the socket, and ends. A client that says
// nothing is dropped after a second, and never delays the end of the first instance.
//
// Ownership: the object holds the lock and the listening socket until it is destroyed; the
// lock also ends with the process, so a crashed instance never blocks the next one.
// Threads: `Listen` calls its callback on a thread of its own.

#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

class SingleInstance {
public:
    // Takes the lock named after `name` (characters outside letters, digits, '.', '-' and
    // '_' become '_'). When another process holds it, `AlreadyRunning` is true.
    explicit SingleInstance(std::string_view name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool AlreadyRunning() const { return mAlreadyRunning; }

    // Tells the instance that holds the lock; false when it cannot be reached.
    bool NotifyFirst() const;

    // Holder only: calls `onNotified` on a listener thread each time a later instance
    // notifies. False when the socket cannot be opened (the lock still holds).
    bool Listen(std::function<void()> onNotified);

    // Where the lock and socket live, for tests.
    const std::string& LockPath() const { return mLockPath; }

private:
    void ListenLoop();

    std::string mLockPath;
    std::string mSocketPath;
    int mLockFd = -1;
    int mListenFd = -1;
    int mStopPipe[2] = {-1, -1}; // written once to end the listener
    bool mAlreadyRunning = false;
    std::function<void()> mOnNotified;
    std::thread mListener;
};

} // namespace platform
