// Building a layout from its file, finding its elements, drawing its pictures and writing
// positions back. The read helpers and the image and font rules are in UILayoutRead.cpp.
#include "game/shell/UILayout.h"

#include "framework/app/MivoAppBase.h"
#include "framework/common/Strings.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListListener.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/SliderListener.h"
#include "game/shell/ContentMisses.h"
#include "game/shell/IniFile.h"
#include "game/shell/LayoutWidgets.h"
#include "game/shell/NumberLabel.h"
#include "game/shell/RadioButton.h"
#include "game/shell/ResourceId.h"
#include "game/shell/Termins.h"
#include "game/shell/UIStyleCatalog.h"

#include <algorithm>
#include <utility>

namespace Mivo {

namespace {

constexpr int kScrollbarWidth = 20;

// The owner's part of listener type T, or null.
template <typename T>
T* OwnerAs(Widget* owner)
{
    // A null owner casts to null as well, so a layout without an owner, or with one that lacks the
    // interface, builds widgets with no listener.
    return dynamic_cast<T*>(owner);
}

// The caption is a dictionary key, so an unknown one appears on the widget as written, while an
// element without a caption gets an empty label and no miss is noted.
std::wstring CaptionText(const std::string& caption) { return Termins::Instance().Lookup(caption); }

// With 3D on, layout pictures are drawn at subpixel positions.
bool DrawsWith3D()
{
    return gMivoAppBase != nullptr && gMivoAppBase->mDDInterface != nullptr && gMivoAppBase->mDDInterface->mIs3D;
}

// Gives a new widget the style of its element (see `ResolveStyle`) through `apply`.
template <typename W, typename Apply>
W* WithStyle(W* widget, StyleKind kind, const IniSection& section, Apply apply)
{
    // Must live until apply has run, because the resolved style may be stored in it. When no style
    // is found, the widget keeps what its constructor gave it.
    UIStyle scratch;
    if (const UIStyle* style = ResolveStyle(kind, section, scratch))
        apply(*style, *widget);
    return widget;
}

// A list-box colour key; 0 and a missing key give the default.
Color ListColor(const IniSection& section, const std::string& key, const Color& def)
{
    const int packed = ReadIntStrict(section, key, 0);
    return packed != 0 ? Color(packed) : def;
}

} // namespace

// Sections come in alphabetical order ignoring case, not in file order, so the names decide which
// widget is added first and which picture of a level is drawn first: "Back" comes before "Title".
// A file without sections is noted and leaves an empty layout.
UILayout::UILayout(const std::string& path, Widget* owner) : mOwner(owner), mPath(path)
{
    IniFile file;
    file.Load(path);
    if (file.SectionCount() == 0)
        NoteContentMiss("layout", path);
    for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it))
        BuildElement(IniFile::SectionName(it), IniFile::SectionOf(it));
}

// Deletes the widgets in the body, before the members holding owned images and fonts are
// destroyed, so no widget outlives a picture it borrows. All of the owner's children go, including
// those the layout did not create. A screen must not delete a layout widget itself, as mCreated
// would still hold its address.
UILayout::~UILayout()
{
    std::vector<Widget*> children;
    if (mOwner != nullptr) {
        // Copied before the removal, which deletes the children and empties the owner's list.
        children.assign(mOwner->mWidgets.begin(), mOwner->mWidgets.end());
        mOwner->RemoveAllChildren(true, false);
    }
    // Widgets never added (or added elsewhere by the screen) are still the layout's.
    for (Widget* widget : mCreated) {
        // Compares addresses only: a widget found here is already deleted and must not be touched,
        // not even to read its parent.
        if (std::find(children.begin(), children.end(), widget) != children.end())
            continue;
        if (widget->mParent != nullptr)
            widget->mParent->RemoveWidget(widget);
        delete widget;
    }
}

