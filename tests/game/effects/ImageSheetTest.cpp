// Image sheets: cells from "Rects" and the grid, the active cell, the draws, and the
// process-wide cache with its image cache.

#include "game/effects/ImageSheet.h"
#include "game/effects/ImageSheetCache.h"

#include "EffectTestSupport.h"
#include "framework/common/PlaneTransform.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/ImageLib.h"
#include "framework/resources/ResourceManager.h"
#include "tests/framework/resources/PakTestFixture.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

using test::ParseIni;
using test::PlainImage;
using test::RecordingImage;

// Parses the keys as the [Main] section of a sheet file and returns the cells by value, since the
// sheet is a local. Parse has to answer true for each text given here, even one that yields no
// cells.
std::vector<Rect> CellsOf(const std::vector<std::string>& keys)
{
    IniFile file = test::MainSection(keys);
    ImageSheet sheet;
    EXPECT_TRUE(sheet.Parse(file.GetSection("Main")));
    return sheet.mCells;
}

TEST(ImageSheet, CellsComeFromRectsAndTheGrid)
{
    // Cells run row by row: with 4 columns, index 5 is row 1, column 1, so it starts at (32, 32),
    // and index 3 is the last of row 0, at x = 3 * 32 = 96.
    const std::vector<Rect> grid = CellsOf({"Rects=0,0,32,32", "ColCount=4", "RowCount=2"});
    ASSERT_EQ(grid.size(), 8u);
    EXPECT_EQ(grid[5], Rect(32, 32, 32, 32));
    EXPECT_EQ(grid[3], Rect(96, 0, 32, 32));

    EXPECT_EQ(CellsOf({"Rects=0,0,32,32;64,0,16,16"}), (std::vector<Rect>{{0, 0, 32, 32}, {64, 0, 16, 16}}));
    // Numbers a piece lacks repeat the piece before; blanks and empty pieces go.
    EXPECT_EQ(CellsOf({"Rects= 1,2,3,4 ;;5,6"}), (std::vector<Rect>{{1, 2, 3, 4}, {5, 6, 3, 4}}));
    EXPECT_TRUE(CellsOf({"ColCount=4", "RowCount=2"}).empty()); // a grid of nothing
    // 100000 x 100000 is 10^10 cells, more than a 32-bit int can count. The grid is then dropped
    // and just the cell from Rects remains.
    EXPECT_EQ(CellsOf({"Rects=0,0,8,8", "ColCount=100000", "RowCount=100000"}).size(), 1u);
}

TEST(ImageSheet, ActiveRectPicksACellAndAMissingOneIsEmpty)
{
    // ActiveRect is a zero-based index into Rects. With two cells, 2 is the first index past the
    // end and -1 lies before the start; both must leave an empty Rect.
    struct Case {
        const char* activeRect;
        Rect active;
    } cases[] = {{"ActiveRect=1", {64, 0, 16, 16}}, {"ActiveRect=0", {0, 0, 32, 32}}, {"ActiveRect=2", {}},
                 {"ActiveRect=-1", {}}};
    for (const Case& c : cases) {
        IniFile file = ParseIni({"[Main]", "Rects=0,0,32,32;64,0,16,16", c.activeRect});
        ImageSheet sheet;
        sheet.Parse(file.GetSection("Main"));
        EXPECT_EQ(sheet.mActiveCell, c.active) << c.activeRect;
    }
}

