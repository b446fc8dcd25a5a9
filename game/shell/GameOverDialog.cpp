/*
 * Shows one full-screen picture and leaves for the main menu on any press, Escape or the button.
 * All three ways meet in OnButtonClicked, which plays the sound and asks for the screen switch.
 * The picture lives only between OnShow and OnHide, while the layout stays for the dialog's whole
 * life.
 */
#include "game/shell/GameOverDialog.h"

#include "framework/widgets/WidgetFlags.h"
#include "game/shell/ContentMisses.h"
#include "game/shell/GameApp.h"
#include "game/shell/UILayout.h"
#include "platform/WindowMessages.h"

namespace Mivo {

namespace {

constexpr int kDialogId = 7;
constexpr int kBackButton = 1;

} // namespace

GameOverDialog::GameOverDialog() : GameDialog(kDialogId, true)
{
    mWidgetFlagsMod.mAddFlags |= WIDGETFLAGS_MARK_DIRTY;
    mLayout = std::make_unique<UILayout>("UI/gameover.txt", this);
}

// The layout was built on this dialog, so it goes first, while the dialog is still whole.
GameOverDialog::~GameOverDialog() { mLayout.reset(); }

void GameOverDialog::OnShow()
{
    mPicture = std::make_unique<Sprite>();
    mPicture->SetImage("images/gameover");
    // A missing picture is only noted; the screen still opens and can be left.
    if (mPicture->mImage == nullptr)
        NoteContentMiss("picture", "images/gameover");
}

void GameOverDialog::OnHide() { mPicture.reset(); }

void GameOverDialog::Draw(Graphics* g)
{
    // Null before the first OnShow and again after OnHide.
    if (mPicture != nullptr)
        mPicture->Draw(*g, 255);
}

void GameOverDialog::MouseDown(int x, int y, int button, int clickCount)
{
    (void)x, (void)y, (void)button, (void)clickCount;
    OnButtonClicked(kBackButton);
}

void GameOverDialog::KeyUp(int keyCode)
{
    if (keyCode == platform::VK_ESCAPE)
        OnButtonClicked(kBackButton);
}

void GameOverDialog::OnButtonClicked(int id)
{
    gGameApp->PlaySoundByName("MouseDown", true);
    if (id == kBackButton)
        gGameApp->SwitchScreen(ScreenSwitch::kMainMenuFromGameOver);
}

void GameOverDialog::OnButtonHover(int id)
{
    if (id != -1)
        gGameApp->PlaySoundByName("MouseEnter", true);
}

} // namespace Mivo
