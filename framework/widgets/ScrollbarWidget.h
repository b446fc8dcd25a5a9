#pragma once
// A grey scroll bar with an arrow button at each end and a thumb sized to the visible share
// of the content. Its value runs from 0 to maximum - page size. Pressing the track steps a
// page toward the pointer (repeating after 25 ticks, then every 5), the arrows step by 1
// (repeating every tick from the 25th), and the thumb can be dragged. Every change of the
// value is reported to the `ScrollListener`.
//
// Positions along the bar are measured from its start, the first arrow included.
//
// Ownership: the bar owns its two arrows (children with ids 0 and 1); the listener is
// borrowed. Threads: main thread only.

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

namespace Mivo {

class ScrollListener;
class ScrollbuttonWidget;

class ScrollbarWidget : public Widget, public ButtonListener {
public:
    // Starts disabled, with nothing to scroll.
    ScrollbarWidget(int id, ScrollListener* listener);
    ~ScrollbarWidget() override;

    // Setting it hides the bar and its arrows until there is something to scroll.
    virtual void SetHideWhenNoScroll(bool hide);
    virtual void SetMaxValue(double maxValue);
    virtual void SetPageSize(double pageSize);
    // Clamps and reports the value, also when it did not change.
    virtual void SetValue(double value);
    virtual void SetHorizontal(bool horizontal);
    // Places the bar and its arrows, squares as thick as the bar at both ends.
    virtual void LayoutScrollbar(int x, int y, int width, int height);
    // At most one unit short of the end.
    virtual bool IsAtEnd();
    virtual void ScrollToEnd();
    // A bevelled grey box.
    virtual void DrawThumb(Graphics* g, int x, int y, int width, int height);
    // The bar's length without the arrows.
    virtual int GetTrackSize();
    // 0 when the page exceeds the content, otherwise at least 8.
    virtual int GetThumbSize();
    virtual int GetThumbPosition();
    // Brings the value into range, enables (and shows) the bar when there is something to
    // scroll, and reports a value that changed.
    virtual void ClampValue();
    // Sets the value that puts the thumb at `position`.
    virtual void SetThumbPosition(int position);
    // -1 before the thumb, 1 after it, 0 on it.
    virtual int CompareWithThumb(int x, int y);

    void Update() override;
    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;
    using Widget::MouseDown;
    using Widget::MouseUp;

    void OnButtonPressed(int id) override;
    void OnButtonHeld(int id) override;
    using ButtonListener::OnButtonPressed;

    ScrollbuttonWidget* mUpButton;
    ScrollbuttonWidget* mDownButton;
    bool mInvisIfNoScroll = false;
    int mId;
    double mValue = 0;
    double mMaxValue = 0;
    double mPageSize = 0;
    bool mHorizontal = false;
    bool mPressedOnThumb = false;
    int mMouseDownThumbPos = 0;
    int mMouseDownX = 0;
    int mMouseDownY = 0;
    int mUpdateMode = 0; // track repeat: 0 none, 1 before the thumb, 2 after it
    int mUpdateAcc = 0;
    int mButtonAcc = 0;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    ScrollListener* mScrollListener;

private:
    // One page back (side 1) or forward (side 2).
    void StepPage(int side);
    void UpdateTrackRepeat();
};

} // namespace Mivo
