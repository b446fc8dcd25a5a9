/*
 * Checks that CritSect is a recursive lock that shuts out other threads, and that LockGuard
 * releases it at scope end.
 */
#include "framework/common/CritSect.h"

#include <gtest/gtest.h>

#include <thread>

namespace Mivo {
namespace {

TEST(CritSectTest, HolderMayReenterAndGuardLeavesOnScopeExit)
{
    CritSect lock;
    {
        LockGuard outer(lock);
        LockGuard inner(lock); // recursive: the same thread enters again
        bool otherGot = true;
        // Tried from a second thread because the holder itself would get in again.
        std::thread([&] { otherGot = lock.TryEnter(); }).join();
        EXPECT_FALSE(otherGot);
    }
    bool otherGot = false;
    std::thread([&] {
        // Succeeds only if both nested guards have left; the thread that entered must also leave.
        otherGot = lock.TryEnter();
        if (otherGot)
            lock.Leave();
    }).join();
    EXPECT_TRUE(otherGot);
}

TEST(CritSectTest, GuardsCounterAcrossThreads)
{
    CritSect lock;
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 10000; ++i) {
            LockGuard guard(lock);
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 20000);
}

} // namespace
} // namespace Mivo
