/*
 * Shows loading progress and then leads to the main menu. The constructor hides "Continue", Draw
 * asks the application for the progress each time it runs, and EnableContinue sets the flag that
 * lets presses through. A press anywhere and a click on the button both end in OnButtonClicked.
 */
#include "game/shell/TitleScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/widgets/WidgetFlags.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceId.h"
#include "game/shell/UILayout.h"

namespace Mivo {

namespace {


} // namespace

TitleScreen::TitleScreen(GameApp* app) : GameDialog(1, false), mApp(app)
{
    // Keeps the screen redrawn on updates, without which the bar would stand still.
    mWidgetFlagsMod.mAddFlags |= WIDGETFLAGS_UPDATE | WIDGETFLAGS_MARK_DIRTY;
    mLayout = std::make_unique<UILayout>("UI/Title.txt", this);
    mContinue = mLayout->RequireWidget<Widget>("Continue");
    if (mContinue != nullptr)
        mContinue->SetVisible(false);
    mBarPosition = mLayout->RequirePoint("Slider");
}

TitleScreen::~TitleScreen() { mLayout.reset(); }

void TitleScreen::EnableContinue()
{
    mReady = true;
    if (mContinue != nullptr)
        mContinue->SetVisible(true);
}

// Rounds down: 0.5 of a picture 301 pixels wide gives 150.
int TitleScreen::BarWidth(double progress, int pictureWidth) { return int(progress * pictureWidth); }

void TitleScreen::Draw(Graphics* g)
{
    g->SetColor(Color(0, 0, 0, 255));
    g->FillRect(0, 0, mWidth, mHeight);
    mLayout->DrawImages(g, 0);
    Image* bar = Res::IMAGE_TITLE_PROGRESS;
    if (bar == nullptr)
        return;
    const int width = BarWidth(mApp->GetLoadingProgress(), bar->GetWidth());
    if (width > 0)
        g->DrawImage(bar, mBarPosition.mX, mBarPosition.mY, Rect(0, 0, width, bar->GetHeight()));
}

void TitleScreen::MouseDown(int x, int y, int clickCount)
{
    (void)x, (void)y, (void)clickCount;
    // A press made too early is dropped, not remembered for later.
    if (mReady)
        OnButtonClicked(0);
}

// The id does not matter, so MouseDown can pass 0.
void TitleScreen::OnButtonClicked(int id)
{
    (void)id;
    mApp->PlaySoundByName("MouseDown", true);
    mApp->FreeTitleScreenResources();
    mApp->SwitchScreen(ScreenSwitch::kMainMenuFromTitle);
}

void TitleScreen::OnButtonHover(int id)
{
    if (id != -1)
        mApp->PlaySoundByName("MouseEnter", true);
}

} // namespace Mivo
