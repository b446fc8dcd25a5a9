// The room's furniture strip and dish menu: filling, hit tests, column scrolling, selection
// and swapping, the menu score, and one picture of both grids drawn.
#include "MetaTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "game/effects/EffectSinus.h"
#include "game/meta/ItemGrid.h"
#include "game/meta/MenuCatalog.h"
#include "game/meta/MenuGrid.h"
#include "game/meta/ShopCatalogue.h"
#include "game/meta/UserManager.h"
#include "game/shell/ResourceId.h"
#include "tests/framework/widgets/WidgetTestSupport.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/GoldenImage.h"

namespace Mivo::test {
namespace {

// The process-wide catalogues and a current player with `money`, emptied afterwards.
class RoomGridTest : public ::testing::Test {
protected:
    explicit RoomGridTest(int money = 100)
    {
        UserManager::Instance().AddUser(std::make_unique<UserRecord>());
        UserManager::Instance().AddMoney(money);
    }
    ~RoomGridTest() override
    {
        UserManager::Destroy();
        ShopCatalogue::Instance().Clear();
        MenuCatalog::Instance().Clear();
    }

    static void LoadShop(std::initializer_list<const char*> lines)
    {
        IniFile ini;
        ParseIni(ini, CrLf(lines));
        ShopCatalogue::Instance().Load(ini);
    }
    static void LoadMenu(std::initializer_list<const char*> lines)
    {
        IniFile ini;
        ParseIni(ini, CrLf(lines));
        MenuCatalog::Instance().Load(ini);
    }

