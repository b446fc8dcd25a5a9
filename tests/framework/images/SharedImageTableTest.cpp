/*
 * Checks how pictures are shared by name and variant, made on demand and freed on request. The
 * fixture's makers are handed to Acquire, and two counters record how many pictures were made and
 * how many still exist, so each test can tell reuse, creation and freeing apart. The last test
 * runs two threads against one key, holding the first inside its maker to show that the second
 * waits for the result.
 */
#include "framework/images/SharedImageTable.h"

#include "framework/images/Image.h"
#include "framework/images/ImageRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Mivo {
namespace {

// Counts itself in on construction and out on destruction through a counter it only refers to, so
// the number of living pictures can be read from outside.
class CountedImage : public Image {
public:
    explicit CountedImage(std::atomic<int>& live) : mLive(live) { ++mLive; }
    ~CountedImage() override { --mLive; }
    std::atomic<int>& mLive;
};

class SharedImageTableTest : public ::testing::Test {
protected:
    // The returned maker captures the fixture, so it may be called only while the fixture exists.
    SharedImageTable::Maker Counting()
    {
        return [this]() -> Image* {
            ++mMade;
            return new CountedImage(mLive);
        };
    }

    // Declared ahead of mTable, which is constructed from it.
    ImageRegistry mRegistry;
    SharedImageTable mTable{mRegistry};
    std::atomic<int> mMade{0};
    std::atomic<int> mLive{0};
};

TEST_F(SharedImageTableTest, KeysIgnoreLetterCaseAndTellWhichCallMadeThePicture)
{
    bool created = false;
    SharedImageHandle first = mTable.Acquire("images/Ball.png", "hi", &created, Counting());
    EXPECT_TRUE(created);
    SharedImageHandle second = mTable.Acquire("IMAGES/ball.PNG", "HI", &created, Counting());
    EXPECT_FALSE(created);
    EXPECT_EQ(first.mSharedRecord, second.mSharedRecord);
    EXPECT_EQ(mMade, 1);
    // Both handles point to one record, so it holds two references although the maker ran once.
    EXPECT_EQ(first.mSharedRecord->mRefCount, 2);

    SharedImageHandle otherVariant = mTable.Acquire("images/ball.png", "lo", nullptr, Counting());
    EXPECT_NE(otherVariant.mSharedRecord, first.mSharedRecord);
    EXPECT_EQ(mTable.GetCount(), 2u);
}

TEST_F(SharedImageTableTest, ReleaseUnusedFreesOnlyPicturesNoHandleHolds)
{
    SharedImageHandle kept = mTable.Acquire("a", "", nullptr, Counting());
    mTable.Acquire("b", "", nullptr, Counting()); // dropped at once
    EXPECT_EQ(mLive, 2); // nothing is freed before the owner asks
    mTable.ReleaseUnused();
    EXPECT_EQ(mLive, 1);
    EXPECT_EQ(mTable.GetCount(), 1u);
    EXPECT_NE(kept.GetImage(), nullptr);

    bool created = false;
    mTable.Acquire("B", "", &created, Counting());
    EXPECT_TRUE(created); // the freed record is made afresh
}

TEST_F(SharedImageTableTest, FailedPictureLeavesAnEmptyRecord)
{
    bool created = false;
    SharedImageHandle handle = mTable.Acquire("missing", "", &created, [] { return nullptr; });
    // The flag reports that this call made the record, not that a picture came out of it. The
    // record stays in the table with a null picture.
    EXPECT_TRUE(created);
    EXPECT_EQ(handle.GetImage(), nullptr);
    EXPECT_EQ(mTable.GetCount(), 1u);
}

TEST_F(SharedImageTableTest, SecondCallerWaitsForThePictureBeingMade)
{
    std::mutex gateLock;
    std::condition_variable gate;
    bool makerStarted = false;
    bool release = false;
    auto slowMaker = [&]() -> Image* {
        std::unique_lock lock(gateLock);
        makerStarted = true;
        gate.notify_all();
        // Waiting gives up gateLock, which lets the test thread see makerStarted and later set
        // release.
        gate.wait(lock, [&] { return release; });
        return new CountedImage(mLive);
    };

    SharedImageHandle firstHandle;
    std::thread first([&] { firstHandle = mTable.Acquire("slow", "", nullptr, slowMaker); });
    {
        std::unique_lock lock(gateLock);
        // The second thread must not start until the first is inside its maker; otherwise the
        // second could create the record itself.
        gate.wait(lock, [&] { return makerStarted; });
    }
    std::atomic<bool> secondDone{false};
    Image* seenBySecond = nullptr;
    std::thread second([&] {
        SharedImageHandle handle = mTable.Acquire("SLOW", "", nullptr, Counting());
        seenBySecond = handle.GetImage();
        secondDone = true;
    });
    // The second caller is still waiting while the picture is unfinished.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(secondDone);
    {
        std::lock_guard lock(gateLock);
        release = true;
    }
    gate.notify_all();
    // seenBySecond and firstHandle are ordinary variables written by the threads, so they are read
    // only after both joins.
    first.join();
    second.join();
    EXPECT_NE(seenBySecond, nullptr);
    EXPECT_EQ(seenBySecond, firstHandle.GetImage());
    EXPECT_EQ(mMade, 0); // the second caller's maker never ran
}

} // namespace
} // namespace Mivo
