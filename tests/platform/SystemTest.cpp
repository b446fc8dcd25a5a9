// What the program asks of the machine: here, that freed heap memory leaves the resident set.
#include "platform/System.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// The sanitizers bring heaps of their own, on which the C library's calls act on nothing.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MIVO_SANITIZER_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MIVO_SANITIZER_HEAP 1
#endif

namespace {

const uintptr_t kPage = uintptr_t(sysconf(_SC_PAGESIZE));

// The resident pages among the whole pages of [begin, end).
size_t ResidentPages(uintptr_t begin, uintptr_t end)
{
    const uintptr_t page = kPage;
    begin = (begin + page - 1) & ~(page - 1);
    end &= ~(page - 1);
    if (end <= begin)
        return 0;
    std::vector<unsigned char> flags((end - begin) / page);
    if (mincore(reinterpret_cast<void*>(begin), end - begin, flags.data()) != 0)
        return 0;
    size_t resident = 0;
    for (unsigned char flag : flags)
        resident += flag & 1;
    return resident;
}

// Blocks of 64 KB come from the heap itself (the C library maps only larger blocks on their
// own), and a block kept after them holds their space inside the heap once they are freed:
// the case in which free() alone gives nothing back.
TEST(SystemTest, ReleaseFreedMemoryGivesBackFreedPagesInsideTheHeap)
{
#if defined(MIVO_SANITIZER_HEAP) || !defined(__GLIBC__)
    GTEST_SKIP() << "the heap is not the C library's";
#endif
    constexpr size_t kBlock = 64 << 10;
    constexpr int kBlocks = 32;
    std::vector<char*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
        std::memset(blocks.back(), 1, kBlock);
    }
    void* keeper = std::malloc(kBlock);
    // The middle of each block: its first and last pages may hold the heap's own records.
    auto resident = [&] {
        size_t pages = 0;
        for (char* block : blocks)
            pages += ResidentPages(uintptr_t(block) + kPage, uintptr_t(block) + kBlock - kPage);
        return pages;
    };
    for (char* block : blocks)
        std::free(block);
    const size_t freed = resident();

    platform::ReleaseFreedMemory();

    EXPECT_GT(freed, size_t(kBlocks)) << "free() alone gave the pages back: the case is not set up";
    EXPECT_EQ(resident(), 0u);
    std::free(keeper);
}

} // namespace
