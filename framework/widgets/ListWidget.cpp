/*
 * Keeps the rows of chained lists in step and paints the ones in view. Changes to rows walk from
 * the topmost list down the child links, and each list's lines and colours are inserted, erased
 * and reordered together, because Draw reads both with one index. Scrolling arrives through
 * OnScrolled as a position counted in lines, possibly fractional; Draw turns it into pixels and
 * RowUnder turns pixels back into a row. Pointer moves store the hovered row, which a later press
 * reports to the listener.
 */
#include "framework/widgets/ListWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/ListListener.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

constexpr int kInset = 4;       // between the edge and the text
constexpr int kWheelLines = 5;  // lines moved by one wheel event, whatever its size

const int kListColors[][3] = {
    {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {0, 192, 0}, {0, 0, 128}, {255, 255, 255},
};

} // namespace

// A given font's height becomes the fixed row height here, so changing mFont later does not change
// the rows. Without a font the height stays -1 and is measured on each use.
ListWidget::ListWidget(int id, Font* font, ListListener* listener)
    : mId(id), mFont(font), mListListener(listener), mItemHeight(font != nullptr ? font->GetHeight() : -1)
{
    SetColors(kListColors, 6);
}

ListWidget::~ListWidget() = default;

ListWidget* ListWidget::Topmost()
{
    // The parent links must end in null, or this loop would not finish; a list outside a chain
    // returns itself.
    ListWidget* list = this;
    while (list->mParentList != nullptr)
        list = list->mParentList;
    return list;
}

void ListWidget::EnsureFont()
{
    if (mFont != nullptr)
        return;
    mDefaultFont = std::make_unique<SysFont>("Arial Unicode MS", 10);
    mFont = mDefaultFont.get();
}

int ListWidget::LineHeight()
{
    int height = mItemHeight;
    if (height == -1) {
        EnsureFont();
        height = mFont->GetHeight();
    }
    // The floor of 1 keeps Resize and RowUnder from dividing by zero.
    return std::max(height, 1);
}

std::wstring ListWidget::GetSortKey(int index)
{
    if (index < 0 || index >= int(mLines.size()))
        return {};
    std::wstring key = mLines[index];
    // Padding lets a plain text comparison order numbers: with a width of 3, "7" becomes "007" and
    // "12" becomes "012", so 7 comes first. Longer lines stay as they are.
    if (int(key.size()) < mMaxNumericPlaces)
        key.insert(0, mMaxNumericPlaces - key.size(), L'0');
    if (mChildList == nullptr)
        return key;
    // The call recurses down the chain, so keys cover this list and those below it, not its
    // parents.
    std::wstring childKey = mChildList->GetSortKey(index);
    return mSortFromChild ? childKey + key : key + childKey;
}

// Keys are built once, then swapped together with `order`, which maps each new position to its old
// row. Ascending, the lines c, a, b end with order 1, 2, 0, and that one order is then applied to
// the whole chain. Each pass settles one more row at the end, so the next pass can be shorter.
void ListWidget::Sort(bool ascending)
{
    int count = int(mLines.size());
    std::vector<std::wstring> keys(count);
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) {
        keys[i] = GetSortKey(i);
        order[i] = i;
    }
    // Adjacent swaps only, so equal keys keep their order.
    for (int end = count; end >= 2; --end) {
        for (int i = 0; i + 1 < end; ++i) {
            int cmp = keys[i].compare(keys[i + 1]);
            if (ascending ? cmp > 0 : cmp < 0) {
                std::swap(keys[i], keys[i + 1]);
                std::swap(order[i], order[i + 1]);
            }
        }
    }
    for (ListWidget* list = Topmost(); list != nullptr; list = list->mChildList) {
        std::vector<std::wstring> lines;
        std::vector<Color> colors;
        for (int from : order) {
            // A list with fewer rows than this one skips the positions it lacks.
            if (from >= int(list->mLines.size()))
                continue;
            lines.push_back(list->mLines[from]);
            colors.push_back(list->mLineColors[from]);
        }
        list->mLines = std::move(lines);
        list->mLineColors = std::move(colors);
        list->Invalidate();
    }
}

std::wstring ListWidget::GetLineText(int index)
{
    if (index < 0 || index >= int(mLines.size()))
        return {};
    return mLines[index];
}

