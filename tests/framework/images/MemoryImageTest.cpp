/*
 * Checks how a MemoryImage moves between its storage forms: plain pixels in mBits, a palette with
 * indices, and premultiplied native data, together with the run-length tables and alpha flags
 * derived from them. A typical test sets pixels, asks for one form, looks at the fields to see
 * which buffers exist, and only then reads the pixels back. That order matters, because reading
 * through Pixels can rebuild mBits and drop the palette. MarkPixelsChanged discards the derived
 * data, and the next request builds it again from the current pixels.
 */
#include "framework/images/MemoryImage.h"

#include "framework/graphics/NativeDisplay.h"
#include "framework/images/ImageRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace Mivo {
namespace {

// Not a passive look: GetPixels brings back mBits when the image holds only another form, and the
// palette goes away with that. Check the storage fields before calling this.
std::vector<uint32_t> Pixels(const MemoryImage& image)
{
    // GetPixels is not const, hence the cast. It is well defined because the images passed in are
    // not themselves const objects.
    auto& source = const_cast<MemoryImage&>(image);
    const uint32_t* bits = source.GetPixels();
    return std::vector<uint32_t>(bits, bits + image.mWidth * image.mHeight);
}

std::vector<uint8_t> Bytes(const uint8_t* data, size_t count)
{
    return std::vector<uint8_t>(data, data + count);
}

NativeDisplay Display565()
{
    NativeDisplay display;
    // Five bits of red from bit 11, six of green from bit 5, five of blue from bit 0.
    display.SetPixelFormat(16, 0xF800, 0x07E0, 0x001F);
    return display;
}

std::vector<uint32_t> DistinctColors(int count)
{
    std::vector<uint32_t> colors;
    // The largest count used is 257, so i x 977 reaches at most 250112. That stays inside the 24
    // colour bits, leaving alpha at 0xFF and all values different.
    for (int i = 0; i < count; ++i)
        colors.push_back(0xFF000000u | uint32_t(i * 977));
    return colors;
}

TEST(MemoryImageRegistry, ImagesJoinAndLeaveTheirRegistry)
{
    // The registry is declared outside the inner block so that it outlives both images, whose
    // destructors take them off its count. The copy must join its source's registry without being
    // told to.
    ImageRegistry registry;
    {
        MemoryImage a(&registry);
        MemoryImage b(a);
        EXPECT_EQ(b.GetRegistry(), &registry);
        EXPECT_EQ(registry.GetMemoryImageCount(), 2u);
    }
    EXPECT_EQ(registry.GetMemoryImageCount(), 0u);
}

TEST(MemoryImagePalette, ConvertsUpTo256ColoursOnly)
{
    // One index byte can name 256 colours, so 257 is the first count that must be refused, with
    // the pixels left in mBits.
    for (int colors : {1, 256, 257}) {
        const std::vector<uint32_t> pixels = DistinctColors(colors);
        MemoryImage image;
        image.SetPixels(pixels.data(), colors, 1, true);
        const bool converted = image.ConvertToPalette();
        EXPECT_EQ(converted, colors <= 256) << colors;
        EXPECT_EQ(image.mPalettized, converted);
        // The palette replaces the pixel buffer. This has to be checked before Pixels below, which
        // brings the buffer back.
        EXPECT_EQ(image.mBits == nullptr, converted);
        EXPECT_EQ(Pixels(image), pixels) << colors;
    }
}

// Clear texels that still carry a colour count as clear; the palette form gives the same.
TEST(MemoryImageCoveredBounds, SmallestRectangleOfTexelsWithAlpha)
{
    // 6 x 4: covered texels at (2, 1), (4, 1) and (3, 2); (0, 3) is clear white.
    std::vector<uint32_t> pixels(24, 0);
    // The lowest alpha above 0 already counts as covered.
    pixels[1 * 6 + 2] = 0x01000000;
    pixels[1 * 6 + 4] = 0xFFFFFFFF;
    pixels[2 * 6 + 3] = 0x80FF0000;
    pixels[3 * 6 + 0] = 0x00FFFFFF;
    // The second area starts at x = 3 and so loses (2, 1). The texels left, (4, 1) and (3, 2),
    // span columns 3 to 4 and rows 1 to 2, giving Rect(3, 1, 2, 2). Where nothing is covered the
    // answer is an empty Rect.
    const struct {
        Rect area;
        Rect bounds;
    } cases[] = {
        {Rect(0, 0, 6, 4), Rect(2, 1, 3, 2)},
        {Rect(3, 0, 3, 4), Rect(3, 1, 2, 2)},
        {Rect(-2, 2, 20, 9), Rect(3, 2, 1, 1)},  // cut to the picture
        {Rect(0, 3, 6, 1), Rect()},              // only a clear texel
        {Rect(5, 0, 4, 4), Rect()},
    };
    for (bool palette : {false, true}) {
        MemoryImage image;
        image.SetPixels(pixels.data(), 6, 4, true);
        if (palette) {
            ASSERT_TRUE(image.ConvertToPalette());
        }
        for (const auto& c : cases)
            EXPECT_EQ(image.CoveredBounds(c.area), c.bounds)
                << "palette " << palette << ", area " << c.area.mX << "," << c.area.mY;
    }
}

TEST(MemoryImagePalette, PixelsComeBackAndReapplyConvertsAgain)
{
    const std::vector<uint32_t> pixels = {0x80FF0000, 0x00000000, 0x80FF0000, 0xFF123456};
    MemoryImage image;
    image.SetPixels(pixels.data(), 2, 2, true);
    ASSERT_TRUE(image.ConvertToPalette());
    // Palette entries are numbered by first appearance, and the repeated colour reuses index 0.
    EXPECT_EQ(Bytes(image.mPaletteIndices, 4), (std::vector<uint8_t>{0, 1, 0, 2}));

    EXPECT_EQ(Pixels(image), pixels);
    EXPECT_EQ(image.mPaletteColors, nullptr);
    // mPalettized outlives the palette itself. It keeps the choice of storage, which is what lets
    // ReapplyStorageOptions convert again after the pixels have been read.
    EXPECT_TRUE(image.mPalettized);
    image.ReapplyStorageOptions();
    EXPECT_NE(image.mPaletteColors, nullptr);
    EXPECT_EQ(image.mBits, nullptr);
}

TEST(MemoryImagePalette, UnusedEntriesDoNotDisturbAlphaFlags)
{
    // Two opaque colours: the 254 unused entries must not read as transparent.
    const std::vector<uint32_t> pixels = {0xFF000000, 0xFFFFFFFF};
    MemoryImage image;
    image.SetPixels(pixels.data(), 2, 1, false);
    ASSERT_TRUE(image.ConvertToPalette());
    // Marking the image makes its flags stale, so UpdateAlphaFlags has to work them out again
    // instead of keeping an earlier answer.
    image.MarkPixelsChanged();
    image.UpdateAlphaFlags();
    EXPECT_FALSE(image.mHasTrans);
    EXPECT_FALSE(image.mHasAlpha);
}

TEST(MemoryImageRunLengths, AlphaClassesPerRow)
{
    // Each byte tells how many pixels of the same class follow in the row, itself included. The
    // classes are clear, opaque and partly transparent, so 0x80 and 0x7F form one run although
    // their alphas differ.
    const std::vector<uint32_t> pixels = {
        0x00000000, 0x00FFFFFF, 0xFF000000, 0x80000000, 0x7F000000, // row 0: 2, 1, 1, 2, 1
        0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, // row 1: one run, not joined to row 0's end
    };
    MemoryImage image;
    image.SetPixels(pixels.data(), 5, 2, true);
    EXPECT_EQ(Bytes(image.GetAlphaRunLengths(), 10), (std::vector<uint8_t>{2, 1, 1, 2, 1, 5, 4, 3, 2, 1}));

    ASSERT_TRUE(image.ConvertToPalette());
    // Drops the table built from the plain pixels; otherwise the second request could be answered
    // from it and the palette form would go untested.
    image.MarkPixelsChanged();
    EXPECT_EQ(Bytes(image.GetAlphaRunLengths(), 5), (std::vector<uint8_t>{2, 1, 1, 2, 1}));
}

TEST(MemoryImageRunLengths, LongRunsCapAt255AndNarrowImagesGiveOnes)
{
    std::vector<uint32_t> row(300, 0xFF00FF00);
    MemoryImage wide;
    wide.SetPixels(row.data(), 300, 1, true);
    // At index 45 exactly 255 pixels remain and at 46 there are 254. Before that the true length
    // does not fit in a byte and is held at 255.
    const uint8_t* runs = wide.GetAlphaRunLengths();
    EXPECT_EQ(runs[0], 255);
    EXPECT_EQ(runs[45], 255);
    EXPECT_EQ(runs[46], 254);
    EXPECT_EQ(runs[299], 1);

    MemoryImage narrow;
    // With a width of 1 no run can be longer than one pixel, even though all four rows have the
    // same colour.
    narrow.SetPixels(row.data(), 1, 4, true);
    EXPECT_EQ(Bytes(narrow.GetAlphaRunLengths(), 4), (std::vector<uint8_t>{1, 1, 1, 1}));
}

TEST(MemoryImageRunLengths, AdditiveRunsSplitBlackFromColour)
{
    // What counts is the colour after premultiplying, not the alpha: pixels 0 and 1 are both black
    // though one is opaque and one clear, and only pixel 2 breaks the run.
    const std::vector<uint32_t> pixels = {0xFF000000, 0x00000000, 0xFF010000, 0x00FFFFFF, 0xFF000000};
    MemoryImage image;
    image.SetPixels(pixels.data(), 5, 1, true);
    // The transparent white premultiplies to black.
    EXPECT_EQ(Bytes(image.GetAdditiveRunLengths(NativeDisplay::Default32()), 5),
              (std::vector<uint8_t>{2, 1, 1, 2, 1}));
}

TEST(MemoryImageNative, PremultipliesIntoThe565Format)
{
    const std::vector<uint32_t> pixels = {0xFFFFFFFF, 0x80FFFFFF, 0x00FFFFFF};
    MemoryImage image;
    image.SetPixels(pixels.data(), 3, 1, true);
    // A native word keeps the alpha in its top byte and the packed colour in the low 16 bits.
    const uint32_t* native = image.GetNativeData(Display565());
    EXPECT_EQ(native[0], 0xFF00FFFFu);
    // 255 x 129 / 256 = 128: 16 of 31 red, 32 of 63 green, 16 of 31 blue.
    EXPECT_EQ(native[1], 0x80000000u | (16u << 11) | (32u << 5) | 16u);
    EXPECT_EQ(native[2], 0x00000000u);
    // Display565 builds a new object for each call, so the kept data has to be found again for an
    // equal display, not just for the same object.
    EXPECT_EQ(image.GetNativeData(Display565()), native) << "cached";
}

TEST(MemoryImageNative, ReleasedPictureComesBackFromNativeData)
{
    const std::vector<uint32_t> pixels = {0xFF102030, 0x00000000, 0xFFFFFFFF, 0x80FF8040};
    MemoryImage image;
    image.SetPixels(pixels.data(), 2, 2, true);
    // Nobody has asked for native data yet. The release has to make it before giving up mBits, or
    // the picture would be gone.
    image.ReleasePixels();
    EXPECT_TRUE(image.mReleaseBits);
    EXPECT_EQ(image.mBits, nullptr);
    ASSERT_NE(image.mNativeAlpha, nullptr);

    // The copy rebuilds pixels for itself from the native data, and the source must not regain its
    // own buffer on the way.
    MemoryImage copy(image);
    EXPECT_EQ(image.mBits, nullptr) << "the source keeps holding no pixels";
    ASSERT_NE(copy.mBits, nullptr);
    // 8-8-8 keeps opaque pixels exactly; the half-transparent one loses its rounding.
    const std::vector<uint32_t> back = Pixels(copy);
    EXPECT_EQ(back[0], 0xFF102030u);
    EXPECT_EQ(back[1], 0u);
    EXPECT_EQ(back[2], 0xFFFFFFFFu);
    // Only the alpha is compared, since premultiplying has already rounded the colour of this
    // pixel.
    EXPECT_EQ(back[3] >> 24, 0x80u);
}

// An opaque picture on an 8-8-8 display premultiplies to itself: its native form is its
// pixel buffer, not a second copy. Anything else gets a converted copy.
TEST(MemoryImageNative, OnlyCountedOpaquePicturesOn888AreTheirOwnNativeForm)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> pixels;
        bool forceOpaque;
        bool display565;
        bool shared;
    };
    // In the last row the forced flags claim an opaque picture while a pixel is clear. Sharing
    // must follow the real pixels, or the display would get 0x00FFFFFF where a premultiplied 0
    // belongs.
    const Case cases[] = {
        {"opaque on 8-8-8", {0xFF102030, 0xFFFFFFFF}, false, false, true},
        {"opaque on 5-6-5", {0xFF102030, 0xFFFFFFFF}, false, true, false},
        {"a clear pixel", {0xFF102030, 0x00FFFFFF}, false, false, false},
        {"a half-transparent pixel", {0xFF102030, 0x80FFFFFF}, false, false, false},
        {"clear pixels called opaque by forced flags", {0xFF102030, 0x00FFFFFF}, true, false, false},
    };
    for (const Case& c : cases) {
        MemoryImage image;
        image.SetPixels(c.pixels.data(), 2, 1, true);
        if (c.forceOpaque)
            image.ForceAlphaFlags(false, false);
        const uint32_t* native = image.GetNativeData(c.display565 ? Display565() : NativeDisplay::Default32());
        EXPECT_EQ(native == image.mBits, c.shared) << c.what;
        EXPECT_EQ(image.NativeSharesPixels(), c.shared) << c.what;
        if (c.forceOpaque)
            EXPECT_EQ(native[1], 0u) << "the clear pixel premultiplies to black";
    }
}

