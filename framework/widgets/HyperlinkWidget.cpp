/*
 * Paints a button as bare text. Draw makes sure a font exists, places the label within the widget,
 * then lays down the shadow, the label and the underline in that order, so the shadow stays
 * beneath. The hover flag is read while painting, so the pointer handlers run the button's part
 * first and then ask for a redraw.
 */
#include "framework/widgets/HyperlinkWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"

namespace Mivo {

HyperlinkWidget::HyperlinkWidget(int id, ButtonListener* listener) : ButtonWidget(id, listener)
{
    mDoFinger = true;
}

void HyperlinkWidget::EnsureFont()
{
    if (mFont == nullptr)
        mFont = new SysFont("SansSerif", 10);
}

void HyperlinkWidget::Draw(Graphics* g)
{
    EnsureFont();
    g->SetFont(mFont);
    int w = mWidth;
    int h = mHeight;
    int labelWidth = mFont->StringWidth(mLabel);
    int x = mJustification == 1 ? (w - labelWidth) / 2 : mJustification == 2 ? w - labelWidth : 0;
    // Unwrapped text is placed by its baseline: ascent 12 and height 20 give (12 + 20) / 2 - 1 =
    // 15.
    int y = mWordWrap ? (h - g->MeasureWrappedHeightUnicode(w, mLabel)) / 2 - 1 : (mFont->GetAscent() + h) / 2 - 1;
    int wrapJustify = mJustification - 1;

    if (mShadowOffsetX > 0 && mShadowOffsetY > 0) {
        g->SetColor(mShadowColor);
        if (mWordWrap)
            g->DrawWrappedTextUnicode(Rect(mShadowOffsetX, mShadowOffsetY + y, w, h), mLabel,
                                      mFont->GetLineSpacing(), wrapJustify);
        else
            g->DrawStringUnicode(mLabel, x + mShadowOffsetX, y + mShadowOffsetY);
    }
    g->SetColor(mIsOver ? mOverColor : mColor);
    if (mWordWrap)
        g->DrawWrappedTextUnicode(Rect(0, y, w, h), mLabel, mFont->GetLineSpacing(), wrapJustify);
    else
        g->DrawStringUnicode(mLabel, x, y);
    // One-pixel rows stack downwards, so a size of 0 draws no underline.
    for (int i = 0; i < mUnderlineSize; ++i)
        g->FillRect(x, y + mUnderlineOffset + i, labelWidth, 1);
}

void HyperlinkWidget::MouseEnter()
{
    ButtonWidget::MouseEnter();
    InvalidateDeep();
}

void HyperlinkWidget::MouseLeave()
{
    ButtonWidget::MouseLeave();
    InvalidateDeep();
}

} // namespace Mivo