    static std::vector<std::string> RowNames(const std::vector<GridCell>& cells)
    {
        std::vector<std::string> names;
        for (const GridCell& cell : cells)
            names.push_back(cell.mItem->name);
        return names;
    }
};

// Five items of restaurant 0 in two categories, one of restaurant 1.
void LoadFiveItems()
{
    IniFile ini;
    ParseIni(ini, CrLf({"[Main]", "A=wall", "B=table", "[a]", "Category=table", "ShopIndex=2", "Price=10",
                        "[b]", "Category=wall", "ShopIndex=5", "Price=60", "DrawInfo=0,0,0,0,1,1;1,1,0,0,1,1",
                        "[c]", "Category=wall", "ShopIndex=1", "Price=100", "[d]", "Category=table", "ShopIndex=2",
                        "Price=101", "[e]", "Category=wall", "ShopIndex=0", "[far]", "Category=wall", "Rank=1"}));
    ShopCatalogue::Instance().Load(ini);
}

TEST_F(RoomGridTest, TheStripHoldsTheRestaurantsItemsByShopIndex)
{
    LoadFiveItems();
    ItemGrid strip;
    strip.Fill(0);
    ASSERT_EQ(strip.mRows.size(), 1u);
    // Categories in order (wall, table), names in order within each.
    EXPECT_EQ(RowNames(strip.mRows[0].mCells), (std::vector<std::string>{"b", "c", "e", "a", "d"}));
    EXPECT_EQ(strip.mContentWidth, 550.0f);
    EXPECT_EQ(strip.mContentHeight, 221.0f);
    strip.SortByShopIndex();
    EXPECT_EQ(RowNames(strip.mRows[0].mCells), (std::vector<std::string>{"e", "c", "a", "d", "b"}));
    // Money 100 covers c (100) but neither d (101) nor b (2 x 60).
    std::vector<bool> enabled;
    for (const GridCell& cell : strip.mRows[0].mCells)
        enabled.push_back(cell.mEnabled);
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(strip.mRows[0].AddCell(strip.mRows[0].mCells[0].mItem), nullptr);
    EXPECT_EQ(strip.GetRowCellCount(0), 5);
    EXPECT_EQ(strip.GetRowCellCount(1), 0);
    EXPECT_EQ(strip.GetCell(0, 5), nullptr);
    EXPECT_EQ(strip.GetCell(0, 4)->mItem->name, "b");
}

// A strip at (x, 600) with a view of 300 x 110, filled for `restaurant`.
void PlaceStrip(ItemGrid& strip, float x, int restaurant)
{
    strip.mX = x;
    strip.mY = 600;
    strip.mViewWidth = 300;
    strip.mViewHeight = 110;
    strip.Fill(restaurant);
}

TEST_F(RoomGridTest, HitTestsAndTheFirstFreeCell)
{
    LoadFiveItems();
    ItemGrid strip;
    PlaceStrip(strip, 20, 0);
    EXPECT_EQ(strip.HitTest(20, 600), &strip.mRows[0].mCells[0]);
    EXPECT_EQ(strip.HitTest(240, 709), &strip.mRows[0].mCells[2]);
    EXPECT_EQ(strip.mHitCell, &strip.mRows[0].mCells[2]);
    EXPECT_EQ(strip.HitTest(19, 650), nullptr);
    EXPECT_EQ(strip.mHitCell, nullptr);
    EXPECT_EQ(strip.HitTest(320, 650), nullptr);
    // Scrolled to the end, the view's right edge shows the last cell.
    strip.mScrollX = 1.0f;
    EXPECT_EQ(strip.HitTest(319, 650), &strip.mRows[0].mCells[4]);

    strip.mRows[0].mCells[0].mPlaced = true;
    strip.mRows[0].mCells[1].mPlaced = true;
    EXPECT_EQ(strip.FirstFreeCellCentre(), Point(20 + 220 + 55, 655));
    for (GridCell& cell : strip.mRows[0].mCells)
        cell.mPlaced = true;
    EXPECT_EQ(strip.FirstFreeCellCentre(), Point(75, 655));

    strip.SetHoverCell(&strip.mRows[0].mCells[3]);
    EXPECT_TRUE(strip.mRows[0].mCells[3].mHover);
    strip.SetHoverCell(nullptr);
    EXPECT_FALSE(strip.mRows[0].mCells[3].mHover);
}

TEST_F(RoomGridTest, ARestaurantWithoutItemsGivesOneEmptyRow)
{
    LoadFiveItems();
    ItemGrid strip;
    PlaceStrip(strip, 20.7f, 2);
    ASSERT_EQ(strip.mRows.size(), 1u);
    EXPECT_EQ(strip.mContentWidth, 0.0f);
    EXPECT_EQ(strip.HitTest(30, 610), nullptr);
    EXPECT_EQ(strip.FirstFreeCellCentre(), Point(75, 655));
    strip.ScrollNextColumn();
    EXPECT_EQ(strip.mScrollX, 0.0f);
}

TEST_F(RoomGridTest, ColumnScrollingStepsOneCellAndStopsAtTheEnds)
{
    LoadFiveItems();
    ItemGrid strip;
    strip.mViewWidth = 300; // 550 wide: range 250
    strip.Fill(0);
    strip.ScrollPrevColumn();
    EXPECT_EQ(strip.mScrollX, 0.0f);
    const float forward[] = {0.44f, 0.88f, 1.0f, 1.0f};
    for (float expected : forward) {
        strip.ScrollNextColumn();
        EXPECT_FLOAT_EQ(strip.mScrollX, expected);
    }
    const float back[] = {0.88f, 0.44f, 0.0f, 0.0f};
    for (float expected : back) {
        strip.ScrollPrevColumn();
        EXPECT_FLOAT_EQ(strip.mScrollX, expected);
    }
}

// Three rows: soups (restaurant 0: s0..s2), salads (none of restaurant 0), drinks (d0, d1),
// plus dishes of restaurant 1.
void LoadMenuOfThreeRows()
{
    IniFile ini;
    ParseIni(ini, CrLf({"[Main]", "A=Soups", "B=Salads", "C=Drinks", "[s0]", "Category=Soups", "Price=10", "[s1]",
                        "Category=Soups", "Price=500", "[s2]", "Category=Soups", "[x]", "Category=Salads", "Rank=1",
                        "[d0]", "Category=Drinks", "[d1]", "Category=Drinks", "[dx]", "Category=Drinks", "Rank=1"}));
    MenuCatalog::Instance().Load(ini);
}

// Every selection and swap the grid reports, as "select s1" or "swap s0 s2".
class RecordingMenuListener : public MenuGridListener {
public:
    void OnCellsSwapped(RoomCell* clicked, RoomCell* selected) override
    {
        mCalls.push_back("swap " + clicked->mDish->name + " " + selected->mDish->name);
        // Both still in place when told.
        mClickedX = clicked->mX;
    }
    void OnCellSelected(RoomCell* cell) override { mCalls.push_back("select " + cell->mDish->name); }

