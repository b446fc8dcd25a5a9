// Layouts read from fixture files in the headless game: what each section makes, the
// lookups by name, list boxes, pictures, the image and font rules, writing positions back
// and what the layout deletes.
#include "game/shell/UILayout.h"

#include "framework/graphics/DDInterface.h"
#include "framework/graphics/ImageFont.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "game/shell/IniFile.h"
#include "game/shell/Termins.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Mivo::test {
namespace {

// Counts its deletions.
class CountedWidget : public Widget {
public:
    // The counter is held by reference, so it has to outlive the widget, whoever ends up deleting
    // it.
    explicit CountedWidget(int& deleted) : mDeleted(deleted) {}
    ~CountedWidget() override { ++mDeleted; }
    int& mDeleted;
};

// Each test builds its layout as a local over `mOwner`. Locals die before the fixture's members,
// so a layout can still reach its owner while it deletes the owner's children. A layout kept
// longer than the fixture would break that order.
class UILayoutTest : public GameFixture {
protected:
    UILayoutTest() { StartGame(); }

    // Compares pointers only. It tells a widget the layout handed to the owner from one it merely
    // made and can find by name.
    bool IsChild(Widget* widget) const
    {
        return std::find(mOwner.mWidgets.begin(), mOwner.mWidgets.end(), widget) != mOwner.mWidgets.end();
    }
    // Reads in binary mode so that "\r\n" reaches the comparison unchanged on every platform. A
    // file that cannot be opened gives an empty string.
    std::string ReadContentFile(const std::string& relativePath)
    {
        std::ifstream in(mContentFolder / relativePath, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The colour is 0xAARRGGBB: 0xFFFF0000 is opaque red and 0x80FF0000 the same red, half
    // transparent.
    void WritePicture(const std::string& relativePath, int width, int height, uint32_t argb)
    {
        WriteContentPicture(relativePath, *SolidImage(width, height, argb));
    }

    // A bare widget, which implements no listener interface. It must stay alive until every layout
    // built on it is gone.
    Widget mOwner;
};

// Each section isolates one rule. Loose is made but not added, Lower has its type in the wrong
// case, Main has no type at all, and Twin and TWIN collide. The expected child count below depends
// on this list, so a new section may change it.
const char* const kElements = R"([Plain]
Type=Button
Caption=PlayKey
Position=10,20,30,40
[Hidden]
Type=Button
ID=3
Visible=0
[Loose]
Type=Button
ID=4
AddToWidget=0
[Off]
Type=Link
ID=0x10
Disabled=1
DoFinger=1
[Lower]
Type=button
ID=5
[Twin]
Type=Button
ID=6
[TWIN]
ID=7
[Spot]
Type=Point
X=7
Y=-9
[Main]
Speed=1
)";

TEST_F(UILayoutTest, SectionsMakeTheirElements)
{
    // The layout reads its file in the constructor, so the file and the dictionary entry for the
    // caption are put in place first. The caption then shows the entry's text, not the key
    // "PlayKey".
    WriteContentFile("UI/elements.txt", kElements);
    Termins::Instance().GetOrAdd("PlayKey") = L"Play";
    UILayout layout("UI/elements.txt", &mOwner);

    auto* plain = dynamic_cast<ButtonWidget*>(layout.GetWidget("Plain"));
    ASSERT_NE(plain, nullptr);
    // A section without "ID" gets -1.
    EXPECT_EQ(plain->mId, -1);
    EXPECT_EQ(plain->GetRect(), Rect(10, 20, 30, 40));
    EXPECT_EQ(plain->mLabel, L"Play");
    EXPECT_EQ(plain->mButtonListener, nullptr); // a plain widget owner listens to nothing
    EXPECT_TRUE(IsChild(plain));

    // "Visible=0" only hides the widget; it is still added to the owner.
    Widget* hidden = layout.GetWidget("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->mVisible);
    EXPECT_TRUE(IsChild(hidden));

    // With "AddToWidget=0" the name lookup is the only way to the widget, and no owner will delete
    // it.
    Widget* loose = layout.GetWidget("Loose");
    ASSERT_NE(loose, nullptr);
    EXPECT_FALSE(IsChild(loose));

    // A link is a kind of button here. Its id may be written in hexadecimal, 0x10 being 16, and it
    // keeps that id because the section also sets "DoFinger".
    auto* off = dynamic_cast<ButtonWidget*>(layout.GetWidget("Off"));
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->mId, 16);
    EXPECT_TRUE(off->mDisabled);

    // A type in another case makes nothing, and names are looked up as written.
    EXPECT_EQ(layout.GetWidget("Lower"), nullptr);
    // A section whose type is not recognised is not even a named place, unlike a picture section
    // whose file is missing.
    EXPECT_EQ(layout.GetRect("Lower"), nullptr);
    EXPECT_EQ(layout.GetWidget("plain"), nullptr);
    EXPECT_EQ(layout.GetWidget("Main"), nullptr);
    // Two names that differ only in case are one section: one element, the first name.
    ASSERT_NE(layout.GetWidget("Twin"), nullptr);
    // The sections are merged key by key: TWIN's ID=7 replaces Twin's ID=6, while the type still
    // comes from the first.
    EXPECT_EQ(dynamic_cast<ButtonWidget*>(layout.GetWidget("Twin"))->mId, 7);
    EXPECT_EQ(layout.GetWidget("TWIN"), nullptr);
    EXPECT_EQ(mOwner.mWidgets.size(), 4u); // Plain, Hidden, Off, Twin

    // A point is no widget: it has its own lookup, which in turn does not answer for buttons.
    ASSERT_NE(layout.GetPoint("Spot"), nullptr);
    EXPECT_EQ(layout.GetPoint("Spot")->mX, 7);
    EXPECT_EQ(layout.GetPoint("Spot")->mY, -9);
    EXPECT_EQ(layout.GetPoint("Plain"), nullptr);
    ASSERT_NE(layout.GetRect("Spot"), nullptr);
    // Seen as a rectangle, a point has its position and no size.
    EXPECT_EQ(*layout.GetRect("Spot"), Rect(7, -9, 0, 0));
    ASSERT_NE(layout.GetRect("Plain"), nullptr);
    EXPECT_EQ(*layout.GetRect("Plain"), Rect(10, 20, 30, 40));
    EXPECT_EQ(layout.GetRect("Nothing"), nullptr);
}

TEST_F(UILayoutTest, AnUnreadableFileGivesAnEmptyLayout)
{
    // Construction has to get through a missing file: the owner gains no children and the lookups
    // return null.
    UILayout layout("UI/missing.txt", &mOwner);
    EXPECT_TRUE(mOwner.mWidgets.empty());
    EXPECT_EQ(layout.GetWidget("Ok"), nullptr);
    EXPECT_EQ(layout.GetRect("Ok"), nullptr);
}

TEST_F(UILayoutTest, AListBoxStandsBesideItsScrollBar)
{
    WriteContentFile("UI/list.txt", "[Names]\nType=ListBox\nID=10\nPosition=100,50,200,150\n"
                                    "Font=FONT_DEFAULT\nCOLOR_BKG=0x102030\nCOLOR_TEXT=0\n"
                                    "[Other]\nType=ListBox\nID=20\nFont=" MIVO_TEST_DATA_DIR "/fonts/fixture.txt\n");
    // The font is registered before the layout is built, because the list takes its font then.
    // Destruction runs in reverse: first the layout, then the registration, then the font that the
    // list borrowed.
    auto font = FixtureFont();
    ScopedResource<Font> defaultFont(Res::FONT_DEFAULT, font.get());
    UILayout layout("UI/list.txt", &mOwner);

    auto* list = dynamic_cast<ListWidget*>(layout.GetWidget("Names"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mId, 10);
    EXPECT_EQ(list->GetRect(), Rect(100, 50, 200, 150));
    EXPECT_TRUE(list->mDrawOutline);
    EXPECT_EQ(list->mFont, font.get());
    // 0x102030 splits into red 0x10, green 0x20 and blue 0x30. Colour 0 of the list is its
    // background and colour 2 its text.
    EXPECT_EQ(list->GetColor(0), Color(0x10, 0x20, 0x30));
    EXPECT_EQ(list->GetColor(2), Color::Black); // 0 keeps the default
    EXPECT_EQ(list->GetColor(3), Color::Black);
    ScrollbarWidget* scrollbar = list->mScrollbar;
    ASSERT_NE(scrollbar, nullptr);
    // The scroll bar takes the list's id plus one, here 10 + 1. A file that gives that next number
    // to another widget would have two widgets with the same id.
    EXPECT_EQ(scrollbar->mId, 11);
    EXPECT_EQ(scrollbar->mScrollListener, list);
    // The bar starts at the list's right edge, 100 + 200 = 300, shares its top and height and is
    // 20 wide. It therefore lies outside the list's own rectangle, and a layout has to leave room
    // for it.
    EXPECT_EQ(scrollbar->GetRect(), Rect(300, 50, 20, 150));
    EXPECT_TRUE(scrollbar->mInvisIfNoScroll);
    EXPECT_TRUE(IsChild(scrollbar));
    EXPECT_TRUE(IsChild(list));

    // A font file the rule read stays with the layout: the list only borrows it.
    auto* other = dynamic_cast<ListWidget*>(layout.GetWidget("Other"));
    ASSERT_NE(other, nullptr);
    auto* otherFont = dynamic_cast<ImageFont*>(other->mFont);
    ASSERT_NE(otherFont, nullptr);
    EXPECT_GT(otherFont->StringWidth(L"Abc"), 0);
    // Without "COLOR_BKG" the background is white.
    EXPECT_EQ(other->GetColor(0), Color::White);
}

TEST_F(UILayoutTest, PicturesComeFromFilesOrResourcesAndDrawByLevel)
{
    // One picture comes from a file and one from a resource, in different colours, so that a pixel
    // tells which of them was drawn.
    WritePicture("images/red.png", 4, 4, 0xFFFF0000);
    auto blue = SolidImage(4, 4, 0xFF0000FF);
    ScopedResource<Image> tip(Res::IMAGE_TIP, blue.get());
    WriteContentFile("UI/pictures.txt", "[A]\nType=Image\nImage=images/red.png\nPosition=2,2,0,0\nLevel=1\n"
                                        "[B]\nType=Image\nImage=IMAGE_TIP\nPosition=10,2,0,0\nLevel=1\n"
                                        "[C]\nType=Image\nImage=IMAGE_TIP\nPosition=2,10,0,0\n"
                                        "[D]\nType=Image\nImage=images/none.png\nPosition=10,10,0,0\n");
    UILayout layout("UI/pictures.txt", &mOwner);
    // Pictures never become children of the owner. They appear only when DrawImages is called for
    // their level.
    EXPECT_TRUE(mOwner.mWidgets.empty());
    ASSERT_NE(layout.GetRect("D"), nullptr); // left out, but still a named place

    auto canvas = SolidImage(16, 16, 0xFF000000);
    Graphics g(canvas.get());
    layout.DrawImages(&g, 1);
    // The zero width and height in "Position" leave a picture its own size, so A fills 2 to 5 in
    // both directions and B starts at 10,2. C has no "Level", which means level 0, so its spot at
    // 3,11 is still black after level 1 is drawn.
    EXPECT_EQ(PixelAt(*canvas, 3, 3), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*canvas, 11, 3), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(*canvas, 3, 11), 0xFF000000u);
    layout.DrawImages(&g, 0);
    EXPECT_EQ(PixelAt(*canvas, 3, 11), 0xFF0000FFu);
    // D's picture could not be loaded, so its place stays black although its level was drawn.
    EXPECT_EQ(PixelAt(*canvas, 11, 11), 0xFF000000u);
    // A fresh canvas, so that one changed pixel anywhere would show.
    auto untouched = SolidImage(16, 16, 0xFF000000);
    Graphics none(untouched.get());
    layout.DrawImages(&none, 7); // no picture has this level
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(PixelAt(*untouched, x, y), 0xFF000000u) << x << "," << y;
}

// Drawing a level replaces an area when one opaque picture of it lies over the whole area,
// whatever the others of the level are; the screen copies opaque pictures unchanged.
TEST_F(UILayoutTest, PicturesCoverAnAreaWhereOneOpaquePictureOfTheLevelHoldsIt)
{
    // The two files differ only in alpha, so opacity alone decides the answers below.
    WritePicture("images/red.png", 8, 8, 0xFFFF0000);
    WritePicture("images/glass.png", 8, 8, 0x80FF0000);
    WriteContentFile("UI/cover.txt", "[A]\nType=Image\nImage=images/glass.png\nPosition=0,0,0,0\n"
                                     "[B]\nType=Image\nImage=images/red.png\nPosition=4,4,0,0\n"
                                     "[C]\nType=Image\nImage=images/glass.png\nPosition=4,4,0,0\nLevel=1\n");
    UILayout layout("UI/cover.txt", &mOwner);
    Graphics g(mGame->mDDInterface->GetScreenImage());
    // The red picture spans 4 to 11 in both directions and holds this area exactly; the next area
    // lies inside it. The glass picture on the same level does not spoil the answer. Moved one
    // pixel left, the area needs column 3, which red does not reach.
    EXPECT_TRUE(layout.ImagesCover(g, 0, Rect(4, 4, 8, 8)));
    EXPECT_TRUE(layout.ImagesCover(g, 0, Rect(6, 5, 2, 3)));
    EXPECT_FALSE(layout.ImagesCover(g, 0, Rect(3, 4, 8, 8))) << "a column only the translucent picture reaches";
    EXPECT_FALSE(layout.ImagesCover(g, 1, Rect(4, 4, 8, 8))) << "a translucent picture";
    EXPECT_FALSE(layout.ImagesCover(g, 2, Rect(4, 4, 1, 1))) << "no picture";
}

TEST_F(UILayoutTest, TheImageRuleTriesFilesThenResourceNames)
{
    WritePicture("images/pic.png", 3, 2, 0xFF00FF00);
    auto checkbox = SolidImage(2, 2, 0xFFFFFFFF);
    ScopedResource<Image> resource(Res::IMAGE_CHECKBOX, checkbox.get());
    // The same holder serves every call in this test, so each call also has to replace what the
    // one before it left behind.
    LayoutImage holder;

    // The result tells whether the holder now owns a picture read from a file, not whether a
    // picture was found. The resource name passed as fallback is not used, since the file exists.
    EXPECT_TRUE(LoadImageRef(holder, "images/pic.png", "IMAGE_CHECKBOX"));
    ASSERT_NE(holder.mImage, nullptr);
    EXPECT_EQ(holder.mImage, holder.mOwned.get());
    EXPECT_EQ(holder.mImage->GetWidth(), 3);
    // The extension may be left out: "images/pic" finds pic.png.
    EXPECT_TRUE(LoadImageRef(holder, "images/pic", "")); // as the manifest names pictures
    ASSERT_NE(holder.mOwned, nullptr);
    EXPECT_EQ(holder.mImage->GetHeight(), 2);

    // `expected` is the borrowed resource, or null where the rule finds nothing.
    struct Case {
        const char* name;
        const char* fallback;
        Image* expected;
    } cases[] = {
        {"IMAGE_CHECKBOX", "", checkbox.get()},
        {"", "IMAGE_CHECKBOX", checkbox.get()},
        {"", "", nullptr},
        {"", "images/pic.png", nullptr}, // a fallback is a resource name only
        {"image_checkbox", "", nullptr},
        {"images/none.png", "IMAGE_CHECKBOX", nullptr}, // a fallback only stands in for no name
    };
    for (const Case& c : cases) {
        // False is right even for the rows that find the checkbox, because a resource is borrowed.
        // The first row also has to release the file picture still owned from the calls above.
        EXPECT_FALSE(LoadImageRef(holder, c.name, c.fallback)) << c.name << "|" << c.fallback;
        EXPECT_EQ(holder.mImage, c.expected) << c.name << "|" << c.fallback;
        EXPECT_EQ(holder.mOwned, nullptr);
    }
}

TEST_F(UILayoutTest, TheFontRuleGivesResourcesOrNewImageFonts)
{
    auto font = FixtureFont();
    ScopedResource<Font> resource(Res::FONT_NUMBERS, font.get());
    // A valid font id wins, and the file name beside it is not used. The font is borrowed, so
    // `mOwned` stays empty.
    LayoutFont numbers = GetLayoutFont(FONT_NUMBERS, "ignored.txt");
    EXPECT_EQ(numbers.mFont, font.get());
    EXPECT_EQ(numbers.mOwned, nullptr);
    EXPECT_EQ(GetLayoutFont(IMAGE_TIP, "").mFont, nullptr); // a picture's id has no font

    // RESOURCE_ID_MAX stands for "no resource", which sends the rule on to the file name. The
    // result owns the new font and has to live as long as anything that draws with it.
    LayoutFont made = GetLayoutFont(RESOURCE_ID_MAX, std::string(MIVO_TEST_DATA_DIR) + "/fonts/fixture.txt");
    ASSERT_NE(made.mOwned, nullptr);
    EXPECT_EQ(made.mFont, made.mOwned.get());
    EXPECT_GT(made.mFont->StringWidth(L"Abc"), 0);
    // Without a name the default bold font is read; this content has none.
    LayoutFont fallback = GetLayoutFont(-1, "");
    // A font file that cannot be read still gives a font object, so a non-null pointer does not
    // mean the font is usable; IsLoaded tells.
    ASSERT_NE(fallback.mOwned, nullptr);
    EXPECT_FALSE(dynamic_cast<ImageFont*>(fallback.mFont)->IsLoaded());
}

TEST_F(UILayoutTest, ReadHelpersTakeStrictNumbersAndLooseRectangles)
{
    IniFile file;
    const std::string text = "[S]\r\na=12\r\nb=0x1F\r\nc=-3\r\nd=12x\r\ne= 4\r\nf=\r\n"
                             "r=1,2,3,4\r\ns=5,6\r\nt=7,x,9,10\r\n";
    file.Parse(text.data(), text.size());
    const IniSection& s = file.GetSection("S");
    // 99 is the default and occurs nowhere in the text, so seeing it means the value was refused.
    // A trailing letter, a leading blank, an empty value and a missing key are all refused, while
    // 0x1F is read as 31.
    const std::pair<const char*, int> ints[] = {{"a", 12}, {"b", 31}, {"c", -3}, {"d", 99}, {"e", 99},
                                                {"f", 99}, {"none", 99}};
    for (auto [key, value] : ints)
        EXPECT_EQ(ReadIntStrict(s, key, 99), value) << key;
    EXPECT_EQ(ReadRect(s, "r"), Rect(1, 2, 3, 4));
    // Numbers missing at the end count as 0.
    EXPECT_EQ(ReadRect(s, "s"), Rect(5, 6, 0, 0));
    // Reading stops at the first part that is no number: after 7 the "x" ends it, and the valid 9
    // and 10 are lost too.
    EXPECT_EQ(ReadRect(s, "t"), Rect(7, 0, 0, 0));
    EXPECT_EQ(ReadRect(s, "none"), Rect());
    EXPECT_EQ(ReadString(s, "none"), "");

    // Asking for a section the text does not have gives an empty one that can be filled.
    IniSection& written = file.GetSection("W");
    WriteRect(written, "Position", -1, 2, 30, 40);
    EXPECT_EQ(ReadString(written, "Position"), "-1,2,30,40");
}

TEST_F(UILayoutTest, SavedPositionsAreReadBack)
{
    WriteContentFile("UI/save.txt", ";the buttons\n[Ok]\nType=Button\nID=1\nPosition=10,20,30,40\nCaption=Ok\n"
                                    "[Spot]\nType=Point\nX=1\nY=2\n");
    {
        // The inner block ends the first layout, and with it the owner's children, before a second
        // one is built on the same owner.
        UILayout layout("UI/save.txt", &mOwner);
        layout.GetWidget("Ok")->Resize(15, 25, 35, 45);
        layout.SavePositions();
    }
    // Saving rewrites the whole file. The comment line and the order of the sections survive, but
    // keys come out sorted by name and lines end in "\r\n". Only the button's numbers change: the
    // point keeps X and Y and gains no "Position".
    EXPECT_EQ(ReadContentFile("UI/save.txt"), ";the buttons\r\n[Ok]\r\nCaption=Ok\r\nID=1\r\nPosition=15,25,35,45\r\n"
                                              "Type=Button\r\n[Spot]\r\nType=Point\r\nX=1\r\nY=2\r\n");
    UILayout again("UI/save.txt", &mOwner);
    EXPECT_EQ(again.GetWidget("Ok")->GetRect(), Rect(15, 25, 35, 45));
}

TEST_F(UILayoutTest, TheLayoutDeletesTheOwnersChildrenAndWhatItNeverAdded)
{
    WriteContentFile("UI/owned.txt", "[A]\nType=Button\n[B]\nType=Button\nAddToWidget=0\n"
                                     "[L]\nType=ListBox\nAddToWidget=0\nFont=fonts/none.txt\n");
    // Declared outside the block, because it is read after the layout has gone and is written to
    // while it goes.
    int deleted = 0;
    {
        UILayout layout("UI/owned.txt", &mOwner);
        mOwner.AddWidget(new CountedWidget(deleted)); // the screen's own child goes too
        // The two are A and the counted widget. "AddToWidget=0" keeps L's scroll bar out of the
        // owner as well as L itself.
        EXPECT_EQ(mOwner.mWidgets.size(), 2u);
    }
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(mOwner.mWidgets.empty());
    // Leaks of B, L, L's scroll bar or L's font show under the leak checker.
}

} // namespace
} // namespace Mivo::test
