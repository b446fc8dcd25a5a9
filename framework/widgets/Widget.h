#pragma once
// Every on-screen element derives from `Widget`. This is the part of the widget that the
// application object relies on; the widget toolkit gives it its behaviour.
//
// Ownership: a widget belongs to whoever created it; containers only list their children.
// Threads: main thread only.

namespace Mivo {

class Widget {
public:
    virtual ~Widget() = default;

    // Places the widget: position and size in the parent's pixels.
    virtual void Resize(int x, int y, int width, int height)
    {
        mX = x;
        mY = y;
        mWidth = width;
        mHeight = height;
    }

    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace Mivo