// Names must match exactly. "Image" and "Point" are absent because BuildElement handles them
// first, and an unknown type gives null, which makes BuildElement skip the section.
UILayout::Builder UILayout::FindBuilder(const std::string& type)
{
    static const std::pair<const char*, Builder> kBuilders[] = {
        {LayoutType::DialogButton, &UILayout::BuildDialogButton},
        {LayoutType::Button, &UILayout::BuildButton},
        {LayoutType::CheckBox, &UILayout::BuildCheckBox},
        {LayoutType::RadioButton, &UILayout::BuildRadioButton},
        {LayoutType::Slider, &UILayout::BuildSlider},
        {LayoutType::Link, &UILayout::BuildLabel<HyperlinkWidget>},
        {LayoutType::NumberLabel, &UILayout::BuildLabel<NumberLabel>},
        {LayoutType::ListBox, &UILayout::BuildListBox},
        {LayoutType::Edit, &UILayout::BuildEdit},
    };
    for (const auto& [name, builder] : kBuilders) {
        if (type == name)
            return builder;
    }
    return nullptr;
}

// The type picks one of three routes: a picture, a point, or a widget made by a builder. Each
// route records a rectangle under the section's name, so GetRect answers for all three.
void UILayout::BuildElement(const std::string& name, const IniSection& section)
{
    const std::string type = ReadString(section, "Type");
    if (type.empty())
        return;
    const Rect position = ReadRect(section, "Position");
    if (type == "Image") {
        // Recorded before the picture is loaded, so the place can be asked for even when the
        // picture is missing.
        mRects[name] = position;
        AddPicture(section, position);
        return;
    }
    if (type == "Point") {
        const Point point(ReadIntStrict(section, "X", 0), ReadIntStrict(section, "Y", 0));
        mPoints[name] = point;
        // A point counts as a rectangle of no size, so GetRect finds it too.
        mRects[name] = Rect(point.mX, point.mY, 0, 0);
        return;
    }
    const Builder builder = FindBuilder(type);
    if (builder == nullptr)
        return;
    // A missing ID becomes -1, the value that TipWindow's click handler and TitleScreen's hover
    // handler ignore.
    Widget* widget = (this->*builder)(section, ReadIntStrict(section, "ID", -1), ReadString(section, "Caption"));
    // Recorded before placing, whether or not the widget gets a parent; the destructor relies on
    // this to free widgets that were not added.
    mCreated.push_back(widget);
    mRects[name] = position;
    PlaceWidget(name, section, widget, position, type == LayoutType::ListBox);
}

void UILayout::PlaceWidget(const std::string& name, const IniSection& section, Widget* widget,
                           const Rect& position, bool isListBox)
{
    widget->SetVisible(ReadIntStrict(section, "Visible", 1) == 1);
    widget->SetDisabled(ReadIntStrict(section, "Disabled", 0) == 1);
    // BuildListBox has already sized a list together with its scroll bar.
    if (!isListBox)
        widget->Resize(position);
    // With any value but 1 the widget exists and GetWidget finds it, but it has no parent until
    // the screen adds it. A list's scroll bar is then left out as well, so the screen has to add
    // both.
    if (ReadIntStrict(section, "AddToWidget", 1) == 1 && mOwner != nullptr) {
        mOwner->AddWidget(widget);
        // A list's scroll bar lies in front of it, beside it in the owner.
        if (auto* list = dynamic_cast<ListWidget*>(widget); list != nullptr && list->mScrollbar != nullptr)
            mOwner->AddWidget(list->mScrollbar);
    }
    mWidgets[name] = widget;
}

Widget* UILayout::BuildDialogButton(const IniSection& section, int id, const std::string& caption)
{
    auto* button = WithStyle(new LayoutDialogButton(nullptr, id, OwnerAs<ButtonListener>(mOwner)), StyleKind::Button,
                             section, [this](const UIStyle& style, LayoutDialogButton& widget) {
                                 ApplyDialogButtonStyle(style, widget, *this);
                             });
    button->mLabel = CaptionText(caption);
    return button;
}

Widget* UILayout::BuildButton(const IniSection& section, int id, const std::string& caption)
{
    auto* button = WithStyle(new LayoutButton(id, OwnerAs<ButtonListener>(mOwner)), StyleKind::Button, section,
                             [this](const UIStyle& style, LayoutButton& widget) { ApplyButtonStyle(style, widget, *this); });
    button->mLabel = CaptionText(caption);
    return button;
}

