// List widget: sorted insertion, chained columns, hover mapping, page size, padded sort
// keys, wheel scrolling, removal and the report of leaving the tree.

#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "tests/framework/widgets/MoreWidgetsTestSupport.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace Mivo::test {
namespace {

std::vector<std::wstring> Lines(ListWidget& list)
{
    return list.mLines;
}

TEST(ListWidget, SortedInsertGoesBeforeTheFirstGreaterLine)
{
    // Lines are placed by the sorted insert itself: "b" stops before "c", the first greater line,
    // and gets index 1, while "d" finds no greater line and is appended at 3. AddLine returns the
    // index where the line landed.
    FixedFont font(20);
    ListWidget list(1, &font, nullptr);
    list.AddLine(L"a", false);
    list.AddLine(L"c", false);
    EXPECT_EQ(list.AddLine(L"b", true), 1);
    EXPECT_EQ(list.AddLine(L"d", true), 3);
    EXPECT_EQ(list.AddLine(L"B", true), 0); // code-unit order: upper case first
    EXPECT_EQ(Lines(list), (std::vector<std::wstring>{L"B", L"a", L"b", L"c", L"d"}));
    EXPECT_EQ(list.FindLineIndex(L"c"), 3);
    EXPECT_EQ(list.FindLineIndex(L"x"), -1);
}

TEST(ListWidget, ChainedColumnsShareRowsHoverAndSelection)
{
    FixedFont font(20);
    ListRecorder recorder;
    ListWidget names(1, &font, &recorder);
    ListWidget scores(2, &font, &recorder);
    names.mChildList = &scores;
    scores.mParentList = &names;
    names.AddLine(L"ann", false);
    // A row index past the end is ignored by SetLine, so this works because adding "ann" to the
    // first column has already given its child a row 0 to fill.
    scores.SetLine(0, L"30");
    scores.AddLine(L"10", false); // from the child: "-" goes into the first column
    EXPECT_EQ(Lines(names), (std::vector<std::wstring>{L"ann", L"-"}));
    EXPECT_EQ(Lines(scores), (std::vector<std::wstring>{L"30", L"10"}));

    scores.SetLineColor(1, Color(1, 2, 3));
    EXPECT_EQ(names.mLineColors[1], Color(1, 2, 3));
    // Selection and hover, like the line colour, reach the first column when set through the
    // second, so a row looks the same in both columns whichever one the call came through.
    scores.SelectLine(1);
    EXPECT_EQ(names.mSelectIdx, 1);
    scores.Resize(0, 0, 100, 108);
    // Rows are 20 high and start 4 below the top, so y 30 gives (30 - 4) / 20 = row 1.
    scores.MouseMove(10, 30); // row 1
    EXPECT_EQ(names.mHiliteIdx, 1);
    // Each column reports the hover under its own id, the first column before its child, although
    // the pointer moved only over the second. The numbers after the id are the old row, -1 for
    // none, and the new one.
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"hover 1 -1 1", "hover 2 -1 1"}));
    scores.MouseLeave();
    EXPECT_EQ(names.mHiliteIdx, -1);

    names.RemoveLine(0);
    EXPECT_EQ(Lines(scores), std::vector<std::wstring>{L"10"});
    names.RemoveAll();
    EXPECT_EQ(scores.GetLineCount(), 0);
    EXPECT_EQ(scores.mSelectIdx, -1);
}

TEST(ListWidget, PointerRowAndClicks)
{
    FixedFont font(20);
    ListRecorder recorder;
    ListWidget list(3, &font, &recorder);
    list.Resize(0, 0, 100, 108);
    for (const wchar_t* line : {L"a", L"b", L"c"})
        list.AddLine(line, false);
    struct Case {
        int y, row;
    };
    // The pointer row is the division of y - 4 by the line height: 23 gives 19 / 20 = 0 and 24
    // gives 20 / 20 = 1. The strip above the first line still counts as row 0, and 64 would be row
    // 3, which a list of three lines lacks, so it gives -1.
    const Case cases[] = {{3, 0}, {4, 0}, {23, 0}, {24, 1}, {63, 2}, {64, -1}};
    for (const Case& c : cases) {
        list.MouseMove(10, c.y);
        EXPECT_EQ(list.mHiliteIdx, c.row) << "y " << c.y;
    }
    list.MouseMove(10, 30);
    // The moves above have filled the recorder with hover calls. They are dropped so that the
    // comparison below sees the click alone.
    recorder.mCalls.clear();
    list.MouseDown(10, 30, -1); // right button
    // The listener hears id 3, row 1 and a count of 1, not the -1 that was passed in for the right
    // button.
    EXPECT_EQ(recorder.mCalls, std::vector<std::string>{"clicked 3 1 1"});
    EXPECT_EQ(list.mSelectIdx, -1); // the owner selects
}

