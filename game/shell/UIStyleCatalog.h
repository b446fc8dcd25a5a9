#pragma once
// The looks of the layout widgets: named styles read once at start-up from "ui/interf.txt",
// or the same keys written into a widget's own layout section. A style holds the source
// rectangles, picture names, label colours, font and hand cursor of a button, and the extra
// fields of check boxes, sliders, labels and edit fields; `Apply...Style` gives a widget
// the look its style describes.
//
// Colours are kept as the packed 0xAARRGGBB ints read (a top byte of 0 means opaque, so an
// unset colour is opaque black) and turned into colours when applied.
//
// Ownership: the catalogue owns its styles until exit; pictures that a style reads from
// files belong to the layout that applies it (`UILayout::LoadStyleImage`). Threads: loaded
// on the main thread before any screen is built, then only read (also by the loading
// thread).

#include "framework/graphics/Rect.h"

#include <map>
#include <string>

namespace Mivo {

class EditWidget;
class HyperlinkWidget;
class IniSection;
class LayoutButton;
class LayoutCheckbox;
class LayoutDialogButton;
class LayoutSlider;
class RadioButton;
class UILayout;

// Which keys a style reads: dialog buttons and buttons share the button kind; links and
// number labels the label kind.
enum class StyleKind { Button, Radio, CheckBox, Slider, Label, Edit };

struct UIStyle {
    StyleKind mKind = StyleKind::Button;
    std::string mName;
    // Button part.
    Rect mNormalRect;
    Rect mOverRect;
    Rect mDownRect;
    Rect mDisabledRect;
    Rect mUncheckedRect;
    Rect mCheckedRect;
    std::string mImage; // check boxes: the unchecked and checked picture
    std::string mOverImage;
    std::string mDownImage;
    std::string mDisabledImage;
    int mLabelColor = 0;
    int mLabelHiliteColor = 0;
    int mFontId; // a resource id; RESOURCE_ID_MAX for none
    bool mDoFinger = false;
    // Slider.
    std::string mTrackImage;
    std::string mThumbImage;
    // Label.
    int mColor = 0;
    int mOverColor = 0;
    int mUnderline = 0;
    int mUnderOffset = 0;
    int mShadowX = 0;
    int mShadowY = 0;
    int mShadowColor = 0;
    int mAlign = 1; // 0 left, 1 centred, 2 right
    bool mWrappedDraw = false;
    // Edit field.
    int mTextColor = 0;
    int mHiliteColor = 0;
    int mBkgColor = 0;
    int mOutlineColor = 0;

    UIStyle();
};

// The keys of `kind` read from one section; keys of other kinds keep their defaults.
UIStyle ReadStyle(StyleKind kind, const IniSection& section);

class UIStyleCatalog {
public:
    // The process-wide catalogue, empty until loaded.
    static UIStyleCatalog& Instance();

    // Replaces the catalogue with the styles of the file: one per section whose "Type"
    // names a kind ("DialogButton", "Button", "RadioButton", "CheckBox", "Slider", "Link",
    // "NumberLabel", "Edit"). An unreadable file leaves the catalogue empty.
    void Load(const std::string& path);
    bool IsEmpty() const { return mStyles.empty(); }
    // Empties the catalogue.
    void Clear() { mStyles.clear(); }
    // The style of exactly that name, or null.
    const UIStyle* Find(const std::string& name) const;

private:
    std::map<std::string, UIStyle> mStyles;
};

// The style of a layout element of `kind`: the catalogue's style named by the section's
// "Description" (null when the catalogue lacks it: the widget stays unstyled), else
// `scratch` filled from the section itself.
const UIStyle* ResolveStyle(StyleKind kind, const IniSection& section, UIStyle& scratch);

// -- Applying a style. Pictures come from the image rule through `layout`. --

// Source rectangles, the four state pictures, hand cursor, label colours and font.
void ApplyButtonStyle(const UIStyle& style, LayoutButton& button, UILayout& layout);
// As a button, except that "Image" becomes the stretched frame picture, and with it no
// state picture is set.
void ApplyDialogButtonStyle(const UIStyle& style, LayoutDialogButton& button, UILayout& layout);
// "Image" is both the normal and the checked picture, cut by the checked and unchecked
// rectangles.
void ApplyRadioStyle(const UIStyle& style, RadioButton& radio, UILayout& layout);
// One picture ("Image", else the resource "IMAGE_CHECKBOX") for both states; without a
// checked rectangle its left half is unchecked and its right half checked.
void ApplyCheckboxStyle(const UIStyle& style, LayoutCheckbox& checkbox, UILayout& layout);
// Track and thumb pictures, else the resources "IMAGE_SLIDER_TRACK" and
// "IMAGE_SLIDER_THUMB".
void ApplySliderStyle(const UIStyle& style, LayoutSlider& slider, UILayout& layout);
// Font, colours, shadow, underline, justification and wrapping; a label without the hand
// cursor gets the id -1, so its clicks are ignored.
void ApplyLabelStyle(const UIStyle& style, HyperlinkWidget& label);
// Font and the text, selection, background and outline colours.
void ApplyEditStyle(const UIStyle& style, EditWidget& edit);

} // namespace Mivo
