/*
 * Draws a button as a stretched frame with a centred label over it. Draw hands over to
 * ButtonWidget when there is no frame picture; otherwise the width of mNormalRect decides between
 * stretching the whole picture and letting DrawStateFrame choose a part. The press offset is
 * applied to the shared Graphics and taken back at the end.
 */
#include "framework/widgets/DialogButton.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"

namespace Mivo {

namespace {

constexpr int kDialogButtonColors[][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                          {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};

} // namespace

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage)
{
    SetColors(kDialogButtonColors, 6);
    mDoFinger = true;
}

void DialogButton::EnsureFont()
{
    if (mFont == nullptr && !mLabel.empty())
        mFont = new SysFont("Arial Unicode MS", 12);
}

void DialogButton::DrawStateFrame(Graphics* g, bool pressed)
{
    Rect whole(0, 0, mWidth, mHeight);
    // Disabled comes first, but only with a source rectangle of its own; then pressed, then the
    // fade, then plain hovering.
    if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0) {
        g->DrawImageFrame(mDisabledRect, whole, mComponentImage);
    } else if (pressed) {
        g->DrawImageFrame(mDownRect, whole, mComponentImage);
    } else if (mOverAlpha > 0) {
        // The normal part is needed underneath only while the hovered one is translucent: at 0.5
        // the tint alpha is 127, at 1 it is 255 and covers fully.
        if (mOverAlpha < 1)
            g->DrawImageFrame(mNormalRect, whole, mComponentImage);
        bool tint = g->GetTintImages();
        Color color = g->GetColor();
        g->SetColor(Color(255, 255, 255, int(mOverAlpha * 255)));
        g->SetTintImages(true);
        g->DrawImageFrame(mOverRect, whole, mComponentImage);
        g->SetTintImages(tint);
        g->SetColor(color);
    } else {
        g->DrawImageFrame(mIsOver ? mOverRect : mNormalRect, whole, mComponentImage);
    }
}

void DialogButton::Draw(Graphics* g)
{
    if (mBtnNoDraw)
        return;
    if (mComponentImage == nullptr) {
        ButtonWidget::Draw(g);
        return;
    }
    EnsureFont();
    bool pressed = IsPressedDown();
    if (mNormalRect.mWidth != 0) {
        DrawStateFrame(g, pressed);
        // Translated after the frame is drawn, so here only the label moves.
        if (pressed)
            g->Translate(mTranslateX, mTranslateY);
    } else {
        // The whole frame moves with the press in this mode.
        if (pressed)
            g->Translate(mTranslateX, mTranslateY);
        g->DrawImageFrame(Rect(0, 0, mWidth, mHeight), mComponentImage);
    }
    if (mFont != nullptr) {
        g->SetFont(mFont);
        g->SetColor(GetColor(mIsOver ? 1 : 0));
        int ascent = mFont->GetAscent();
        // A 40-pixel label on a 100-pixel button starts at 30.
        int x = mTextOffsetX + (mWidth - mFont->StringWidth(mLabel)) / 2;
        int y = mTextOffsetY + (mHeight + ascent - ascent / 6 - mFont->GetAscentPadding() - 1) / 2;
        g->DrawString(mLabel, x, y);
    }
    if (pressed)
        g->Translate(-mTranslateX, -mTranslateY);
}

} // namespace Mivo
