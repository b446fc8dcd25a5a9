/*
 * Paints a scroll bar's arrow button, leaving press handling and reports to ButtonWidget. Draw
 * reads the pressed state once and uses it for both the bevel and the one-pixel shift of the
 * triangle, while mId, mHorizontal and mType choose the direction.
 */
#include "framework/widgets/ScrollbuttonWidget.h"

#include "framework/graphics/Graphics.h"

namespace Mivo {

namespace {

const Color kFace(212, 212, 212);
const Color kShade(132, 132, 132);
const Color kLight(255, 255, 255);
const Color kDark(0, 0, 0);

} // namespace

ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener) : ButtonWidget(id, listener) {}

void ScrollbuttonWidget::Draw(Graphics* g)
{
    int w = mWidth;
    int h = mHeight;
    g->SetColor(kFace);
    g->FillRect(0, 0, w, h);
    bool pressed = IsPressedDown();
    if (pressed) {
        g->SetColor(kShade);
        g->DrawRect(0, 0, w - 1, h - 1);
    } else {
        g->SetColor(kLight);
        g->FillRect(1, 1, w - 2, 1);
        g->FillRect(1, 1, 1, h - 2);
        g->SetColor(kDark);
        g->FillRect(0, h - 1, w, 1);
        g->FillRect(w - 1, 0, 1, h);
        g->SetColor(kShade);
        g->FillRect(1, h - 2, w - 2, 1);
        g->FillRect(w - 2, 1, 1, h - 2);
    }
    DrawArrow(g, pressed ? 1 : 0);
}

// Four strips of 1, 3, 5 and 7 pixels; `shift` moves the arrow with the pressed face.
void ScrollbuttonWidget::DrawArrow(Graphics* g, int shift)
{
    g->SetColor(mDisabled ? kShade : kDark);
    int w = mWidth;
    int h = mHeight;
    bool vertical = !mHorizontal && mType != 3 && mType != 4;
    if (vertical) {
        bool down = mId == 1 && mType != 1;
        for (int i = 0; i < 4; ++i) {
            // Strip i is 2 * i + 1 pixels wide, counted from the tip. In an unpressed 16 by 16 box
            // the down arrow has its tip at y 9 and its 7-pixel base at y 6; the up arrow runs
            // from tip 6 to base 9.
            int y = down ? (h - 4) / 2 + shift - i + 3 : (h - 4) / 2 + shift + i;
            g->FillRect(w / 2 - i - (1 - shift), y, 2 * i + 1, 1);
        }
        return;
    }
    bool right = mId == 1 && mType != 3;
    for (int i = 0; i < 4; ++i) {
        int x = right ? (w - 4) / 2 + shift - i + 3 : (w - 4) / 2 + shift + i;
        g->FillRect(x, h / 2 - i - (1 - shift), 1, 2 * i + 1);
    }
}

} // namespace Mivo
