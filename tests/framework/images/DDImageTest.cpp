/*
 * Checks how an image keeps its picture in a memory copy, on a display surface, or in both, and
 * which copy is current after each operation. The tests build images through the fixture, put them
 * on a surface, and often drop the memory copies so that the next read has to come from the
 * surface. Raw surface values are written or read through a lock to tell the two copies apart.
 * Lock counts and failing backend steps cover the error paths, and the last tests switch the
 * display to 3D to see which drawing path an image takes.
 */
#include "framework/images/DDImage.h"

#include "tests/framework/images/DDImageTestSupport.h"

#include <vector>

namespace Mivo {
namespace {

using platform::DisplayStep;
using platform::PixelFormat;
using test::SurfaceImageTest;

struct FormatCase {
    const char* name;
    PixelFormat format;
    uint32_t fullWhite;    // surface value of every channel at its maximum
    uint32_t readBack;     // what that value reads back as
    uint32_t exactPixel;   // a colour the format holds exactly
};

// Narrow formats read back with the lost low bits as zero, not repeated from the high ones: five
// set bits give 0xF8 and six give 0xFC. The exact pixels have those low bits clear, as in 5-6-5,
// where 0x10, 0xA4 and 0xF8 fit 5, 6 and 5 bits, so they return unchanged.
const FormatCase kFormats[] = {
    {"x8r8g8b8", PixelFormat::Rgb888(), 0xFFFFFF, 0xFFFFFFFF, 0xFF123456},
    {"r5g6b5", PixelFormat::Rgb565(), 0xFFFF, 0xFFF8FCF8, 0xFF10A4F8},
    {"x1r5g5b5", PixelFormat::Rgb555(), 0x7FFF, 0xFFF8F8F8, 0xFF10A8F8},
};

TEST_F(SurfaceImageTest, PicturesSurviveTheTripThroughEverySurfaceFormatWithPaddedRows)
{
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        // SetUp has already built a 32-bit display. Images hold a pointer to their display, so
        // they have to go before UseFormat replaces it, and TearDown clears them in that order.
        TearDown();
        UseFormat(c.format);
        // The colours differ along and between the rows, so a copy that ignored the row padding
        // would put wrong values in the second row. Each channel is a multiple of 8, or of 4 for
        // green in 5-6-5, so no format rounds it.
        const std::vector<uint32_t> picture = {c.exactPixel, 0xFF000000, 0xFFF8F8F8, c.exactPixel, 0xFF000000,
                                               0xFF080808};
        DDImage* image = MakeImage(picture, 3, 2);
        ASSERT_TRUE(image->CreateSurfaceFromPixels());
        image->DropMemoryCopies();
        EXPECT_EQ(image->mBits, nullptr);
        EXPECT_EQ(Pixels(*image), picture);

        // Column 2 of row 1 in a picture three wide is index 1 * 3 + 2 = 5, the last pixel.
        SetSurfaceValue(*image, 2, 1, c.fullWhite);
        image->DropMemoryCopies();
        const uint32_t* readBack = image->GetPixels();
        EXPECT_EQ(readBack[5], c.readBack);
        // The read-back buffer has one word more than the six pixels; it must still hold the guard
        // value, which shows that the copy from padded rows stopped in time.
        EXPECT_EQ(readBack[6], kPixelGuardWord);
    }
}

TEST_F(SurfaceImageTest, OneCurrentCopyOfThePicture)
{
    DDImage* image = MakeImage({0xFF102030, 0xFF405060}, 2, 1);

    // Making the surface keeps the pixels: both copies, in step.
    ASSERT_TRUE(image->CreateSurfaceFromPixels());
    EXPECT_TRUE(image->HasSurface());
    EXPECT_NE(image->mBits, nullptr);

    // Drawing on the surface leaves it the only copy.
    const Span span{0, 0, 1};
    const unsigned char coverage[2] = {255, 255};
    image->FillSpansWithCoverage(&span, 1, Color(0, 0, 0, 255), DRAWMODE_NORMAL, coverage, 0, 0, 2, 0);
    EXPECT_TRUE(image->HasSurface());
    EXPECT_EQ(image->mBits, nullptr);

    // Reading back brings both copies into step again.
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xFF000000, 0xFF405060}));
    EXPECT_TRUE(image->HasSurface());

    // Drawing in memory releases the surface without reading it back.
    SetSurfaceValue(*image, 1, 0, 0x777777);
    // The value just written exists only on the surface. Pixel 1 must still be 0xFF405060
    // afterwards; a read-back before the release would have brought in 0x777777.
    image->ClearRectangle(Rect(0, 0, 1, 1));
    EXPECT_FALSE(image->HasSurface());
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0, 0xFF405060}));
}

