/*
 * Places a frame around a bar, passes amounts to its segments by index and draws the segments over
 * the frame.
 */
#include "game/board/SegmentBar.h"

namespace Mivo {

void SegmentBar::SetPosition(float x, float y)
{
    X = x;
    Y = y;
    // With the default offset, x 50 puts the frame at 40.
    Frame.mX = x + FrameOffsetX;
    Frame.mY = y + FrameOffsetY;
    Frame.mCentred = false;
}

void SegmentBar::AddToSegment(int index, float amount)
{
    if (index < 0 || index >= kSegments)
        return;
    BarSegment& segment = Segments[size_t(index)];
    segment.SetValue(segment.Value + amount, false);
}

void SegmentBar::Draw(Graphics& g)
{
    Frame.Draw(g, 255);
    for (BarSegment& segment : Segments)
        segment.Draw(g);
}

} // namespace Mivo
