/*
 * Keeps one clamped scroll value and turns track presses, thumb drags and arrow reports into
 * changes of it. These input paths end in SetValue, which clamps, calls the listener and
 * invalidates. Thumb size and position are not stored: drawing, hit tests and dragging each
 * compute them from value, maximum, page and bar size, so they agree. A press on the track sets
 * mUpdateMode, and Update repeats the page step until the release or until the thumb reaches the
 * pointer.
 */
#include "framework/widgets/ScrollbarWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/ScrollbuttonWidget.h"

#include <algorithm>

namespace Mivo {

namespace {

constexpr int kMinThumbSize = 8;
constexpr int kRepeatDelay = 25;   // ticks before a held track or arrow repeats
constexpr int kTrackRepeatGap = 5; // ticks between repeated page steps

// Rounds to the nearest integer for values from zero up: 7.4 gives 7 and 7.5 gives 8.
int Round(double value)
{
    return int(value + 0.5);
}

} // namespace

ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* listener)
    : mUpButton(new ScrollbuttonWidget(0, this)), mDownButton(new ScrollbuttonWidget(1, this)), mId(id),
      mScrollListener(listener)
{
    mDisabled = true;
    mUpButton->SetDisabled(true);
    mDownButton->SetDisabled(true);
    AddWidget(mUpButton);
    AddWidget(mDownButton);
}

ScrollbarWidget::~ScrollbarWidget()
{
    RemoveAllChildren(true);
}

void ScrollbarWidget::SetHideWhenNoScroll(bool hide)
{
    mInvisIfNoScroll = hide;
    if (!hide)
        return;
    // Hides at once, whatever the current range; the next ClampValue shows the bar again if the
    // page is smaller than the maximum.
    SetVisible(false);
    mUpButton->SetVisible(false);
    mDownButton->SetVisible(false);
}

void ScrollbarWidget::SetMaxValue(double maxValue)
{
    mMaxValue = maxValue;
    // A smaller maximum can pull the value back: with page 20 and value 80, lowering the maximum
    // from 100 to 50 gives 30, which ClampValue reports.
    ClampValue();
    Invalidate();
}

void ScrollbarWidget::SetPageSize(double pageSize)
{
    mPageSize = pageSize;
    ClampValue();
    Invalidate();
}

void ScrollbarWidget::SetValue(double value)
{
    mValue = value;
    // ClampValue reports a value it had to change and the call below reports again, so a listener
    // must accept the same value twice in a row.
    ClampValue();
    if (mScrollListener != nullptr)
        mScrollListener->OnScrolled(mId, mValue);
    Invalidate();
}

void ScrollbarWidget::SetHorizontal(bool horizontal)
{
    // Call this before LayoutScrollbar, which reads the flag to place the arrows; nothing is laid
    // out again here.
    mHorizontal = horizontal;
    mUpButton->mHorizontal = horizontal;
    mDownButton->mHorizontal = horizontal;
}

void ScrollbarWidget::LayoutScrollbar(int x, int y, int width, int height)
{
    Resize(x, y, width, height);
    if (mHorizontal) {
        // Arrow positions are relative to the bar: in a horizontal bar of 200 by 16 the second
        // arrow starts at x 184.
        mUpButton->Resize(0, 0, height, height);
        mDownButton->Resize(width - height, 0, height, height);
    } else {
        mUpButton->Resize(0, 0, width, width);
        mDownButton->Resize(0, height - width, width, width);
    }
}

bool ScrollbarWidget::IsAtEnd()
{
    return mMaxValue - mPageSize - mValue <= 1.0;
}

void ScrollbarWidget::ScrollToEnd()
{
    // A page larger than the maximum makes this negative, and ClampValue turns it into 0.
    mValue = mMaxValue - mPageSize;
    ClampValue();
    SetValue(mValue);
}

void ScrollbarWidget::DrawThumb(Graphics* g, int x, int y, int width, int height)
{
    // The order settles the corners: the shade strips come last and cover the ends of the light
    // ones at top right and bottom left.
    g->SetColor(Color(212, 212, 212));
    g->FillRect(x, y, width, height);
    g->SetColor(Color(255, 255, 255));
    g->FillRect(x + 1, y + 1, width - 2, 1);
    g->FillRect(x + 1, y + 1, 1, height - 2);
    g->SetColor(Color(0, 0, 0));
    g->FillRect(x, y + height - 1, width, 1);
    g->FillRect(x + width - 1, y, 1, height);
    g->SetColor(Color(132, 132, 132));
    g->FillRect(x + 1, y + height - 2, width - 2, 1);
    g->FillRect(x + width - 2, y + 1, 1, height - 2);
}

int ScrollbarWidget::GetTrackSize()
{
    // Both arrows are equal squares, so one width stands for either; it is known only after
    // LayoutScrollbar.
    return (mHorizontal ? mWidth : mHeight) - 2 * mUpButton->mWidth;
}

int ScrollbarWidget::GetThumbSize()
{
    if (mPageSize > mMaxValue)
        return 0;
    // Avoids a division by zero. Otherwise a track of 168 with maximum 400 and page 100 gives a
    // thumb of 42.
    if (mMaxValue == 0)
        return kMinThumbSize;
    return std::max(kMinThumbSize, Round(GetTrackSize() / mMaxValue * mPageSize));
}

int ScrollbarWidget::GetThumbPosition()
{
    // Keeps the divisor below above zero. With track 168, thumb 42, arrow 16, maximum 400 and page
    // 100, value 150 gives 126 * 150 / 300 + 16 = 79.
    if (mPageSize >= mMaxValue)
        return mUpButton->mWidth;
    return Round((GetTrackSize() - GetThumbSize()) * mValue / (mMaxValue - mPageSize)) + mUpButton->mWidth;
}

