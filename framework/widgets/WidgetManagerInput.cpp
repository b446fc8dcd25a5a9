/*
 * Turns the window's focus, key and pointer events into widget calls. Keyboard and wheel input
 * goes straight to the focus widget, while pointer input depends on state shared between the
 * handlers: a press sets mLastDownWidget and a bit in mDownButtons, moves become drags while that
 * mask is non-zero, and clearing its last bit ends the hold. Shared state is mostly updated before
 * a widget is called, so a widget that calls back finds it current.
 */
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/WindowMessages.h"

namespace Mivo {

namespace {

// The held-button bit of a signed click count: 2 right, 4 middle, 1 left.
int ButtonBit(int clickCount)
{
    // The sign decides first: -2 gives 2, while a left double click, 2, falls through to 1.
    if (clickCount < 0)
        return 2;
    if (clickCount == 3)
        return 4;
    return 1;
}

// The last-button code of a signed click count: -1 right, 2 middle, 1 left.
int ButtonId(int clickCount)
{
    if (clickCount < 0)
        return -1;
    if (clickCount == 3)
        return 2;
    return 1;
}

} // namespace

void WidgetManager::GotFocus()
{
    // MouseDown may already have restored the focus, so a late system notice must not notify the
    // widget twice.
    if (mHasFocus)
        return;
    mHasFocus = true;
    if (mFocusWidget != nullptr)
        mFocusWidget->GotFocus();
}

void WidgetManager::LostFocus()
{
    if (!mHasFocus)
        return;
    mActualDownButtons = 0;
    // Codes are walked upwards, so Tab (9) is tested while Ctrl (17) is still marked as down.
    for (int key = 0; key < kKeyCount; ++key) {
        if (!mKeyDown[size_t(key)])
            continue;
        mKeyDown[size_t(key)] = 0;
        // A Ctrl+Tab that is still held was never sent down to the focus widget.
        bool ctrlTab = key == platform::VK_TAB && mKeyDown[platform::VK_CONTROL];
        if (!ctrlTab && mFocusWidget != nullptr)
            mFocusWidget->KeyUp(key);
    }
    mHasFocus = false;
    if (mFocusWidget != nullptr)
        mFocusWidget->LostFocus();
}

void WidgetManager::KeyDown(int keyCode)
{
    mLastInputUpdateCount = mUpdateCount;
    // Codes outside 0 to 254 have no slot but are still forwarded; LostFocus cannot release them
    // later.
    if (keyCode >= 0 && keyCode < kKeyCount)
        mKeyDown[size_t(keyCode)] = 1;
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyDown(keyCode);
}

void WidgetManager::KeyUp(int keyCode)
{
    mLastInputUpdateCount = mUpdateCount;
    if (keyCode >= 0 && keyCode < kKeyCount)
        mKeyDown[size_t(keyCode)] = 0;
    if (keyCode == platform::VK_TAB && mKeyDown[platform::VK_CONTROL])
        return;
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyUp(keyCode);
}

void WidgetManager::KeyChar(char16_t character)
{
    mLastInputUpdateCount = mUpdateCount;
    if (character == platform::VK_TAB && mKeyDown[platform::VK_CONTROL]) {
        // Ctrl+Tab is consumed even without a default tab widget, so the focus widget never sees
        // it as a character.
        if (mDefaultTab != nullptr)
            mDefaultTab->KeyChar(wchar_t(platform::VK_TAB));
        return;
    }
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyChar(wchar_t(character));
}

void WidgetManager::MouseMove(int x, int y)
{
    mLastInputUpdateCount = mUpdateCount;
    if (mDownButtons != 0) {
        MouseDrag(x, y);
        return;
    }
    mMouseIn = true;
    MouseMovedTo(x, y);
}

void WidgetManager::MouseDrag(int x, int y)
{
    mMouseIn = true;
    mLastMouseX = x;
    mLastMouseY = y;
    if (mOverWidget != nullptr && mOverWidget != mLastDownWidget)
        LeaveOverWidget();
    Widget* holder = mLastDownWidget;
    if (holder == nullptr)
        return;
    Point pos = holder->GetScreenPos();
    holder->MouseDrag(x - pos.mX, y - pos.mY);
    // The holder may have been forgotten by its own drag handling.
    if (mLastDownWidget != holder)
        return;
    // Tested after the drag call, which may have moved the widget. During a drag only the holder
    // can be hovered.
    if (FindWidgetAt(x, y) == holder) {
        if (mOverWidget != holder)
            EnterWidget(holder);
    } else {
        LeaveOverWidget();
    }
}

void WidgetManager::MouseDown(int x, int y, int clickCount)
{
    mLastInputUpdateCount = mUpdateCount;
    // A press reaches only an active window. Where the system's word that the focus came
    // back got lost, the press says it: otherwise every button would stay dead to clicks
    // while the pointer still hovers them.
    if (!mHasFocus)
        GotFocus();
    int bit = ButtonBit(clickCount);
    mActualDownButtons |= bit;
    MouseMovedTo(x, y);
    // A press outside the popup closes it and still goes on to whatever FindWidgetAt then finds.
    if (mPopupWidget != nullptr && !mPopupWidget->Contains(x, y)) {
        Widget* popup = mPopupWidget;
        mPopupWidget = nullptr;
        RemoveWidget(popup);
    }
    // With left held on one widget, a right press over another still goes to the first, and the
    // mask becomes 3.
    Widget* receiver = mLastDownWidget != nullptr ? mLastDownWidget : FindWidgetAt(x, y);
    mDownButtons |= bit;
    mLastDownButtonId = ButtonId(clickCount);
    mLastDownWidget = receiver;
    if (receiver == nullptr)
        return;
    if (receiver->AcceptsFocus())
        SetFocus(receiver);
    receiver->mIsDown = true;
    Point pos = receiver->GetScreenPos();
    receiver->MouseDown(x - pos.mX, y - pos.mY, clickCount);
}

void WidgetManager::MouseUp(int x, int y, int clickCount)
{
    mLastInputUpdateCount = mUpdateCount;
    int bit = ButtonBit(clickCount);
    mActualDownButtons &= ~bit;
    Widget* holder = mLastDownWidget;
    if (holder != nullptr && (mDownButtons & bit)) {
        mDownButtons &= ~bit;
        // Releasing right from mask 3 leaves 1, so the holder stays until left is up too.
        if (mDownButtons == 0)
            mLastDownWidget = nullptr;
        holder->mIsDown = false;
        Point pos = holder->GetScreenPos();
        holder->MouseUp(x - pos.mX, y - pos.mY, clickCount);
    } else {
        // A press that hit no widget set its bit without a holder; left set, it would turn later
        // moves into drags.
        mDownButtons &= ~bit;
    }
    MouseMovedTo(x, y);
}

void WidgetManager::MouseWheel(int notches)
{
    mLastInputUpdateCount = mUpdateCount;
    if (mFocusWidget != nullptr)
        mFocusWidget->MouseWheel(notches);
}

void WidgetManager::MouseLeftWindow(int, int)
{
    mLastInputUpdateCount = mUpdateCount;
    // Only the hover ends here; held buttons and their holder stay.
    mMouseIn = false;
    LeaveOverWidget();
}

void WidgetManager::ReleaseMouseCapture()
{
    Widget* holder = mLastDownWidget;
    // Buttons pressed over no widget have nobody to receive their release.
    if (holder == nullptr || mDownButtons == 0)
        return;
    ReleaseHeldButtons(holder);
    mLastDownWidget = nullptr;
}

} // namespace Mivo
