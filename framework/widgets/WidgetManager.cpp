/*
 * Runs the widget tree from its root and tracks the hovered, pressed, focused and base-modal
 * widgets. A tick or draw pass builds its flag sets from the focus state and the current modal
 * layer, then hands them down the tree. Mouse positions go through a front-to-back hit test under
 * the same modifiers, which decides on enter, leave and move calls. The tracking pointers are
 * cleared before the callbacks that announce the loss.
 */
#include "framework/widgets/WidgetManager.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/ImageRegistry.h"
#include "framework/widgets/Widget.h"

#include <algorithm>

namespace Mivo {

WidgetManager::WidgetManager(MivoAppBase* app) : mApp(app)
{
    mWidgetManager = this;
}

WidgetManager::~WidgetManager() = default;

void WidgetManager::Resize(const Rect& destRect, const Rect& sourceRect)
{
    mMouseDestRect = destRect;
    mMouseSourceRect = sourceRect;
    // The margin counts on both sides: a rectangle at x 100 with width 800 gives a width of 1000.
    mWidth = destRect.mWidth + 2 * destRect.mX;
    mHeight = destRect.mHeight + 2 * destRect.mY;
}

void WidgetManager::MapMouseToScreen(int& x, int& y) const
{
    const Rect& src = mMouseSourceRect;
    const Rect& dest = mMouseDestRect;
    // An empty source leaves the coordinate unchanged instead of dividing by zero. With source x
    // 0, width 800 and target x 50, width 1600, 400 becomes 400 * 1600 / 800 + 50 = 850.
    if (src.mWidth != 0)
        x = (x - src.mX) * dest.mWidth / src.mWidth + dest.mX;
    if (src.mHeight != 0)
        y = (y - src.mY) * dest.mHeight / src.mHeight + dest.mY;
}

ModalFlags WidgetManager::InitModalFlags() const
{
    ModalFlags flags;
    flags.mOverFlags = mHasFocus ? mWidgetFlags : mLostFocusFlagsMod.Apply(mWidgetFlags);
    // Derived from the over set, so both reflect the focus state. With 61 and a modifier that
    // removes 48 it becomes 13: update, draw and clip stay, mouse and focus go.
    flags.mUnderFlags = mBelowModalFlagsMod.Apply(flags.mOverFlags);
    flags.mIsOver = mBaseModalWidget == nullptr;
    return flags;
}

bool WidgetManager::StepFrame()
{
    ModalFlags flags = InitModalFlags();
    ++mUpdateCount;
    // Marks the root as already updated; otherwise `UpdateTree` would call `Update` on it, whose
    // base version raises this same tick counter a second time.
    mLastWMUpdateCount = mUpdateCount;
    UpdateTree(&flags);
    return mDirty;
}

void WidgetManager::StepFrameSmooth(float fraction)
{
    ModalFlags flags = InitModalFlags();
    UpdateSmoothTree(&flags, fraction);
}

void WidgetManager::SetContextFilters(Graphics& g) const
{
    bool hardware = ImageRegistry::GetGlobal()->IsHardwareRendering();
    g.SetCoarseStretch(!hardware);
    g.SetSmoothFiltering(hardware);
}

bool WidgetManager::DrawAllLayers()
{
    if (mScreenImage == nullptr)
        return false;
    ModalFlags flags = InitModalFlags();
    bool anyDirty = std::any_of(mWidgets.begin(), mWidgets.end(), [](Widget* w) { return w->mDirty; });
    mDeferredOverlays.clear();
    mMinDeferredOverlayPriority = INT_MAX;

    Graphics screen(mScreenImage);
    mCurG = &screen;
    bool drew = false;
    if (anyDirty) {
        Graphics root(screen);
        root.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
        for (Widget* widget : mWidgets) {
            // This comes before the skip test, so a clean or hidden base-modal widget still
            // switches the following widgets to the over set.
            if (widget == mBaseModalWidget)
                flags.mIsOver = true;
            if (!widget->mDirty || !widget->mVisible)
                continue;
            Graphics g(root);
            SetContextFilters(g);
            g.Translate(widget->mX, widget->mY);
            widget->DrawTree(&flags, &g);
            widget->mDirty = false;
            drew = true;
        }
    }
    DrawQueuedOverlays(INT_MAX);
    mCurG = nullptr;
    return drew;
}

void WidgetManager::QueueOverlay(Widget* widget, int priority)
{
    mDeferredOverlays.push_back({widget, priority});
    mMinDeferredOverlayPriority = std::min(mMinDeferredOverlayPriority, priority);
}

void WidgetManager::DrawOverlayEntry(const DeferredOverlay& entry)
{
    Graphics g(*mCurG);
    g.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
    g.Translate(entry.mWidget->mX, entry.mWidget->mY);
    SetContextFilters(g);
    entry.mWidget->DrawOverlay(&g, entry.mPriority);
}

// Each round draws the lowest priority and finds the next. The first round is not checked against
// `limit`, so `DrawTree` tests that beforehand. With 1, 3 and 7 queued and a limit of 5, it draws
// 1, then 3, and leaves 7 as the minimum.
void WidgetManager::DrawQueuedOverlays(int limit)
{
    if (mCurG == nullptr)
        return;
    while (!mDeferredOverlays.empty()) {
        int drawing = mMinDeferredOverlayPriority;
        int next = INT_MAX;
        // Overlays may queue further overlays while drawing, so walk by index.
        for (size_t i = 0; i < mDeferredOverlays.size(); ++i) {
            // A copy, because an overlay queued during drawing may move the entries in memory.
            // Erasing waits until the loop ends to keep the indices valid.
            DeferredOverlay entry = mDeferredOverlays[i];
            if (entry.mWidget == nullptr)
                continue;
            if (entry.mPriority == drawing) {
                mDeferredOverlays[i].mWidget = nullptr;
                DrawOverlayEntry(entry);
            } else {
                next = std::min(next, entry.mPriority);
            }
        }
        std::erase_if(mDeferredOverlays, [](const DeferredOverlay& e) { return e.mWidget == nullptr; });
        mMinDeferredOverlayPriority = next;
        if (mDeferredOverlays.empty()) {
            mMinDeferredOverlayPriority = INT_MAX;
            return;
        }
        if (next >= limit)
            return;
    }
}

void WidgetManager::SetCursor(int cursorKind)
{
    mCursorKind = cursorKind;
    if (mApp)
        mApp->SetCursor(cursorKind);
}

// -- Focus and references --

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
        return;
    Widget* old = mFocusWidget;
    mFocusWidget = nullptr;
    if (old != nullptr)
        old->LostFocus();
    // Tested after `LostFocus`, so a widget that the callback detached is refused; a widget
    // outside this tree leaves nothing focused.
    if (widget != nullptr && widget->mWidgetManager == this) {
        mFocusWidget = widget;
        if (mHasFocus)
            widget->GotFocus();
    }
}

