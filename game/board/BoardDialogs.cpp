#include "game/board/BoardDialogs.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "game/shell/ResourceId.h"

#include <string>

namespace Mivo {

namespace {

// A dimmed panel in the middle of the screen with one line of text; a press anywhere is its
// Ok (button 1).
class StandInBoardDialog : public GameDialog {
public:
    StandInBoardDialog(int id, std::wstring text, DialogListener* listener)
        : GameDialog(id, true), mText(std::move(text))
    {
        mDialogListener = listener;
        if (gMivoAppBase != nullptr)
            Resize(gMivoAppBase->mWidth / 2 - 200, gMivoAppBase->mHeight / 2 - 80, 400, 160);
    }

    void Draw(Graphics* g) override
    {
        g->SetColor(Color(40, 24, 16, 230));
        g->FillRect(0, 0, mWidth, mHeight);
        if (Res::FONT_DEFAULT == nullptr)
            return;
        g->SetFont(Res::FONT_DEFAULT);
        g->SetColor(Color(255, 243, 220, 255));
        g->DrawString(mText, (mWidth - g->StringWidth(mText)) / 2, mHeight / 2);
    }

    void MouseDown(int x, int y, int clickCount) override
    {
        GameDialog::MouseDown(x, y, clickCount);
        mResult = 1;
        if (mDialogListener != nullptr)
            mDialogListener->OnDialogButtonClicked(mId, 1);
    }
    using GameDialog::MouseDown;

    std::wstring mText;
    bool mShopUsed = false;
    int mPenalty = 0;
};

} // namespace

GameDialog* MakeLevelCompleteDialog(const BoardSnapshot& snapshot, const StageInfo* stage, bool shopButton,
                                    DialogListener* listener)
{
    (void)stage;
    (void)shopButton;
    return new StandInBoardDialog(kLevelCompleteDialogId,
                                  L"Level " + std::to_wstring(snapshot.boardsPlayed + 1) + L" complete", listener);
}

bool LevelCompleteUsedShop(Dialog* dialog)
{
    auto* standIn = dynamic_cast<StandInBoardDialog*>(dialog);
    return standIn != nullptr && standIn->mShopUsed;
}

GameDialog* MakePenaltyDialog(DialogListener* listener)
{
    auto* dialog = new StandInBoardDialog(kPenaltyDialogId,
                                          L"Time is up: " + std::to_wstring(kStandInPenalty) + L" coins", listener);
    dialog->mPenalty = kStandInPenalty;
    return dialog;
}

int PenaltyAmount(Dialog* dialog)
{
    auto* standIn = dynamic_cast<StandInBoardDialog*>(dialog);
    return standIn != nullptr ? standIn->mPenalty : 0;
}

} // namespace Mivo