TEST(ImageSheet, DrawsTheActiveCellPlainCentredOrInFloats)
{
    PlainImage picture(128, 64);
    ImageSheet sheet;
    sheet.mImage = &picture;
    // Odd sides show how the half is taken: 33 / 2 and 21 / 2 in integers give the offset (16,
    // 10), not (16.5, 10.5).
    sheet.mCells = {{0, 0, 33, 21}};
    sheet.SetActiveCell(0);
    RecordingImage screen;
    Graphics g(&screen);
    sheet.Draw(g, 100.7f, 50.2f, false);
    sheet.Draw(g, 100.7f, 50.2f, true); // less (16, 10), then truncated
    {
        // Scoped to one draw, so the two before it take the whole-pixel path and this one keeps
        // its fractions.
        test::ScopedHardwareRendering hardware;
        sheet.Draw(g, 100.5f, 50.25f, true);
    }
    ASSERT_EQ(screen.calls.size(), 3u);
    EXPECT_EQ(screen.calls[0].Shape(), "BlitAt 100,50 src 0,0,33,21");
    // 100.7 - 16 = 84.7 and 50.2 - 10 = 40.2, each cut to a whole pixel.
    EXPECT_EQ(screen.calls[1].Shape(), "BlitAt 84,40 src 0,0,33,21");
    EXPECT_EQ(screen.calls[2].op, "BlitAtSubpixel");
    EXPECT_FLOAT_EQ(screen.calls[2].x, 84.5f);
    EXPECT_FLOAT_EQ(screen.calls[2].y, 40.25f);

    sheet.SetActiveCell(7); // no such cell: nothing, not the whole picture
    sheet.Draw(g, 0, 0, false);
    PlaneTransform transform;
    sheet.DrawTransformed(g, transform);
    // The opposite case: the cell is valid again but there is no picture, and the draw must return
    // without a call.
    sheet.mImage = nullptr;
    sheet.SetActiveCell(0);
    sheet.Draw(g, 0, 0, false);
    EXPECT_EQ(screen.calls.size(), 3u);
}

TEST(ImageSheet, CopyTakesPictureCellsAndNameButNotTheFiles)
{
    // Declared before both sheets, so it outlives the pointers they hold to it. The copy shares
    // this picture rather than duplicating it.
    PlainImage picture(8, 8);
    ImageSheet source;
    source.mImageFile = "images/a";
    source.mAttributes = "nopal";
    source.mImage = &picture;
    source.mCells = {{1, 2, 3, 4}};
    source.mActiveCell = {1, 2, 3, 4};
    source.mName = "data/a.anim";
    ImageSheet copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.mImage, &picture);
    EXPECT_EQ(copy.mCells, source.mCells);
    EXPECT_EQ(copy.mActiveCell, source.mActiveCell);
    EXPECT_EQ(copy.mName, "data/a.anim");
    EXPECT_TRUE(copy.mImageFile.empty());
    EXPECT_TRUE(copy.mAttributes.empty());
}

// The cache is process-wide: each test starts and ends with it empty, with a plain resource
// manager as the image cache, in a scratch working folder.
class ImageSheetCacheTest : public Testing::ScratchFolderTest {
protected:
    // The base class goes first because it prepares the scratch folder. Sheets left in the cache
    // are dropped before the new manager is set.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        ImageSheetCache::Get().DeleteAll();
        ImageSheetCache::Get().SetResourceManager(&mResources);
    }
    // The cache outlives the fixture, so its pointer to mResources must be cleared here, before
    // that member is destroyed. The sheets go first, while the manager is still set.
    void TearDown() override
    {
        ImageSheetCache::Get().DeleteAll();
        ImageSheetCache::Get().SetResourceManager(nullptr);
        ScratchFolderTest::TearDown();
    }

    // Writes a 4 x 4 PNG of zeroed pixels. The helper returns void because ASSERT_TRUE needs that;
    // a failure leaves only the helper, not the test that called it.
    static void WritePicture(const std::string& path)
    {
        ImageLib::Image picture;
        picture.mWidth = 4;
        picture.mHeight = 4;
        picture.mBits = new uint32_t[16]();
        ASSERT_TRUE(ImageLib::WritePngImage(path, picture));
    }

    ResourceManager mResources{nullptr};
};

TEST_F(ImageSheetCacheTest, ASheetFileIsReadOnceAndItsPictureComesFromTheImageCache)
{
    WritePicture("coin.png");
    WriteFile("coin.txt", "[Main]\r\nImageFile=coin.png\r\nRects=0,0,2,2\r\n");

    // The second argument asks for the picture itself, the third for its registration. With false
    // and true the manager knows coin.png, yet mImage stays null.
    ImageSheet* registered = LoadImageSheet("coin.txt", false, true);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->mName, "coin.txt");
    EXPECT_TRUE(mResources.HasImage("coin.png"));
    EXPECT_EQ(registered->mImage, nullptr);

    std::filesystem::remove("coin.txt"); // cached: the file is not read again
    // The same sheet comes back and now gets its picture, already registered by the first call.
    // The width 4 is the one WritePicture wrote.
    ImageSheet* loaded = LoadImageSheet("coin.txt", true, false);
    EXPECT_EQ(loaded, registered);
    ASSERT_NE(loaded->mImage, nullptr);
    EXPECT_EQ(loaded->mImage->GetWidth(), 4);
}

