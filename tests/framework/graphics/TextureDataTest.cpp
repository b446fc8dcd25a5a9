// Texture pieces: the piece size table, the grid layout within the device's limits, the
// choice of texture format, upload with edge replication and read-back.

#include "framework/graphics/TextureData.h"

#include "framework/graphics/D3DInterface.h"
#include "tests/framework/graphics/D3DTestSupport.h"
#include "tests/framework/graphics/FakeRenderer3D.h"

#include <gtest/gtest.h>

#include <thread>

namespace Mivo {
namespace {

using test::D3DRegistry;
using test::FakeRenderer3D;
using test::FakeTexture3D;
using test::MakePicture;

// Describes a device with square limits that offers only 32-bit textures. An aspect of 0 means no
// limit on the ratio of the sides, provided maxSide is not 0 as well.
platform::Renderer3DCaps Caps(int maxSide, int aspect, int minSide = 1)
{
    platform::Renderer3DCaps caps;
    caps.minTextureWidth = caps.minTextureHeight = minSide;
    caps.maxTextureWidth = caps.maxTextureHeight = maxSide;
    caps.maxTextureAspect = aspect;
    caps.textureFormats = platform::kTexA8R8G8B8;
    return caps;
}

TEST(TexturePieceTable, EntriesKeepOnePieceOrSplitIntoSmallRemainders)
{
    // Each pair is a side length and the piece size chosen for it. A side of 200 fits one piece of
    // 256, while 300 takes pieces of 256 and leaves 44 for a second. For 700 the size is 128: five
    // full pieces cover 640 and the last holds 60.
    const int cases[][2] = {{0, 1},     {1, 1},     {2, 2},     {64, 64},   {65, 128},  {100, 128},
                            {200, 256}, {300, 256}, {480, 512}, {640, 512}, {700, 128}, {800, 256},
                            {1000, 1024}, {1023, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(TexturePieceTableEntry(c[0]), c[1]) << c[0];
}

TEST(TextureLayout, GridWithinTheDeviceLimits)
{
    // The extents give the picture's size measured in pieces, so they pass 1 when there are
    // several: 700 pixels over pieces of 128 make 700 / 128, about 5.47.
    struct Case {
        platform::Renderer3DCaps caps;
        uint32_t flags;
        int width, height;
        int pieceWidth, pieceHeight, columns, rows, lastColumnWidth, lastRowHeight;
        float uExtent, vExtent;
    };
    // The first two rows differ only in the aspect limit: 1024 x 128 is a ratio of 8, so a limit
    // of 2 raises the height to 512. In the last row the limit cuts the table's 512 to 256, and
    // 640 - 2 * 256 = 128 is left for the third column.
    const Case cases[] = {
        {Caps(1024, 8), 0, 1000, 100, 1024, 128, 1, 1, 1024, 128, 1000.0f / 1024, 100.0f / 128},
        {Caps(1024, 2), 0, 1000, 100, 1024, 512, 1, 1, 1024, 512, 1000.0f / 1024, 100.0f / 512},
        {Caps(1024, 0), TEXTURE_MIN_SUBDIVIDE, 700, 700, 1024, 1024, 1, 1, 1024, 1024, 700.0f / 1024, 700.0f / 1024},
        {Caps(1024, 0), 0, 700, 700, 128, 128, 6, 6, 64, 64, 700.0f / 128, 700.0f / 128},
        {Caps(1024, 0, 64), 0, 1, 1, 64, 64, 1, 1, 64, 64, 1.0f / 64, 1.0f / 64},
        {Caps(1024, 0), 0, 64, 64, 64, 64, 1, 1, 64, 64, 1.0f, 1.0f},
        {Caps(0, 0), 0, 300, 100, 64, 64, 5, 2, 64, 64, 300.0f / 64, 100.0f / 64},
        {Caps(256, 0), 0, 640, 480, 256, 256, 3, 2, 128, 256, 640.0f / 256, 480.0f / 256},
    };
    for (const Case& c : cases) {
        // The limits are shared state that ComputeLayout reads, so they have to be set first.
        SetTextureLimits(c.caps);
        ImageTextureSet set;
        set.ComputeLayout(c.width, c.height, c.flags);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " max " << c.caps.maxTextureWidth);
        EXPECT_EQ(set.mPieceWidth, c.pieceWidth);
        EXPECT_EQ(set.mPieceHeight, c.pieceHeight);
        EXPECT_EQ(set.mColumns, c.columns);
        EXPECT_EQ(set.mRows, c.rows);
        EXPECT_EQ(set.PieceAt(c.columns - 1, 0).width, c.lastColumnWidth);
        EXPECT_EQ(set.PieceAt(0, c.rows - 1).height, c.lastRowHeight);
        EXPECT_FLOAT_EQ(set.mUExtent, c.uExtent);
        EXPECT_FLOAT_EQ(set.mVExtent, c.vExtent);
    }
}

TEST(TextureLayout, DeviceWithoutLimitsGetsSixtyFourSquare)
{
    SetTextureLimits(Caps(0, 0));
    // A reference to the shared limits, so it shows the second SetTextureLimits call below without
    // being fetched again.
    const TextureLimits& limits = GetTextureLimits();
    EXPECT_EQ(limits.minWidth, 64);
    EXPECT_EQ(limits.maxHeight, 64);
    EXPECT_EQ(limits.maxAspect, 1);
    // Out-of-range values are pulled into place: the largest side is capped at 1024, a smallest
    // side of 0 becomes 1, and an aspect of 0 becomes 65536, wider than two permitted sides can
    // reach.
    SetTextureLimits(Caps(4096, 0, 0));
    EXPECT_EQ(limits.maxWidth, 1024);
    EXPECT_EQ(limits.minWidth, 1);
    EXPECT_EQ(limits.maxAspect, 65536);
}

class TextureSetTest : public test::FakeDeviceTest {
protected:
    // Valid only after PrepareTextures has made the image's set. The cast holds because the
    // fixture's fake device creates the textures.
    FakeTexture3D& Piece(MemoryImage& image, int column, int row)
    {
        return static_cast<FakeTexture3D&>(*image.mTextureSet->PieceAt(column, row).texture);
    }
};

TEST_F(TextureSetTest, FormatFollowsAlphaPaletteFlagsAndDevice)
{
    constexpr uint32_t all = platform::kTexA8R8G8B8 | platform::kTexA4R4G4B4 | platform::kTexR5G6B5 |
                             platform::kTexPal8;
    struct Case {
        const char* name;
        bool alpha;
        bool palette;
        uint32_t flags;
        uint32_t formats;
        int expected;
    };
    const Case cases[] = {
        {"alpha", true, false, 0, all, platform::kTexA8R8G8B8},
        {"opaque", false, false, 0, all, platform::kTexR5G6B5},
        {"opaque asking for 32 bits", false, false, TEXTURE_A8R8G8B8, all, platform::kTexA8R8G8B8},
        {"palettized", true, true, 0, all, platform::kTexPal8},
        {"palettized without device palettes", true, true, 0, all & ~platform::kTexPal8, platform::kTexA8R8G8B8},
        {"asking for 4444", true, false, TEXTURE_A4R4G4B4, all, platform::kTexA4R4G4B4},
        {"asking for 4444 the device lacks", true, false, TEXTURE_A4R4G4B4, platform::kTexA8R8G8B8,
         platform::kTexA8R8G8B8},
        {"device without 8888", true, false, 0, platform::kTexA4R4G4B4, platform::kTexA4R4G4B4},
    };
    for (const Case& c : cases) {
        mDevice.mCaps.textureFormats = c.formats;
        // The choice of format goes by the shared limits, so changing the device's caps has no
        // effect until they are set again.
        SetTextureLimits(mDevice.mCaps);
        // At most five colours occur, few enough for a palette. With alpha set, only column 0 is
        // half transparent, which is enough for the image not to count as opaque.
        auto image = MakePicture(mRegistry, 64, 64, [&](int x, int) {
            return (c.alpha && x == 0 ? 0x80000000u : 0xFF000000u) | uint32_t(x % 4) * 0x40;
        });
        if (c.palette) {
            ASSERT_TRUE(image->ConvertToPalette());
        }
        image->mTextureFlags = c.flags;
        ASSERT_TRUE(mD3D.PrepareTextures(image.get())) << c.name;
        EXPECT_EQ(image->mTextureSet->mFormat, c.expected) << c.name;
        EXPECT_EQ(image->mTextureSet->mColumns * image->mTextureSet->mRows, 1) << c.name;
    }
}

uint32_t Pattern(int x, int y)
{
    // Gives neighbouring pixels different values, so a shifted row or column is noticed. From x =
    // 52 on, x * 5 passes 255 and spills into the alpha bits; that does no harm, because expected
    // values come from this same function or from the image's own pixels.
    return uint32_t(x * 37 + y * 11) << 24 | uint32_t(x * 5) << 16 | uint32_t(y * 3) << 8 | uint32_t(x ^ y);
}

TEST_F(TextureSetTest, UploadThenReadBackPerFormat)
{
    struct Case {
        uint32_t flags;
        uint32_t formats;
        // Maps a source pixel to what the read-back should give. For 0xA73C5F91 the 4444 case
        // yields 0xAA305090 and the 565 case 0xFF385C90; the low bits of a colour channel come
        // back as zeros.
        uint32_t (*expected)(uint32_t);
    };
    const Case cases[] = {
        {0, platform::kTexA8R8G8B8, [](uint32_t p) { return p; }},
        // Alpha keeps its top four bits, spread over the byte so that opaque stays opaque and
        // transparent stays transparent.
        {TEXTURE_A4R4G4B4, platform::kTexA8R8G8B8 | platform::kTexA4R4G4B4,
         [](uint32_t p) { return (p >> 28) * 0x11000000u | (p & 0xF0F0F0); }},
        {0, platform::kTexR5G6B5, [](uint32_t p) { return 0xFF000000u | (p & 0xF8FCF8); }},
    };
    for (const Case& c : cases) {
        mDevice.mCaps.textureFormats = c.formats;
        SetTextureLimits(mDevice.mCaps);
        // The 565 format has no alpha and serves opaque images, so this case gets an opaque
        // picture.
        const bool opaque = c.formats == platform::kTexR5G6B5;
        auto image = MakePicture(mRegistry, 200, 70, [&](int x, int y) {
            return opaque ? Pattern(x, y) | 0xFF000000u : Pattern(x, y);
        });
        image->mTextureFlags = c.flags;
        ASSERT_TRUE(mD3D.PrepareTextures(image.get()));
        // Sized for the picture alone: the padding that fills up the pieces must not appear in the
        // read-back.
        std::vector<uint32_t> back(200 * 70);
        ASSERT_TRUE(mD3D.RefreshTexture(image.get(), back.data()));
        const uint32_t* pixels = image->GetPixels();
        for (size_t i = 0; i < back.size(); ++i)
            ASSERT_EQ(back[i], c.expected(pixels[i])) << "format " << c.formats << " pixel " << i;
    }
}

TEST_F(TextureSetTest, PalettizedSetKeepsItsIndicesAndColours)
{
    // The nine colours differ only in alpha, from 0x00 to 0x80, so a palette that lost its alpha
    // would merge them all.
    auto image =
        MakePicture(mRegistry, 100, 30, [](int x, int y) { return 0x10000000u * uint32_t((x + y) % 9) + 0x123; });
    ASSERT_TRUE(image->ConvertToPalette());
    ASSERT_TRUE(mD3D.PrepareTextures(image.get()));
    ASSERT_EQ(image->mTextureSet->mFormat, platform::kTexPal8);
    // A palettized texel holds the index itself, here compared with row 2, column 5 of a picture
    // 100 wide.
    EXPECT_EQ(Piece(*image, 0, 0).Texel(5, 2), image->mPaletteIndices[2 * 100 + 5]);
    std::vector<uint32_t> back(100 * 30);
    ASSERT_TRUE(mD3D.RefreshTexture(image.get(), back.data()));
    for (int i = 0; i < 100 * 30; ++i)
        ASSERT_EQ(back[size_t(i)], 0x10000000u * uint32_t((i % 100 + i / 100) % 9) + 0x123) << i;
}

TEST_F(TextureSetTest, ShortPiecesRepeatTheirLastColumnAndRow)
{
    auto image = MakePicture(mRegistry, 60, 30, Pattern);
    ASSERT_TRUE(mD3D.PrepareTextures(image.get()));
    FakeTexture3D& piece = Piece(*image, 0, 0);
    ASSERT_EQ(piece.Width(), 64);
    ASSERT_EQ(piece.Height(), 32);
    // The 60 x 30 picture leaves padding in its 64 x 32 piece. Only one column and one row past
    // the edge are filled, enough for filtering at the border to meet the picture's own colour;
    // the corner at 60, 30 repeats pixel 59, 29, and the rest stays 0.
    EXPECT_EQ(piece.Texel(60, 10), Pattern(59, 10));
    EXPECT_EQ(piece.Texel(61, 10), 0u);
    EXPECT_EQ(piece.Texel(60, 30), Pattern(59, 29));
    EXPECT_EQ(piece.Texel(20, 30), Pattern(20, 29));
    EXPECT_EQ(piece.Texel(20, 31), 0u);
}

TEST_F(TextureSetTest, ChangedPixelsUploadAgainChangedFlagsRemake)
{
    auto image = MakePicture(mRegistry, 64, 64, Pattern);
    ASSERT_TRUE(mD3D.PrepareTextures(image.get()));
    EXPECT_EQ(mDevice.mCreated, 1);

    image->GetPixels()[0] = 0x11223344;
    // Writing through the pointer does not announce itself; this call is what makes the next
    // PrepareTextures upload again.
    image->MarkPixelsChanged();
    std::vector<uint32_t> back(64 * 64);
    EXPECT_FALSE(mD3D.RefreshTexture(image.get(), back.data())) << "the pieces hold the older pixels";
    ASSERT_TRUE(mD3D.PrepareTextures(image.get()));
    // The count stays at 1 because new pixels go into the existing texture. Changed flags, below,
    // make a second one.
    EXPECT_EQ(mDevice.mCreated, 1);
    EXPECT_EQ(Piece(*image, 0, 0).Texel(0, 0), 0x11223344u);

    image->mTextureFlags = TEXTURE_A8R8G8B8;
    ASSERT_TRUE(mD3D.PrepareTextures(image.get()));
    EXPECT_EQ(mDevice.mCreated, 2);
}

TEST_F(TextureSetTest, FailuresLeaveNoPiecesOrRecordTheStep)
{
    auto image = MakePicture(mRegistry, 64, 64, Pattern);
    mDevice.mCreateResult = platform::kRender3DOutOfVideoMemory;
    EXPECT_FALSE(mD3D.PrepareTextures(image.get()));
    // The set object remains after the failure, and a format of 0 marks it as having no pieces.
    EXPECT_EQ(image->mTextureSet->mFormat, 0);
    EXPECT_EQ(LastD3DErrorText(), "") << "a piece that cannot be made is not an error";
    std::vector<uint32_t> none(64 * 64);
    EXPECT_FALSE(mD3D.RefreshTexture(image.get(), none.data())) << "no pieces, nothing to read";

    mDevice.mCreateResult = 0;
    // Creation works again but locking fails. PrepareTextures still reports success, since the
    // pieces exist; the failed step shows only in the error text and in the refused read-back.
    mDevice.mLockResult = platform::kRender3DSurfaceBusy;
    EXPECT_TRUE(mD3D.PrepareTextures(image.get()));
    EXPECT_EQ(LastD3DErrorText(), "Lock Texture: DDERR_SURFACEBUSY");
    std::vector<uint32_t> back(64 * 64);
    EXPECT_FALSE(mD3D.RefreshTexture(image.get(), back.data()));
}

TEST_F(TextureSetTest, PaletteTheDeviceRefusesIsNeverOfferedAgain)
{
    auto image = MakePicture(mRegistry, 32, 32, [](int x, int) { return 0xFF000000u | uint32_t(x); });
    ASSERT_TRUE(image->ConvertToPalette());
    mDevice.mPaletteResult = platform::kRender3DUnsupported;
    EXPECT_FALSE(mD3D.PrepareTextures(image.get()));
    // The refusal strikes the palette format from the shared limits, so the second attempt
    // succeeds although the device would still refuse. The picture is opaque and therefore falls
    // to 565.
    EXPECT_EQ(GetTextureLimits().formats & platform::kTexPal8, 0u);
    ASSERT_TRUE(mD3D.PrepareTextures(image.get()));
    EXPECT_EQ(image->mTextureSet->mFormat, platform::kTexR5G6B5);
}

TEST_F(TextureSetTest, ImageLeavingDropsItsSet)
{
    auto image = MakePicture(mRegistry, 64, 64, Pattern);
    ASSERT_TRUE(mD3D.PrepareTextures(image.get()));
    EXPECT_EQ(mD3D.GetTexturedImages().size(), 1u);
    EXPECT_EQ(mDevice.mLiveTextures, 1);
    image.reset();
    EXPECT_TRUE(mD3D.GetTexturedImages().empty());
    EXPECT_EQ(mDevice.mLiveTextures, 0);
}

TEST_F(TextureSetTest, ImageDyingOnAnotherThreadLeavesItsTexturesToTheDrawingThread)
{
    auto image = MakePicture(mRegistry, 64, 64, Pattern);
    ASSERT_TRUE(mD3D.PrepareTextures(image.get()));
    // Joining at once means the checks below run after the image is gone.
    std::thread([&] { image.reset(); }).join();
    EXPECT_TRUE(mD3D.GetTexturedImages().empty());
    EXPECT_EQ(mDevice.mLiveTextures, 1);
    // What is filled does not matter: this call comes from the drawing thread, and it releases the
    // texture that was left waiting.
    mD3D.FillRectangle(Rect(0, 0, 1, 1), Color::White, 0);
    EXPECT_EQ(mDevice.mLiveTextures, 0);
}

} // namespace
} // namespace Mivo
