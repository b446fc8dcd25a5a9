/*
 * Supplies the default behaviour of on-screen elements: setters that trigger redraws, input
 * handlers that are mostly empty until a subclass overrides them, and text and digit drawing
 * helpers. Setters for visibility, disabled state and bounds return early when nothing changes,
 * and the manager is called only when mWidgetManager is set, so a widget can be set up outside a
 * tree. Presses and releases arrive with a signed click count, which is decoded before the
 * four-argument virtual forms are called.
 */
#include "framework/widgets/Widget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/WindowMessages.h"

#include <algorithm>
#include <cstdlib>

namespace Mivo {

namespace {

const Color kOpaqueBlack(0, 0, 0, 255);

} // namespace

Widget::Widget() = default;

Widget::~Widget() = default;

void Widget::ZOrderChanged() {}

void Widget::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    mVisible = visible;
    if (visible)
        Invalidate();
    else
        InvalidateDeep();
    // The widget under a resting pointer can change without any mouse movement.
    if (mWidgetManager != nullptr)
        mWidgetManager->RefreshHover();
}

void Widget::SetColors(const int colors[][4], int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
        mColors.emplace_back(colors[i][0], colors[i][1], colors[i][2], colors[i][3]);
    Invalidate();
}

void Widget::SetColors(const int colors[][3], int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
        mColors.emplace_back(colors[i][0], colors[i][1], colors[i][2], 255);
    Invalidate();
}

void Widget::SetColor(int index, const Color& color)
{
    if (index < 0)
        return;
    // Setting index 4 in a table of two colours grows it to five, with entries 2 and 3 opaque
    // black.
    if (size_t(index) >= mColors.size())
        mColors.resize(size_t(index) + 1, kOpaqueBlack);
    mColors[size_t(index)] = color;
    Invalidate();
}

// Returns a reference to the table entry or to the caller's default. Copy the colour if it must
// outlive a change of the table or a temporary passed as default.
const Color& Widget::GetColor(int index, const Color& defaultColor)
{
    if (index < 0 || size_t(index) >= mColors.size())
        return defaultColor;
    return mColors[size_t(index)];
}

const Color& Widget::GetColor(int index)
{
    return GetColor(index, kOpaqueBlack);
}

void Widget::SetDisabled(bool disabled)
{
    if (disabled == mDisabled)
        return;
    mDisabled = disabled;
    // The flag is already set when the manager drops the widget, so code that runs from there sees
    // it as disabled.
    if (disabled && mWidgetManager != nullptr)
        mWidgetManager->ForgetWidget(this);
    Invalidate();
    if (!disabled && mWidgetManager != nullptr &&
        Contains(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY))
        mWidgetManager->RefreshHover();
}

void Widget::ShowHandCursor(bool show)
{
    if (mWidgetManager != nullptr)
        SetCursor(show ? 1 : 0);
}

void Widget::SetCursor(int cursorKind)
{
    if (mWidgetManager != nullptr)
        mWidgetManager->SetCursor(cursorKind);
}

