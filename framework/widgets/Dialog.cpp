/*
 * Builds, measures, draws and drags a dialog box and can run the application loop until it has an
 * answer. The constructor creates the buttons for the mode; attaching hands them to the manager,
 * and Resize places them from the same insets that MeasureHeight and Draw use, so a change to the
 * spacing in one of these must be repeated in the others. A button click comes back through
 * OnButtonClicked, which stores the result that ends RunModal. A small state object shared with
 * RunModal outlives the dialog and carries its last result.
 */
#include "framework/widgets/Dialog.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/images/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Mivo {

namespace {

// The labels live as long as the program, so buttons may keep referring to them.
const std::wstring kYesLabel = L"YES";
const std::wstring kNoLabel = L"NO";
const std::wstring kOkLabel = L"OK";
const std::wstring kCancelLabel = L"CANCEL";

constexpr int kDefaultButtonHeight = 24;
constexpr int kDragMargin = 8; // how far a dialog may pass a screen edge, and the pointer its own
constexpr int kCursorPointer = 0;
constexpr int kCursorDragging = 2;

// One row per entry of the dialog's colour table; the constructor replaces rows 3 and 4 once it
// knows whether the buttons have a picture.
const int kDialogColors[][3] = {
    {255, 255, 255}, {255, 255, 0}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {80, 80, 80}, {255, 255, 255},
};

DialogButton* MakeButton(Image* image, int id, ButtonListener* listener, const std::wstring& label)
{
    auto* button = new DialogButton(image, id, listener);
    button->mLabel = label;
    return button;
}

} // namespace

Dialog::Dialog(Image* componentImage, Image* buttonComponentImage, int dialogId, bool isModal,
               const std::wstring& header, const std::wstring& lines, const std::wstring& footer, int buttonMode)
    : mDialogListener(gMivoAppBase), mComponentImage(componentImage), mDialogHeader(header), mDialogFooter(footer),
      mDialogLines(lines), mButtonMode(buttonMode),
      mButtonHeight(buttonComponentImage != nullptr ? buttonComponentImage->GetHeight() : kDefaultButtonHeight),
      mId(dialogId), mIsModal(isModal), mModalState(std::make_shared<ModalState>())
{
    mHasTransparencies = true;
    mHasAlpha = true;
    mPriority = 1;
    // The buttons must exist before the colours are set below, because SetColor passes the label
    // colours on to them. Modes other than 1, 2 and 3 leave both pointers null, which the other
    // methods check for.
    if (buttonMode == 1 || buttonMode == 2) {
        mYesButton = MakeButton(buttonComponentImage, kYesButtonId, this, buttonMode == 1 ? kYesLabel : kOkLabel);
        mNoButton = MakeButton(buttonComponentImage, kNoButtonId, this, buttonMode == 1 ? kNoLabel : kCancelLabel);
    } else if (buttonMode == 3) {
        mYesButton = MakeButton(buttonComponentImage, kYesButtonId, this, footer);
    }
    SetColors(kDialogColors, 7);
    // Plain buttons have a light face: their labels start black.
    Color labels = buttonComponentImage == nullptr ? Color(0, 0, 0) : Color(255, 255, 255);
    Dialog::SetColor(3, labels);
    Dialog::SetColor(4, labels);
}

Dialog::~Dialog()
{
    // Tells a RunModal still on the stack that its dialog is gone and leaves it the result, since
    // it can no longer read the members.
    mModalState->mAlive = false;
    mModalState->mResult = mResult;
    delete mYesButton;
    delete mNoButton;
}

void Dialog::SetButtonsFont(Font* font)
{
    if (mYesButton != nullptr)
        mYesButton->SetFont(font);
    if (mNoButton != nullptr)
        mNoButton->SetFont(font);
}

void Dialog::SetTitleFont(Font* font)
{
    // The font must not be null. The copy is made before reset frees the old one, so passing the
    // dialog's present title font works.
    mHeaderFont.reset(font->Duplicate());
}

void Dialog::SetBodyFont(Font* font)
{
    mLinesFont.reset(font->Duplicate());
}

// Creates fonts as late as possible: those set before the first measuring or drawing are kept, and
// the defaults fill in for the rest.
void Dialog::EnsureFonts()
{
    if (mHeaderFont == nullptr)
        mHeaderFont = std::make_unique<SysFont>("Arial Unicode MS", 14);
    if (mLinesFont == nullptr)
        mLinesFont = std::make_unique<SysFont>("Arial Unicode MS", 12);
}

int Dialog::SideInsets() const
{
    return mContentInsets.mLeft + mBackgroundInsets.mLeft + mContentInsets.mRight + mBackgroundInsets.mRight;
}