int ListWidget::AddLine(const std::wstring& text, bool sorted)
{
    int index = int(mLines.size());
    if (sorted) {
        // Searching for the first greater line puts a duplicate after its equals: adding "b" to a,
        // b, b, d returns 3.
        auto greater = std::find_if(mLines.begin(), mLines.end(), [&](const std::wstring& line) { return line > text; });
        index = int(greater - mLines.begin());
    }
    Color color = GetColor(2);
    for (ListWidget* list = Topmost(); list != nullptr; list = list->mChildList) {
        // A shorter list gets the new row at its end, as inserting past the end would be invalid.
        size_t at = std::min(size_t(index), list->mLines.size());
        list->mLines.insert(list->mLines.begin() + at, list == this ? text : std::wstring(L"-"));
        list->mLineColors.insert(list->mLineColors.begin() + at, color);
        list->Invalidate();
    }
    // The scroll bar counts in lines, so its maximum is the row count.
    if (mScrollbar != nullptr)
        mScrollbar->SetMaxValue(double(mLines.size()));
    return index;
}

void ListWidget::SetLine(int index, const std::wstring& text)
{
    if (index < 0 || index >= int(mLines.size()))
        return;
    mLines[index] = text;
    Invalidate();
}

int ListWidget::GetLineCount()
{
    return int(mLines.size());
}

int ListWidget::FindLineIndex(const std::wstring& text)
{
    auto found = std::find(mLines.begin(), mLines.end(), text);
    return found == mLines.end() ? -1 : int(found - mLines.begin());
}

void ListWidget::SetLineColor(const std::wstring& text, const Color& color)
{
    // Text that is not found gives -1, which the index overload ignores.
    SetLineColor(FindLineIndex(text), color);
}

void ListWidget::SetLineColor(int index, const Color& color)
{
    if (index < 0 || index >= int(mLines.size()))
        return;
    for (ListWidget* list = Topmost(); list != nullptr; list = list->mChildList) {
        if (index < int(list->mLineColors.size()))
            list->mLineColors[index] = color;
        list->Invalidate();
    }
}

void ListWidget::RemoveLine(int index)
{
    if (index >= 0 && index < int(mLines.size())) {
        for (ListWidget* list = Topmost(); list != nullptr; list = list->mChildList) {
            if (index < int(list->mLines.size())) {
                list->mLines.erase(list->mLines.begin() + index);
                list->mLineColors.erase(list->mLineColors.begin() + index);
            }
            list->Invalidate();
        }
    }
    if (mScrollbar != nullptr)
        mScrollbar->SetMaxValue(double(mLines.size()));
}

void ListWidget::RemoveAll()
{
    for (ListWidget* list = Topmost(); list != nullptr; list = list->mChildList) {
        list->mLines.clear();
        list->mLineColors.clear();
        // Hover is reset directly, so OnListHoverChanged is not called for it.
        list->mHiliteIdx = -1;
        list->mSelectIdx = -1;
        list->Invalidate();
    }
    if (mScrollbar != nullptr)
        mScrollbar->SetMaxValue(0);
}

int ListWidget::MeasureContentWidth()
{
    EnsureFont();
    int widest = 0;
    for (const std::wstring& line : mLines)
        widest = std::max(widest, mFont->StringWidth(line));
    return widest + 16;
}

int ListWidget::MeasureContentHeight()
{
    // The extra 8 equals the inset above and below. Three rows of 12 give 44, for which Resize
    // computes a page of exactly 3 lines.
    return LineHeight() * int(mLines.size()) + 8;
}

void ListWidget::SelectLine(int index)
{
    if (index < -1 || index >= int(mLines.size()))
        return;
    for (ListWidget* list = Topmost(); list != nullptr; list = list->mChildList) {
        list->mSelectIdx = index;
        list->Invalidate();
    }
}

void ListWidget::Draw(Graphics* g)
{
    EnsureFont();
    int w = mWidth;
    int h = mHeight;
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, w, h);
    // The two copies carry different clips: text stays inside the inset on all four sides, while
    // the selection bar may reach the left and right edges.
    Graphics textG(*g);
    textG.ClipRect(kInset, kInset, w - 2 * kInset, h - 2 * kInset);
    textG.SetFont(mFont);
    Graphics barG(*g);
    barG.ClipRect(0, kInset, w, h - 2 * kInset);

    int fontHeight = mFont->GetHeight();
    int lineHeight = mItemHeight == -1 ? fontHeight : mItemHeight;
    // A fixed row height centres the text: rows of 20 with a font height of 14 shift it down by 3.
    int textOffset = mItemHeight == -1 ? 0 : (mItemHeight - fontHeight) / 2;
    int first = int(mPosition);
    // One row beyond the page is included to cover a partly scrolled view. At position 2.5 with a
    // page of 3, rows 2 to 6 are drawn; with rows of 12, row 2 starts at y = -2 and the clip trims
    // it. An empty list gives last = -1 and draws no rows.
    int last = std::min(first + int(mPageSize) + 1, int(mLines.size()) - 1);
    bool hasSelectedColor = mColors.size() >= 6;
    for (int i = std::max(first, 0); i <= last; ++i) {
        int y = int((i - mPosition) * lineHeight) + kInset;
        if (i == mSelectIdx || (i == mHiliteIdx && mDrawSelectWhenHilited)) {
            barG.SetColor(GetColor(4));
            barG.FillRect(0, y, w, lineHeight);
        }
        // Hover wins over selection, and selection over the row's own colour. With a colour table
        // shorter than six entries, a selected row keeps its own colour.
        if (i == mHiliteIdx)
            textG.SetColor(GetColor(3));
        else if (i == mSelectIdx && hasSelectedColor)
            textG.SetColor(GetColor(5));
        else
            textG.SetColor(mLineColors[i]);
        const std::wstring& text = mLines[i];
        int x = kInset;
        if (mJustify == 1)
            x = (w - mFont->StringWidth(text)) / 2;
        else if (mJustify != 0)
            x = w - mFont->StringWidth(text) - kInset;
        textG.DrawString(text, x, y + mFont->GetAscent() + textOffset);
    }
    // Drawn last, because the selection bar covers the side edges too.
    if (mDrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, w - 1, h - 1);
    }
}