// The shared buffer is one picture in two roles: releasing the pixels keeps it, a copy
// shares its own, and a change or a new size lets go of the native role without freeing it.
TEST(MemoryImageNative, SharedNativeFormLivesAndDiesWithThePixels)
{
    const std::vector<uint32_t> pixels = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFFFFFFF};
    MemoryImage image;
    image.SetPixels(pixels.data(), 2, 2, true);
    // The sharing tested from here on needs this display to be 8-8-8; with another format the
    // native data would be a separate buffer.
    const uint32_t* native = image.GetNativeData(ImageRegistry::GetGlobal()->GetNativeDisplay());
    ASSERT_EQ(native, image.mBits);

    // mReleaseBits records the request, but mBits cannot go, because it is also the native data.
    image.ReleasePixels();
    EXPECT_TRUE(image.mReleaseBits);
    EXPECT_EQ(image.mBits, native) << "the only copy of the picture stays";
    EXPECT_EQ(Pixels(image), pixels);

    MemoryImage copy(image);
    EXPECT_TRUE(copy.NativeSharesPixels());
    // The copy shares within itself, not with its source: each image has its own buffer in both
    // roles.
    EXPECT_NE(copy.mBits, image.mBits);
    EXPECT_EQ(Pixels(copy), pixels);

    // Only the native role ends here. Reading the pixels afterwards shows that the buffer was not
    // freed along with it.
    image.MarkPixelsChanged();
    EXPECT_EQ(image.mNativeAlpha, nullptr);
    EXPECT_EQ(Pixels(image), pixels);

    // 4 x 1 has as many pixels as 2 x 2, so the native role must end even when the amount of data
    // stays the same.
    copy.SetPixels(pixels.data(), 4, 1, true);
    EXPECT_FALSE(copy.NativeSharesPixels());
    EXPECT_EQ(copy.mNativeAlpha, nullptr);
}