// Callers clear `mLastDownWidget` first, and the parent chain must still be intact for the
// position. With `mDownButtons` at 5, `MouseUp` runs twice, with counts 1 and 3.
void WidgetManager::ReleaseHeldButtons(Widget* holder)
{
    static constexpr std::pair<int, int> kButtons[] = {{1, 1}, {2, -1}, {4, 3}};
    Point pos = holder->GetScreenPos();
    int held = mDownButtons;
    mDownButtons = 0;
    for (auto [bit, count] : kButtons) {
        if (held & bit) {
            holder->mIsDown = false;
            holder->MouseUp(mLastMouseX - pos.mX, mLastMouseY - pos.mY, count);
        }
    }
}

void WidgetManager::ForgetWidget(Widget* widget)
{
    if (widget == mOverWidget)
        LeaveOverWidget();
    if (widget == mLastDownWidget) {
        mLastDownWidget = nullptr;
        ReleaseHeldButtons(widget);
    }
    if (widget == mFocusWidget) {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (widget == mBaseModalWidget)
        mBaseModalWidget = nullptr;
}

// A layer's own `mWidget` is left as it is, since `PopModalLayer` compares it but does not call
// through it.
void WidgetManager::ForgetModalReferences(Widget* widget)
{
    for (ModalLayer& layer : mModalLayers) {
        if (layer.mPrevBaseModalWidget == widget)
            layer.mPrevBaseModalWidget = nullptr;
        if (layer.mPrevFocusWidget == widget)
            layer.mPrevFocusWidget = nullptr;
    }
}

// -- Hit test and hover --

Widget* WidgetManager::HitTest(WidgetContainer* node, int flags, int x, int y, int& localX, int& localY)
{
    bool belowModal = false;
    // Siblings met after the base-modal widget in this reverse walk lie behind it and get the
    // below-modal modifier, while that widget keeps its own flags.
    for (auto it = node->mWidgets.rbegin(); it != node->mWidgets.rend(); ++it) {
        Widget* child = *it;
        int childFlags = child->mWidgetFlagsMod.Apply(flags);
        if (belowModal)
            childFlags = mBelowModalFlagsMod.Apply(childFlags);
        if (child == mBaseModalWidget)
            belowModal = true;
        if (!(childFlags & WIDGETFLAGS_ALLOW_MOUSE) || !child->mVisible)
            continue;
        int cx = x - child->mX;
        int cy = y - child->mY;
        // Children are drawn over their parent, so they are tried first, even where they reach
        // outside its rectangle.
        if (Widget* hit = HitTest(child, childFlags, cx, cy, localX, localY))
            return hit;
        Rect inner = child->GetInnerRect();
        bool inside = x >= inner.mX && x < inner.mX + inner.mWidth && y >= inner.mY && y < inner.mY + inner.mHeight;
        if (child->mMouseVisible && inside && child->IsOpaqueAt(cx, cy)) {
            localX = cx;
            localY = cy;
            return child;
        }
    }
    return nullptr;
}

Widget* WidgetManager::FindWidgetAt(int x, int y, int* localX, int* localY)
{
    int flags = mHasFocus ? mWidgetFlags : mLostFocusFlagsMod.Apply(mWidgetFlags);
    int lx = 0;
    int ly = 0;
    Widget* widget = HitTest(this, mWidgetFlagsMod.Apply(flags), x, y, lx, ly);
    // A disabled widget blocks the ones behind it rather than letting the hit pass through.
    if (widget != nullptr && widget->mDisabled)
        widget = nullptr;
    if (localX != nullptr)
        *localX = lx;
    if (localY != nullptr)
        *localY = ly;
    return widget;
}

void WidgetManager::EnterWidget(Widget* widget)
{
    mOverWidget = widget;
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->mDoFinger)
        widget->ShowHandCursor(true);
}

