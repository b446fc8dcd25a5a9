// The stretched blits' exact bytes: a table of stretches (enlarging, shrinking, odd scales,
// clipped, mirrored, tinted, additive, over opaque and over translucent pixels), each
// compared with a stored hash of the pixels it left. The hashes were taken from the scalar
// stretch code before its rows moved to the vector kernels; any change of a byte fails.
// Every kernel form this build and processor have is checked.
//
// To print the hashes of a changed table: MIVO_PRINT_STRETCH_HASHES=1 images_tests.

#include "framework/images/MemoryImage.h"
#include "tests/framework/images/KernelFormTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace Mivo {
namespace {

// Texels with every alpha class in runs, hashed colours.
std::vector<uint32_t> Noise(int count, unsigned seed, bool opaque)
{
    std::mt19937 rng(seed);
    std::vector<uint32_t> pixels(static_cast<size_t>(count));
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t alphaClass = (i / 5) % 4;
        const uint32_t alpha = opaque ? 255 : alphaClass == 0 ? 0 : alphaClass == 1 ? 255 : rng() & 0xFF;
        pixels[i] = alpha << 24 | (rng() & 0xFFFFFF);
    }
    return pixels;
}

uint64_t Hash(const uint32_t* words, size_t count)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b) {
            h ^= (words[i] >> (8 * b)) & 0xFF;
            h *= 1099511628211ull;
        }
    return h;
}

struct StretchCase {
    const char* mName;
    Rect mDest;
    Rect mSrc;
    Rect mClip;
    Color mColor;
    int mDrawMode;
    bool mMirrored;
    bool mOpaqueDest;
    uint64_t mFastHash;     // nearest texels
    uint64_t mFilteredHash; // area filter
};

const Color kTint(255, 160, 64, 255);
const Color kHalf(255, 255, 255, 128);
const Rect kNoClip(0, 0, 1000, 1000);

// Source 48 x 36, destination 80 x 60.
const StretchCase kCases[] = {
    {"enlarge 1.5 opaque", Rect(4, 3, 72, 54), Rect(0, 0, 48, 36), kNoClip, Color::White, 0, false, true, 0xfacd34ea8c05eb8bull, 0x13f48d4623463f5cull},
    {"enlarge 1.5 translucent", Rect(4, 3, 72, 54), Rect(0, 0, 48, 36), kNoClip, Color::White, 0, false, false, 0xe1ca724dc63f98e8ull, 0xb6a8cfb8fb6847c6ull},
    {"shrink 4", Rect(10, 10, 12, 9), Rect(0, 0, 48, 36), kNoClip, Color::White, 0, false, true, 0x62fa19a0a13bc6e9ull, 0xc7be0f2f901ad199ull},
    {"shrink 4 translucent", Rect(10, 10, 12, 9), Rect(0, 0, 48, 36), kNoClip, Color::White, 0, false, false, 0xa7fb8ac06f3e20d6ull, 0xf63bb55097620d32ull},
    {"odd scale", Rect(-7, 5, 71, 23), Rect(3, 2, 41, 30), kNoClip, Color::White, 0, false, true, 0x96712bd6fbeb91bfull, 0x4d7c93f803045b6aull},
    {"wide and short", Rect(0, 0, 80, 7), Rect(1, 1, 30, 33), kNoClip, Color::White, 0, false, true, 0x6e81b8cdedb75637ull, 0xa924747c91f1a4b7ull},
    {"clipped", Rect(-20, -10, 120, 90), Rect(0, 0, 48, 36), Rect(5, 7, 61, 40), Color::White, 0, false, true, 0x07ec314d86881c76ull, 0x0aeaf2c0038d51f4ull},
    {"source past the picture", Rect(2, 2, 70, 50), Rect(-6, -4, 60, 44), kNoClip, Color::White, 0, false, true, 0xe951165162b624d2ull, 0x3d82c234f9c5379dull},
    {"tinted", Rect(4, 3, 72, 54), Rect(0, 0, 48, 36), kNoClip, kTint, 0, false, true, 0x6f0bbc03a57996d1ull, 0x914170cb17637faaull},
    {"half alpha", Rect(4, 3, 40, 30), Rect(0, 0, 48, 36), kNoClip, kHalf, 0, false, false, 0x5c14154257e3a0cdull, 0xeb56e119759f5987ull},
    {"additive", Rect(4, 3, 72, 54), Rect(0, 0, 48, 36), kNoClip, kTint, 1, false, true, 0xeca92ff51c301bd8ull, 0x3b059427cccd2b81ull},
    {"mirrored", Rect(4, 3, 72, 54), Rect(5, 0, 40, 36), Rect(0, 0, 60, 60), Color::White, 0, true, true, 0xcdafeb0abf463acfull, 0x6be2d9a45f9d9797ull},
    {"one pixel", Rect(9, 9, 1, 1), Rect(0, 0, 48, 36), kNoClip, Color::White, 0, false, true, 0xf4b790797b3f9640ull, 0x62fbe346b3b071f8ull},
};

using StretchExact = test::KernelFormTest<>;

TEST_P(StretchExact, EveryCaseKeepsItsBytes)
{
    const bool print = std::getenv("MIVO_PRINT_STRETCH_HASHES") != nullptr;
    const std::vector<uint32_t> texels = Noise(48 * 36, 7, false);
    MemoryImage source;
    source.SetPixels(texels.data(), 48, 36, true);
    for (const StretchCase& c : kCases) {
        uint64_t hashes[2];
        for (int fast = 1; fast >= 0; --fast) {
            const std::vector<uint32_t> under = Noise(80 * 60, 11, c.mOpaqueDest);
            MemoryImage dest;
            dest.SetPixels(under.data(), 80, 60, true);
            if (c.mMirrored)
                dest.BlitStretchedMirrored(&source, c.mDest, c.mSrc, c.mClip, c.mColor, c.mDrawMode, fast);
            else
                dest.BlitStretched(&source, c.mDest, c.mSrc, c.mClip, c.mColor, c.mDrawMode, fast);
            hashes[fast ? 0 : 1] = Hash(dest.GetPixels(), under.size());
        }
        if (print)
            std::printf("%s: 0x%016llxull, 0x%016llxull\n", c.mName, (unsigned long long)hashes[0],
                        (unsigned long long)hashes[1]);
        EXPECT_EQ(hashes[0], c.mFastHash) << c.mName << " (nearest)";
        EXPECT_EQ(hashes[1], c.mFilteredHash) << c.mName << " (filtered)";
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, StretchExact,
                         test::AllKernelForms());

} // namespace
} // namespace Mivo
