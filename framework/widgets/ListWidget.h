#pragma once
// A list of text lines, one colour per line, with a hovered line, a selected line, an
// optional vertical scroll bar and sorting. Lists can be chained side by side as the
// columns of one table (parent and child links): the chain shares its rows, its hovered and
// selected line and its scrolling, and every change of rows, colours, hover or selection is
// applied to every list of the chain, starting from the topmost. The list never selects a
// line by itself; its owner answers `OnListLineClicked` with `SelectLine`.
//
// Colour table: 0 background, 1 outline, 2 text of new lines, 3 hovered text, 4 selection
// bar, 5 selected text.
//
// Ownership: the font, scroll bar, chained lists and listener are borrowed; a default font
// that the list makes for itself is its own. Threads: main thread only.

#include "framework/graphics/Color.h"
#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class Font;
class ListListener;
class ScrollbarWidget;

class ListWidget : public Widget, public ScrollListener {
public:
    ListWidget(int id, Font* font, ListListener* listener);
    ~ListWidget() override;

    // The line's text left-padded with '0' to the sort key width, joined with the child
    // list's key for the same row; empty for an index out of range.
    virtual std::wstring GetSortKey(int index);
    // A stable sort of the chain's rows on the sort keys.
    virtual void Sort(bool ascending);
    // A copy of the line; empty for an index out of range.
    virtual std::wstring GetLineText(int index);
    // Adds a row: the text here and "-" in the other lists of the chain, at the end or, when
    // sorted, before the first greater line. Returns the new row's index.
    virtual int AddLine(const std::wstring& text, bool sorted);
    // Replaces a line of this list only; an index out of range is ignored.
    virtual void SetLine(int index, const std::wstring& text);
    virtual int GetLineCount();
    // The first line equal to `text`, or -1.
    virtual int FindLineIndex(const std::wstring& text);
    virtual void SetLineColor(const std::wstring& text, const Color& color);
    // Sets the row's colour in every list of the chain; an index out of range is ignored.
    virtual void SetLineColor(int index, const Color& color);
    // Removes the row from the chain (-1 and indexes out of range remove nothing), then
    // gives the scroll bar the new line count. Hover and selection indexes are kept.
    virtual void RemoveLine(int index);
    virtual void RemoveAll();
    virtual int MeasureContentWidth();
    virtual int MeasureContentHeight();
    // Selects the row in the chain; -1 for none; other indexes out of range are ignored.
    virtual void SelectLine(int index);

    void Draw(Graphics* g) override;
    void OnDetached(WidgetManager* manager) override;
    void ZOrderChanged() override;
    void Resize(int x, int y, int width, int height) override;
    using Widget::Resize;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    using Widget::MouseDown;
    void MouseWheel(int notches) override;

    void OnScrolled(int scrollbarId, double value) override;

    int mId;
    Font* mFont;
    ScrollbarWidget* mScrollbar = nullptr;
    int mJustify = 0; // 0 left, 1 centred, else right
    std::vector<std::wstring> mLines;
    std::vector<Color> mLineColors;
    double mPosition = 0;
    double mPageSize = 0;
    int mHiliteIdx = -1;
    int mSelectIdx = -1;
    ListListener* mListListener;
    ListWidget* mParentList = nullptr; // the chain
    ListWidget* mChildList = nullptr;
    bool mSortFromChild = false; // the child's key comes first
    bool mDrawOutline = true;
    int mMaxNumericPlaces = 0; // sort key width
    int mItemHeight;           // -1: the font's height, asked each time
    bool mDrawSelectWhenHilited = false;
    bool mDoFingerWhenHilited = true;

protected:
    // The list the chain starts from.
    ListWidget* Topmost();
    // Makes the system font when the list was given none.
    void EnsureFont();
    // The row height used for layout and hit tests, never below 1.
    int LineHeight();

private:
    void SetHover(int index);
    int RowUnder(int y);

    std::unique_ptr<Font> mDefaultFont;
};

} // namespace Mivo