TEST(ListWidget, PageSizeFromHeight)
{
    FixedFont font(20);
    ScrollRecorder scrollListener;
    ScrollbarWidget bar(9, &scrollListener);
    ListWidget list(1, &font, nullptr);
    list.mScrollbar = &bar;
    list.Resize(0, 0, 100, 108);
    // The page size is the height less 8, divided by the line height: (108 - 8) / 20 = 5. At
    // height 25 the result 0.85 is raised to 1, and at 58 the fraction stays, 50 / 20 = 2.5.
    EXPECT_EQ(list.mPageSize, 5);
    EXPECT_EQ(bar.mPageSize, 5);
    list.Resize(0, 0, 100, 25);
    EXPECT_EQ(list.mPageSize, 1);
    list.Resize(0, 0, 100, 58);
    EXPECT_EQ(list.mPageSize, 2.5);
}

TEST(ListWidget, SortKeysPadNumbersAndJoinTheChildColumn)
{
    FixedFont font;
    ListWidget numbers(1, &font, nullptr);
    numbers.mMaxNumericPlaces = 3;
    numbers.AddLine(L"7", false);
    numbers.AddLine(L"12", false);
    numbers.AddLine(L"1234", false);
    // Zeros are added on the left up to mMaxNumericPlaces digits, so that text order agrees with
    // number order. A number already longer, such as 1234, is kept whole and not cut.
    EXPECT_EQ(numbers.GetSortKey(0), L"007");
    EXPECT_EQ(numbers.GetSortKey(1), L"012");
    EXPECT_EQ(numbers.GetSortKey(2), L"1234");
    EXPECT_EQ(numbers.GetSortKey(5), L"");
    numbers.mSortFromChild = true; // without a child only the own key counts
    EXPECT_EQ(numbers.GetSortKey(0), L"007");

    ListWidget chained(3, &font, nullptr);
    ListWidget names(2, &font, nullptr);
    chained.mChildList = &names;
    names.mParentList = &chained;
    chained.mMaxNumericPlaces = 3;
    chained.AddLine(L"7", false);
    names.SetLine(0, L"x");
    // The child's key for the same row follows the own key, "007" + "x". With mSortFromChild the
    // two swap places and the child's column decides first.
    EXPECT_EQ(chained.GetSortKey(0), L"007x");
    chained.mSortFromChild = true;
    EXPECT_EQ(chained.GetSortKey(0), L"x007");
}

// The sort must equal a stable sort on the padded keys; the colours carry the original row.
TEST(ListWidget, SortIsStableOnThePaddedKeys)
{
    FixedFont font;
    // The fixed seed gives the same rows on each run, so a failing row number can be reproduced.
    std::mt19937 random(7);
    for (bool ascending : {true, false}) {
        ListWidget list(1, &font, nullptr);
        list.mMaxNumericPlaces = 3;
        std::vector<std::pair<std::wstring, int>> expected;
        for (int i = 0; i < 40; ++i) {
            // Only 15 different numbers can occur, 0 to 11 and 1000 to 1002, so 40 rows must
            // contain equal keys; without them the test could not tell a stable sort from an
            // unstable one.
            int number = random() % 4 == 0 ? 1000 + int(random() % 3) : int(random() % 12);
            std::wstring text = std::to_wstring(number);
            list.AddLine(text, false);
            list.SetLineColor(i, Color(i, 0, 0));
            // The min keeps the unsigned subtraction from wrapping round when the text is longer
            // than 3: "7" gets two zeros, "1000" gets none.
            expected.emplace_back(std::wstring(3 - std::min<size_t>(text.size(), 3), L'0') + text, i);
        }
        list.Sort(ascending);
        // Descending order uses its own comparison instead of reversing the ascending result,
        // which would also reverse rows with equal keys. In both directions equal keys keep their
        // insertion order.
        std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
            return ascending ? a.first < b.first : a.first > b.first;
        });
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(list.mLineColors[i].GetRed(), expected[i].second) << "row " << i;
            EXPECT_EQ(list.GetSortKey(i), expected[i].first) << "row " << i;
        }
    }
}