TEST_F(ImageSheetCacheTest, AMissingSheetFileIsNotCachedAndIsTriedAgain)
{
    EXPECT_EQ(LoadImageSheet("late.txt", true, true), nullptr);
    // Repeated to show that the first failure left no null entry behind; the file written below
    // can then be found by the same name.
    EXPECT_EQ(LoadImageSheet("late.txt", true, true), nullptr);
    EXPECT_TRUE(ImageSheetCache::Get().GetSheets().empty());
    WriteFile("late.txt", "[Main]\r\nRects=0,0,2,2\r\n");
    EXPECT_NE(LoadImageSheet("late.txt", true, true), nullptr);
}

TEST_F(ImageSheetCacheTest, SpriteFilesAreCachedBySectionOrByFileName)
{
    WriteFile("data/backs.spr", "[Sky]\r\nRects=0,0,64,64\r\n[Hill]\r\nRects=0,0,32,16\r\n");
    WriteFile("data/one.spr", "[Only]\r\nRects=0,0,8,8\r\n");
    std::map<std::string, ImageSheet*> map;
    LoadSpriteMap("data/backs.spr", map);
    LoadSpriteMap("data/one.spr", map);

    // Checked before the lookups below, because operator[] would insert a missing key and hide an
    // entry that the loader did not make.
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map["Sky"], ImageSheetCache::Get().Find("Sky"));
    ASSERT_NE(map["Hill"], nullptr);
    EXPECT_EQ(map["Hill"]->mCells.front(), Rect(0, 0, 32, 16));
    // The key is present with a null sheet: a file with a single section has its sheet cached
    // under the file name instead of the section name.
    EXPECT_EQ(map["Only"], nullptr);
    ImageSheet* only = ImageSheetCache::Get().Find("data/one.spr");
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->mName, "data/one.spr");
    EXPECT_EQ(ImageSheetCache::Get().Find("sky"), nullptr); // keys compare exactly

    LoadSpriteMap("data/missing.spr", map); // silently nothing
    EXPECT_EQ(map.size(), 3u);
}

TEST_F(ImageSheetCacheTest, PicturesOfASpriteFileLoadOnlyWhenRegistered)
{
    WritePicture("sky.png");
    // Both sections name the same picture, and B has no Rects: a sheet can be cached without
    // cells.
    WriteFile("a.spr", "[A]\r\nImageFile=sky.png\r\nRects=0,0,2,2\r\n[B]\r\nImageFile=sky.png\r\n");
    LoadSpriteFile("a.spr", true, false);
    EXPECT_EQ(ImageSheetCache::Get().Find("A")->mImage, nullptr);
    EXPECT_FALSE(mResources.HasImage("sky.png"));

    ImageSheetCache::Get().DeleteAll();
    LoadSpriteFile("a.spr", true, true);
    EXPECT_NE(ImageSheetCache::Get().Find("A")->mImage, nullptr);

    // A cached sheet still without its picture registers it again and can load it later.
    ImageSheetCache::Get().DeleteAll();
    LoadSpriteFile("a.spr", false, false);
    // The section has no keys, so the picture's name can only come from the sheet already cached
    // as B.
    IniFile section = ParseIni({"[X]"});
    ImageSheet* b = GetImageSheetFromSection("B", section.GetSection("X"), false, false);
    EXPECT_TRUE(mResources.HasImage("sky.png"));
    EXPECT_EQ(b->mImage, nullptr);
    ImageSheetCache::Get().LoadMissingImages();
    EXPECT_NE(b->mImage, nullptr);
}

} // namespace
} // namespace Mivo