// Adds up the insets and the parts that are present; a gap goes in front of a part only when
// another stands above it. With default insets, no text and one 24-pixel button the result is 48 +
// 24 + 8 = 80.
int Dialog::MeasureHeight(int width)
{
    EnsureFonts();
    int height = mBackgroundInsets.mTop + mBackgroundInsets.mBottom + mContentInsets.mBottom + mContentInsets.mTop;
    bool counted = false;
    if (!mDialogHeader.empty()) {
        height += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding();
        counted = true;
    }
    if (!mDialogLines.empty()) {
        if (counted)
            height += mSpaceAfterHeader;
        Graphics measure;
        measure.SetFont(mLinesFont.get());
        // The wrapping width must equal that of the body rectangle in Draw, or the lines would
        // break differently from what was measured. At width 300 with default insets both are 300
        // - 48 - 4 = 248.
        height += MeasureWrappedHeight(&measure, width - SideInsets() - 4, mDialogLines,
                                       mLinesFont->GetLineSpacing() + mLineSpacingOffset);
        counted = true;
    }
    if (!mDialogFooter.empty() && mButtonMode != 3) {
        if (counted)
            height += 8;
        height += mHeaderFont->GetLineSpacing();
        counted = true;
    }
    if (mYesButton != nullptr || mNoButton != nullptr) {
        if (counted)
            height += 8;
        height += mButtonHeight + 8;
    }
    return height;
}

bool Dialog::IsModal()
{
    return mIsModal;
}

int Dialog::RunModal(bool closeAfter)
{
    MivoAppBase* app = gMivoAppBase;
    if (app == nullptr)
        return mResult;
    // A step may close and delete this dialog; the shared state outlives it.
    std::shared_ptr<ModalState> state = mModalState;
    int dialogId = mId;
    bool running = true;
    // The loop body runs at least once, and mAlive is tested straight after the step, before the
    // loop condition reads members of a dialog that may be deleted.
    do {
        running = app->StepMainLoop();
        if (!state->mAlive)
            return state->mResult;
    } while (running && !app->mShutdown && mWidgetManager != nullptr && mResult == kNoResult);
    // Result and id are held in locals, so nothing is read from the dialog once CloseDialog has
    // been called.
    int result = mResult;
    if (closeAfter)
        app->CloseDialog(dialogId);
    return result;
}

void Dialog::OnAttached(WidgetManager* manager)
{
    Widget::OnAttached(manager);
    if (mYesButton != nullptr)
        manager->AddWidget(mYesButton);
    if (mNoButton != nullptr)
        manager->AddWidget(mNoButton);
}

void Dialog::OnDetached(WidgetManager* manager)
{
    Widget::OnDetached(manager);
    if (mYesButton != nullptr)
        manager->RemoveWidget(mYesButton);
    if (mNoButton != nullptr)
        manager->RemoveWidget(mNoButton);
}

void Dialog::Draw(Graphics* g)
{
    EnsureFonts();
    int w = mWidth;
    int h = mHeight;
    Rect frame(mContentInsets.mLeft, mContentInsets.mTop, w - mContentInsets.mRight - mContentInsets.mLeft,
               h - mContentInsets.mBottom - mContentInsets.mTop);
    if (mComponentImage != nullptr) {
        g->DrawImageFrame(frame, mComponentImage);
    } else {
        // The flat panel has fixed 12-pixel margins and does not follow mContentInsets.
        g->SetColor(GetColor(6));
        g->DrawRect(12, 12, w - 25, h - 25);
        g->SetColor(GetColor(5));
        g->FillRect(13, 13, w - 26, h - 26);
        // The two shadow strips meet without overlapping, so the translucent black is not laid
        // down twice in the corner. In a 200 by 100 dialog the right strip covers rows 24 to 87
        // and the bottom one rows 88 to 99.
        g->SetColor(Color(0, 0, 0, 128));
        g->FillRect(w - 12, 24, 12, h - 36);
        g->FillRect(24, h - 12, w - 24, 12);
    }

    int y = mBackgroundInsets.mTop + mContentInsets.mTop;
    if (!mDialogHeader.empty()) {
        // Text is placed by its baseline, so y goes down by the ascent first and by the rest of
        // the height afterwards. From y 24 with height 20, ascent 16 and padding 2, the baseline
        // is 38 and the body starts at 24 + 18 + 10 = 52.
        y += mHeaderFont->GetAscent() - mHeaderFont->GetAscentPadding();
        g->SetFont(mHeaderFont.get());
        g->SetColor(GetColor(0));
        DrawCenteredText(g, y, mDialogHeader);
        y += mHeaderFont->GetHeight() - mHeaderFont->GetAscent() + mSpaceAfterHeader;
    }
    g->SetFont(mLinesFont.get());
    g->SetColor(GetColor(1));
    Rect body(mContentInsets.mLeft + mBackgroundInsets.mLeft + 2, y, w - SideInsets() - 4, 0);
    y += DrawWrappedText(g, body, mDialogLines, mLinesFont->GetLineSpacing() + mLineSpacingOffset, mTextAlign);
    if (!mDialogFooter.empty() && mButtonMode != 3) {
        y += mHeaderFont->GetLineSpacing() + 8;
        g->SetFont(mHeaderFont.get());
        g->SetColor(GetColor(2));
        DrawCenteredText(g, y, mDialogFooter);
    }
}