    std::vector<std::string> mCalls;
    float mClickedX = -1;
};

TEST_F(RoomGridTest, TheMenuHasARowPerCategoryAndKeepsSavedSlots)
{
    LoadMenuOfThreeRows();
    MenuGrid menu;
    menu.mViewWidth = 770;
    menu.mViewHeight = 330;
    menu.Fill(0);
    ASSERT_EQ(menu.mRows.size(), 3u);
    EXPECT_TRUE(menu.mRows[1].mCells.empty());
    EXPECT_EQ(menu.mContentWidth, 330.0f);
    EXPECT_EQ(menu.mContentHeight, 332.0f);
    EXPECT_TRUE(menu.mRows[0].mCells[0].mEnabled);
    EXPECT_FALSE(menu.mRows[0].mCells[1].mEnabled);
    EXPECT_EQ(MenuCatalog::Instance().FindByName("s2")->slot, 2);
    EXPECT_EQ(MenuCatalog::Instance().FindByName("d1")->slot, 1);
    // The empty salad row keeps the drinks at the third row's height.
    EXPECT_EQ(menu.HitTest(5, 225)->mDish->name, "d0");
    EXPECT_EQ(menu.HitTest(5, 115), nullptr);
    EXPECT_EQ(menu.HitTest(335, 5), nullptr);
    EXPECT_FALSE(menu.Contains(770, 5));

    // Slots restored from a profile: s2 first, then s0 and s1 keeping their order.
    MenuCatalog::Instance().FindByName("s2")->slot = 0;
    MenuCatalog::Instance().FindByName("s0")->slot = 1;
    MenuCatalog::Instance().FindByName("s1")->slot = 1;
    menu.SortBySlot();
    std::vector<std::string> names;
    menu.CollectNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"s2", "s0", "s1", "d0", "d1"}));
    EXPECT_EQ(menu.SlotOfDish(MenuCatalog::Instance().FindByName("s1")), 2);
    EXPECT_EQ(menu.SlotOfDish(MenuCatalog::Instance().FindByName("x")), -1);
    EXPECT_EQ(menu.RowOfDish("d1"), 2);
    EXPECT_EQ(menu.RowOfDish("nothing"), 0);
    EXPECT_EQ(menu.FindCellByName("d1"), &menu.mRows[2].mCells[1]);
    EXPECT_EQ(menu.FindCellByName("D1"), nullptr);
}

TEST_F(RoomGridTest, SelectingMovesDeselectsAndSwapsWithinARow)
{
    LoadMenuOfThreeRows();
    MenuGrid menu;
    RecordingMenuListener listener;
    menu.mListener = &listener;
    menu.Fill(0);
    RoomCell* s0 = &menu.mRows[0].mCells[0];
    RoomCell* s2 = &menu.mRows[0].mCells[2];
    RoomCell* d1 = &menu.mRows[2].mCells[1];
    s2->mX = 220;

    EXPECT_FALSE(menu.SelectOrSwap(s0));
    EXPECT_FALSE(menu.SelectOrSwap(s0)); // the selected dish again: deselected
    EXPECT_EQ(menu.GetSelectedCell(), nullptr);
    EXPECT_FALSE(menu.SelectOrSwap(d1));
    EXPECT_FALSE(menu.SelectOrSwap(s0)); // another row: the selection moves
    EXPECT_EQ(menu.GetSelectedCell(), s0);
    EXPECT_FALSE(d1->mSelected);
    EXPECT_TRUE(menu.SelectOrSwap(s2));
    EXPECT_EQ(listener.mClickedX, 220.0f);
    EXPECT_EQ(listener.mCalls,
              (std::vector<std::string>{"select s0", "select d1", "select s0", "swap s2 s0"}));
    EXPECT_EQ(menu.GetSelectedCell(), nullptr);
    // The two cells changed places with everything they hold.
    EXPECT_EQ(s0->mDish->name, "s2");
    EXPECT_EQ(s2->mDish->name, "s0");
    EXPECT_EQ(s0->mX, 220.0f);

    menu.SelectOrSwap(d1);
    menu.SelectOrSwap(nullptr);
    EXPECT_EQ(menu.GetSelectedCell(), nullptr);
    // Without a listener nothing is told, and the swap still happens.
    menu.mListener = nullptr;
    menu.SelectOrSwap(&menu.mRows[2].mCells[0]);
    EXPECT_TRUE(menu.SelectOrSwap(&menu.mRows[2].mCells[1]));
    EXPECT_EQ(menu.mRows[2].mCells[0].mDish->name, "d1");
}

