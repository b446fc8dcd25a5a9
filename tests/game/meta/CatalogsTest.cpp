// The item, secret-map, puzzle, recipe and comment catalogues read from data-file text.
#include "MetaTestSupport.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/images/ImageLib.h"
#include "framework/images/MemoryImage.h"

namespace Mivo::test {
namespace {

// Adds picture files to the scratch folder of the base fixture. Tests write the files they need
// first and then pass full paths from PathOf() in the catalogue text.
class CatalogTest : public MetaTest {
protected:

    // A blank picture `width` pixels wide, so that a test can tell which file was read.
    void WritePicture(const std::string& name, int width)
    {
        // The name may carry a folder, as "items/tea" does, and that folder has to exist before
        // the PNG is written.
        std::filesystem::create_directories((mFolder / name).parent_path());
        ImageLib::Image picture;
        std::vector<uint32_t> bits(size_t(width), 0xFF808080u);
        picture.mWidth = width;
        picture.mHeight = 1;
        picture.mBits = bits.data();
        ASSERT_TRUE(ImageLib::WritePngImage(PathOf(name + ".png"), picture));
        // The vector owns the pixels and is destroyed before the picture, being declared after it,
        // so the picture must let go of the pointer first.
        picture.mBits = nullptr;
    }
};

TEST_F(CatalogTest, ItemsTakeTheirKeysDefaultsAndPictures)
{
    // Four different widths tell the files apart. The text below names just "tea" and "secret";
    // the dust and broke pictures are found by adding "dust" and "broke" to the Cursor path.
    WritePicture("items/tea", 3);
    WritePicture("items/teadust", 24);
    WritePicture("items/teabroke", 5);
    WritePicture("items/secret", 7);
    const std::string cursor = "Cursor=" + PathOf("items/tea");
    const std::string secret = "Secret=" + PathOf("items/secret");
    IniFile ini;
    ParseIni(ini, CrLf({"[Tea]", "ID=4", "Type=0", "Price=5", cursor.c_str(), secret.c_str(), "AnimObj=steam",
                        "[Bare]", "[Copy]", "ID=4", "Type=2"}));
    ItemCatalog items;
    ASSERT_EQ(items.Load(ini), 3);

    // Sections go Bare, Copy, Tea: of the two with id 4 "Copy" is visited first and found.
    const ItemInfo* copy = items.FindById(4);
    // Comparing addresses proves which of the two entries was found, which the shared id could
    // not.
    ASSERT_EQ(copy, &items.At(1));
    EXPECT_EQ(copy->type, 2);
    // "Copy" has no Price key, so it gets the default of 3 and not the 5 of "Tea".
    EXPECT_EQ(copy->price, 3);

    const ItemInfo& real = items.At(2);
    EXPECT_EQ(real.id, 4);
    EXPECT_EQ(real.price, 5);
    EXPECT_EQ(real.animObj, "steam");
    ASSERT_TRUE(real.picture && real.dustImage && real.brokeImage && real.secretImage);
    EXPECT_EQ(real.picture->GetWidth(), 3);
    EXPECT_EQ(real.dustImage->GetWidth(), 24);
    EXPECT_EQ(real.brokeImage->GetWidth(), 5);
    EXPECT_EQ(real.secretImage->GetWidth(), 7);

    const ItemInfo& bare = items.At(0);
    EXPECT_EQ(bare.id, 0);
    EXPECT_EQ(bare.type, 0);
    EXPECT_EQ(bare.price, 3);
    EXPECT_FALSE(bare.picture);
    EXPECT_EQ(items.FindById(99), nullptr);
}

TEST_F(CatalogTest, AnUnreadableItemFileLeavesTheCatalogueAsItWas)
{
    IniFile ini;
    ParseIni(ini, CrLf({"[A]", "ID=1"}));
    ItemCatalog items;
    items.Load(ini);
    // Load() returns what this call read, not what the catalogue holds: 0 here, while the entry
    // from the earlier text stays.
    EXPECT_EQ(items.Load(PathOf("missing.txt")), 0);
    EXPECT_EQ(items.Count(), 1);
}

TEST(SecretMapTest, PartsPositionsAndLookups)
{
    IniFile ini;
    // Parts are split at semicolons and their fields at commas: image, x, y, then an optional glow
    // x and glow y. "b,30,40,5,6" has all five; "c,1,2,9" leaves its glow y at 0.
    ParseIni(ini, CrLf({"[Map2]", "Items=a,10,20;b,30,40,5,6;c,1,2,9", "Recipe=Soup", "X=100", "Y=50", "Puzzle=1",
                        "Frame=f", "Map=m", "PostCard=p", "[map1]", "Items=x,0x10,-3;y,bad,4", "Recipe=Pie"}));
    SecretMapCatalogue maps;
    ASSERT_EQ(maps.Load(ini), 2);
    // "map1" comes before "Map2" although it is later in the text and 'M' sorts before 'm' by
    // character code, so the order of sections ignores case.
    const SecretMapInfo& second = maps.Get(1);
    EXPECT_EQ(second.name, "Map2");
    EXPECT_EQ(second.x, 100);
    EXPECT_EQ(second.y, 50);
    EXPECT_EQ(second.puzzle, 1);
    // Joining the three one-letter values checks them together; two swapped keys would change the
    // order of the letters.
    EXPECT_EQ(second.frame + second.map + second.postCard, "fmp");
    ASSERT_EQ(second.parts.size(), 3u);
    const SecretPart& a = second.parts[0];
    EXPECT_EQ(a.image, "a");
    EXPECT_EQ(a.glowImage, "aglow");
    EXPECT_EQ(std::make_pair(a.x, a.y), std::make_pair(10.0f, 20.0f));
    EXPECT_EQ(std::make_pair(a.glowX, a.glowY), std::make_pair(0.0f, 0.0f));
    const SecretPart& b = second.parts[1];
    EXPECT_EQ(std::make_pair(b.x, b.y), std::make_pair(30.0f, 40.0f));
    EXPECT_EQ(std::make_pair(b.glowX, b.glowY), std::make_pair(5.0f, 6.0f));
    EXPECT_EQ(std::make_pair(second.parts[2].glowX, second.parts[2].glowY), std::make_pair(9.0f, 0.0f));

    const SecretMapInfo& first = maps.Get(0);
    // Numbers may be hexadecimal: 0x10 is 16.
    EXPECT_EQ(std::make_pair(first.parts[0].x, first.parts[0].y), std::make_pair(16.0f, -3.0f));
    EXPECT_EQ(first.parts[1].x, 0.0f); // not a number

    EXPECT_EQ(maps.FindByName("Map2"), &second);
    // Unlike the order of the sections, the lookup by name respects case.
    EXPECT_EQ(maps.FindByName("map2"), nullptr);
    EXPECT_EQ(maps.FindByRecipe("Pie"), &first);
    EXPECT_EQ(maps.FindByRecipe("Cake"), nullptr);
}

TEST(SecretMapTest, GetTakesTheIndexModuloTheCount)
{
    std::string text;
    // Five sections, because the wrap of a negative index shows with a count that is not a power
    // of two.
    for (char c = 'a'; c <= 'e'; ++c)
        text += std::string("[") + c + "]\r\nRecipe=" + c + "\r\n";
    IniFile ini;
    ParseIni(ini, text);
    SecretMapCatalogue maps;
    maps.Load(ini);
    // 7 modulo 5 is 2, the third section.
    EXPECT_EQ(maps.Get(7).name, "c");
    // 0xFFFFFFFF is 4294967295, which 5 divides evenly, so index -1 gives "a" and not the last
    // section "e".
    EXPECT_EQ(maps.Get(-1).name, maps.Get(int(0xFFFFFFFFu % 5)).name); // taken as unsigned
    // An empty catalogue answers with a blank entry instead of dividing by a count of 0.
    EXPECT_TRUE(SecretMapCatalogue().Get(3).parts.empty());
}

TEST(PuzzleSetTest, SetsDefaultsAndFlags)
{
    IniFile ini;
    // "A" has no keys and shows the defaults. In "B" the value 1 turns a flag on, while 2 does
    // not.
    ParseIni(ini, CrLf({"[A]", "[B]", "Rows=3", "Cols=2", "Flip=2", "Rotate=1"}));
    PuzzleSetList sets;
    ASSERT_TRUE(sets.Load(ini));
    const PuzzleSet& plain = sets.Get(0);
    EXPECT_EQ(plain.rows, 4);
    EXPECT_EQ(plain.cols, 4);
    EXPECT_FALSE(plain.rotate);
    EXPECT_FALSE(plain.flip);
    // Two sets are loaded, so index 3 wraps to 1, which is "B".
    const PuzzleSet& b = sets.Get(3);
    EXPECT_EQ(b.rows, 3);
    EXPECT_EQ(b.cols, 2);
    EXPECT_TRUE(b.rotate);
    EXPECT_FALSE(b.flip);
    EXPECT_EQ(PuzzleSetList().Get(5).rows, 4);
    IniFile empty;
    // A text without sections makes Load() report failure.
    EXPECT_FALSE(sets.Load(empty));
}

TEST(CommentTest, GoodUnlessSaidOtherwise)
{
    IniFile ini;
    ParseIni(ini, CrLf({"[Nice]", "File=a.txt", "[Rude]", "Good=0"}));
    CommentCatalog comments;
    comments.Load(ini);
    ASSERT_EQ(comments.Count(), 2);
    EXPECT_TRUE(comments.Find("Nice")->good);
    EXPECT_EQ(comments.Find("Nice")->file, "a.txt");
    EXPECT_FALSE(comments.Find("Rude")->good);
    EXPECT_EQ(comments.Find("None"), nullptr);
}

// Records where each text is drawn.
class RecordingFont : public Font {
public:
    // The height is the step from one line of the page to the next, as in 70 and 88 below.
    RecordingFont() { mHeight = 18; }
    // Ten pixels per character make centred positions easy to work out by hand.
    int StringWidth(const std::wstring& text) override { return int(text.size()) * 10; }
    void DrawString(Graphics*, int x, int y, const std::wstring& text, const Color& color, const Rect&) override
    {
        mDrawn.push_back({x, y, text, color == Color(0, 0, 0, 255)});
    }
    Font* Duplicate() override { return new RecordingFont(*this); }

