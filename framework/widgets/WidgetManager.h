#pragma once
// The root of the widget tree: it receives every input event from the application's queue,
// runs the tree's logic updates, draws the dirty widgets into the screen image and keeps
// the key and mouse state that the application reads.
//
// This holds the state and contracts the application object relies on; routing events to
// the widget under the mouse or with the focus is the widget toolkit's part.
//
// Ownership: created and deleted by the application; the screen image belongs to the
// display. Threads: main thread only.

#include "framework/graphics/Rect.h"
#include "framework/widgets/WidgetContainer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Mivo {

class Image;
class MivoAppBase;

class WidgetManager : public WidgetContainer {
public:
    explicit WidgetManager(MivoAppBase* app) : mApp(app) {}

    // The root becomes (dest width + 2 x dest x) by (dest height + 2 x dest y); both
    // rectangles are kept for `MapMouseToScreen`.
    virtual void Resize(const Rect& destRect, const Rect& sourceRect)
    {
        mMouseDestRect = destRect;
        mMouseSourceRect = sourceRect;
        Widget::Resize(0, 0, destRect.mWidth + 2 * destRect.mX, destRect.mHeight + 2 * destRect.mY);
    }
    using Widget::Resize;

    // Window client position to drawing-area position, in integer arithmetic.
    void MapMouseToScreen(int& x, int& y) const
    {
        if (mMouseSourceRect.mWidth == 0 || mMouseSourceRect.mHeight == 0)
            return;
        x = (x - mMouseSourceRect.mX) * mMouseDestRect.mWidth / mMouseSourceRect.mWidth + mMouseDestRect.mX;
        y = (y - mMouseSourceRect.mY) * mMouseDestRect.mHeight / mMouseSourceRect.mHeight + mMouseDestRect.mY;
    }

    // One logic update of the tree; true when a redraw is due.
    virtual bool StepFrame() { return false; }
    // Fractional update between two logic updates.
    virtual void StepFrameSmooth(float fraction) { (void)fraction; }
    // Draws the dirty visible widgets into `mScreenImage`; true when anything was drawn.
    virtual bool DrawAllLayers()
    {
        bool drew = mDirty && mScreenImage != nullptr;
        mDirty = false;
        return drew;
    }

    virtual void GotFocus() { mHasFocus = true; }
    // Sends a key-up for every key still marked down.
    virtual void LostFocus()
    {
        mHasFocus = false;
        for (int key = 0; key < kKeyCount; ++key)
            if (mKeyDown[key])
                KeyUp(key);
    }
    virtual void KeyDown(int virtualKey)
    {
        if (virtualKey >= 0 && virtualKey < kKeyCount)
            mKeyDown[virtualKey] = 1;
    }
    virtual void KeyUp(int virtualKey)
    {
        if (virtualKey >= 0 && virtualKey < kKeyCount)
            mKeyDown[virtualKey] = 0;
    }
    virtual void KeyChar(char16_t character) { (void)character; }

    virtual void MouseMove(int x, int y) { SetLastMouse(x, y); }
    // Buttons: 1 left, 2 left double-click, 3 middle, -1 right, -2 right double-click.
    virtual void MouseDown(int x, int y, int button)
    {
        SetLastMouse(x, y);
        mDownButtons |= ButtonBit(button);
    }
    // Buttons: 1 left, 3 middle, -1 right.
    virtual void MouseUp(int x, int y, int button)
    {
        SetLastMouse(x, y);
        mDownButtons &= ~ButtonBit(button);
    }
    virtual void MouseWheel(int notches) { (void)notches; }
    virtual void MouseLeftWindow(int x, int y) { SetLastMouse(x, y); }
    // Sends the held buttons' releases to the widget that holds the mouse and forgets it.
    virtual void ReleaseMouseCapture() { mDownButtons = 0; }

    virtual void PushModalLayer(Widget* widget) { mModalLayers.push_back(widget); }
    virtual void PopModalLayer(Widget* widget) { std::erase(mModalLayers, widget); }

    static constexpr int kKeyCount = 255;

    MivoAppBase* mApp;
    Image* mScreenImage = nullptr; // the display's screen image; null while the display is lost
    std::array<uint8_t, kKeyCount> mKeyDown{}; // by virtual-key code, non-zero while down
    int mDownButtons = 0;                      // 1 left, 2 right, 4 middle
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    bool mHasFocus = false;
    Rect mMouseDestRect;
    Rect mMouseSourceRect;
    std::vector<Widget*> mModalLayers;

protected:
    static int ButtonBit(int button)
    {
        switch (button) {
        case 1:
        case 2:
            return 1;
        case -1:
        case -2:
            return 2;
        case 3:
            return 4;
        default:
            return 0;
        }
    }
    void SetLastMouse(int x, int y)
    {
        mLastMouseX = x;
        mLastMouseY = y;
    }
};

} // namespace Mivo