// The caption goes unused, but the parameter must stay: all builders share one signature so that
// the table in FindBuilder can hold them.
Widget* UILayout::BuildCheckBox(const IniSection& section, int id, const std::string&)
{
    return WithStyle(new LayoutCheckbox(nullptr, nullptr, id, OwnerAs<CheckboxListener>(mOwner)), StyleKind::CheckBox,
                     section, [this](const UIStyle& style, LayoutCheckbox& widget) {
                         ApplyCheckboxStyle(style, widget, *this);
                     });
}

Widget* UILayout::BuildRadioButton(const IniSection& section, int id, const std::string& caption)
{
    auto* radio = WithStyle(
        new RadioButton(nullptr, nullptr, id, OwnerAs<CheckboxListener>(mOwner), nullptr, nullptr, nullptr),
        StyleKind::Radio, section,
        [this](const UIStyle& style, RadioButton& widget) { ApplyRadioStyle(style, widget, *this); });
    // Read from the element itself, not from its style, so radio buttons of one style can differ
    // here.
    radio->mDoFinger = ReadIntStrict(section, "DoFinger", 0) == 1;
    radio->mLabel = CaptionText(caption);
    return radio;
}

Widget* UILayout::BuildSlider(const IniSection& section, int id, const std::string&)
{
    return WithStyle(new LayoutSlider(nullptr, nullptr, id, OwnerAs<SliderListener>(mOwner)), StyleKind::Slider,
                     section,
                     [this](const UIStyle& style, LayoutSlider& widget) { ApplySliderStyle(style, widget, *this); });
}

// Links and number labels.
template <typename Label>
Widget* UILayout::BuildLabel(const IniSection& section, int id, const std::string& caption)
{
    // The callback takes a HyperlinkWidget, so a Label type must derive from it. Links and number
    // labels therefore share one kind of style.
    auto* label = WithStyle(new Label(id, OwnerAs<ButtonListener>(mOwner)), StyleKind::Label, section,
                            [](const UIStyle& style, HyperlinkWidget& widget) { ApplyLabelStyle(style, widget); });
    label->mLabel = CaptionText(caption);
    return label;
}

// The list takes "Position"; its scroll bar (id + 1) stands at its right edge, 20 pixels
// wide, and shows only while there is something to scroll.
Widget* UILayout::BuildListBox(const IniSection& section, int id, const std::string&)
{
    auto* list = new ListWidget(id, Res::FONT_DEFAULT, OwnerAs<ListListener>(mOwner));
    list->mDrawOutline = true;
    auto* scrollbar = new ScrollbarWidget(id + 1, list);
    // BuildElement records just the widget returned to it, so the bar has to be recorded here or
    // an unadded one would not be freed.
    mCreated.push_back(scrollbar);
    list->mScrollbar = scrollbar;
    const Rect position = ReadRect(section, "Position");
    list->Resize(position);
    // The bar lies outside "Position": a list at x 100 and 200 wide has its bar from 300 to 320,
    // so the layout must leave that room free.
    scrollbar->Resize(position.mX + position.mWidth, position.mY, kScrollbarWidth, position.mHeight);
    scrollbar->SetHideWhenNoScroll(true);

    const std::string fontName = ReadString(section, "Font");
    LayoutFont font = GetLayoutFont(GetResourceIdByName(fontName), fontName);
    // A font made for this list comes with mOwned set. It has to move into mOwnedFonts, or it
    // would be freed on return and leave this pointer dangling.
    list->mFont = font.mFont;
    // The list only borrows its font.
    if (font.mOwned != nullptr)
        mOwnedFonts.push_back(std::move(font.mOwned));
    list->SetColor(2, ListColor(section, "COLOR_TEXT", Color::Black));
    list->SetColor(3, ListColor(section, "COLOR_HILITE", Color::Black));
    list->SetColor(0, ListColor(section, "COLOR_BKG", Color::White));
    return list;
}