// One row of eight dishes of restaurant 0, dish i with the Value bits in `values[i]`.
void LoadRow(const std::vector<int>& values, int foreign = -1)
{
    std::string text = "[Main]\r\nA=Soups\r\n";
    for (size_t i = 0; i < values.size(); ++i) {
        text += "[d" + std::to_string(i) + "]\r\nValue=" + std::to_string(values[i]) +
                "\r\nRank=" + (int(i) == foreign ? "1" : "0") + "\r\n";
    }
    IniFile ini;
    ParseIni(ini, text);
    MenuCatalog::Instance().Clear();
    MenuCatalog::Instance().Load(ini);
}

TEST_F(RoomGridTest, TheMenuScoresColumnsOfOwnedDishes)
{
    struct Case {
        const char* what;
        std::vector<int> values;
        int owned;   // the first `owned` cells are owned
        int foreign; // a dish of restaurant 1, or -1
        int score;
        bool complete;
    };
    const int all = -1; // every bit, the sign bit included
    const Case cases[] = {
        {"seven in their columns", {1, 2, 4, 8, 16, 32, 64}, 7, -1, 7, true},
        {"one in a column without its bit", {1, 2, 4, 8, 16, 32, 1}, 7, -1, 6, false},
        {"unowned dishes count nothing", {1, 2, 4, 8, 16, 32, 64}, 6, -1, 6, false},
        {"eight scoring dishes are not a full row", {all, all, all, all, all, all, all, all}, 8, -1, 8, false},
        {"a foreign dish costs two", {1, 2, 4, 8, 16, 32, 64}, 7, 1, 4, false},
        {"never below zero", {0, 0, 0}, 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        LoadRow(c.values, c.foreign);
        MenuGrid menu;
        // The foreign dish is put into the row by hand: a restaurant's menu holds only its own.
        menu.Fill(0);
        if (c.foreign >= 0) {
            RoomCell stranger;
            stranger.mDish = MenuCatalog::Instance().FindByName("d" + std::to_string(c.foreign));
            menu.mRows[0].mCells.insert(menu.mRows[0].mCells.begin() + c.foreign, stranger);
        }
        for (int i = 0; i < c.owned; ++i)
            menu.mRows[0].mCells[size_t(i)].mOwned = true;
        EXPECT_EQ(menu.ComputeScore(0), c.score) << c.what;
        EXPECT_EQ(menu.IsRowComplete(0, 0), c.complete) << c.what;
        EXPECT_FALSE(menu.IsRowComplete(1, 0)) << c.what;
    }
}

TEST_F(RoomGridTest, ColumnsFromThirtyTwoOnNeverScore)
{
    std::vector<int> values(34, -1);
    LoadRow(values);
    MenuGrid menu;
    menu.Fill(0);
    for (RoomCell& cell : menu.mRows[0].mCells)
        cell.mOwned = true;
    EXPECT_EQ(menu.ComputeScore(0), 32);
}

TEST_F(RoomGridTest, TheMenuMaximumComesFromTheSettings)
{
    IniFile& settings = GetSettingsFile();
    settings.Parse("\r\n", 2);
    settings.GetSection("MenuMaxRaiting").Set("Rank0", "14");
    settings.GetSection("MenuMaxRaiting").Set("Rank2", "21");
    EXPECT_EQ(MenuGrid::GetMaxRating(0), 14);
    EXPECT_EQ(MenuGrid::GetMaxRating(1), 0);
    EXPECT_EQ(MenuGrid::GetMaxRating(2), 21);
    settings.Parse("\r\n", 2);
}

// Both grids drawn over a dark screen: the strip scrolled by half a column with a placed, an
// owned, a hovered and an unaffordable cell; the menu in its room look with a selected dish,
// an empty row, a flight drawn outside the view and a badge-look copy beside it.
TEST_F(RoomGridTest, BothGridsDrawTheirCellsClippedToTheView)
{
    auto faces = std::make_unique<MemoryImage>();
    {
        const uint32_t colours[] = {0xFFE8C890, 0xFFF0E0A0, 0xFF808080, 0xFF90D0E8};
        std::vector<uint32_t> words(size_t(440 * 110));
        for (int y = 0; y < 110; ++y) {
            for (int x = 0; x < 440; ++x) {
                bool rim = x % 110 < 4 || x % 110 >= 106 || y < 4 || y >= 106;
                words[size_t(y * 440 + x)] = rim ? 0xFF604020 : colours[x / 110];
            }
        }
        faces->SetPixels(words.data(), 440, 110, true);
        faces->mColumns = 4;
    }
    auto goods = SolidImage(200, 100, 0xFF3070C0);
    auto buy = SolidImage(20, 20, 0xFF40B040);
    auto inRoom = SolidImage(20, 20, 0xFFC04040);
    auto ranks = SolidImage(60, 20, 0xFFF0C020);
    ranks->mColumns = 3;
    auto font = FixtureFont();
    ScopedResource<Image> r1(Res::IMAGE_SHOPBUTTON, faces.get());
    ScopedResource<Image> r2(Res::IMAGE_BUY, buy.get());
    ScopedResource<Image> r3(Res::IMAGE_INROOM, inRoom.get());
    ScopedResource<Image> r4(Res::IMAGE_SMALLRANK, ranks.get());
    ScopedResource<Font> r5(Res::FONT_DEFAULT, font.get());

    LoadShop({"[Main]", "A=wall", "[a]", "Price=5", "ImageShop=x", "ShopRect=0,0,100,100", "[b]", "Price=7",
              "ShopRect=100,0,100,100", "[c]", "Price=9", "ShopRect=50,0,60,60", "[d]", "Price=999"});
    for (const auto& item : ShopCatalogue::Instance().Entries())
        item->shopImage = goods.get();
    ItemGrid strip;
    strip.mX = 10;
    strip.mY = 10;
    strip.mViewWidth = 300;
    strip.mViewHeight = 110;
    strip.Fill(0);
    strip.mScrollX = 0.5f; // 140 wide beyond the view: 70 pixels in
    std::vector<GridCell>& cells = strip.mRows[0].mCells;
    cells[0].mOwned = cells[0].mPlaced = true;
    cells[1].mOwned = true;
    cells[2].mHover = true;

    LoadMenu({"[Main]", "A=Soups", "B=Salads", "C=Drinks", "[s0]", "Category=Soups", "Price=3", "Rank=2", "[s1]",
              "Category=Soups", "Price=4000", "Rank=2", "[d0]", "Category=Drinks", "Price=6", "Rank=2"});
    for (const auto& dish : MenuCatalog::Instance().Entries()) {
        dish->image = goods.get();
        dish->shopRect = Rect(0, 0, 60, 60);
    }
    MenuGrid menu;
    menu.mX = 10;
    menu.mY = 140;
    menu.mViewWidth = 220;
    menu.mViewHeight = 300;
    menu.Fill(2);
    menu.mRows[0].mCells[0].mOwned = true;
    menu.mRows[0].mCells[0].mSelected = true;
    menu.mRows[0].mCells[0].mEnabled = true;
    EffectSinus flight(230, 200, 230, 200, 0, nullptr);
    menu.mRows[2].mCells[0].mFlight = &flight;

    auto screen = SolidImage(480, 460, 0xFF302018);
    Graphics g(screen.get());
    strip.Draw(g);
    menu.Draw(g, true);
    g.Translate(240, 0);
    menu.mRows[2].mCells[0].mFlight = nullptr;
    menu.Draw(g, false);
    ExpectMatchesGolden(*screen, std::string(MIVO_TEST_DATA_DIR) + "/game/meta/room_grids.png");
}

} // namespace
} // namespace Mivo::test
