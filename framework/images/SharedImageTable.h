#pragma once
// A table of shared pictures keyed by (file name, variant), both without regard to letter
// case. The first caller of a key makes its picture; a caller that arrives while the picture
// is still being made waits for it, so no caller sees a half-made record as empty. Records no
// handle holds any more are freed by `ReleaseUnused`, which the owner calls where nothing can
// be drawing them (the application at the end of each logic update).
//
// Ownership: the table owns its records and their pictures; handles only count references.
// Threads: any thread. The records are guarded by the image lock of the registry the table
// was made for (the display's lock in the application); pictures are made outside that lock.

#include "framework/images/SharedImage.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace Mivo {

class Image;
class ImageRegistry;

class SharedImageTable {
public:
    // Makes the picture of a new record; null when it cannot be made.
    using Maker = std::function<Image*()>;

    explicit SharedImageTable(ImageRegistry& registry) : mRegistry(registry) {}
    SharedImageTable(const SharedImageTable&) = delete;
    SharedImageTable& operator=(const SharedImageTable&) = delete;
    ~SharedImageTable() { Clear(); }

    // A handle on the record of (file name, variant), made empty when the key is new and then
    // given the picture `make` returns. `created` (may be null) tells whether the key was new.
    SharedImageHandle Acquire(const std::string& fileName, const std::string& variant, bool* created,
                              const Maker& make);
    // Deletes the pictures of the records no handle holds and forgets those records.
    void ReleaseUnused();
    // Deletes every picture and record; no handle may be left.
    void Clear();
    size_t GetCount();

private:
    using Key = std::pair<std::string, std::string>;

    // Waits until the picture of `record` is no longer being made.
    void WaitUntilMade(const SharedImage* record);
    void FinishMaking(SharedImage* record, Image* image);

    ImageRegistry& mRegistry;
    std::map<Key, SharedImage> mRecords;
    std::mutex mMakingLock;
    std::condition_variable mMade;
    std::set<const SharedImage*> mMaking; // records whose picture is being made
};

} // namespace Mivo