Widget* UILayout::BuildEdit(const IniSection& section, int id, const std::string&)
{
    return WithStyle(new EditWidget(id, OwnerAs<EditListener>(mOwner)), StyleKind::Edit, section,
                     [](const UIStyle& style, EditWidget& widget) { ApplyEditStyle(style, widget); });
}

void UILayout::AddPicture(const IniSection& section, const Rect& position)
{
    LayoutImage image;
    LoadImageRef(image, ReadString(section, "Image"), "");
    if (image.mImage == nullptr)
        return;
    // Takes just the corner of "Position", so its width and height do not scale the picture. The
    // raw pointer stays valid when the ownership moves to mOwnedImages below, because the image
    // itself stays where it is.
    mPictures.push_back({image.mImage, position.mX, position.mY, ReadIntStrict(section, "Level", 0)});
    if (image.mOwned != nullptr)
        mOwnedImages.push_back(std::move(image.mOwned));
}

// The result is borrowed. An image loaded for this layout is kept in mOwnedImages and goes with
// the layout, so whoever stores the pointer must not outlive it.
Image* UILayout::LoadStyleImage(const std::string& name, const std::string& fallback)
{
    LayoutImage image;
    LoadImageRef(image, name, fallback);
    if (image.mOwned != nullptr)
        mOwnedImages.push_back(std::move(image.mOwned));
    return image.mImage;
}

// An unknown name gives null without noting a miss, which suits optional elements.
Widget* UILayout::GetWidget(const std::string& name) const
{
    auto found = mWidgets.find(name);
    return found == mWidgets.end() ? nullptr : found->second;
}

// Points into the layout's own map, so it must not be kept beyond the layout.
const Point* UILayout::GetPoint(const std::string& name) const
{
    auto found = mPoints.find(name);
    return found == mPoints.end() ? nullptr : &found->second;
}

// Falls back to the corner (0, 0) after noting the miss, so the caller can go on without a test;
// the title's bar would then appear at the top left.
Point UILayout::RequirePoint(const std::string& name) const
{
    if (const Point* point = GetPoint(name))
        return *point;
    NoteMissing("point", name);
    return Point(0, 0);
}

// Puts the file before the element, as in "UI/Title.txt:Slider", because the same name can occur
// in several layouts.
void UILayout::NoteMissing(const char* kind, const std::string& name) const
{
    NoteContentMiss(kind, mPath + ":" + name);
}

// This is the place read from the file. It does not follow a widget that is moved later.
const Rect* UILayout::GetRect(const std::string& name) const
{
    auto found = mRects.find(name);
    return found == mRects.end() ? nullptr : &found->second;
}

void UILayout::DrawImages(Graphics* g, int level) const
{
    const bool hardware = DrawsWith3D();
    for (const Picture& picture : mPictures) {
        // Drawing one level per call lets a screen put its own drawing between two levels.
        if (picture.mLevel != level)
            continue;
        if (hardware)
            g->DrawImageSubpixel(picture.mImage, float(picture.mX), float(picture.mY));
        else
            g->DrawImage(picture.mImage, picture.mX, picture.mY);
    }
}

bool UILayout::ImagesCover(const Graphics& g, int level, const Rect& area) const
{
    // In this mode DrawImages takes the subpixel path, which the test below does not describe, so
    // the answer is the cautious one.
    if (DrawsWith3D())
        return false;
    // The covering picture need not come first: whatever its level drew before it is
    // replaced too.
    return std::any_of(mPictures.begin(), mPictures.end(), [&](const Picture& picture) {
        // One picture has to cover the whole area by itself; two halves side by side do not count.
        return picture.mLevel == level && g.DrawImageCovers(picture.mImage, picture.mX, picture.mY, area);
    });
}

// Loads the file afresh and replaces just "Position" in the widgets' sections, so other keys are
// carried over. Points and pictures are not written, and neither are scroll bars, which have no
// section and follow from their list's rectangle.
void UILayout::SavePositions() const
{
    IniFile file;
    file.Load(mPath);
    for (const auto& [name, widget] : mWidgets)
        WriteRect(file.GetSection(name), "Position", widget->mX, widget->mY, widget->mWidth, widget->mHeight);
    file.Save(mPath);
}

} // namespace Mivo
