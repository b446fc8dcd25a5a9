#include "library/OggDecodeCache.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Sound::OggDecodeCache;
using Bytes = OggDecodeCache::Bytes;

class OggDecodeCacheTest : public ::testing::Test {
protected:
    void SetUp() override { OggDecodeCache::Clear(); }
    void TearDown() override { OggDecodeCache::Clear(); }

    // "Decodes" a file to `size` bytes of its first byte, counting the calls.
    std::shared_ptr<const Bytes> Decode(const Bytes& file, size_t size = 16)
    {
        return OggDecodeCache::Decoded(file, [&](const Bytes& f) {
            ++decodes;
            return Bytes(size, f.at(0));
        });
    }

    int decodes = 0;
};

TEST_F(OggDecodeCacheTest, TheSameBytesAreDecodedOnceAndChangedBytesAgain)
{
    const Bytes file{1, 2, 3};
    auto first = Decode(file);
    auto second = Decode(Bytes{1, 2, 3});
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(first, second);

    auto changed = Decode(Bytes{1, 2, 4});
    EXPECT_EQ(decodes, 2);
    EXPECT_NE(changed, first);
    Decode(Bytes{1, 2});
    EXPECT_EQ(decodes, 3);
}

TEST_F(OggDecodeCacheTest, AFailedDecodeKeepsNothing)
{
    const Bytes file{7};
    EXPECT_THROW(OggDecodeCache::Decoded(file, [](const Bytes&) -> Bytes { throw std::runtime_error("bad"); }),
                 std::runtime_error);
    Decode(file);
    EXPECT_EQ(decodes, 1);
}

// Three waves of 3 MiB do not fit in 8 MiB: the one used longest ago goes.
TEST_F(OggDecodeCacheTest, TheWaveUsedLongestAgoGoesFirst)
{
    constexpr size_t kThird = 3u << 20;
    static_assert(3 * kThird > OggDecodeCache::kMaxBytes && 2 * kThird < OggDecodeCache::kMaxBytes);
    Decode(Bytes{1}, kThird);
    Decode(Bytes{2}, kThird);
    Decode(Bytes{1}, kThird); // 1 is now the newer one
    Decode(Bytes{3}, kThird); // pushes 2 out
    EXPECT_EQ(decodes, 3);
    Decode(Bytes{1}, kThird);
    Decode(Bytes{3}, kThird);
    EXPECT_EQ(decodes, 3);
    Decode(Bytes{2}, kThird);
    EXPECT_EQ(decodes, 4);
}

} // namespace
