#pragma once
// Every on-screen element is a `Widget`: a container node with visibility, a disabled
// state, keyboard focus, the hover and press states the manager sets, a colour table, hit
// insets, tab neighbours and the input operations the manager delivers. Input positions are
// in the widget's own coordinates; presses carry a signed click count (1 left, 2 left
// double click, -1 right, -2 right double click, 3 middle) that `MouseDown` decodes.
//
// Ownership: a widget belongs to whoever created it; it owns nothing it was given.
// Threads: main thread only (see `WidgetContainer`).

#include "framework/graphics/Color.h"
#include "framework/widgets/WidgetContainer.h"

#include <string>
#include <vector>

namespace Mivo {

class Image;

class Widget : public WidgetContainer {
public:
    Widget();
    ~Widget() override;

    // Called after a reordering; empty here.
    virtual void ZOrderChanged();
    // Hiding invalidates what lay below too; the pointer is re-evaluated.
    virtual void SetVisible(bool visible);
    // Replaces the colour table from (red, green, blue, alpha) quadruples.
    virtual void SetColors(const int colors[][4], int count);
    // Replaces the colour table from (red, green, blue) triplets, opaque.
    virtual void SetColors(const int colors[][3], int count);
    // Grows the table with opaque black as needed.
    virtual void SetColor(int index, const Color& color);
    virtual const Color& GetColor(int index, const Color& defaultColor);
    // Opaque black beyond the table.
    virtual const Color& GetColor(int index);
    // Disabling makes the manager forget the widget.
    virtual void SetDisabled(bool disabled);
    // Asks for the hand cursor or the pointer while in the manager's tree.
    virtual void ShowHandCursor(bool show);
    // Nothing when unchanged; otherwise redraws the old and new areas.
    virtual void Resize(const Rect& rect);
    virtual void Resize(int x, int y, int width, int height);
    virtual void Move(int x, int y);
    virtual bool AcceptsFocus();
    virtual void DrawOverlay(Graphics* g, int priority);
    virtual void DrawOverlay(Graphics* g);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(wchar_t character);
    // Tab and Shift+Tab move the focus to the tab neighbours.
    virtual void KeyDown(int keyCode);
    virtual void KeyUp(int keyCode);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int x, int y);
    // button: 0 left, 1 right, 2 middle; the base keeps the point of a single click.
    virtual void MouseDown(int x, int y, int button, int clickCount);
    // Decodes the signed click count and calls the form above.
    virtual void MouseDown(int x, int y, int clickCount);
    virtual void MouseUp(int x, int y, int button, int clickCount);
    // Calls `MouseUp(x, y)`, then the decoded form.
    virtual void MouseUp(int x, int y, int clickCount);
    virtual void MouseUp(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseWheel(int notches);
    // Whether a press at (x, y) lands on this widget rather than falling through.
    virtual bool IsOpaqueAt(int x, int y);
    // Centred text with a shadow; returns the rectangle both cover.
    virtual Rect DrawCenteredText(Graphics* g, int y, const std::wstring& text, const Color& color,
                                  const Color& shadowColor, int shadowX, int shadowY);
    // Centred text with the context's font and colour; returns the covered rectangle.
    virtual Rect DrawCenteredText(Graphics* g, int y, const std::wstring& text);
    // The context's coded and wrapped text with colour escapes on for the call.
    virtual int DrawCodedText(Graphics* g, const std::wstring& text, int x, int y, int width, int justification);
    virtual int DrawWrappedText(Graphics* g, const Rect& rect, const std::wstring& text, int lineSpacing = -1,
                                int justification = -1);
    virtual int MeasureWrappedHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing = -1);
    // Decimal digits of n; 1 for every n below 10.
    virtual int CountDigits(int n);
    // Draws a non-negative number from a strip of the ten digit pictures.
    virtual void DrawDigitStripNumber(Graphics* g, int number, int x, int y, Image* strip, int gap);
    // (x, y) in the parent's coordinates lies in the widget's rectangle.
    virtual bool Contains(int x, int y);
    // The rectangle shrunk by the mouse insets; hit tests use it.
    virtual Rect GetInnerRect();

    // Asks the manager to call `DrawOverlay` once the widgets of lower priority are drawn.
    void QueueOverlay(int priority);

    bool mVisible = true;
    bool mMouseVisible = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    bool mHasTransparencies = false;
    std::vector<Color> mColors;
    int mMouseInsetLeft = 0;
    int mMouseInsetTop = 0;
    int mMouseInsetRight = 0;
    int mMouseInsetBottom = 0;
    bool mDoFinger = false; // the hand cursor while the pointer is over the widget
    bool mWantsFocus = false;
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;
    int mPressX = 0;
    int mPressY = 0;

protected:
    // Asks for a cursor kind (0 pointer, 1 hand, 2 dragging, 3 text) through the manager.
    void SetCursor(int cursorKind);
};

} // namespace Mivo
