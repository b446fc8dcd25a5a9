/*
 * Shows the help pages inside a fly window and steps through them by button, press or Escape. The
 * page set keeps the position; this window draws it, keeps the button's caption in step with it,
 * and reports to its listener once no page is left.
 */
#include "game/shell/HelpDialog.h"

#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/WidgetFlags.h"
#include "game/shell/GameApp.h"
#include "game/shell/Termins.h"
#include "game/shell/UILayout.h"
#include "platform/WindowMessages.h"

namespace Mivo {

HelpDialog::HelpDialog(const std::string& layoutPath) : FlyWindow(layoutPath, 0, true)
{
    mContentInsets = Insets();
    mBackgroundInsets = Insets();
    mWidgetFlagsMod.mAddFlags |= WIDGETFLAGS_MARK_DIRTY;
    mPages.Load("data/help.txt");
    mNext = mLayout->RequireWidget<ButtonWidget>("Next");
    // Comes last because the caption depends on both the loaded pages and the button found above.
    UpdateNextCaption();
}

// "HelpDone" from the last page on; with no pages at all there is no last page.
void HelpDialog::UpdateNextCaption()
{
    auto* next = dynamic_cast<ButtonWidget*>(mNext);
    if (next == nullptr)
        return;
    const int count = mPages.GetPageCount();
    // With 3 pages, index 2 gives "HelpDone", and so does any index past the end; with none, the
    // caption stays "HelpNext".
    const bool last = count > 0 && mPages.GetCurrentPage() >= count - 1;
    next->mLabel = Termins::Instance().Lookup(last ? "HelpDone" : "HelpNext");
    next->Invalidate();
}

void HelpDialog::Draw(Graphics* g)
{
    FlyWindow::Draw(g);
    mPages.Draw(*g);
}

void HelpDialog::MouseDown(int x, int y, int clickCount)
{
    (void)x, (void)y, (void)clickCount;
    // On the last page this moves past the end and fails; the click then calls NextPage again,
    // which fails again and so reports. With 3 pages the index goes from 2 to 3 to 4.
    if (!mPages.NextPage())
        OnButtonClicked(kNextButton);
    UpdateNextCaption();
}

void HelpDialog::KeyUp(int keyCode)
{
    if (keyCode == platform::VK_ESCAPE)
        OnButtonClicked(kNextButton);
}

void HelpDialog::OnButtonClicked(int id)
{
    gGameApp->PlaySoundByName("MouseDown", true);
    // The id is tested first, so other buttons never turn a page.
    if (id == kNextButton && !mPages.NextPage()) {
        // Stored before the report, so the listener can already read it.
        mResult = kClosedResult;
        if (mDialogListener != nullptr)
            mDialogListener->OnDialogButtonClicked(mId, kNextButton);
    }
    UpdateNextCaption();
}

void HelpDialog::OnButtonHover(int id)
{
    if (id != -1)
        gGameApp->PlaySoundByName("MouseEnter", true);
}

} // namespace Mivo
