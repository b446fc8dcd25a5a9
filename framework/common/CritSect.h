// CritSect and LockGuard: the program's lock and its scoped holder.
//
// A CritSect is one recursive lock: the thread that holds it may enter it again, and
// must leave it as often as it entered. The display, the application object and the
// image-font lock each own one. LockGuard enters a CritSect when constructed and leaves
// it when destroyed, so every exit path of a scope releases it.
//
// Threads: any thread may enter; only the holder may leave.
#pragma once

#include <mutex>

namespace Mivo {

class CritSect {
public:
    CritSect() = default;
    CritSect(const CritSect&) = delete;
    CritSect& operator=(const CritSect&) = delete;

    // Blocks until this thread holds the lock.
    void Enter() { mMutex.lock(); }
    // True when this thread now holds the lock, without waiting.
    bool TryEnter() { return mMutex.try_lock(); }
    // Leaves once; the caller must hold the lock.
    void Leave() { mMutex.unlock(); }

    // The standard lock names, so that std::lock_guard and std::unique_lock can hold it.
    void lock() { Enter(); }
    bool try_lock() { return TryEnter(); }
    void unlock() { Leave(); }

private:
    std::recursive_mutex mMutex;
};

class LockGuard {
public:
    // Enters `lock`, which must outlive the guard.
    explicit LockGuard(CritSect& lock) : mLock(&lock) { mLock->Enter(); }
    ~LockGuard() { mLock->Leave(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    CritSect* mLock;
};

} // namespace Mivo