TEST(MemoryImageDerived, MarkPixelsChangedDropsAndRebuildsOnDemand)
{
    std::vector<uint32_t> pixels(4, 0xFF00FF00);
    MemoryImage image;
    image.SetPixels(pixels.data(), 2, 2, true);
    image.GetNativeData(NativeDisplay::Default32());
    image.GetAlphaRunLengths();
    image.GetAdditiveRunLengths(NativeDisplay::Default32());
    // Read after the three requests above, so that the + 1 below measures MarkPixelsChanged alone.
    const int changes = image.mChangeCount;

    image.MarkPixelsChanged();
    EXPECT_EQ(image.mChangeCount, changes + 1);
    EXPECT_TRUE(image.mAlphaFlagsStale);
    EXPECT_EQ(image.mNativeAlpha, nullptr);
    EXPECT_EQ(image.mRLAlpha, nullptr);
    EXPECT_EQ(image.mRLAdditive, nullptr);

    // The write goes straight into the buffer, where the image cannot notice it. It works because
    // the derived data has just been dropped and is not asked for again until after the write.
    image.GetPixels()[0] = 0x00000000;
    // The first row is now clear then opaque, so the run is 1; a table left over from before would
    // say 2.
    EXPECT_EQ(image.GetAlphaRunLengths()[0], 1);
    // No explicit UpdateAlphaFlags call is made here, so the stale flags have to be refreshed on
    // the way to the derived data.
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_EQ(image.GetNativeData(NativeDisplay::Default32())[0], 0u);
}