// The buttons are separate top-level widgets, so they have to be put back in front whenever the
// dialog's place in the order changes.
void Dialog::ZOrderChanged()
{
    if (mWidgetManager == nullptr)
        return;
    if (mYesButton != nullptr)
        mWidgetManager->PlaceInFront(mYesButton, this);
    if (mNoButton != nullptr)
        mWidgetManager->PlaceInFront(mNoButton, this);
}

void Dialog::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
    if (index != 3 && index != 4)
        return;
    // Dialog entries 3 and 4 become the button's entries 0 and 1, its normal and hovered label
    // colours.
    for (DialogButton* button : {mYesButton, mNoButton}) {
        if (button != nullptr)
            button->SetColor(index - 3, color);
    }
}

void Dialog::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    LayoutButtons(x, y, width, height);
}

// The buttons sit on the bottom inset line, in root coordinates.
void Dialog::LayoutButtons(int x, int y, int width, int height)
{
    // A 300 by 200 dialog at (100, 50) with default insets and 24-pixel buttons gives left 124 and
    // top 202. Each of two buttons is (300 - 48 - 8) / 2 = 122 wide; the second starts at 254 and
    // ends at 376, exactly on the right inset.
    int left = x + mContentInsets.mLeft + mBackgroundInsets.mLeft;
    int top = y + height - mBackgroundInsets.mBottom - mContentInsets.mBottom - mButtonHeight;
    if (mYesButton != nullptr && mNoButton != nullptr) {
        int buttonWidth = (width - SideInsets() - mButtonHorzSpacing - 2 * mButtonSidePadding) / 2;
        mYesButton->Resize(left + mButtonSidePadding, top, buttonWidth, mButtonHeight);
        mNoButton->Resize(left + mButtonSidePadding + buttonWidth + mButtonHorzSpacing, top, buttonWidth,
                          mButtonHeight);
    } else if (mYesButton != nullptr) {
        // A lone button fills the width between the insets; mButtonSidePadding applies to pairs.
        mYesButton->Resize(left, top, width - SideInsets(), mButtonHeight);
    }
}

void Dialog::MouseDown(int x, int y, int button, int clickCount)
{
    Widget::MouseDown(x, y, button, clickCount);
    if (mDragEnabled && clickCount == 1) {
        SetCursor(kCursorDragging);
        mDragging = true;
        // The grabbed point is kept in the dialog's own coordinates, which MouseDrag compares with
        // later pointer positions.
        mDragMouseX = x;
        mDragMouseY = y;
    }
}

void Dialog::MouseUp(int, int, int, int)
{
    if (!mDragging)
        return;
    SetCursor(kCursorPointer);
    mDragging = false;
}

// The dialog may pass each screen edge by at most the margin, and the pointer keeps the
// margin inside the dialog.
void Dialog::MouseDrag(int x, int y)
{
    if (!mDragging || mWidgetManager == nullptr)
        return;
    int rootWidth = mWidgetManager->mWidth;
    int rootHeight = mWidgetManager->mHeight;
    // Moves the dialog so that the grabbed point follows the pointer: with mX 100, a grab at 30
    // and the pointer at 45, newX is 115.
    int newX = std::max(mX + x - mDragMouseX, -kDragMargin);
    if (newX + mWidth > rootWidth + kDragMargin)
        newX = rootWidth - mWidth + kDragMargin;
    int newY = std::max(mY + y - mDragMouseY, -kDragMargin);
    if (newY + mHeight > rootHeight + kDragMargin)
        newY = rootHeight - mHeight + kDragMargin;
    // Must run before Move, as it needs the old mX. An unhindered move leaves the grab point alone
    // (45 + 100 - 115 = 30); at a screen edge it shifts to where the pointer now is. The inner max
    // keeps the upper bound from dropping below the lower one in dialogs narrower than 17 pixels,
    // as std::clamp requires.
    mDragMouseX = std::clamp(x + mX - newX, kDragMargin, std::max(kDragMargin, mWidth - kDragMargin - 1));
    mDragMouseY = std::clamp(y + mY - newY, kDragMargin, std::max(kDragMargin, mHeight - kDragMargin - 1));
    Move(newX, newY);
}

void Dialog::OnButtonPressed(int id)
{
    if ((id == kYesButtonId || id == kNoButtonId) && mDialogListener != nullptr)
        mDialogListener->OnDialogButtonPressed(mId, id);
}

void Dialog::OnButtonClicked(int id)
{
    if (id != kYesButtonId && id != kNoButtonId)
        return;
    // Stored before the listener is called, so the listener can already read it; RunModal sees it
    // when the current step returns.
    mResult = id;
    if (mDialogListener != nullptr)
        mDialogListener->OnDialogButtonClicked(mId, id);
}

} // namespace Mivo
