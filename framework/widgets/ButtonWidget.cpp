/*
 * Implements a push button that draws itself from state pictures or, without a normal or down
 * picture, as a bevelled box. Mouse events report to the listener by id and request a redraw where
 * the look may change, while Update reports holding and moves the hover fade held in mOverAlpha.
 * Draw works out the pressed state and label position, then hands over to DrawPictureLook or
 * DrawBoxLook. The listener is called without a null check, so it must be valid for as long as
 * events or updates arrive.
 */
#include "framework/widgets/ButtonWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/images/Image.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Mivo {

namespace {

// By index: 0 label, 1 label when hovered or pressed with pictures, 2 dark edge, 3 light edge, 4
// inner shade, 5 box fill.
constexpr int kButtonColors[][3] = {{0, 0, 0},       {0, 0, 0},       {0, 0, 0},
                                    {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};

} // namespace

ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : mId(id), mButtonListener(listener)
{
    SetColors(kButtonColors, 6);
    mHasAlpha = true;
}

ButtonWidget::~ButtonWidget()
{
    delete mFont;
}

// The default font is made only when there is a label to draw, so a button without one may keep a
// null font; Draw and DrawLabel allow for that.
void ButtonWidget::EnsureFont()
{
    if (mFont == nullptr && !mLabel.empty())
        mFont = new SysFont("Arial Unicode MS", 10);
}

void ButtonWidget::SetFont(Font* font)
{
    delete mFont;
    // The button keeps its own duplicate, which its destructor deletes. After a null font, the
    // next Draw of a labelled button creates the default again.
    mFont = font != nullptr ? font->Duplicate() : nullptr;
}

bool ButtonWidget::IsPressedDown()
{
    return mIsDown && mIsOver && !mDisabled;
}

// A state has a picture either as its own image or as a source rectangle with nonzero width.
bool ButtonWidget::HasPicture(Image* image, const Rect& srcRect) const
{
    return image != nullptr || srcRect.mWidth != 0;
}

void ButtonWidget::DrawStateImage(Graphics* g, Image* image, const Rect& srcRect, int x, int y)
{
    // A rectangle takes priority and selects a part of mButtonImage, whichever image was passed
    // in, so one sheet can hold all the states.
    if (srcRect.mWidth != 0)
        g->DrawImage(mButtonImage, x, y, srcRect);
    else
        g->DrawImage(image, x, y);
}

void ButtonWidget::Update()
{
    Widget::Update();
    if (mIsDown && mIsOver)
        mButtonListener->OnButtonHeld(mId);
    // Read after Widget::Update and the listener call, so it reflects the hover state they leave
    // behind.
    bool fadeIn = mIsOver;
    if (!mIsDown && !mIsOver) {
        if (mOverAlpha > 0) {
            // With a speed of 0.25 a full hover picture fades out in four updates; with speed 0 it
            // vanishes at once.
            mOverAlpha = mOverAlphaSpeed > 0 ? std::max(0.0, mOverAlpha - mOverAlphaSpeed) : 0;
            Invalidate();
        }
        // The fade-out needs the button released as well as unhovered. If it is held with the
        // pointer outside, neither branch changes mOverAlpha.
        return;
    }
    if (fadeIn && mOverAlphaFadeInSpeed > 0 && mOverAlpha < 1) {
        mOverAlpha = std::min(1.0, mOverAlpha + mOverAlphaFadeInSpeed);
        Invalidate();
    }
}

void ButtonWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    // Without a disabled picture the button looks the same, apart from a pressed state, so no
    // redraw is requested.
    if (HasPicture(mDisabledImage, mDisabledRect))
        Invalidate();
}

bool ButtonWidget::HoverChangesLook()
{
    // Differing colours 0 and 1 count because the label changes colour on hover.
    return mIsDown || HasPicture(mOverImage, mOverRect) || !(GetColor(0) == GetColor(1));
}

void ButtonWidget::MouseEnter()
{
    // Without a fade-in, an unfinished fade-out is dropped so that the hover picture is drawn at
    // full strength.
    if (mOverAlphaFadeInSpeed == 0 && mOverAlpha > 0)
        mOverAlpha = 0;
    if (HoverChangesLook())
        Invalidate();
    mButtonListener->OnButtonHover(mId);
}

void ButtonWidget::MouseLeave()
{
    if (mOverAlphaSpeed == 0 && mOverAlpha > 0)
        mOverAlpha = 0;
    else if (mOverAlphaSpeed > 0 && mOverAlpha == 0)
        mOverAlpha = 1; // the hovered picture fades out from full
    if (HoverChangesLook())
        Invalidate();
    mButtonListener->OnButtonHoverEnd(mId);
}

void ButtonWidget::MouseMove(int x, int y)
{
    mButtonListener->OnButtonPointerMove(mId, x, y);
}

void ButtonWidget::MouseDown(int x, int y, int button, int clickCount)
{
    Widget::MouseDown(x, y, button, clickCount);
    // The listener's default two-argument press forwards to the one-argument form, so overriding
    // either is enough.
    mButtonListener->OnButtonPressed(mId, clickCount);
    Invalidate();
}

void ButtonWidget::MouseUp(int, int, int, int)
{
    // Only the hover state decides: the release position may lie anywhere.
    if (mIsOver && mWidgetManager != nullptr && mWidgetManager->mHasFocus)
        mButtonListener->OnButtonClicked(mId);
    Invalidate();
}