void ScrollbarWidget::ClampValue()
{
    double old = mValue;
    // The upper limit goes first: when the page exceeds the maximum the limit is negative, and the
    // zero test then has the last word.
    if (mValue > mMaxValue - mPageSize)
        mValue = mMaxValue - mPageSize;
    if (mValue < 0)
        mValue = 0;
    bool nothingToScroll = mPageSize >= mMaxValue;
    SetDisabled(nothingToScroll);
    mUpButton->SetDisabled(nothingToScroll);
    mDownButton->SetDisabled(nothingToScroll);
    if (mInvisIfNoScroll) {
        SetVisible(!nothingToScroll);
        mUpButton->SetVisible(!nothingToScroll);
        mDownButton->SetVisible(!nothingToScroll);
    }
    // Reported last, when the enabled and visible states already fit the new range.
    if (mValue != old && mScrollListener != nullptr)
        mScrollListener->OnScrolled(mId, mValue);
}

void ScrollbarWidget::SetThumbPosition(int position)
{
    // Inverse of GetThumbPosition: with span 126, arrow 16 and limit 300, position 79 gives 300 *
    // 63 / 126 = 150. A thumb that fills the track has no span to divide by.
    int span = GetTrackSize() - GetThumbSize();
    if (span <= 0)
        return;
    SetValue((mMaxValue - mPageSize) * (position - mUpButton->mWidth) / span);
}

int ScrollbarWidget::CompareWithThumb(int x, int y)
{
    int along = mHorizontal ? x : y;
    int position = GetThumbPosition();
    if (along < position)
        return -1;
    if (along >= position + GetThumbSize())
        return 1;
    return 0;
}

void ScrollbarWidget::StepPage(int side)
{
    SetValue(side == 1 ? mValue - mPageSize : mValue + mPageSize);
}

void ScrollbarWidget::Update()
{
    Widget::Update();
    UpdateTrackRepeat();
}

// Repeats the page steps while the pointer stays on the side of the thumb it was pressed
// on; once the thumb reaches it, the repeat ends for this press.
void ScrollbarWidget::UpdateTrackRepeat()
{
    if (mUpdateMode == 0)
        return;
    int wanted = mUpdateMode == 1 ? -1 : 1;
    if (CompareWithThumb(mLastMouseX, mLastMouseY) != wanted) {
        mUpdateMode = 0;
        Invalidate();
        return;
    }
    // The first repeat comes at tick 25; falling back to 20 puts the next one 5 ticks later.
    if (++mUpdateAcc >= kRepeatDelay) {
        StepPage(mUpdateMode);
        mUpdateAcc = kRepeatDelay - kTrackRepeatGap;
    }
}

void ScrollbarWidget::Draw(Graphics* g)
{
    int s = GetThumbSize();
    int p = GetThumbPosition();
    int w = mWidth;
    int h = mHeight;
    Color pressedTrack(48, 48, 48);
    Color track(232, 232, 232);
    // The track is painted as two strips around the thumb, so only the pressed side darkens.
    g->SetColor(mUpdateMode == 1 ? pressedTrack : track);
    if (mHorizontal)
        g->FillRect(0, 0, p, h);
    else
        g->FillRect(0, 0, w, p);
    if (s > 0) {
        if (mHorizontal)
            DrawThumb(g, p, 0, s, h);
        else
            DrawThumb(g, 0, p, w, s);
    }
    g->SetColor(mUpdateMode == 2 ? pressedTrack : track);
    if (mHorizontal)
        g->FillRect(p + s, 0, w - p - s, h);
    else
        g->FillRect(0, p + s, w, h - p - s);
}

void ScrollbarWidget::MouseDown(int x, int y, int button, int clickCount)
{
    Widget::MouseDown(x, y, button, clickCount);
    if (!mDisabled) {
        switch (CompareWithThumb(x, y)) {
        case -1:
            // The first step happens at once; the mode and a zero counter then leave the repeats
            // to UpdateTrackRepeat.
            StepPage(1);
            mUpdateMode = 1;
            mUpdateAcc = 0;
            break;
        case 1:
            StepPage(2);
            mUpdateMode = 2;
            mUpdateAcc = 0;
            break;
        default:
            mPressedOnThumb = true;
            mMouseDownThumbPos = GetThumbPosition();
            mMouseDownX = x;
            mMouseDownY = y;
            break;
        }
    }
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseUp(int, int, int, int)
{
    mUpdateMode = 0;
    mPressedOnThumb = false;
    Invalidate();
}

void ScrollbarWidget::MouseDrag(int x, int y)
{
    // Moves by the distance from the press point, so the thumb does not jump to the pointer:
    // pressed at 85 with the thumb at 79, a drag to 95 asks for 89.
    if (mPressedOnThumb)
        SetThumbPosition(mMouseDownThumbPos + (mHorizontal ? x - mMouseDownX : y - mMouseDownY));
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::OnButtonPressed(int id)
{
    mButtonAcc = 0;
    SetValue(mValue + (id == 0 ? -1 : 1));
}

void ScrollbarWidget::OnButtonHeld(int id)
{
    // One counter serves both arrows, since each press resets it. Falling back to 24 lets the very
    // next tick step again.
    if (++mButtonAcc >= kRepeatDelay) {
        SetValue(mValue + (id == 0 ? -1 : 1));
        mButtonAcc = kRepeatDelay - 1;
    }
}

} // namespace Mivo