TEST_F(SurfaceImageTest, StorageOperationsReadBackBeforeTheSurfaceGoes)
{
    const std::vector<uint32_t> picture = {0xFF102030, 0xFF405060, 0xFF708090, 0xFF102030};
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*operation)(DDImage&);
    };
    const Case cases[] = {
        {"ReleaseSurface", [](DDImage& image) { image.ReleaseSurface(); }},
        {"FreeAllDerived", [](DDImage& image) { EXPECT_TRUE(image.FreeAllDerived()); }},
        {"FreeNativeData", [](DDImage& image) { image.FreeNativeData(); }},
        {"SetVideoMemory", [](DDImage& image) { image.SetVideoMemory(true); }},
        {"ConvertToPalette", [](DDImage& image) { EXPECT_TRUE(image.ConvertToPalette()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDImage* image = MakeImage(picture, 2, 2);
        ASSERT_TRUE(image->CreateSurfaceFromPixels());
        // With the memory copies gone the surface holds the only picture, so an operation that
        // released it before reading back would lose the pixels compared below.
        image->DropMemoryCopies();
        c.operation(*image);
        EXPECT_FALSE(image->HasSurface());
        EXPECT_EQ(Pixels(*image), picture);
    }
}

TEST_F(SurfaceImageTest, VideoMemoryIsAskedForWhenTheSurfaceIsMadeAgain)
{
    DDImage* image = MakeImage({0xFF000000}, 1, 1);
    ASSERT_TRUE(image->CreateSurfaceFromPixels());
    image->SetVideoMemory(true);
    platform::SurfaceDesc desc;
    // SetVideoMemory released the first surface, so GetSurface has to make a new one here, and
    // only that one can carry the new capability.
    ASSERT_NE(image->GetSurface(), nullptr);
    image->GetSurface()->GetSurfaceDesc(desc);
    EXPECT_TRUE(desc.caps & platform::DDSCAPS_VIDEOMEMORY);
}

TEST_F(SurfaceImageTest, ReleasedPixelsLiveOnTheSurfaceWhenOneIsWanted)
{
    DDImage* wanted = MakeImage({0xFF112233, 0xFF445566}, 2, 1);
    // The wish for a surface decides where the picture goes when its pixels are released: this
    // image moves to a surface, while the plain one below gets none and has no storage options to
    // reapply.
    wanted->mWantSurface = true;
    wanted->ReleasePixels();
    EXPECT_TRUE(wanted->HasSurface());
    EXPECT_EQ(wanted->mBits, nullptr);
    EXPECT_TRUE(wanted->ReapplyStorageOptions());
    EXPECT_EQ(Pixels(*wanted), (std::vector<uint32_t>{0xFF112233, 0xFF445566}));

    DDImage* plain = MakeImage({0xFF112233}, 1, 1);
    plain->ReleasePixels();
    EXPECT_FALSE(plain->HasSurface());
    EXPECT_FALSE(plain->ReapplyStorageOptions());
}

TEST_F(SurfaceImageTest, LocksNestAroundOneSurfaceLock)
{
    DDImage* image = MakeImage({0xFF000000}, 1, 1);
    ASSERT_TRUE(image->CreateSurfaceFromPixels());
    // Filling the new surface from the pixels took a lock of its own, so the count starts again
    // from zero here.
    mBackend.mLocks = 0;
    EXPECT_TRUE(image->LockSurface());
    EXPECT_TRUE(image->LockSurface());
    EXPECT_EQ(image->GetLockCount(), 2);
    // Only the second unlock brings the count to zero and frees the surface; the backend sees one
    // lock for the pair.
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_EQ(mBackend.mLocks, 1);
    EXPECT_EQ(image->GetLockCount(), 0);
    // The surface is unlocked again: a fresh lock reaches it.
    EXPECT_TRUE(image->LockSurface());
    EXPECT_EQ(mBackend.mLocks, 2);
    image->UnlockSurface();
    // An unlock without a matching lock reports failure.
    EXPECT_FALSE(image->UnlockSurface());
}

TEST_F(SurfaceImageTest, ImagesKeepTheirMemoryCopiesWhenNoSurfaceCanBeMade)
{
    // An alpha of 0x80 is neither opaque nor fully transparent, which a colour key cannot express,
    // so this picture stays in memory.
    DDImage* partial = MakeImage({0x80FFFFFF, 0xFF000000}, 2, 1);
    EXPECT_FALSE(partial->CreateSurfaceFromPixels());
    EXPECT_EQ(partial->GetSurface(), nullptr);

    // Assigning the set replaces the earlier failures, so each stage fails just the step named.
    mBackend.mFailing = {DisplayStep::CreateSurface};
    DDImage* refused = MakeImage({0xFF000000, 0xFF000000}, 2, 1);
    EXPECT_FALSE(refused->CreateSurfaceFromPixels());
    EXPECT_FALSE(refused->LockSurface());
    EXPECT_EQ(refused->GetLockCount(), 0);

    // Here the surface itself can be created, but copying the pixels into it needs a lock, so the
    // whole operation fails.
    mBackend.mFailing = {DisplayStep::Lock};
    DDImage* unlockable = MakeImage({0xFF000000, 0xFF000000}, 2, 1);
    EXPECT_FALSE(unlockable->CreateSurfaceFromPixels());
    const Span span{0, 0, 2};
    const unsigned char coverage[2] = {255, 255};
    unlockable->FillSpansWithCoverage(&span, 1, Color::White, DRAWMODE_NORMAL, coverage, 0, 0, 2, 0);
    // A fill whose lock was refused must not leave the count raised.
    EXPECT_EQ(unlockable->GetLockCount(), 0);

    mBackend.mFailing.clear();
    for (DDImage* image : {partial, refused, unlockable}) {
        ASSERT_NE(image->mBits, nullptr);
        // Pixel 1 is opaque black in the three pictures. In the last one the white span covered
        // it, so black also shows that the failed fill did not change the memory copy.
        EXPECT_EQ(image->mBits[1], 0xFF000000u);
    }
}

// A picture and the raw surface value expected as its colour key, in the surface's own format.
struct ColorKeyCase {
    const char* name;
    PixelFormat format;
    std::vector<uint32_t> pixels;
    uint32_t key;
};

TEST_F(SurfaceImageTest, TransparentPixelsBecomeAKeyNoVisiblePixelUses)
{
    // The first transparent colour is preferred, then black, then a free value. In the third case
    // black and 1 are taken by visible pixels, so 2 is chosen. In the last, 0xFFFF and 0x0000 are
    // taken, and 0xFFE0 is the lowest of the final 32 values of the 16-bit range.
    const ColorKeyCase cases[] = {
        {"32-bit, first transparent colour is free", PixelFormat::Rgb888(), {0xFF111111, 0x00ABCDEF}, 0xABCDEF},
        {"32-bit, black free", PixelFormat::Rgb888(), {0xFF123456, 0x00123456, 0xFF000001}, 0x000000},
        {"32-bit, lowest free", PixelFormat::Rgb888(), {0x00000000, 0xFF000000, 0xFF000001, 0xFF000003}, 0x000002},
        {"5-6-5, first transparent colour is free", PixelFormat::Rgb565(), {0xFFFFFFFF, 0x00000000}, 0x0000},
        {"5-6-5, last group's lowest free", PixelFormat::Rgb565(), {0xFFFFFFFF, 0x00FFFFFF, 0xFF000000}, 0xFFE0},
    };
    for (const ColorKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        UseFormat(c.format);
        DDImage* image = MakeImage(c.pixels, int(c.pixels.size()), 1);
        ASSERT_TRUE(image->CreateSurfaceFromPixels());
        platform::ColorKey key;
        ASSERT_FALSE(platform::Failed(image->GetSurface()->GetColorKey(platform::DDCKEY_SRCBLT, key)));
        // Low and high ends are equal, so the key matches a single value and not a range of
        // colours.
        EXPECT_EQ(key.low, c.key);
        EXPECT_EQ(key.high, c.key);
        image->DropMemoryCopies();
        const std::vector<uint32_t> readBack = Pixels(*image);
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            if (c.pixels[i] >> 24 == 0) {
                EXPECT_EQ(SurfaceValue(*image, int(i), 0), c.key) << i;
            } else if (c.format.bitsPerPixel == 32) {
                // Visible colours are compared at 32 bits only, since 5-6-5 drops low bits and
                // white would return as 0xFFF8FCF8.
                EXPECT_EQ(readBack[i], c.pixels[i]) << i;
            }
        }
    }
}

TEST_F(SurfaceImageTest, CoverageSpansBlendTheScaledColourOntoTheSurface)
{
    DDImage* image = MakeImage(std::vector<uint32_t>(8, 0xFF000000), 4, 2);
    // A span is row, first column, width. The first covers columns 0 to 2 of row 1 and reads
    // coverage from index 1 * 4 = 4: 0, 127, 255. The second lies below the image and the third
    // left of it. The expected reds fit a product divided by 256: 254 * 127 / 256 = 126 (0x7E) and
    // 254 * 255 / 256 = 253 (0xFD).
    const std::vector<Span> spans = {{1, 0, 3}, {5, 0, 2}, {0, -3, 1}};
    const unsigned char coverage[] = {0, 0, 0, 0, 0, 127, 255, 0};
    image->FillSpansWithCoverage(spans.data(), int(spans.size()), Color(255, 0, 0, 255), DRAWMODE_NORMAL,
                                 coverage, 0, 0, 4, 0);
    // Red scales to 0xFE; weights 0, 127 and 255 of it; rows and columns outside are skipped.
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
                                                     0xFF7E0000, 0xFFFD0000, 0xFF000000}));
}