void WidgetManager::LeaveOverWidget()
{
    Widget* widget = mOverWidget;
    if (widget == nullptr)
        return;
    mOverWidget = nullptr;
    widget->mIsOver = false;
    widget->MouseLeave();
    if (widget->mDoFinger)
        widget->ShowHandCursor(false);
}

// While a widget holds the mouse button no other one is entered here; the hover is dropped once
// the pressed widget is not the one under the mouse.
void WidgetManager::RefreshHover()
{
    if (mLastDownWidget != nullptr) {
        if (mOverWidget != nullptr && FindWidgetAt(mLastMouseX, mLastMouseY) != mLastDownWidget)
            LeaveOverWidget();
        return;
    }
    if (mMouseIn)
        MouseMovedTo(mLastMouseX, mLastMouseY);
}

void WidgetManager::MouseMovedTo(int x, int y)
{
    // Must be computed before the stored position is overwritten. `RefreshHover` passes the stored
    // position itself, so an unchanged widget gets no `MouseMove` then.
    bool moved = x != mLastMouseX || y != mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int localX = 0;
    int localY = 0;
    Widget* widget = FindWidgetAt(x, y, &localX, &localY);
    if (widget != mOverWidget) {
        LeaveOverWidget();
        if (widget != nullptr) {
            EnterWidget(widget);
            widget->MouseMove(localX, localY);
        }
    } else if (widget != nullptr && moved) {
        widget->MouseMove(localX, localY);
    }
}

// -- Modal layers --

void WidgetManager::PushModalLayer(Widget* widget, const FlagsModifier& modifier)
{
    // The old state is saved before `SetModalLayer` replaces the base and modifier and perhaps
    // drops the focus.
    mModalLayers.push_back({widget, mBaseModalWidget, mFocusWidget, mBelowModalFlagsMod});
    SetModalLayer(widget, modifier);
}

void WidgetManager::PushModalLayer(Widget* widget)
{
    PushModalLayer(widget, mDefaultBelowModalFlagsMod);
}

// Hover, held buttons and focus behind the new base are given up when the modifier removes the
// matching flag; widgets in front of it keep them.
void WidgetManager::SetModalLayer(Widget* widget, const FlagsModifier& modifier)
{
    mBaseModalWidget = widget;
    mBelowModalFlagsMod = modifier;
    if (modifier.mRemoveFlags & WIDGETFLAGS_ALLOW_MOUSE) {
        if (mOverWidget != nullptr && IsBehind(mOverWidget, widget))
            LeaveOverWidget();
        if (mLastDownWidget != nullptr && IsBehind(mLastDownWidget, widget)) {
            Widget* holder = mLastDownWidget;
            mLastDownWidget = nullptr;
            ReleaseHeldButtons(holder);
        }
    }
    if ((modifier.mRemoveFlags & WIDGETFLAGS_ALLOW_FOCUS) && mFocusWidget != nullptr &&
        IsBehind(mFocusWidget, widget)) {
        Widget* focus = mFocusWidget;
        mFocusWidget = nullptr;
        focus->LostFocus();
    }
}

void WidgetManager::PopModalLayer(Widget* widget)
{
    if (mModalLayers.empty() || mModalLayers.back().mWidget != widget)
        return;
    while (!mModalLayers.empty()) {
        ModalLayer layer = mModalLayers.back();
        SetModalLayer(layer.mPrevBaseModalWidget, layer.mPrevBelowModalFlagsMod);
        // The saved focus comes back only when no widget has taken the focus in the meantime.
        if (mFocusWidget == nullptr && layer.mPrevFocusWidget != nullptr) {
            mFocusWidget = layer.mPrevFocusWidget;
            mFocusWidget->GotFocus();
        }
        mModalLayers.pop_back();
        // A null base with layers left can mean that the previous base was removed, so its layer
        // goes too. With layers 1, 2 and 3 and widget 2 gone, popping 3 leads back to 1.
        if (mBaseModalWidget != nullptr || mModalLayers.empty())
            break;
    }
}

} // namespace Mivo
