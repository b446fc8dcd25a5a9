// Widget styles from the catalogue or from a widget's own section, as layouts apply them.
#include "game/shell/UIStyleCatalog.h"

#include "framework/widgets/EditWidget.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "game/shell/IniFile.h"
#include "game/shell/LayoutWidgets.h"
#include "game/shell/NumberLabel.h"
#include "game/shell/RadioButton.h"
#include "game/shell/UILayout.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace Mivo::test {
namespace {

// The catalogue is a single instance that outlives each test, so the fixture clears up after
// itself; otherwise styles loaded by one test could be found by the next.
class UIStyleTest : public GameFixture {
protected:
    UIStyleTest() { StartGame(); }
    // Each Load replaces what the catalogue held before.
    ~UIStyleTest() override { UIStyleCatalog::Instance().Load(""); }

    // The parent of the widgets the layouts make. Layouts are locals of the tests and so go before
    // it.
    Widget mOwner;
};

// Most sections give one kind of style. Odd has an unknown type and NoType has none, so neither
// becomes a style. Round carries a "NormalRect" besides its check rectangles, so the later checks
// on the radio button show which keys it follows.
const char* const kCatalog = R"([Big]
Type=Button
NormalRect=0,0,50,20
OverRect=0,20,50,20
DownRect=0,40,50,20
DisabledRect=0,60,50,20
Image=IMAGE_DIALOG_BUTTON
COLOR_LABEL=0xFF0000
COLOR_LABEL_HILITE=255
DoFinger=1
Font=FONT_NUMBERS
[Framed]
Type=DialogButton
Image=IMAGE_DIALOG_BUTTON
OverImage=IMAGE_TIP
[Tick]
Type=CheckBox
Image=IMAGE_CHECKBOX
UncheckedRect=1,2,3,4
CheckedRect=5,6,7,8
[Round]
Type=RadioButton
Image=IMAGE_CHECKBOX
CheckedRect=40,0,40,40
UncheckedRect=0,0,40,40
NormalRect=9,9,9,9
[Title]
Type=Link
Color=0x00FF00
OverColor=0x80FFFFFF
ShadowColor=0x000080
ShadowX=2
ShadowY=3
UnderLine=1
UnderOffset=4
Align=2
WrappedDraw=1
DoFinger=1
[Field]
Type=Edit
COLOR_TEXT=0x010203
COLOR_HILITE=0x040506
COLOR_BKG=0x070809
COLOR_OUTLINE=0x0A0B0C
[Odd]
Type=Picture
[NoType]
Image=IMAGE_TIP
)";

