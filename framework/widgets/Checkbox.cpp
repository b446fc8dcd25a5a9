/*
 * Flips, stores and draws a two-state box. A press and SetChecked both store the new state first,
 * then tell the listener, then ask for a redraw, so a listener that calls IsChecked back already
 * gets the new value. Draw picks one of three looks from the pictures and the width of
 * mCheckedRect.
 */
#include "framework/widgets/Checkbox.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/CheckboxListener.h"

namespace Mivo {

Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
    : mListener(listener), mId(id), mUncheckedImage(uncheckedImage), mCheckedImage(checkedImage)
{
    mDoFinger = true;
}

void Checkbox::SetChecked(bool checked, bool notify)
{
    mChecked = checked;
    if (notify && mListener != nullptr)
        mListener->OnCheckboxToggled(mId, mChecked);
    Invalidate();
}

bool Checkbox::IsChecked()
{
    return mChecked;
}

void Checkbox::MouseDown(int x, int y, int button, int clickCount)
{
    Widget::MouseDown(x, y, button, clickCount);
    mChecked = !mChecked;
    if (mListener != nullptr)
        mListener->OnCheckboxToggled(mId, mChecked);
    Invalidate();
}

void Checkbox::Draw(Graphics* g)
{
    // Zero width in mCheckedRect means no parts were chosen, so whole pictures are used and both
    // must exist.
    if (mCheckedRect.mWidth == 0 && mCheckedImage != nullptr && mUncheckedImage != nullptr) {
        g->DrawImage(mChecked ? mCheckedImage : mUncheckedImage, 0, 0);
        return;
    }
    if (mCheckedRect.mWidth != 0 && mUncheckedImage != nullptr) {
        g->DrawImage(mUncheckedImage, 0, 0, mChecked ? mCheckedRect : mUncheckedRect);
        return;
    }
    if (mCheckedImage == nullptr && mUncheckedImage == nullptr)
        DrawPlainCheckBox(g, mWidth, mHeight, mChecked, mOutlineColor, mBkgColor, mCheckColor);
}

void DrawPlainCheckBox(Graphics* g, int width, int height, bool checked, const Color& outline,
                       const Color& background, const Color& cross)
{
    g->SetColor(outline);
    g->FillRect(0, 0, width, height);
    g->SetColor(background);
    // The outline is the rim this smaller fill leaves: a 20 by 20 box gets an 18 by 18 background.
    g->FillRect(1, 1, width - 2, height - 2);
    if (checked) {
        g->SetColor(cross);
        g->DrawLine(1, 1, width - 2, height - 2);
        g->DrawLine(width - 1, 1, 1, height - 2);
    }
}

} // namespace Mivo
