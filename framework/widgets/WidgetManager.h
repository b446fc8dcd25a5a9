#pragma once
// The root of the widget tree and the only way the application reaches the widgets. It
// routes the window's input: presses to the widget under the pointer, which then keeps the
// mouse until every button that went to it is up; keys, characters and wheel notches to the
// focus widget; and it cuts off what lies behind a modal layer. It runs the update pass
// once per logic tick, redraws the dirty top-level widgets into the screen image, then the
// overlays that widgets queued while drawing.
//
// Positions given to the manager are in root coordinates (`MapMouseToScreen` turns window
// positions into them). Presses carry a signed click count (1 left, 2 left double click,
// -1 right, -2 right double click, 3 middle), releases 1, -1 or 3.
//
// Ownership: created and deleted by the application; it owns no widget, and the screen
// image belongs to the display. Threads: main thread only.

#include "framework/graphics/Rect.h"
#include "framework/widgets/WidgetContainer.h"

#include <array>
#include <climits>
#include <cstdint>
#include <list>
#include <utility>
#include <vector>

namespace Mivo {

class Image;
class MivoAppBase;
class Widget;

class WidgetManager : public WidgetContainer {
public:
    explicit WidgetManager(MivoAppBase* app);
    ~WidgetManager() override;

    // The root becomes (dest width + 2 x dest x) by (dest height + 2 x dest y); both
    // rectangles are kept for the pointer mapping and the draw pass.
    virtual void Resize(const Rect& destRect, const Rect& sourceRect);
    // Window client position to root position, in integer arithmetic. An axis whose source
    // extent is empty is left as it is.
    void MapMouseToScreen(int& x, int& y) const;

    // One logic tick of the tree; true once anything has been invalidated.
    virtual bool StepFrame();
    // A fraction of a tick between two logic ticks.
    virtual void StepFrameSmooth(float fraction);
    // Draws the dirty visible top-level widgets into `mScreenImage`, then the queued
    // overlays; true when any widget was drawn. Nothing without a screen image. The
    // contexts filter smoothly, without coarse stretching, while the image registry
    // reports 3D drawing, and the other way round otherwise.
    virtual bool DrawAllLayers();
    // Draws the queued overlays group by group, lowest priority first, until the lowest
    // one left is at least `limit`.
    void DrawQueuedOverlays(int limit = INT_MAX);
    // Called by `Widget::QueueOverlay` during the draw pass.
    void QueueOverlay(Widget* widget, int priority);

    // The window gained or lost the keyboard focus; losing it releases every key still down.
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyDown(int keyCode);
    virtual void KeyUp(int keyCode);
    virtual void KeyChar(char16_t character);
    // A drag while a held button is down, otherwise a move.
    virtual void MouseMove(int x, int y);
    virtual void MouseDown(int x, int y, int clickCount);
    virtual void MouseUp(int x, int y, int clickCount);
    // Notches go to the focus widget; nowhere without one.
    virtual void MouseWheel(int notches);
    virtual void MouseLeftWindow(int x, int y);
    // Sends the mouse holder the releases of its held buttons and forgets it.
    virtual void ReleaseMouseCapture();

    void SetFocus(Widget* widget) override;
    // Drops every link to `widget`: hover, mouse holder (releasing its buttons), focus and
    // base-modal widget.
    void ForgetWidget(Widget* widget) override;
    // The modal layers forget `widget` as a remembered base-modal or focus widget.
    void ForgetModalReferences(Widget* widget);
    // The enabled widget under (x, y), with the point in its coordinates; null for none.
    Widget* FindWidgetAt(int x, int y, int* localX = nullptr, int* localY = nullptr);
    // Re-evaluates the widget under the pointer after the tree changed.
    void RefreshHover();
    // Records the cursor the widgets ask for (0 pointer, 1 hand, 2 dragging, 3 text) in
    // `mCursorKind` and has the application show it.
    void SetCursor(int cursorKind);

    // Cuts off everything behind `widget` with `modifier` (the default below-modal one
    // without it) until the layer is popped.
    void PushModalLayer(Widget* widget, const FlagsModifier& modifier);
    virtual void PushModalLayer(Widget* widget);
    void SetModalLayer(Widget* widget, const FlagsModifier& modifier);
    // Nothing unless the newest layer is `widget`'s.
    virtual void PopModalLayer(Widget* widget);

    static constexpr int kKeyCount = 255;

    struct ModalLayer {
        Widget* mWidget = nullptr;
        Widget* mPrevBaseModalWidget = nullptr;
        Widget* mPrevFocusWidget = nullptr;
        FlagsModifier mPrevBelowModalFlagsMod;
    };

    struct DeferredOverlay {
        Widget* mWidget = nullptr;
        int mPriority = 0;
    };

    MivoAppBase* mApp;
    Image* mScreenImage = nullptr; // the display's screen image; null while the display is lost
    Graphics* mCurG = nullptr;     // the context on the screen image during `DrawAllLayers`
    Widget* mDefaultTab = nullptr; // receives Tab typed with Ctrl held
    Widget* mPopupWidget = nullptr;
    std::vector<DeferredOverlay> mDeferredOverlays;
    int mMinDeferredOverlayPriority = INT_MAX;
    bool mHasFocus = true;
    Widget* mFocusWidget = nullptr;
    Widget* mLastDownWidget = nullptr; // the mouse holder
    Widget* mOverWidget = nullptr;
    Widget* mBaseModalWidget = nullptr;
    FlagsModifier mLostFocusFlagsMod;
    FlagsModifier mBelowModalFlagsMod;
    FlagsModifier mDefaultBelowModalFlagsMod{0, WIDGETFLAGS_ALLOW_MOUSE | WIDGETFLAGS_ALLOW_FOCUS};
    std::list<ModalLayer> mModalLayers;
    Rect mMouseDestRect;
    Rect mMouseSourceRect;
    bool mMouseIn = false;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mDownButtons = 0;       // held: 1 left, 2 right, 4 middle, pressed on the mouse holder
    int mActualDownButtons = 0; // every button physically down
    int mLastInputUpdateCount = 0;
    std::array<uint8_t, kKeyCount> mKeyDown{}; // by virtual-key code, non-zero while down
    int mLastDownButtonId = 0;                 // 1 left, -1 right, 2 middle
    int mWidgetFlags = WIDGETFLAGS_DEFAULT;
    int mCursorKind = 0; // the cursor the widgets asked for last

private:
    ModalFlags InitModalFlags() const;
    // `flags` already carries `node`'s own modifier.
    Widget* HitTest(WidgetContainer* node, int flags, int x, int y, int& localX, int& localY);
    void MouseMovedTo(int x, int y);
    void MouseDrag(int x, int y);
    void EnterWidget(Widget* widget);
    void LeaveOverWidget();
    // Sends the mouse holder the release of every held button at the last pointer position.
    void ReleaseHeldButtons(Widget* holder);
    void DrawOverlayEntry(const DeferredOverlay& entry);
    void SetContextFilters(Graphics& g) const;
};

} // namespace Mivo
