#pragma once
// Shared pictures: many users hold one loaded picture through the application's
// shared-image table, counting references; or a handle holds a private picture of its own.
//
// Ownership: the table owns each `SharedImage` and its image. A handle never deletes a
// shared picture: releasing the last reference only raises the registry's cleanup flag, and
// the application deletes unreferenced records at the end of its next update. A handle
// deletes its private picture only when `mOwnsPrivateImage` is set; copies of such a handle
// share that ownership, so the picture lives until the last of them lets go.
//
// Threads: the reference count is atomic, so handles on one record may be copied and
// released on different threads. A single handle is not shared between threads.

#include <atomic>
#include <memory>

namespace Mivo {

class Image;

// A record of the application's shared-image table.
struct SharedImage {
    Image* mImage = nullptr;
    std::atomic<int> mRefCount{0};
};

class SharedImageHandle {
public:
    SharedImageHandle() = default;
    // Refers to `record` (one more reference when not null).
    SharedImageHandle(SharedImage* record);
    // Refers to the other's record and holds its private picture. When the other owns that
    // picture the two share it: whichever lets go last deletes it. The copy's
    // `mOwnsPrivateImage` stays false.
    SharedImageHandle(const SharedImageHandle& other);
    ~SharedImageHandle() { Release(); }

    // Refers to the other's record; the other's private picture is not taken over.
    // Assigning a handle to itself keeps its reference.
    SharedImageHandle& operator=(const SharedImageHandle& other);
    // Refers to `record`, which must not be null.
    SharedImageHandle& operator=(SharedImage* record);
    // Holds `image` as the private picture, with no record; `mOwnsPrivateImage` keeps its
    // value. Assigning the picture already held keeps it.
    SharedImageHandle& operator=(Image* image);

    // Deletes an owned private picture (or, when copies share it, leaves it to the last of
    // them), drops the record's reference (raising the cleanup flag when it was the last) and
    // empties the handle.
    void Release();

    // The private picture when set, else the record's image, else null.
    Image* GetImage() const;
    // The record's image; null without a record (the private picture is not looked at).
    Image* GetSharedImage() const;

    SharedImage* mSharedRecord = nullptr;
    Image* mPrivateImage = nullptr;
    bool mOwnsPrivateImage = false;

private:
    static void AddReference(SharedImage* record);

    // Set once a handle that owns its private picture is copied: the handles holding the
    // picture then share it, and the last one to let go deletes it. Null, or holding
    // `mPrivateImage`.
    mutable std::shared_ptr<Image> mPrivateKeeper;
};

} // namespace Mivo