TEST(MemoryImageAlphaFlags, ComputedStaleOrForced)
{
    // An image without pixels reports clear but not partly transparent.
    MemoryImage empty;
    empty.MarkPixelsChanged();
    empty.UpdateAlphaFlags();
    EXPECT_TRUE(empty.mHasTrans);
    EXPECT_FALSE(empty.mHasAlpha);

    const std::vector<uint32_t> partial = {0xFF000000, 0x40000000};
    MemoryImage image;
    image.SetPixels(partial.data(), 2, 1, true);
    // mHasTrans stands for pixels with alpha 0, mHasAlpha for alphas in between; 0x40 sets only
    // the second.
    EXPECT_FALSE(image.mHasTrans);
    EXPECT_TRUE(image.mHasAlpha);

    // Forced flags win over the pixels: after clearing, UpdateAlphaFlags leaves both false and
    // does not even take back the stale mark.
    image.ForceAlphaFlags(false, false);
    image.ClearPixels();
    image.UpdateAlphaFlags();
    EXPECT_FALSE(image.mHasTrans);
    EXPECT_FALSE(image.mHasAlpha);
    EXPECT_TRUE(image.mAlphaFlagsStale);
}

TEST(MemoryImagePixels, BlankImageHasZerosAndGuardWord)
{
    MemoryImage image;
    image.CreateBlank(4, 4);
    // Both flags are set on a new blank image, although its pixels are all clear and none is
    // partly transparent.
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_TRUE(image.mHasAlpha);
    const uint32_t* bits = image.GetPixels();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bits[i], 0u);
    EXPECT_EQ(bits[16], kPixelGuardWord);
}