    struct Drawn {
        int x, y;
        std::wstring text;
        bool black;
        // Lets the test compare whole vectors of drawn texts at once.
        bool operator==(const Drawn&) const = default;
    };
    std::vector<Drawn> mDrawn;
};

TEST_F(CatalogTest, RecipeTextsLoadOnRequestAndDrawAsAPage)
{
    // Mixes both line endings and leaves the last line without one; the three lines must come out
    // alike.
    WriteFile("soup.txt", "Soup\r\nOnions\nSalt");
    const std::string soup = "File=" + PathOf("soup.txt");
    const std::string later = "File=" + PathOf("later.txt");
    IniFile ini;
    ParseIni(ini, CrLf({"[Soup]", soup.c_str(), "[Later]", later.c_str()}));
    RecipeCatalog recipes;
    recipes.Load(ini);
    // Recipe names respect case, and an unknown name gives null.
    EXPECT_EQ(recipes.Get("soup"), nullptr);
    Recipe* recipe = recipes.Get("Soup");
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(recipe->lines, (std::vector<std::wstring>{L"Soup", L"Onions", L"Salt"}));

    // A missing text is tried again at the next request.
    EXPECT_TRUE(recipes.Get("Later")->lines.empty());
    // The line break at the end of the file does not add an empty second line.
    WriteFile("later.txt", "Later\n");
    EXPECT_EQ(recipes.Get("Later")->lines, (std::vector<std::wstring>{L"Later"}));

    MemoryImage page;
    page.CreateBlank(300, 200);
    Graphics g(&page);
    RecordingFont font;
    recipe->DrawPage(g, 300, &font);
    using D = RecordingFont::Drawn;
    // The first line is the title, centred: "Soup" is 40 wide, so x is (300 - 40) / 2 = 130. The
    // others start at x 30, from y 70 in steps of 18.
    EXPECT_EQ(font.mDrawn, (std::vector<D>{{130, 40, L"Soup", true}, {30, 70, L"Onions", true}, {30, 88, L"Salt", true}}));
    // The graphics had no font before the call, so drawing the page must put that state back.
    EXPECT_EQ(g.GetFont(), nullptr);

    font.mDrawn.clear();
    // A recipe without lines has no title to draw either.
    Recipe().DrawPage(g, 300, &font);
    EXPECT_TRUE(font.mDrawn.empty());
}

} // namespace
} // namespace Mivo::test
