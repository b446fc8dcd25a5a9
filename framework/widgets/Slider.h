#pragma once
// A value from 0 to 1 chosen by dragging a thumb picture along a track picture, horizontal
// or vertical, or by pressing the track. A press on the track moves the value silently;
// drags report every change and every release reports the value.
//
// The track picture holds three equal cells: start cap, middle, end cap (side by side for a
// horizontal slider, stacked for a vertical one).
//
// Ownership: pictures and listener are borrowed; the listener must be set. Threads: main
// thread only.

#include "framework/widgets/Widget.h"

namespace Mivo {

class SliderListener;

class Slider : public Widget {
public:
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    // Clamps to 0..1 and redraws; the listener is not called.
    virtual void SetValue(double value);

    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;
    void MouseLeave() override;
    using Widget::MouseDown;
    using Widget::MouseUp;

    SliderListener* mListener;
    double mVal = 0;
    int mId;
    Image* mTrackImage;
    Image* mThumbImage;
    bool mDragging = false;
    int mRelX = 0;
    int mRelY = 0;
    bool mHorizontal = true;

private:
    // The thumb's leading edge along the slider's axis.
    int ThumbPosition();
    int ThumbLength();
    // Whether (x, y) lies on the thumb along the slider's axis.
    bool IsOnThumb(int x, int y);
    void DrawTrack(Graphics* g);
};

} // namespace Mivo
