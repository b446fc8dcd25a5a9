/*
 * Keeps a checked state, reports it to a listener and draws the button to match. A change comes in
 * through SetChecked or a mouse release; both store the state first, then tell the listener, then
 * ask for a redraw. Draw tries the look of the disabled, pressed or hovered state, falls back to
 * DrawNormal when there is none, and puts the label on top.
 */
#include "game/shell/RadioButton.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/CheckboxListener.h"
#include "game/shell/ResourceId.h"

namespace Mivo {

namespace {

// The row count is repeated in the constructor's SetColors call and has to match it.
const int kRadioColors[][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};

bool HasArea(const Rect& rect) { return rect.mWidth > 0 && rect.mHeight > 0; }

} // namespace

RadioButton::RadioButton(Image* normalImage, Image* checkedImage, int id, CheckboxListener* listener,
                         Image* overImage, Image* downImage, Image* disabledImage)
    : mListener(listener), mId(id), mNormalImage(normalImage), mCheckedImage(checkedImage), mOverImage(overImage),
      mDownImage(downImage), mDisabledImage(disabledImage)
{
    SetColors(kRadioColors, 6);
    mHasTransparencies = true;
}

RadioButton::~RadioButton() = default;

void RadioButton::SetChecked(bool checked, bool tell)
{
    mChecked = checked;
    if (tell && mListener != nullptr)
        mListener->OnCheckboxToggled(mId, checked);
    Invalidate();
}

bool RadioButton::IsChecked() { return mChecked; }

void RadioButton::SetFont(Font* font) { mFont.reset(font != nullptr ? font->Duplicate() : nullptr); }

void RadioButton::MouseUp(int, int, int, int)
{
    // Not a toggle: clicking a checked button leaves it checked, and a release elsewhere unchecks
    // it. SetChecked is not used here, so overriding it does not catch clicks.
    mChecked = mIsOver;
    if (mListener != nullptr)
        mListener->OnCheckboxToggled(mId, mChecked);
    Invalidate();
}

bool RadioButton::DrawStatePicture(Graphics* g, Image* image, const Rect& srcRect)
{
    if (image != nullptr) {
        g->DrawImage(image, 0, 0);
        return true;
    }
    if (HasArea(srcRect) && mNormalImage != nullptr) {
        g->DrawImage(mNormalImage, 0, 0, srcRect);
        return true;
    }
    return false;
}

// Two pictures, or two parts of the normal one, or with neither picture the plain box; a
// lone picture without rectangles draws nothing.
void RadioButton::DrawNormal(Graphics* g)
{
    // mCheckedRect alone decides between whole pictures and parts; mUncheckedRect is not tested,
    // so it has to be set along with it.
    if (!HasArea(mCheckedRect) && mNormalImage != nullptr && mCheckedImage != nullptr)
        g->DrawImage(mChecked ? mCheckedImage : mNormalImage, 0, 0);
    else if (HasArea(mCheckedRect) && mNormalImage != nullptr)
        g->DrawImage(mNormalImage, 0, 0, mChecked ? mCheckedRect : mUncheckedRect);
    else if (mNormalImage == nullptr && mCheckedImage == nullptr)
        DrawPlainCheckBox(g, mWidth, mHeight, mChecked, mOuterColor, mInnerColor, mCrossColor);
}

void RadioButton::Draw(Graphics* g)
{
    const bool pressed = mIsDown && mIsOver && !mDisabled;
    bool drawn = false;
    // Hovering counts only while unchecked, so a checked button keeps its checked look under the
    // pointer.
    if (mDisabled)
        drawn = DrawStatePicture(g, mDisabledImage, mDisabledRect);
    else if (pressed)
        drawn = DrawStatePicture(g, mDownImage, mDownRect);
    else if (mIsOver && !mChecked)
        drawn = DrawStatePicture(g, mOverImage, mOverRect);
    if (!drawn)
        DrawNormal(g);
    DrawLabel(g, pressed ? 1 : 0);
}

void RadioButton::DrawLabel(Graphics* g, int offset)
{
    Font* font = mFont != nullptr ? mFont.get() : Res::FONT_DEFAULT;
    if (mLabel.empty() || font == nullptr)
        return;
    const int textWidth = font->StringWidth(mLabel);
    // A width of 100 and a text of 40 give x = 30 centred, 60 right and 0 left.
    const int x = mJustification == 0 ? (mWidth - textWidth) / 2 : mJustification == 1 ? mWidth - textWidth : 0;
    const int ascent = font->GetAscent();
    // This is the baseline: height 30 and ascent 12 give (30 + 12 - 2 - 1) / 2 = 19.
    const int y = (mHeight + ascent - ascent / 6 - 1) / 2;
    g->SetFont(font);
    g->SetColor(GetColor(mIsOver ? 1 : 0));
    g->DrawString(mLabel, x + offset, y + offset);
}

} // namespace Mivo