TEST_F(SurfaceImageTest, DrawingPathFollowsTheDestinationsTransparency)
{
    // One transparent pixel is enough to send the rectangle fill to memory, while the triangle
    // blit still goes to the surface.
    const std::vector<uint32_t> keyed = {0x00000000, 0xFF000000};
    DDImage* filled = MakeImage(keyed, 2, 1);
    filled->FillRectangle(Rect(1, 0, 1, 1), Color(255, 255, 255, 255), DRAWMODE_NORMAL);
    EXPECT_FALSE(filled->HasSurface());
    EXPECT_EQ(filled->mBits[1], 0xFFFFFFFFu);

    DDImage* transformed = MakeImage(keyed, 2, 1);
    DDImage* source = MakeImage({0xFFFFFFFF}, 1, 1);
    const RasterVertex* noTriangles = nullptr;
    // With no triangles nothing is drawn, so the checks see only which copy the call left current.
    transformed->BlitTexturedTriangles(source, noTriangles, 0, Rect(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL, 0,
                                       0, false);
    EXPECT_TRUE(transformed->HasSurface());
    EXPECT_EQ(transformed->mBits, nullptr);
    EXPECT_TRUE(source->mUsedAsBlitSource);
}

TEST_F(SurfaceImageTest, BorrowedSurfacesStayThroughTheStorageSweeps)
{
    platform::SurfaceDesc desc;
    desc.caps = platform::DDSCAPS_SYSTEMMEMORY;
    desc.width = 5;
    desc.height = 3;
    platform::DisplaySurface* surface = nullptr;
    ASSERT_FALSE(platform::Failed(mDisplay->CreateSurface(desc, &surface)));
    mImages.push_back(std::make_unique<DDImage>(mDisplay.get()));
    DDImage& image = *mImages.back();
    // Set beforehand so that the check below proves SetSurface clears it.
    image.mVideoMemoryScreen = true;
    image.SetSurface(surface);
    // The test gives up its reference, so from here the image's own must keep the surface alive.
    surface->Release();
    EXPECT_EQ(image.mWidth, 5);
    EXPECT_EQ(image.mHeight, 3);
    EXPECT_FALSE(image.mVideoMemoryScreen);

    // These calls would release a surface the image had made itself; a borrowed one has to outlast
    // them, even though FreeAllDerived still reports success.
    image.ReleasePixels();
    EXPECT_TRUE(image.FreeAllDerived());
    image.FreeNativeData();
    EXPECT_TRUE(image.HasSurface());

    image.mVideoMemoryScreen = true;
    EXPECT_EQ(image.GetPixels(), nullptr);
}

TEST_F(SurfaceImageTest, TheThreeDScreenIsNeverLockedAndCopiesSurfacesByTheBlitter)
{
    DDImage* screen = MakeImage(std::vector<uint32_t>(4, 0xFF000000), 2, 2);
    ASSERT_TRUE(screen->CreateSurfaceFromPixels());
    screen->DropMemoryCopies();
    // The image counts as the 3D screen when its surface is the display's draw surface and 3D is
    // on. The display's pointer gets a reference of its own beside the image's.
    mDisplay->mDrawSurface = screen->GetSurface();
    mDisplay->mDrawSurface->AddRef();
    mDisplay->mIs3D = true;
    EXPECT_FALSE(screen->LockSurface());
    // Its pixels cannot be read, so memory drawing leaves it alone.
    EXPECT_EQ(screen->GetPixels(), nullptr);
    screen->ClearRectangle(Rect(0, 0, 2, 2));
    EXPECT_TRUE(screen->HasSurface());

    // The coverage fill leaves the caller's spans as they were.
    std::vector<Span> spans = {{1, 1, 1}};
    const unsigned char coverage[4] = {255, 255, 255, 255};
    screen->FillSpansWithCoverage(spans.data(), 1, Color::White, DRAWMODE_NORMAL, coverage, 0, 0, 2, 0);
    EXPECT_EQ(spans[0].mX, 1);
    EXPECT_EQ(spans[0].mY, 1);

    // An untinted picture on a surface is copied with its key.
    DDImage* sprite = MakeImage({0xFFFFFFFF, 0x00000000}, 2, 1);
    ASSERT_TRUE(sprite->CreateSurfaceFromPixels());
    screen->BlitAt(sprite, 0, 1, Rect(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL);
    // 3D goes off before the read, since GetPixels returned null while it was on. In the result,
    // index 2 is the sprite's white at full 0xFF, copied and not blended, and index 3 stays black
    // because the key skipped the sprite's transparent pixel.
    mDisplay->mIs3D = false;
    EXPECT_EQ(Pixels(*screen), (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFF000000}));
}

TEST_F(SurfaceImageTest, WithThreeDOnOrdinaryImagesAreDrawnInMemory)
{
    // The image is not the draw surface, so with 3D on the blit goes to its memory copy and makes
    // no surface.
    mDisplay->mIs3D = true;
    DDImage* image = MakeImage({0xFF000000, 0xFF000000}, 2, 1);
    DDImage* source = MakeImage({0xFFFFFFFF}, 1, 1);
    image->BlitAt(source, 1, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_FALSE(image->HasSurface());
    EXPECT_EQ(image->mBits[1], 0xFFFFFFFFu);
}

struct AxisLineCase {
    const char* name;
    double x1, y1, x2, y2;
    std::vector<int> lit; // pixel indexes of the 6 x 4 image
};

TEST_F(SurfaceImageTest, AxisLinesAreRectanglesOnTheSurfaceWithTruncatedEnds)
{
    // An index is y * 6 + x, and both ends are lit. The first case truncates 2.9 to 2 and covers
    // columns 2 to 5 of row 1, 6 + 2 = 8 to 11. Truncation takes -0.5 to 0. The vertical line
    // gives 1, 7 and 13 whichever end comes first, and the point is 3 * 6 + 3 = 21.
    const AxisLineCase cases[] = {
        {"horizontal", 2.9, 1.0, 5.0, 1.0, {8, 9, 10, 11}},
        {"from a negative fraction", -0.5, 0.0, 1.0, 0.0, {0, 1}},
        {"vertical, ends swapped", 1.0, 2.0, 1.0, 0.0, {1, 7, 13}},
        {"one point", 3.0, 3.0, 3.0, 3.0, {21}},
    };
    for (const AxisLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        DDImage* image = MakeImage(std::vector<uint32_t>(24, 0xFF000000), 6, 4);
        image->DrawLineSegment(c.x1, c.y1, c.x2, c.y2, Color::White, DRAWMODE_NORMAL);
        EXPECT_TRUE(image->HasSurface());
        EXPECT_EQ(image->mBits, nullptr);
        std::vector<uint32_t> expected(24, 0xFF000000);
        for (int i : c.lit)
            expected[size_t(i)] = 0xFFFEFEFE; // the surface fill's scaled white
        EXPECT_EQ(Pixels(*image), expected);
    }
}

TEST_F(SurfaceImageTest, AdditiveSmoothLinesDrawNothingOnTheSurfaceAndPlainLinesInMemory)
{
    DDImage* onSurface = MakeImage(std::vector<uint32_t>(16, 0xFF000000), 4, 4);
    ASSERT_TRUE(onSurface->CreateSurfaceFromPixels());
    onSurface->DrawSmoothLine(0.0, 0.0, 3.0, 2.0, Color::White, DRAWMODE_ADDITIVE);
    EXPECT_EQ(Pixels(*onSurface), std::vector<uint32_t>(16, 0xFF000000));

    std::vector<uint32_t> keyed(16, 0xFF000000);
    // A transparent pixel keeps the drawing in memory. It sits at (3, 3), off the line that ends
    // at (3, 2), so it does not disturb the count of changed pixels.
    keyed[15] = 0;
    DDImage* inMemory = MakeImage(keyed, 4, 4);
    inMemory->DrawSmoothLine(0.0, 0.0, 3.0, 2.0, Color::White, DRAWMODE_NORMAL);
    EXPECT_FALSE(inMemory->HasSurface());
    const std::vector<uint32_t> pixels = Pixels(*inMemory);
    int changed = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        changed += pixels[i] != keyed[i];
    EXPECT_EQ(changed, 4); // one pixel per column: not two pixels wide as the antialiased line
}

TEST_F(SurfaceImageTest, WithThreeDOnTheCursorAreasAreStillDrawnOnTheirSurfaces)
{
    DDImage* area = MakeImage({0xFF000000, 0xFF000000}, 2, 1);
    // Being the display's cursor area is what sends this blit to a surface; the ordinary image in
    // the earlier 3D test was drawn in memory.
    mDisplay->mNewCursorAreaImage = area;
    mDisplay->mIs3D = true;
    DDImage* cursor = MakeImage({0xFFFFFFFF}, 1, 1);
    area->BlitAt(cursor, 1, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    // TearDown destroys the images before the display, so the display must not keep this pointer.
    mDisplay->mNewCursorAreaImage = nullptr;
    EXPECT_TRUE(area->HasSurface());
    EXPECT_EQ(area->mBits, nullptr);
    EXPECT_EQ(Pixels(*area), (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF}));
}

TEST_F(SurfaceImageTest, CreateBlankKeepsTheAlphaFlags)
{
    DDImage* image = MakeImage({0xFF000000}, 1, 1);
    ASSERT_TRUE(image->CreateSurfaceFromPixels());
    // The surface goes and the size changes, but both flags stay false as the opaque picture left
    // them.
    image->CreateBlank(3, 2);
    EXPECT_FALSE(image->HasSurface());
    EXPECT_FALSE(image->mHasTrans);
    EXPECT_FALSE(image->mHasAlpha);
    EXPECT_EQ(image->mWidth, 3);
}

} // namespace
} // namespace Mivo
