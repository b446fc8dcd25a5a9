/*
 * Checks the reference counting and ownership rules of picture handles. A handle refers either to
 * a shared record, whose count it raises and lowers, or to a private picture, which is deleted
 * only under an owning handle. Dropping the last shared reference merely raises a cleanup flag in
 * the global registry, while the last handle of an owned private picture deletes it. Deletions are
 * seen through a counter that outlives the picture.
 */
#include "framework/images/SharedImage.h"

#include "framework/images/Image.h"
#include "framework/images/ImageRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace Mivo {
namespace {

// Counts its own destruction, to tell whether a handle deleted it.
class TrackedImage : public Image {
public:
    explicit TrackedImage(int* deletions) : mDeletions(deletions) {}
    ~TrackedImage() override { ++*mDeletions; }
    int* mDeletions;
};

class SharedImageHandleTest : public ::testing::Test {
protected:
    // The registry is global and keeps its flag from one test to the next, so it is lowered before
    // each.
    void SetUp() override { ImageRegistry::GetGlobal()->mSharedImageCleanup = false; }
    bool CleanupRequested() const { return ImageRegistry::GetGlobal()->mSharedImageCleanup.load(); }

    Image mPicture;
    // The record points at a fixture member, not a heap object, so no handle may delete it.
    SharedImage mRecord{&mPicture};
};

TEST_F(SharedImageHandleTest, CountsReferencesAndRaisesCleanupOnLast)
{
    {
        SharedImageHandle first(&mRecord);
        SharedImageHandle second(first);
        SharedImageHandle third;
        third = second;
        EXPECT_EQ(mRecord.mRefCount, 3);
        EXPECT_EQ(third.GetImage(), &mPicture);
        EXPECT_EQ(third.GetSharedImage(), &mPicture);
        first.Release();
        second.Release();
        // Two of the three references are gone but third still holds one; only leaving the scope
        // takes the count to 0 and raises the flag.
        EXPECT_FALSE(CleanupRequested());
    }
    EXPECT_EQ(mRecord.mRefCount, 0);
    EXPECT_TRUE(CleanupRequested());
    // The handle never deletes a shared picture: the record still reads.
    EXPECT_EQ(mRecord.mImage, &mPicture);
}

TEST_F(SharedImageHandleTest, SelfAssignmentKeepsTheReference)
{
    SharedImageHandle handle(&mRecord);
    SharedImageHandle& alias = handle;
    handle = alias;
    EXPECT_EQ(mRecord.mRefCount, 1);
    // Assigning the record already held must also leave the count at 1. Letting the old reference
    // go first would pass through 0 and raise the cleanup flag, which the check below would catch.
    handle = &mRecord;
    EXPECT_EQ(mRecord.mRefCount, 1);
    EXPECT_FALSE(CleanupRequested());
    EXPECT_EQ(handle.GetImage(), &mPicture);
}

TEST_F(SharedImageHandleTest, PrivatePictureOwnership)
{
    int deletions = 0;
    auto* picture = new TrackedImage(&deletions);
    {
        SharedImageHandle owner;
        owner.mOwnsPrivateImage = true;
        owner = picture;
        EXPECT_EQ(owner.GetImage(), picture);
        // A private picture is reachable through GetImage only; GetSharedImage answers for shared
        // records.
        EXPECT_EQ(owner.GetSharedImage(), nullptr);

        SharedImageHandle copy(owner);
        EXPECT_FALSE(copy.mOwnsPrivateImage);
        EXPECT_EQ(copy.GetImage(), picture);
        copy.Release();
        EXPECT_EQ(deletions, 0);

        owner = picture; // holding the same picture again keeps it alive
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(owner.GetImage(), picture);
    }
    EXPECT_EQ(deletions, 1);
}

// A copy of an owning handle keeps the picture alive after the owner lets go, whichever of
// the two goes first; the last one deletes it, once.
TEST_F(SharedImageHandleTest, CopiesOfAnOwnerShareThePicture)
{
    for (bool ownerFirst : {true, false}) {
        int deletions = 0;
        auto* picture = new TrackedImage(&deletions);
        auto owner = std::make_unique<SharedImageHandle>();
        owner->mOwnsPrivateImage = true;
        *owner = picture;
        auto copy = std::make_unique<SharedImageHandle>(*owner);
        // Copied from the copy, not from the owner, so ownership has to pass through a handle
        // whose own flag was not set by hand.
        SharedImageHandle copyOfCopy(*copy);
        (ownerFirst ? owner : copy).reset();
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(copyOfCopy.GetImage(), picture);
        (ownerFirst ? copy : owner).reset();
        EXPECT_EQ(deletions, 0);
        copyOfCopy.Release();
        EXPECT_EQ(deletions, 1) << (ownerFirst ? "owner first" : "copy first");
    }
}

TEST_F(SharedImageHandleTest, AssignmentDoesNotTakeOverPrivatePicture)
{
    int deletions = 0;
    TrackedImage picture(&deletions);
    SharedImageHandle holder;
    holder = static_cast<Image*>(&picture);
    SharedImageHandle target;
    target = holder;
    // Unlike copy construction, assigning from a handle with a private picture leaves the target
    // empty.
    EXPECT_EQ(target.GetImage(), nullptr);
}

TEST_F(SharedImageHandleTest, ThreadsCopyAndReleaseSafely)
{
    SharedImageHandle root(&mRecord);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&root] {
            for (int i = 0; i < 20000; ++i) {
                SharedImageHandle copy(root);
                SharedImageHandle other;
                other = copy;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mRecord.mRefCount, 1);
}

} // namespace
} // namespace Mivo