void ButtonWidget::DrawHoverBlend(Graphics* g, Image* hovered, const Rect& hoveredRect)
{
    // Tint and colour are saved and put back, since the label and later drawing use the same
    // Graphics.
    bool tint = g->GetTintImages();
    Color color = g->GetColor();
    // The alpha scales to 0..255 and truncates: 0.5 gives 127.
    g->SetColor(Color(255, 255, 255, int(mOverAlpha * 255)));
    g->SetTintImages(true);
    DrawStateImage(g, hovered, hoveredRect, 0, 0);
    g->SetTintImages(tint);
    g->SetColor(color);
}

void ButtonWidget::DrawLabel(Graphics* g, int x, int y, int colorIndex)
{
    if (mFont == nullptr)
        return;
    g->SetColor(GetColor(colorIndex));
    g->DrawString(mLabel, x, y);
}

void ButtonWidget::Draw(Graphics* g)
{
    if (mBtnNoDraw)
        return;
    EnsureFont();
    g->SetFont(mFont);
    // mInverted swaps the two looks: an inverted button appears pressed at rest and raised while
    // held down.
    bool pressed = IsPressedDown() != mInverted;
    int labelX = 0;
    int labelY = 0;
    if (mFont != nullptr) {
        int labelWidth = mFont->StringWidth(mLabel);
        // 0 centres, 1 aligns right and other values align left: a 40-wide label on a 100-wide
        // button starts at 30, 60 or 0.
        labelX = mLabelJustify == 0 ? (mWidth - labelWidth) / 2 : mLabelJustify == 1 ? mWidth - labelWidth : 0;
        int ascent = mFont->GetAscent();
        // With height 30 and ascent 12 this is (30 + 12 - 2 - 1) / 2 = 19.
        labelY = (mHeight + ascent - ascent / 6 - 1) / 2;
    }
    if (HasPicture(mButtonImage, mNormalRect) || HasPicture(mDownImage, mDownRect))
        DrawPictureLook(g, pressed, labelX, labelY);
    else
        DrawBoxLook(g, pressed, labelX, labelY);
}

void ButtonWidget::DrawPictureLook(Graphics* g, bool pressed, int labelX, int labelY)
{
    bool hasNormal = HasPicture(mButtonImage, mNormalRect);
    bool hasOver = HasPicture(mOverImage, mOverRect);
    if (pressed) {
        // Without a down picture, the hover or normal one is drawn a pixel right and down to
        // suggest the press. The label shifts by the same pixel in every case.
        if (HasPicture(mDownImage, mDownRect))
            DrawStateImage(g, mDownImage, mDownRect, 0, 0);
        else if (hasOver)
            DrawStateImage(g, mOverImage, mOverRect, 1, 1);
        else
            DrawStateImage(g, mButtonImage, mNormalRect, 1, 1);
        DrawLabel(g, labelX + 1, labelY + 1, 1);
        return;
    }
    // The disabled picture is tested before the hover cases, so hovering does not replace it.
    if (mDisabled && HasPicture(mDisabledImage, mDisabledRect)) {
        DrawStateImage(g, mDisabledImage, mDisabledRect, 0, 0);
    } else if (mOverAlpha > 0 && hasOver) {
        // The normal picture is needed underneath only while the hover picture is partly
        // transparent.
        if (hasNormal && mOverAlpha < 1)
            DrawStateImage(g, mButtonImage, mNormalRect, 0, 0);
        DrawHoverBlend(g, mOverImage, mOverRect);
    } else if ((mIsOver || mIsDown) && hasOver) {
        // Reached with mOverAlpha at 0, as on a button that uses no fade: the hover picture is
        // drawn without blending.
        DrawStateImage(g, mOverImage, mOverRect, 0, 0);
    } else if (hasNormal) {
        DrawStateImage(g, mButtonImage, mNormalRect, 0, 0);
    }
    DrawLabel(g, labelX, labelY, mIsOver ? 1 : 0);
}

void ButtonWidget::DrawBoxLook(Graphics* g, bool pressed, int labelX, int labelY)
{
    int w = mWidth;
    int h = mHeight;
    if (!mFrameNoDraw) {
        g->SetColor(GetColor(5));
        g->FillRect(0, 0, w, h);
        // Edges: light over dark while raised, dark over light while pressed.
        const Color& topLeft = GetColor(pressed ? 2 : 3);
        const Color& bottomRight = GetColor(pressed ? 3 : 2);
        g->SetColor(topLeft);
        // Stopping one pixel short leaves the top right and bottom left corners to the other edge
        // colour.
        g->FillRect(0, 0, w - 1, 1);
        g->FillRect(0, 0, 1, h - 1);
        g->SetColor(bottomRight);
        g->FillRect(0, h - 1, w, 1);
        g->FillRect(w - 1, 0, 1, h);
        g->SetColor(GetColor(4));
        // The inner shade lies beside the dark edge: under the top and left when pressed, inside
        // the bottom and right when raised.
        if (pressed) {
            g->FillRect(1, 1, w - 3, 1);
            g->FillRect(1, 1, 1, h - 3);
        } else {
            g->FillRect(1, h - 2, w - 2, 1);
            g->FillRect(w - 2, 1, 1, h - 2);
        }
    }
    // The label moves with the pressed look even when the frame is not drawn.
    int shift = pressed ? 1 : 0;
    DrawLabel(g, labelX + shift, labelY + shift, mIsOver ? 1 : 0);
}

} // namespace Mivo
