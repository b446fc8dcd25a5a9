/*
 * Turns a widget's look from text keys into live widget fields in two separate steps. Reading
 * fills a plain `UIStyle` with numbers and names only, so no picture or font is touched until a
 * style is applied. A builder calls `ResolveStyle`, which picks a catalogue entry or a style read
 * from the element's own section, then hands the result to the apply function for its widget
 * class. Applying resolves picture names through the layout and fonts through the font rule. The
 * catalogue is the one shared state, filled by `Load` before lookups.
 */
#include "game/shell/UIStyleCatalog.h"

#include "framework/graphics/Font.h"
#include "framework/images/Image.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "game/shell/IniFile.h"
#include "game/shell/LayoutWidgets.h"
#include "game/shell/RadioButton.h"
#include "game/shell/ResourceId.h"
#include "game/shell/UILayout.h"

namespace Mivo {

namespace {

// The kinds of the catalogue file's "Type" values.
const std::pair<const char*, StyleKind> kKindsByType[] = {
    {"DialogButton", StyleKind::Button}, {"Button", StyleKind::Button},  {"RadioButton", StyleKind::Radio},
    {"CheckBox", StyleKind::CheckBox},   {"Slider", StyleKind::Slider},  {"Link", StyleKind::Label},
    {"NumberLabel", StyleKind::Label},   {"Edit", StyleKind::Edit},
};

// Only the number 1 counts as yes: "1" and "0x1" give true, while "2", "true" and a missing key
// give false.
bool IsOne(const IniSection& section, const std::string& key) { return ReadIntStrict(section, key, 0) == 1; }

// Missing keys are harmless here: rectangles become all zeros, names empty and colours 0. A short
// rectangle keeps what was parsed, so "5,6,40" gives (5, 6, 40, 0).
void ReadButtonPart(UIStyle& style, const IniSection& section)
{
    style.mNormalRect = ReadRect(section, "NormalRect");
    style.mOverRect = ReadRect(section, "OverRect");
    style.mDownRect = ReadRect(section, "DownRect");
    style.mDisabledRect = ReadRect(section, "DisabledRect");
    style.mImage = ReadString(section, "Image");
    style.mOverImage = ReadString(section, "OverImage");
    style.mDownImage = ReadString(section, "DownImage");
    style.mDisabledImage = ReadString(section, "DisabledImage");
    style.mLabelColor = ReadIntStrict(section, "COLOR_LABEL", 0);
    style.mLabelHiliteColor = ReadIntStrict(section, "COLOR_LABEL_HILITE", 0);
}

// Shared by check boxes and radio buttons. A checked rectangle left at width 0 has a meaning
// later: `ApplyCheckboxStyle` then splits the picture itself.
void ReadCheckRects(UIStyle& style, const IniSection& section)
{
    style.mUncheckedRect = ReadRect(section, "UncheckedRect");
    style.mCheckedRect = ReadRect(section, "CheckedRect");
}

void ReadLabelPart(UIStyle& style, const IniSection& section)
{
    style.mColor = ReadIntStrict(section, "Color", 0);
    style.mOverColor = ReadIntStrict(section, "OverColor", 0);
    style.mShadowColor = ReadIntStrict(section, "ShadowColor", 0);
    style.mUnderline = ReadIntStrict(section, "UnderLine", 0);
    style.mUnderOffset = ReadIntStrict(section, "UnderOffset", 0);
    style.mShadowX = ReadIntStrict(section, "ShadowX", 0);
    style.mShadowY = ReadIntStrict(section, "ShadowY", 0);
    // The default here repeats the field's own initial value, because this read overwrites it.
    // With 0, a label without "Align" would become left-aligned.
    style.mAlign = ReadIntStrict(section, "Align", 1);
    style.mWrappedDraw = IsOne(section, "WrappedDraw");
}

void ReadEditPart(UIStyle& style, const IniSection& section)
{
    style.mTextColor = ReadIntStrict(section, "COLOR_TEXT", 0);
    style.mHiliteColor = ReadIntStrict(section, "COLOR_HILITE", 0);
    style.mBkgColor = ReadIntStrict(section, "COLOR_BKG", 0);
    style.mOutlineColor = ReadIntStrict(section, "COLOR_OUTLINE", 0);
}

// Label colours, hand cursor and font, as buttons and radio buttons take them.
template <typename W>
void ApplyLabelLook(const UIStyle& style, W& widget)
{
    widget.mDoFinger = style.mDoFinger;
    widget.SetColor(0, Color(style.mLabelColor));
    widget.SetColor(1, Color(style.mLabelHiliteColor));
    // The widget keeps a copy; a font the rule made goes with the temporary.
    widget.SetFont(GetLayoutFont(style.mFontId, "").mFont);
}

// Also clears the four state pictures, so a caller that loads only some of them, or none, leaves
// no earlier pointer behind. It must therefore run before any picture is assigned.
void ApplyButtonRects(const UIStyle& style, ButtonWidget& button)
{
    button.mNormalRect = style.mNormalRect;
    button.mOverRect = style.mOverRect;
    button.mDownRect = style.mDownRect;
    button.mDisabledRect = style.mDisabledRect;
    button.mButtonImage = button.mOverImage = button.mDownImage = button.mDisabledImage = nullptr;
}

// Copies the names exactly as the style gives them, whether or not a picture is found later.
// `LoadStatePictures` reads from this copy, so it has to be filled first.
void SetImageNames(const UIStyle& style, ButtonImageNames& names)
{
    names.mImage = style.mImage;
    names.mOverImage = style.mOverImage;
    names.mDownImage = style.mDownImage;
    names.mDisabledImage = style.mDisabledImage;
}

// The hovered, pressed and disabled pictures.
void LoadStatePictures(const ButtonImageNames& names, ButtonWidget& button, UILayout& layout)
{
    // With an empty fallback, an empty name simply gives null and is not noted as a miss.
    button.mOverImage = layout.LoadStyleImage(names.mOverImage, "");
    button.mDownImage = layout.LoadStyleImage(names.mDownImage, "");
    button.mDisabledImage = layout.LoadStyleImage(names.mDisabledImage, "");
}

} // namespace

// RESOURCE_ID_MAX lies just past the valid ids, so `GetLayoutFont` takes its default font file for
// it. A zero would select a real resource instead.
UIStyle::UIStyle() : mFontId(RESOURCE_ID_MAX) {}

// Keys are chosen by `kind` alone; the section's "Type" is not looked at. The name stays empty,
// and `Load` fills it in for catalogue styles.
UIStyle ReadStyle(StyleKind kind, const IniSection& section)
{
    UIStyle style;
    style.mKind = kind;
    if (kind != StyleKind::Edit)
        style.mDoFinger = IsOne(section, "DoFinger");
    // Check boxes and sliders carry no text, so their font id stays at RESOURCE_ID_MAX.
    if (kind == StyleKind::Button || kind == StyleKind::Radio || kind == StyleKind::Label || kind == StyleKind::Edit)
        style.mFontId = GetResourceIdByName(ReadString(section, "Font"));
    switch (kind) {
    // A radio button is a button with two more rectangles, so it reads those and then continues
    // into the button keys.
    case StyleKind::Radio:
        ReadCheckRects(style, section);
        [[fallthrough]];
    case StyleKind::Button:
        ReadButtonPart(style, section);
        break;
    case StyleKind::CheckBox:
        style.mImage = ReadString(section, "Image");
        ReadCheckRects(style, section);
        break;
    case StyleKind::Slider:
        style.mTrackImage = ReadString(section, "ImageTrack");
        style.mThumbImage = ReadString(section, "ImageThumb");
        break;
    case StyleKind::Label:
        ReadLabelPart(style, section);
        break;
    case StyleKind::Edit:
        ReadEditPart(style, section);
        break;
    }
    return style;
}

// Created on the first call and shared by all later ones.
UIStyleCatalog& UIStyleCatalog::Instance()
{
    static UIStyleCatalog catalog;
    return catalog;
}

// Clearing first invalidates every pointer `Find` has returned, so no caller may hold one across a
// reload.
void UIStyleCatalog::Load(const std::string& path)
{
    mStyles.clear();
    IniFile file;
    file.Load(path);
    for (auto it = file.FirstSection(); it != file.EndSection(); it = IniFile::NextSection(it)) {
        const IniSection& section = IniFile::SectionOf(it);
        const std::string type = ReadString(section, "Type");
        // The type is compared byte by byte, so "button" matches nothing and its section is
        // skipped. The table's names are distinct, so a section yields at most one style.
        for (const auto& [name, kind] : kKindsByType) {
            if (type != name)
                continue;
            UIStyle style = ReadStyle(kind, section);
            style.mName = IniFile::SectionName(it);
            // `std::move` is only a cast, so the name is still intact when it serves as the map
            // key; the contents move in the assignment that follows.
            mStyles[style.mName] = std::move(style);
        }
    }
}

// The pointer leads into the map and stays valid until `Load` or `Clear`.
const UIStyle* UIStyleCatalog::Find(const std::string& name) const
{
    auto found = mStyles.find(name);
    return found == mStyles.end() ? nullptr : &found->second;
}

// The presence of "Description" decides, even if its value is empty: the section's own look keys
// are then ignored and `scratch` is left untouched. Otherwise the result points at `scratch`,
// which the caller must keep alive while using it.
const UIStyle* ResolveStyle(StyleKind kind, const IniSection& section, UIStyle& scratch)
{
    if (section.HasKey("Description"))
        return UIStyleCatalog::Instance().Find(ReadString(section, "Description"));
    scratch = ReadStyle(kind, section);
    return &scratch;
}

void ApplyButtonStyle(const UIStyle& style, LayoutButton& button, UILayout& layout)
{
    ApplyButtonRects(style, button);
    SetImageNames(style, button.mImageNames);
    button.mButtonImage = layout.LoadStyleImage(style.mImage, "");
    LoadStatePictures(button.mImageNames, button, layout);
    ApplyLabelLook(style, button);
}

// The name decides, not the loading: a named frame picture that cannot be found still leaves the
// state pictures null. The state names are recorded in both cases.
void ApplyDialogButtonStyle(const UIStyle& style, LayoutDialogButton& button, UILayout& layout)
{
    ApplyButtonRects(style, button);
    SetImageNames(style, button.mImageNames);
    if (!style.mImage.empty())
        button.mComponentImage = layout.LoadStyleImage(style.mImage, "");
    else
        LoadStatePictures(button.mImageNames, button, layout);
    ApplyLabelLook(style, button);
}

void ApplyRadioStyle(const UIStyle& style, RadioButton& radio, UILayout& layout)
{
    radio.mCheckedRect = style.mCheckedRect;
    radio.mUncheckedRect = style.mUncheckedRect;
    radio.mOverRect = style.mOverRect;
    radio.mDownRect = style.mDownRect;
    radio.mDisabledRect = style.mDisabledRect;
    // Loaded once and shared, so both states point at the same picture.
    radio.mNormalImage = radio.mCheckedImage = layout.LoadStyleImage(style.mImage, "");
    radio.mOverImage = layout.LoadStyleImage(style.mOverImage, "");
    radio.mDownImage = layout.LoadStyleImage(style.mDownImage, "");
    radio.mDisabledImage = layout.LoadStyleImage(style.mDisabledImage, "");
    ApplyLabelLook(style, radio);
}

void ApplyCheckboxStyle(const UIStyle& style, LayoutCheckbox& checkbox, UILayout& layout)
{
    checkbox.mUncheckedImageName = checkbox.mCheckedImageName = style.mImage;
    // The fallback serves only an empty name. A named picture that is not found gives null, not
    // the default check box.
    Image* image = layout.LoadStyleImage(style.mImage, "IMAGE_CHECKBOX");
    checkbox.mUncheckedImage = checkbox.mCheckedImage = image;
    checkbox.mDoFinger = style.mDoFinger;
    // The checked width alone selects the style's rectangles, and both are then taken together,
    // even if the unchecked one is empty.
    if (style.mCheckedRect.mWidth != 0) {
        checkbox.mUncheckedRect = style.mUncheckedRect;
        checkbox.mCheckedRect = style.mCheckedRect;
    } else if (image != nullptr) {
        // Integer division drops an odd last column: a 33 by 16 picture gives unchecked (0, 0, 16,
        // 16) and checked (16, 0, 16, 16).
        const int half = image->GetWidth() / 2;
        checkbox.mUncheckedRect = Rect(0, 0, half, image->GetHeight());
        checkbox.mCheckedRect = Rect(half, 0, half, image->GetHeight());
    }
}

// The recorded names stay empty when the default resources are used.
void ApplySliderStyle(const UIStyle& style, LayoutSlider& slider, UILayout& layout)
{
    slider.mTrackImageName = style.mTrackImage;
    slider.mThumbImageName = style.mThumbImage;
    slider.mTrackImage = layout.LoadStyleImage(style.mTrackImage, "IMAGE_SLIDER_TRACK");
    slider.mThumbImage = layout.LoadStyleImage(style.mThumbImage, "IMAGE_SLIDER_THUMB");
    slider.mDoFinger = style.mDoFinger;
}

void ApplyLabelStyle(const UIStyle& style, HyperlinkWidget& label)
{
    // A font the rule made is freed once the label has copied it.
    const LayoutFont font = GetLayoutFont(style.mFontId, "");
    // A resource font can still be null if its group has not been extracted; the label then keeps
    // the font it had.
    if (font.mFont != nullptr)
        label.SetFont(font.mFont);
    label.mColor = Color(style.mColor);
    label.mOverColor = Color(style.mOverColor);
    label.mShadowColor = Color(style.mShadowColor);
    label.mShadowOffsetX = style.mShadowX;
    label.mShadowOffsetY = style.mShadowY;
    label.mUnderlineSize = style.mUnderline;
    label.mUnderlineOffset = style.mUnderOffset;
    label.mJustification = style.mAlign;
    label.mWordWrap = style.mWrappedDraw;
    label.mDoFinger = style.mDoFinger;
    // Replaces an id given earlier, so assigning `mId` after styling would undo this.
    if (!style.mDoFinger)
        label.mId = -1;
}

void ApplyEditStyle(const UIStyle& style, EditWidget& edit)
{
    // Held in a local so that a font made by the rule outlives the `SetFont` call.
    const LayoutFont font = GetLayoutFont(style.mFontId, "");
    if (font.mFont != nullptr)
        edit.SetFont(font.mFont);
    // The indexes are the edit field's colour slots: 0 background, 1 outline, 2 text, 3 selection.
    edit.SetColor(2, Color(style.mTextColor));
    edit.SetColor(3, Color(style.mHiliteColor));
    edit.SetColor(0, Color(style.mBkgColor));
    edit.SetColor(1, Color(style.mOutlineColor));
}

} // namespace Mivo