void Widget::Resize(const Rect& rect)
{
    Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Widget::Resize(int x, int y, int width, int height)
{
    if (x == mX && y == mY && width == mWidth && height == mHeight)
        return;
    // The old area has to be invalidated before the fields change and the new one after, or the
    // widget would leave its old image behind.
    InvalidateDeep();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    Invalidate();
    if (mWidgetManager != nullptr)
        mWidgetManager->RefreshHover();
}

void Widget::Move(int x, int y)
{
    // Goes through the virtual Resize, so a subclass that overrides it also learns of moves.
    Resize(x, y, mWidth, mHeight);
}

bool Widget::AcceptsFocus()
{
    return mWantsFocus;
}

void Widget::DrawOverlay(Graphics* g, int)
{
    // Drops the priority, so a subclass that does not need it can override the shorter form.
    DrawOverlay(g);
}

void Widget::DrawOverlay(Graphics*) {}

void Widget::GotFocus()
{
    mHasFocus = true;
}

void Widget::LostFocus()
{
    mHasFocus = false;
}

void Widget::KeyChar(wchar_t) {}

void Widget::KeyDown(int keyCode)
{
    if (keyCode != platform::VK_TAB || mWidgetManager == nullptr)
        return;
    // A missing neighbour leaves the focus where it is.
    Widget* next = mWidgetManager->mKeyDown[platform::VK_SHIFT] ? mTabPrev : mTabNext;
    if (next != nullptr)
        mWidgetManager->SetFocus(next);
}

void Widget::KeyUp(int) {}

void Widget::MouseEnter() {}

void Widget::MouseLeave() {}

void Widget::MouseMove(int, int) {}

void Widget::MouseDown(int x, int y, int, int clickCount)
{
    // The second press of a double click does not replace the stored point.
    if (clickCount == 1) {
        mPressX = x;
        mPressY = y;
    }
}

namespace {

// The signed count of the manager as (button, click count): 0 left, 1 right, 2 middle.
std::pair<int, int> DecodeClickCount(int clickCount)
{
    // Tested first, since 3 would otherwise read as three left clicks. For the others the sign
    // picks the button: -2 gives {1, 2}, a right double click.
    if (clickCount == 3)
        return {2, 1};
    if (clickCount < 0)
        return {1, -clickCount};
    return {0, clickCount};
}

} // namespace

void Widget::MouseDown(int x, int y, int clickCount)
{
    auto [button, count] = DecodeClickCount(clickCount);
    MouseDown(x, y, button, count);
}

void Widget::MouseUp(int, int, int, int) {}

void Widget::MouseUp(int x, int y, int clickCount)
{
    // Both forms run for each release, so a subclass that overrides both handles it twice.
    MouseUp(x, y);
    auto [button, count] = DecodeClickCount(clickCount);
    MouseUp(x, y, button, count);
}

void Widget::MouseUp(int, int) {}

void Widget::MouseDrag(int, int) {}

void Widget::MouseWheel(int) {}

bool Widget::IsOpaqueAt(int, int)
{
    return true;
}

Rect Widget::DrawCenteredText(Graphics* g, int y, const std::wstring& text)
{
    Font* font = g->GetFont();
    if (font == nullptr)
        return Rect();
    int width = font->StringWidth(text);
    // Text of width 80 in a widget of width 200 starts at 60; text wider than the widget starts at
    // a negative x. The given y is the baseline, so the returned rectangle begins one ascent above
    // it.
    int x = (mWidth - width) / 2;
    g->DrawString(text, x, y);
    return Rect(x, y - font->GetAscent(), width, font->GetHeight());
}

Rect Widget::DrawCenteredText(Graphics* g, int y, const std::wstring& text, const Color& color,
                              const Color& shadowColor, int shadowX, int shadowY)
{
    Font* font = g->GetFont();
    if (font == nullptr)
        return Rect();
    int width = font->StringWidth(text);
    int x = (mWidth - width) / 2;
    // The shadow goes first so the text lies over it, and the context is left set to the text
    // colour.
    g->SetColor(shadowColor);
    g->DrawString(text, x + shadowX, y + shadowY);
    g->SetColor(color);
    g->DrawString(text, x, y);
    // A negative offset moves the rectangle's edge out, and either sign enlarges it: for x 60,
    // width 80 and shadowX -2 it starts at 58 and is 82 wide.
    return Rect(x + std::min(shadowX, 0), y + std::min(shadowY, 0) - font->GetAscent(), width + std::abs(shadowX),
                font->GetHeight() + std::abs(shadowY));
}

int Widget::DrawCodedText(Graphics* g, const std::wstring& text, int x, int y, int width, int justification)
{
    // The caller's escape setting is saved here and put back after the call, as in
    // DrawWrappedText.
    bool escapes = g->mColorEscapes;
    g->mColorEscapes = true;
    int advance = g->DrawCodedText(text, x, y, width, justification);
    g->mColorEscapes = escapes;
    return advance;
}

int Widget::DrawWrappedText(Graphics* g, const Rect& rect, const std::wstring& text, int lineSpacing,
                            int justification)
{
    bool escapes = g->mColorEscapes;
    g->mColorEscapes = true;
    int height = g->DrawWrappedText(rect, text, lineSpacing, justification);
    g->mColorEscapes = escapes;
    return height;
}

int Widget::MeasureWrappedHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing)
{
    return g->MeasureWrappedHeight(width, text, lineSpacing);
}

int Widget::CountDigits(int n)
{
    int digits = 1;
    // The power is 64 bits wide because the step past 1,000,000,000 would overflow an int. For 250
    // the loop passes 10 and 100, giving 3.
    for (long long power = 10; power <= n; power *= 10)
        ++digits;
    return digits;
}

void Widget::DrawDigitStripNumber(Graphics* g, int number, int x, int y, Image* strip, int gap)
{
    int cellWidth = strip->GetWidth() / 10;
    // Negative numbers are drawn as 0.
    std::wstring digits = std::to_wstring(std::max(number, 0));
    for (size_t i = 0; i < digits.size(); ++i) {
        int digit = digits[i] - L'0';
        int cellLeft = x + int(i) * (cellWidth + gap);
        // A fresh copy for each digit keeps one cell's clip from affecting the next. The whole
        // strip is shifted left until the wanted digit fills the cell: with cells 12 wide, digit 3
        // shifts it by 36.
        Graphics cell(*g);
        cell.ClipRect(cellLeft, y, cellWidth, strip->GetHeight());
        cell.DrawImage(strip, cellLeft - digit * cellWidth, y);
    }
}

bool Widget::Contains(int x, int y)
{
    // Right and bottom edges are excluded, so widgets that touch do not both contain the shared
    // border: x 10 with width 20 covers 10 to 29.
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

Rect Widget::GetInnerRect()
{
    // At x 10 and width 100, insets of 5 left and 15 right give x 15 and width 80.
    return Rect(mX + mMouseInsetLeft, mY + mMouseInsetTop, mWidth - mMouseInsetLeft - mMouseInsetRight,
                mHeight - mMouseInsetTop - mMouseInsetBottom);
}

void Widget::QueueOverlay(int priority)
{
    if (mWidgetManager != nullptr)
        mWidgetManager->QueueOverlay(this, priority);
}

} // namespace Mivo
