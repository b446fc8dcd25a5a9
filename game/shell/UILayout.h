#pragma once
// The layout of a screen or dialog, read from a data file ("UI/board.txt", "ui/tip.txt").
//
// Every section with a "Type" is one element: a widget (buttons, check boxes, radio buttons,
// sliders, links, number labels, list boxes, edit fields), a picture or a named point. The
// layout creates the widgets, styles them from the style catalogue or from their own
// section (UIStyleCatalog.h), places them, adds them to the owner, and lets the screen find
// them by section name afterwards. Sections come in the file's name order (ignoring case),
// but the layout's own maps compare names byte by byte.
//
// Ownership: the layout owns every widget it created (once added, the owner's widget tree
// holds them too), the pictures and fonts it read from files, and the pictures the styles
// read from files for its widgets. Its destructor deletes every child of the owner, also
// those it did not create, then the widgets it created that were never added. Resource
// pictures and fonts are only looked at. Threads: built on whichever thread builds the
// owner (the loading thread for screens), used on the main thread afterwards.

#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class Font;
class Graphics;
class Image;
class IniSection;
class Widget;

// The element kinds of "Type" that make widgets, spelled as the data spells them.
namespace LayoutType {
inline constexpr const char* DialogButton = "DialogButton";
inline constexpr const char* Button = "Button";
inline constexpr const char* CheckBox = "CheckBox";
inline constexpr const char* RadioButton = "RadioButton";
inline constexpr const char* Slider = "Slider";
inline constexpr const char* Link = "Link";
inline constexpr const char* ListBox = "ListBox";
inline constexpr const char* NumberLabel = "NumberLabel";
inline constexpr const char* Edit = "Edit";
} // namespace LayoutType

// -- Reading a layout section; shared with the styles and the screens --

// The value, or "" when the key is missing.
std::string ReadString(const IniSection& section, const std::string& key);
// The value as a strict int (decimal, or hexadecimal after "0x", an optional leading '-',
// nothing else); `def` when the key is missing or holds anything else.
int ReadIntStrict(const IniSection& section, const std::string& key, int def);
// "x,y,w,h"; fields that do not parse stay 0, a missing key gives all zeros.
Rect ReadRect(const IniSection& section, const std::string& key);
// Sets the key to "x,y,w,h".
void WriteRect(IniSection& section, const std::string& key, int x, int y, int width, int height);

// A picture found by the image rule: a file's picture is owned here, a resource's is only
// looked at.
struct LayoutImage {
    Image* mImage = nullptr;
    std::unique_ptr<Image> mOwned;
};
// The image rule. Empties the holder; an empty name tries `fallback` as a resource name;
// a name for which a picture file exists (pack or disk; a name without extension may be
// any picture type) is read from that file, and the result is true; any other name is
// looked up as a resource name. The holder stays empty when nothing is found, and a named
// picture is then noted as a miss. Needs the application object for files.
bool LoadImageRef(LayoutImage& holder, const std::string& name, const std::string& fallback);

// A font found by the font rule: a font the rule made is owned here, a resource's is only
// looked at.
struct LayoutFont {
    Font* mFont = nullptr;
    std::unique_ptr<Font> mOwned;
};
// The font rule: a resource id 0..120 gives that resource's font (null before its group
// was extracted or for a picture's id); any other id gives a new image font read from
// `fileName`, or from "fonts\_DefaultBold12" when that is empty.
LayoutFont GetLayoutFont(int fontId, const std::string& fileName);

class UILayout {
public:
    // Reads the file and builds its elements for `owner` (may be null: then nothing is
    // added and the widgets report to no listener). An unreadable file gives an empty
    // layout and is noted as a miss.
    UILayout(const std::string& path, Widget* owner);
    UILayout(const UILayout&) = delete;
    UILayout& operator=(const UILayout&) = delete;
    // Deletes every child of the owner, the widgets never added and the pictures and fonts
    // the layout owns.
    ~UILayout();

    // The widget of that section (case counts), or null.
    Widget* GetWidget(const std::string& name) const;
    // The widget of that section as a W, for a widget the screen cannot do without: null,
    // noted as a miss of the widget "<layout path>:<name>" (ContentMisses.h), when the
    // section is missing or holds another kind of widget.
    template <typename W>
    W* RequireWidget(const std::string& name) const
    {
        W* widget = dynamic_cast<W*>(GetWidget(name));
        if (widget == nullptr)
            NoteMissing("widget", name);
        return widget;
    }
    // The (X, Y) of that "Point" section (case counts), or null.
    const Point* GetPoint(const std::string& name) const;
    // The point of that section; (0, 0), noted as a miss, when there is none.
    Point RequirePoint(const std::string& name) const;
    // The "Position" of the element of that section, (X, Y, 0, 0) for a point; null when
    // no element has that name (case counts).
    const Rect* GetRect(const std::string& name) const;
    // Draws the pictures of `level` at their positions, in the order they were read.
    void DrawImages(Graphics* g, int level) const;
    // True when `DrawImages(g, level)` replaces every pixel of `area` that the clip lets
    // through: one of its pictures covers the area and is copied unchanged
    // (Graphics::DrawImageCovers). False with 3D on, where pictures are drawn at subpixels.
    bool ImagesCover(const Graphics& g, int level, const Rect& area) const;
    // Writes each widget's current rectangle as its section's "Position" back into the
    // layout file on disk; the file's other contents are kept.
    void SavePositions() const;
    const std::string& GetPath() const { return mPath; }

    // The image rule for a style applied to one of this layout's widgets: a picture read
    // from a file is kept until the layout goes. Null when nothing is found.
    Image* LoadStyleImage(const std::string& name, const std::string& fallback);

private:
    void NoteMissing(const char* kind, const std::string& name) const;

    struct Picture {
        Image* mImage;
        int mX;
        int mY;
        int mLevel;
    };
    using Builder = Widget* (UILayout::*)(const IniSection& section, int id, const std::string& caption);

    void BuildElement(const std::string& name, const IniSection& section);
    static Builder FindBuilder(const std::string& type);
    // The widgets of each kind, created and styled; the caller applies the common keys.
    Widget* BuildDialogButton(const IniSection& section, int id, const std::string& caption);
    Widget* BuildButton(const IniSection& section, int id, const std::string& caption);
    Widget* BuildCheckBox(const IniSection& section, int id, const std::string& caption);
    Widget* BuildRadioButton(const IniSection& section, int id, const std::string& caption);
    Widget* BuildSlider(const IniSection& section, int id, const std::string& caption);
    template <typename Label>
    Widget* BuildLabel(const IniSection& section, int id, const std::string& caption);
    Widget* BuildListBox(const IniSection& section, int id, const std::string& caption);
    Widget* BuildEdit(const IniSection& section, int id, const std::string& caption);
    void AddPicture(const IniSection& section, const Rect& position);
    void PlaceWidget(const std::string& name, const IniSection& section, Widget* widget, const Rect& position,
                     bool isListBox);

    Widget* mOwner;
    std::vector<Picture> mPictures;
    std::map<std::string, Point> mPoints;
    std::map<std::string, Widget*> mWidgets;
    std::string mPath;
    std::map<std::string, Rect> mRects;
    // Everything created, also what `mWidgets` does not name (a list's scroll bar).
    std::vector<Widget*> mCreated;
    std::vector<std::unique_ptr<Image>> mOwnedImages;
    std::vector<std::unique_ptr<Font>> mOwnedFonts;
};

} // namespace Mivo