TEST_F(UIStyleTest, TheCatalogueReadsOneStylePerTypedSection)
{
    WriteContentFile("ui/interf.txt", kCatalog);
    UIStyleCatalog& catalog = UIStyleCatalog::Instance();
    catalog.Load("ui/interf.txt");

    // The pointer refers to a style held by the catalogue, so do not rely on it after the second
    // Load below, which no longer knows the name.
    const UIStyle* big = catalog.Find("Big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->mName, "Big");
    EXPECT_EQ(big->mKind, StyleKind::Button);
    EXPECT_EQ(big->mDownRect, Rect(0, 40, 50, 20));
    // Colours stay plain integers until a widget takes them. The file may write them in
    // hexadecimal or decimal: 255 is the same as 0x0000FF, blue.
    EXPECT_EQ(big->mLabelColor, 0xFF0000);
    EXPECT_EQ(big->mLabelHiliteColor, 255);
    EXPECT_EQ(big->mFontId, FONT_NUMBERS);
    EXPECT_TRUE(big->mDoFinger);
    EXPECT_EQ(big->mCheckedRect, Rect()); // a button reads no check rectangles

    ASSERT_NE(catalog.Find("Round"), nullptr);
    EXPECT_EQ(catalog.Find("Round")->mKind, StyleKind::Radio);
    EXPECT_EQ(catalog.Find("Round")->mCheckedRect, Rect(40, 0, 40, 40));
    ASSERT_NE(catalog.Find("Title"), nullptr);
    EXPECT_EQ(catalog.Find("Title")->mAlign, 2);
    // RESOURCE_ID_MAX means that the section named no font resource.
    EXPECT_EQ(catalog.Find("Title")->mFontId, RESOURCE_ID_MAX);
    // "DialogButton" and "Button" give the same kind of style. What differs is how the widget that
    // receives it uses the pictures.
    EXPECT_EQ(catalog.Find("Framed")->mKind, StyleKind::Button);
    EXPECT_EQ(catalog.Find("Field")->mKind, StyleKind::Edit);
    EXPECT_EQ(catalog.Find("Odd"), nullptr);
    EXPECT_EQ(catalog.Find("NoType"), nullptr);
    // Style names are matched with their case, like the widget names of a layout.
    EXPECT_EQ(catalog.Find("big"), nullptr);

    // A file that cannot be read leaves an empty catalogue, not the old styles.
    catalog.Load("ui/missing.txt");
    EXPECT_EQ(catalog.Find("Big"), nullptr);
}

TEST_F(UIStyleTest, DefaultsOfTheKeys)
{
    // A section without keys, so every value read from it is a default.
    IniFile file;
    const IniSection& empty = file.GetSection("Empty");
    UIStyle label = ReadStyle(StyleKind::Label, empty);
    // The default alignment is 1, not 0, so a style that wants 0 has to say so.
    EXPECT_EQ(label.mAlign, 1);
    EXPECT_EQ(label.mFontId, RESOURCE_ID_MAX);
    EXPECT_FALSE(label.mDoFinger);
    EXPECT_FALSE(label.mWrappedDraw);
    UIStyle button = ReadStyle(StyleKind::Button, empty);
    // A button without "COLOR_LABEL" gets 0, which the last test sees drawn as black.
    EXPECT_EQ(button.mLabelColor, 0);
    EXPECT_EQ(button.mNormalRect, Rect());
    EXPECT_TRUE(button.mImage.empty());
}

// Styles named by "Description" and styles written into the widget's own section reach
// each kind of widget.
TEST_F(UIStyleTest, LayoutsApplyStylesToEachKind)
{
    // The pictures are plain grey because this test compares pointers, names and rectangles and
    // draws nothing. They are declared ahead of their registrations, and the layout comes last, so
    // that whatever borrows a picture is gone before the picture is.
    auto strip = SolidImage(80, 40, 0xFF808080);
    auto tip = SolidImage(8, 8, 0xFF808080);
    auto track = SolidImage(30, 10, 0xFF808080);
    auto thumb = SolidImage(10, 10, 0xFF808080);
    auto font = FixtureFont();
    ScopedResource<Image> checkbox(Res::IMAGE_CHECKBOX, strip.get());
    ScopedResource<Image> dialogButton(Res::IMAGE_DIALOG_BUTTON, strip.get());
    ScopedResource<Image> tipImage(Res::IMAGE_TIP, tip.get());
    ScopedResource<Image> trackImage(Res::IMAGE_SLIDER_TRACK, track.get());
    ScopedResource<Image> thumbImage(Res::IMAGE_SLIDER_THUMB, thumb.get());
    ScopedResource<Font> numbers(Res::FONT_NUMBERS, font.get());
    WriteContentFile("ui/interf.txt", kCatalog);
    // The catalogue has to be filled before the layout is built, since "Description" is looked up
    // while the widgets are made.
    UIStyleCatalog::Instance().Load("ui/interf.txt");
    // Big, Framed, Ticked, Round, Title and Field take catalogue styles. Plain, Slide and Count
    // carry their keys themselves, Box and Plainlink rely on defaults, and Unknown names a style
    // that does not exist.
    WriteContentFile("UI/kinds.txt", R"([Big]
Type=Button
Description=Big
[Framed]
Type=DialogButton
Description=Framed
[Plain]
Type=DialogButton
OverImage=IMAGE_TIP
DownImage=IMAGE_CHECKBOX
[Unknown]
Type=Button
Description=NoSuchStyle
NormalRect=1,1,1,1
[Box]
Type=CheckBox
[Ticked]
Type=CheckBox
Description=Tick
[Round]
Type=RadioButton
Description=Round
DoFinger=1
[Slide]
Type=Slider
ImageThumb=IMAGE_TIP
[Title]
Type=Link
Description=Title
ID=5
[Plainlink]
Type=Link
ID=5
[Count]
Type=NumberLabel
ID=6
Font=FONT_NUMBERS
Color=0x123456
[Field]
Type=Edit
Description=Field
)");
    UILayout layout("UI/kinds.txt", &mOwner);

    auto* big = dynamic_cast<LayoutButton*>(layout.GetWidget("Big"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->mOverRect, Rect(0, 20, 50, 20));
    // The picture is the registered resource itself, not a copy, so it has to outlive the button.
    EXPECT_EQ(big->mButtonImage, strip.get());
    EXPECT_EQ(big->mOverImage, nullptr);
    // The name from the style is kept beside the picture it led to.
    EXPECT_EQ(big->mImageNames.mImage, "IMAGE_DIALOG_BUTTON");
    EXPECT_TRUE(big->mDoFinger);
    // Here the integers become colours: 0xFF0000 is red and 255 is blue. Colour 0 is the label and
    // colour 1 the label when highlighted.
    EXPECT_EQ(big->GetColor(0), Color(255, 0, 0));
    EXPECT_EQ(big->GetColor(1), Color(0, 0, 255));
    ASSERT_NE(big->mFont, nullptr);
    EXPECT_NE(big->mFont, font.get()); // its own copy

    // "Image" makes a dialog button's frame and no state picture; without it the states.
    auto* framed = dynamic_cast<LayoutDialogButton*>(layout.GetWidget("Framed"));
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->mComponentImage, strip.get());
    // The style does name an "OverImage", but the frame picture rules it out.
    EXPECT_EQ(framed->mOverImage, nullptr);
    EXPECT_EQ(framed->mButtonImage, nullptr);
    auto* plain = dynamic_cast<LayoutDialogButton*>(layout.GetWidget("Plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->mComponentImage, nullptr);
    EXPECT_EQ(plain->mOverImage, tip.get());
    EXPECT_EQ(plain->mDownImage, strip.get());
    // Without "Image" there is no picture for the normal state either; only the two states named
    // in the section have one.
    EXPECT_EQ(plain->mButtonImage, nullptr);

    auto* unknown = dynamic_cast<LayoutButton*>(layout.GetWidget("Unknown"));
    ASSERT_NE(unknown, nullptr);
    // The section's own "NormalRect=1,1,1,1" is not used as a substitute: naming a style turns
    // away from the section's own rectangle even when the style is not found.
    EXPECT_EQ(unknown->mNormalRect, Rect()); // an unknown style leaves it unstyled
    EXPECT_EQ(unknown->mFont, nullptr);

    // An 80 x 40 check-box picture without a checked rectangle is cut in halves.
    auto* box = dynamic_cast<LayoutCheckbox*>(layout.GetWidget("Box"));
    ASSERT_NE(box, nullptr);
    // Box names no picture and still gets the checkbox resource for both states.
    EXPECT_EQ(box->mUncheckedImage, strip.get());
    EXPECT_EQ(box->mCheckedImage, strip.get());
    // Half of 80 is 40: the left half is the unchecked state and the right half the checked one.
    EXPECT_EQ(box->mUncheckedRect, Rect(0, 0, 40, 40));
    EXPECT_EQ(box->mCheckedRect, Rect(40, 0, 40, 40));
    auto* ticked = dynamic_cast<LayoutCheckbox*>(layout.GetWidget("Ticked"));
    ASSERT_NE(ticked, nullptr);
    // Rectangles given by the style are taken as they are, and nothing is halved.
    EXPECT_EQ(ticked->mUncheckedRect, Rect(1, 2, 3, 4));
    EXPECT_EQ(ticked->mCheckedRect, Rect(5, 6, 7, 8));
    EXPECT_EQ(ticked->mCheckedImageName, "IMAGE_CHECKBOX");

    auto* round = dynamic_cast<RadioButton*>(layout.GetWidget("Round"));
    ASSERT_NE(round, nullptr);
    // Both states share one picture, and the rectangles choose the part of it to show.
    EXPECT_EQ(round->mNormalImage, strip.get());
    EXPECT_EQ(round->mCheckedImage, strip.get());
    EXPECT_EQ(round->mCheckedRect, Rect(40, 0, 40, 40));
    EXPECT_EQ(round->mUncheckedRect, Rect(0, 0, 40, 40));
    EXPECT_TRUE(round->mDoFinger); // from its own section
    // The style names no font, yet the radio button has one.
    EXPECT_NE(round->mFont, nullptr);

    // A slider without "ImageTrack" takes the track resource.
    auto* slide = dynamic_cast<LayoutSlider*>(layout.GetWidget("Slide"));
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->mTrackImage, track.get());
    EXPECT_EQ(slide->mThumbImage, tip.get());
    EXPECT_EQ(slide->mThumbImageName, "IMAGE_TIP");

    auto* title = dynamic_cast<HyperlinkWidget*>(layout.GetWidget("Title"));
    ASSERT_NE(title, nullptr);
    // The link keeps its id because its style sets "DoFinger".
    EXPECT_EQ(title->mId, 5);
    EXPECT_EQ(title->mColor, Color(0, 255, 0));
    // The top byte is the alpha: 0x80FFFFFF is white at alpha 0x80. Where that byte is zero, as in
    // 0x00FF00, the result equals a colour built without an alpha, so a fully transparent colour
    // cannot be written this way.
    EXPECT_EQ(title->mOverColor, Color(255, 255, 255, 0x80));
    EXPECT_EQ(title->mShadowColor, Color(0, 0, 0x80));
    EXPECT_EQ(title->mShadowOffsetX, 2);
    EXPECT_EQ(title->mShadowOffsetY, 3);
    // "UnderLine" ends up as the thickness of the line and "UnderOffset" as its distance, so 0, as
    // in Plainlink, means no underline.
    EXPECT_EQ(title->mUnderlineSize, 1);
    EXPECT_EQ(title->mUnderlineOffset, 4);
    EXPECT_EQ(title->mJustification, 2);
    EXPECT_TRUE(title->mWordWrap);
    // A link without "DoFinger" reports -1, which flying windows ignore.
    auto* plainLink = dynamic_cast<HyperlinkWidget*>(layout.GetWidget("Plainlink"));
    ASSERT_NE(plainLink, nullptr);
    EXPECT_EQ(plainLink->mId, -1);
    EXPECT_FALSE(plainLink->mDoFinger);
    EXPECT_EQ(plainLink->mUnderlineSize, 0);
    EXPECT_EQ(plainLink->mJustification, 1);
    auto* count = dynamic_cast<NumberLabel*>(layout.GetWidget("Count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->mColor, Color(0x12, 0x34, 0x56));
    // The section says ID=6, but a number label reports -1 like a link without "DoFinger".
    EXPECT_EQ(count->mId, -1);

    auto* field = dynamic_cast<EditWidget*>(layout.GetWidget("Field"));
    ASSERT_NE(field, nullptr);
    // The order of the edit field's colours differs from that of the keys: 0 is the background, 1
    // the outline, 2 the text and 3 the highlight. Each key has its own value so that a swapped
    // pair would show.
    EXPECT_EQ(field->GetColor(2), Color(1, 2, 3));
    EXPECT_EQ(field->GetColor(3), Color(4, 5, 6));
    EXPECT_EQ(field->GetColor(0), Color(7, 8, 9));
    EXPECT_EQ(field->GetColor(1), Color(10, 11, 12));
}

// The label colour as drawn: red from "COLOR_LABEL", black without it.
TEST_F(UIStyleTest, AButtonDrawsItsLabelInTheStyledColour)
{
    auto font = FixtureFont();
    ScopedResource<Font> defaultFont(Res::FONT_DEFAULT, font.get());
    // The two sections differ only in "COLOR_LABEL", so any difference in the drawn pixels comes
    // from that key.
    WriteContentFile("UI/labels.txt", "[Red]\nType=Button\nCaption=WWW\nFont=FONT_DEFAULT\nCOLOR_LABEL=0xFF0000\n"
                                      "NormalRect=0,0,60,30\nImage=IMAGE_DIALOG_BOX\nPosition=0,0,60,30\n"
                                      "[Black]\nType=Button\nCaption=WWW\nFont=FONT_DEFAULT\n"
                                      "NormalRect=0,0,60,30\nImage=IMAGE_DIALOG_BOX\nPosition=0,0,60,30\n");
    // The face is as large as the button, so the label is drawn on plain white.
    auto white = SolidImage(60, 30, 0xFFFFFFFF);
    ScopedResource<Image> face(Res::IMAGE_DIALOG_BOX, white.get());
    UILayout layout("UI/labels.txt", &mOwner);
    // The glyphs' edges blend with the white face: count the clearly red and dark pixels.
    auto isRed = [](uint32_t p) { return (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) < 0x60 && (p & 0xFF) < 0x60; };
    auto isDark = [](uint32_t p) { return (p >> 16 & 0xFF) < 0x40 && (p >> 8 & 0xFF) < 0x40 && (p & 0xFF) < 0x40; };
    for (auto [name, red] : {std::pair{"Red", true}, {"Black", false}}) {
        // The canvas is green, which counts as neither red nor dark, so any part the button leaves
        // undrawn cannot add to either number.
        auto canvas = SolidImage(60, 30, 0xFF00FF00);
        Graphics g(canvas.get());
        layout.GetWidget(name)->Draw(&g);
        int redPixels = 0;
        int darkPixels = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 60; ++x) {
                redPixels += isRed(PixelAt(*canvas, x, y));
                darkPixels += isDark(PixelAt(*canvas, x, y));
            }
        }
        // More than ten pixels means that a label was really drawn and not just a few odd edge
        // pixels.
        EXPECT_EQ(redPixels > 10, red) << name;
        // The black label must not give a single red pixel. For the red label this line only
        // repeats that there are some.
        EXPECT_EQ(redPixels == 0, !red) << name;
        EXPECT_EQ(darkPixels > 10, !red) << name;
    }
}

} // namespace
} // namespace Mivo::test
