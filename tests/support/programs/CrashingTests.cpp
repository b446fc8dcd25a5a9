// Tests that crash, as a test does when the behaviour it checks is broken: each makes an
// application object first, which enables the program's crash reporter. Only
// TestCrashCatcherTest runs them, one at a time; CTest does not.

#include "tests/framework/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Mivo::test {
namespace {

using CrashingTest = AppTest;

struct Order {
    int table = 0;
};

// The trace of each crash must name these. The store is a fault in every build: the
// undefined-behaviour sanitizer would report it and abort first.
[[gnu::noinline]] __attribute__((no_sanitize("undefined"))) void StoreThroughNull()
{
    int* volatile nowhere = nullptr; // not known to be null, so the store is made
    *nowhere = 1;
}

[[gnu::noinline]] int TakeTheLastOrder(const std::vector<Order>& orders)
{
    return orders.back().table; // with the library's assertions on, an empty list aborts
}

TEST_F(CrashingTest, StoresThroughNull)
{
    auto app = MakeApp();
    StoreThroughNull();
}

// Another thread holds the output stream's lock, as one does while it writes a line; the
// crashed program's copy would wait for it for ever.
TEST_F(CrashingTest, StoresThroughNullWhileAnotherThreadHoldsTheOutput)
{
    auto app = MakeApp();
    std::atomic<bool> holding{false};
    std::thread writer([&holding] {
        flockfile(stdout);
        holding = true;
        for (;;)
            pause();
    });
    writer.detach();
    while (!holding)
        std::this_thread::yield();
    StoreThroughNull();
}

TEST_F(CrashingTest, TakesTheLastOfAnEmptyList)
{
    auto app = MakeApp();
    EXPECT_EQ(TakeTheLastOrder({}), 0);
}

} // namespace
} // namespace Mivo::test