void ListWidget::OnDetached(WidgetManager* manager)
{
    Widget::OnDetached(manager);
    if (mListListener != nullptr)
        mListListener->OnListClosed(mId);
}

void ListWidget::ZOrderChanged()
{
    if (mWidgetManager == nullptr)
        return;
    // Draw fills the list's whole area, so a scroll bar lying over the list must stay in front or
    // it would be painted over.
    if (mChildList != nullptr)
        mWidgetManager->PlaceInFront(mChildList, this);
    if (mScrollbar != nullptr)
        mWidgetManager->PlaceInFront(mScrollbar, this);
}

void ListWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    int lineHeight = LineHeight();
    // The page is counted in lines and may be fractional: height 50 with rows of 12 gives 42 / 12
    // = 3.5. When no more than one row fits, it is 1.
    mPageSize = lineHeight + 2 * kInset < height ? double(height - 2 * kInset) / lineHeight : 1.0;
    if (mScrollbar != nullptr)
        mScrollbar->SetPageSize(mPageSize);
}

int ListWidget::RowUnder(int y)
{
    // Inverts the y formula in Draw: at position 2.5 with rows of 12, y = 16 gives 12 / 12 + 2.5 =
    // 3.5, so row 3, which is drawn from 10 to 22. Truncation towards zero makes the top inset
    // count as row 0 in an unscrolled list.
    int row = int(std::trunc(double(y - kInset) / LineHeight() + mPosition));
    return row < 0 || row >= int(mLines.size()) ? -1 : row;
}

void ListWidget::SetHover(int index)
{
    for (ListWidget* list = Topmost(); list != nullptr; list = list->mChildList) {
        int old = list->mHiliteIdx;
        list->mHiliteIdx = index;
        // The new index is stored before the call, so a listener that reads the list sees the
        // current hover. Each list reports under its own id, and only if its index changed.
        if (old != index && list->mListListener != nullptr)
            list->mListListener->OnListHoverChanged(list->mId, old, index);
        list->Invalidate();
    }
}

void ListWidget::MouseMove(int, int y)
{
    int row = RowUnder(y);
    // Moves within one row stop here, without a redraw or a listener call.
    if (row == mHiliteIdx)
        return;
    SetHover(row);
    SetCursor(row != -1 && mDoFingerWhenHilited ? 1 : 0);
}

void ListWidget::MouseLeave()
{
    SetHover(-1);
    SetCursor(0);
}

void ListWidget::MouseDown(int x, int y, int button, int clickCount)
{
    Widget::MouseDown(x, y, button, clickCount);
    // The row is the one stored by the hover handling; the press coordinates are not looked up
    // again.
    if (mHiliteIdx != -1 && mListListener != nullptr)
        mListListener->OnListLineClicked(mId, mHiliteIdx, clickCount);
}

void ListWidget::MouseWheel(int notches)
{
    // Zero must be turned away, since the choice below would treat it as a downward scroll.
    if (mScrollbar == nullptr || notches == 0)
        return;
    // Positive notches lower the value, towards the first line. The list's own position is left to
    // OnScrolled.
    mScrollbar->SetValue(mScrollbar->mValue + (notches > 0 ? -kWheelLines : kWheelLines));
}

void ListWidget::OnScrolled(int scrollbarId, double value)
{
    // The value is handed down the child links only, so a scroll reported to the topmost list
    // moves every column.
    if (mChildList != nullptr)
        mChildList->OnScrolled(scrollbarId, value);
    mPosition = value;
    Invalidate();
}

} // namespace Mivo