TEST(MemoryImagePixels, SetPixelsWithOwnBufferDoesNothing)
{
    std::vector<uint32_t> pixels(6, 0xFF000000);
    MemoryImage image;
    image.SetPixels(pixels.data(), 3, 2, false);
    const int changes = image.mChangeCount;
    // The source is the image's own buffer, so replacing that buffer first would destroy the
    // pixels being read. The call must leave even the change count alone.
    image.SetPixels(image.GetPixels(), 3, 2, true);
    EXPECT_EQ(image.mChangeCount, changes);

    // The new shape also has six pixels, so the guard word is still expected at index 6.
    image.SetPixels(pixels.data(), 2, 3, false);
    EXPECT_EQ(image.mWidth, 2);
    EXPECT_EQ(image.mHeight, 3);
    EXPECT_EQ(image.GetPixels()[6], kPixelGuardWord);
}

TEST(MemoryImagePixels, FreeDerivedKeepsAMasterForm)
{
    // A clear pixel: the native data is a converted copy (an opaque picture's would be the
    // pixels themselves), which the release leaves as the only form.
    std::vector<uint32_t> pixels = {0xFF112233, 0x00000000};
    MemoryImage image;
    image.SetPixels(pixels.data(), 2, 1, true);
    image.ReleasePixels();
    // After the release the native data is the only form left, so the pixels must be rebuilt from
    // it before it is freed. These two come back exactly, one being opaque and the other zero.
    image.FreeAllDerived();
    EXPECT_EQ(image.mNativeAlpha, nullptr);
    ASSERT_NE(image.mBits, nullptr);
    EXPECT_EQ(Pixels(image), pixels);
    // The wish to hold no pixels survived the rebuild, so reapplying the options releases mBits
    // again.
    image.ReapplyStorageOptions();
    EXPECT_EQ(image.mBits, nullptr);
}

} // namespace
} // namespace Mivo
