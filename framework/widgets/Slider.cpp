/*
 * Maps a thumb picture's place along a track to a value from 0 to 1 and back. MouseDown either
 * grips the thumb, storing the pointer's offset within it, or jumps the value; MouseDrag acts only
 * after a grip, and MouseUp ends it and reports. Thumb length and position are computed from the
 * picture and mVal each time, so hit tests follow the drawing.
 */
#include "framework/widgets/Slider.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/widgets/SliderListener.h"

#include <algorithm>

namespace Mivo {

namespace {

constexpr int kSliderCursorPointer = 0;
constexpr int kSliderCursorDragging = 2;

} // namespace

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage)
{
}

void Slider::SetValue(double value)
{
    mVal = std::clamp(value, 0.0, 1.0);
    InvalidateDeep();
}

int Slider::ThumbLength()
{
    if (mThumbImage == nullptr)
        return 0;
    return mHorizontal ? mThumbImage->GetWidth() : mThumbImage->GetHeight();
}

int Slider::ThumbPosition()
{
    // The thumb's leading edge covers only the free length: a 200-pixel slider with a 20-pixel
    // thumb at 0.5 puts it at 90.
    return int(((mHorizontal ? mWidth : mHeight) - ThumbLength()) * mVal);
}

bool Slider::IsOnThumb(int x, int y)
{
    int along = mHorizontal ? x : y;
    int edge = ThumbPosition();
    return along >= edge && along < edge + ThumbLength();
}

// The signed click count is ignored, so a press of any button can grip the thumb or move the
// value.
void Slider::MouseDown(int x, int y, int)
{
    if (IsOnThumb(x, y)) {
        SetCursor(kSliderCursorDragging);
        if (mHorizontal)
            mRelX = x - ThumbPosition();
        else
            mRelY = y - ThumbPosition();
        mDragging = true;
        return;
    }
    SetValue(mHorizontal ? double(x) / mWidth : double(y) / mHeight);
}

void Slider::MouseMove(int x, int y)
{
    SetCursor(IsOnThumb(x, y) ? kSliderCursorDragging : kSliderCursorPointer);
}

void Slider::MouseDrag(int x, int y)
{
    if (!mDragging)
        return;
    int span = (mHorizontal ? mWidth : mHeight) - ThumbLength();
    if (span <= 0)
        return; // no room to move: the value stays
    // Subtracting the grip offset keeps the same point of the thumb under the pointer.
    double value = mHorizontal ? double(x - mRelX) / span : double(y - mRelY) / span;
    value = std::clamp(value, 0.0, 1.0);
    if (value == mVal)
        return;
    mVal = value;
    mListener->OnSliderMoved(mId, mVal);
    InvalidateDeep();
}

void Slider::MouseUp(int, int)
{
    mDragging = false;
    SetCursor(kSliderCursorPointer);
    mListener->OnSliderMoved(mId, mVal);
}

void Slider::MouseLeave()
{
    // During a drag the pointer may leave the slider, and the dragging cursor stays.
    if (!mDragging)
        SetCursor(kSliderCursorPointer);
}

void Slider::DrawTrack(Graphics* g)
{
    int w = mWidth;
    int h = mHeight;
    if (mHorizontal) {
        int c = mTrackImage->GetWidth() / 3;
        int d = mTrackImage->GetHeight();
        int top = (h - d) / 2;
        g->DrawImage(mTrackImage, 0, top, Rect(0, 0, c, d));
        if (c > 0) {
            // The clip goes on a copy, so the end cap is drawn with the caller's own clip. For w
            // 100 and c 30 the loop draws tiles at 30 and 60, and the clip cuts the second at 70,
            // where the end cap starts.
            Graphics middle(*g);
            middle.ClipRect(c, top, w - 2 * c, d);
            for (int i = 0; i < (w - c - 1) / c; ++i)
                middle.DrawImage(mTrackImage, c * (i + 1), top, Rect(c, 0, c, d));
        }
        g->DrawImage(mTrackImage, w - c, top, Rect(2 * c, 0, c, d));
        return;
    }
    int c = mTrackImage->GetWidth();
    int d = mTrackImage->GetHeight() / 3;
    g->DrawImage(mTrackImage, 0, 0, Rect(0, 0, c, d));
    if (d > 0) {
        Graphics middle(*g);
        middle.ClipRect(0, d, c, h - 2 * d);
        for (int i = 0; i < (h - d - 1) / d; ++i)
            middle.DrawImage(mTrackImage, 0, d * (i + 1), Rect(0, d, c, d));
    }
    g->DrawImage(mTrackImage, 0, h - d, Rect(0, 2 * d, c, d));
}

void Slider::Draw(Graphics* g)
{
    if (mTrackImage != nullptr)
        DrawTrack(g);
    if (mThumbImage == nullptr)
        return;
    int tw = mThumbImage->GetWidth();
    int th = mThumbImage->GetHeight();
    // Uses the same formula as ThumbPosition; the two must change together or presses would miss
    // the drawn thumb.
    if (mHorizontal)
        g->DrawImage(mThumbImage, int((mWidth - tw) * mVal), (mHeight - th) / 2);
    else
        g->DrawImage(mThumbImage, (mWidth - tw) / 2, int((mHeight - th) * mVal));
}

} // namespace Mivo
