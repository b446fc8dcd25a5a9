// Reads the input as a player file (or, with MIVO_FUZZ_USER_LIST, as a user list), writes what
// was read and reads that again: every field but the floats must come back the same, and no
// count may make the reader allocate beyond what the input could hold.

#include "framework/common/Buffer.h"
#include "game/meta/UserManager.h"

#include <cstdint>
#include <cstdlib>

namespace {

using Mivo::Buffer;
using Mivo::UserManager;
using Mivo::UserRecord;

// Aborts through a plain function and not assert, so the condition is still evaluated in builds
// with NDEBUG; callers rely on this, since they pass reads and writes as the condition.
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

Buffer BufferOf(const uint8_t* data, size_t size)
{
    Buffer buffer;
    buffer.SetData(data, int(size));
    return buffer;
}

void CheckSame(const UserRecord& a, const UserRecord& b)
{
    const Mivo::ProgressRecord& p = a.progress;
    const Mivo::ProgressRecord& q = b.progress;
    Require(a.name == b.name && p.tipShown == q.tipShown && p.rewardLevels == q.rewardLevels);
    for (size_t list = 0; list < p.itemLists.size(); ++list) {
        // The sizes must match before the items are compared, since the loop below indexes both
        // lists by the first one's size.
        Require(p.itemLists[list].size() == q.itemLists[list].size());
        for (size_t i = 0; i < p.itemLists[list].size(); ++i) {
            const Mivo::ProfileItem& x = p.itemLists[list][i];
            const Mivo::ProfileItem& y = q.itemLists[list][i];
            Require(x.name == y.name && x.flagA == y.flagA && x.flagB == y.flagB && x.placed == y.placed &&
                    x.slot == y.slot);
        }
    }
    Require(p.reserved1 == q.reserved1 && p.stageIndex == q.stageIndex && p.reserved2 == q.reserved2 &&
            p.boardsPlayed == q.boardsPlayed && p.gameRunning == q.gameRunning && p.boardSaved == q.boardSaved &&
            p.boardTime == q.boardTime && p.reserved3 == q.reserved3 && p.tipsEnabled == q.tipsEnabled &&
            p.secretPartsFound == q.secretPartsFound && p.secretMapIndex == q.secretMapIndex &&
            p.boardIndex == q.boardIndex && p.money == q.money && p.extraValues == q.extraValues &&
            p.storedFieldBlock == q.storedFieldBlock);
}

// Input to first record, first record to bytes, bytes to second record: the two records are then
// compared, not the bytes, so the input need not be in the form the writer produces.
void FuzzPlayerFile(const uint8_t* data, size_t size)
{
    UserManager users;
    Buffer in = BufferOf(data, size);
    UserRecord first;
    // Reading must succeed for any input, even an empty one.
    Require(users.ReadUser(&first, in));
    // Ties the list to the input's length: 10 bytes allow at most 10 / 4 + 1 = 3 values, whatever
    // count they claim.
    Require(first.progress.extraValues.size() <= size / 4 + 1);
    Buffer written;
    Require(users.WriteUser(&first, written));
    UserRecord second;
    users.ReadUser(&second, written);
    CheckSame(first, second);
}

void FuzzUserList(const uint8_t* data, size_t size)
{
    UserManager users;
    Buffer in = BufferOf(data, size);
    // The result is ignored because a list may be refused; whatever users remain must still be
    // written and read back.
    users.ReadUserList(in);
    // For a 10-byte input this allows at most 6 users.
    Require(size_t(users.GetUserCount()) <= size / 2 + 1);
    Buffer written;
    users.WriteUserList(written);
    UserManager again;
    Require(again.ReadUserList(written));
    Require(again.GetUserCount() == users.GetUserCount() && again.GetCurrentIndex() == users.GetCurrentIndex());
    // Equal counts were required above, so each index is valid in both managers.
    for (int i = 0; i < users.GetUserCount(); ++i)
        Require(again.GetUser(i)->name == users.GetUser(i)->name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
#ifdef MIVO_FUZZ_USER_LIST
    constexpr bool kUserList = true;
#else
    constexpr bool kUserList = false;
#endif
    // An ordinary if keeps both functions compiled and referenced in either build.
    if (kUserList)
        FuzzUserList(data, size);
    else
        FuzzPlayerFile(data, size);
    return 0;
}