TEST(ListWidget, SortCarriesTheChainAlong)
{
    FixedFont font;
    ListWidget names(1, &font, nullptr);
    ListWidget scores(2, &font, nullptr);
    names.mChildList = &scores;
    scores.mParentList = &names;
    const wchar_t* rows[][2] = {{L"bob", L"9"}, {L"amy", L"20"}, {L"bob", L"10"}};
    for (int i = 0; i < 3; ++i) {
        names.AddLine(rows[i][0], false);
        scores.SetLine(i, rows[i][1]);
    }
    // The padding is set on the child, and the parent's sort uses it through the joined key.
    // Unpadded, "bob9" would come after "bob10".
    scores.mMaxNumericPlaces = 2;
    names.Sort(true); // keys amy20, bob09, bob10
    EXPECT_EQ(Lines(names), (std::vector<std::wstring>{L"amy", L"bob", L"bob"}));
    EXPECT_EQ(Lines(scores), (std::vector<std::wstring>{L"20", L"9", L"10"}));
}

TEST(ListWidget, WheelMovesFiveLinesWhateverItsSize)
{
    FixedFont font(20);
    ScrollRecorder scrollListener;
    ScrollbarWidget bar(9, &scrollListener);
    ListWidget list(1, &font, nullptr);
    list.MouseWheel(1); // no scroll bar: nothing
    list.mScrollbar = &bar;
    // The bar must report to the list: the wheel changes the bar's value, and the list's mPosition
    // follows through that report.
    bar.mScrollListener = &list;
    list.Resize(0, 0, 100, 108);
    for (int i = 0; i < 30; ++i)
        list.AddLine(L"line", false);
    // Just the sign of the notches counts: -3 moves five lines down, not fifteen. The next two
    // calls go to 10 and back to 5, and 0 moves nothing.
    list.MouseWheel(-3);
    EXPECT_EQ(bar.mValue, 5);
    EXPECT_EQ(list.mPosition, 5);
    list.MouseWheel(-1);
    list.MouseWheel(2);
    EXPECT_EQ(list.mPosition, 5);
    list.MouseWheel(0);
    EXPECT_EQ(list.mPosition, 5);
}

TEST(ListWidget, IndexesOutOfRange)
{
    FixedFont font;
    ScrollRecorder scrollListener;
    ScrollbarWidget bar(9, &scrollListener);
    ListWidget list(1, &font, nullptr);
    list.mScrollbar = &bar;
    list.AddLine(L"a", false);
    list.AddLine(L"b", false);
    // 7 is a count this list never has, so the 2 below can only come from RemoveLine passing on
    // the number of lines.
    bar.SetMaxValue(7);
    list.RemoveLine(-1); // removes nothing, still reports the count
    EXPECT_EQ(bar.mMaxValue, 2);
    list.RemoveLine(2);
    list.SetLine(5, L"x");
    list.SetLineColor(-3, Color(1, 1, 1));
    list.SelectLine(9);
    EXPECT_EQ(Lines(list), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(list.mSelectIdx, -1);
    EXPECT_EQ(list.GetLineText(4), L"");
    // A row is selected first so that the next call has something to undo: -1 clears the
    // selection.
    list.SelectLine(1);
    list.SelectLine(-1);
    EXPECT_EQ(list.mSelectIdx, -1);
}

TEST(ListWidget, WithoutFontOrLineHeight)
{
    auto screen = SolidImage(60, 60, 0xFF000000);
    Graphics g(screen.get());
    ListWidget list(1, nullptr, nullptr);
    list.AddLine(L"a", false);
    list.Resize(0, 0, 60, 60);
    // The list has no font yet, so there is no line height to work out a row from; the move must
    // cope with that before Draw makes a font.
    list.MouseMove(5, 10);
    list.Draw(&g); // makes the system font
    EXPECT_NE(list.mFont, nullptr);
    EXPECT_EQ(PixelAt(*screen, 30, 30), 0xFFFFFFFFu);

    // A line height of 0 would be the divisor for both the page size and the pointer row, so
    // resizing and moving must not divide by it.
    FixedFont flat(0);
    ListWidget zero(2, &flat, nullptr);
    zero.AddLine(L"a", false);
    zero.Resize(0, 0, 60, 60);
    zero.MouseMove(5, 10);
    zero.Draw(&g);
    EXPECT_EQ(zero.MeasureContentHeight(), 9);
}

TEST(ListWidget, ReportsEachRemovalFromTheTree)
{
    auto manager = MakeManager();
    FixedFont font;
    ListRecorder recorder;
    ListWidget list(4, &font, &recorder);
    // The second round shows that the report is tied to each removal and not sent just once in the
    // list's life.
    for (int round = 0; round < 2; ++round) {
        manager->AddWidget(&list);
        manager->RemoveWidget(&list);
    }
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"closed 4", "closed 4"}));
}

} // namespace
} // namespace Mivo::test
