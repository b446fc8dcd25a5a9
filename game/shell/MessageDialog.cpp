/*
 * Fills the layout's caption and message labels once, then draws the message itself on top of the
 * finished window. Enter and Escape end the dialog by storing a result and starting the fly-out.
 */
#include "game/shell/MessageDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "game/shell/UILayout.h"
#include "platform/WindowMessages.h"

namespace Mivo {

namespace {

constexpr int kMessageLineSpacing = 20;

void SetLabel(Widget* widget, const std::wstring& text)
{
    if (auto* button = dynamic_cast<ButtonWidget*>(widget))
        button->mLabel = text;
}

} // namespace

MessageDialog::MessageDialog(const std::string& layoutPath, const std::wstring& caption, const std::wstring& message)
    : FlyWindow(layoutPath, 0, true)
{
    SetLabel(mLayout->GetWidget("Caption"), caption);
    mMessage = mLayout->GetWidget("Message");
    if (mMessage != nullptr) {
        SetLabel(mMessage, message);
        // Hidden so the widget does not draw the text itself; it still serves as the store for
        // text, font and rectangle.
        mMessage->SetVisible(false);
    }
}

void MessageDialog::Draw(Graphics* g)
{
    FlyWindow::Draw(g);
    auto* message = dynamic_cast<ButtonWidget*>(mMessage);
    if (message == nullptr)
        return;
    auto* link = dynamic_cast<HyperlinkWidget*>(message);
    g->SetFont(message->mFont);
    // A link keeps its text colour in a field of its own, a plain button in colour slot 0.
    g->SetColor(link != nullptr ? link->mColor : message->GetColor(0));
    DrawWrappedText(g, message->GetRect(), message->mLabel, kMessageLineSpacing, 0);
}

void MessageDialog::KeyUp(int keyCode)
{
    if (keyCode == platform::VK_ESCAPE && mLayout->GetWidget("Cancel") != nullptr)
        FlyOutWith(kCancelResult);
    else if (keyCode == platform::VK_RETURN && mLayout->GetWidget("Ok") != nullptr)
        FlyOutWith(kOkResult);
}

void MessageDialog::FlyOutWith(int result)
{
    mPendingResult = result;
    mState = kFlyingOut;
}

} // namespace Mivo
