/*
 * Runs the main menu from a layout: the constructor looks up the widgets it changes later and
 * spaces the lower buttons, and OnShow and OnHide bring the music in and out. Updates start the
 * shine, follow the current player's state and may ask for a first name. Clicks and keys meet in
 * OnButtonClicked, while answers from windows come back through OnDialogButtonClicked, which
 * switches screens and closes the window. mFadeMusic carries the choice of destination from the
 * click to OnHide.
 */
#include "game/shell/MainMenuScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetFlags.h"
#include "framework/widgets/WidgetManager.h"
#include "game/effects/EffectScene_t.h"
#include "game/meta/UserManager.h"
#include "game/shell/EditDialog.h"
#include "game/shell/ChangeUserDialog.h"
#include "game/shell/FlyWindow.h"
#include "game/shell/GameApp.h"
#include "game/shell/HelpDialog.h"
#include "game/shell/OptionsDialog.h"
#include "game/shell/UILayout.h"
#include "platform/WindowMessages.h"

namespace Mivo {

namespace {

constexpr int kQuitBox = 1;
constexpr int kWrongNameBox = 2;
constexpr int kNoNewGameBox = 8;
constexpr int kNoPlayerBox = 9;
constexpr int kContinueButton = 1;
constexpr int kNewGameButton = 2;
constexpr double kMusicFadeIn = 0.002;
// The shine's scene is drawn around its position: it sits 20 pixels up and left of the
// centre of "Play".
constexpr int kShineOffset = 20;

} // namespace

MainMenuScreen::MainMenuScreen(GameApp* app) : GameDialog(1, false), mApp(app)
{
    mWidgetFlagsMod.mAddFlags |= WIDGETFLAGS_UPDATE | WIDGETFLAGS_MARK_DIRTY;
    mLayout = std::make_unique<UILayout>("ui/main.txt", this);
    mNameLabel = mLayout->RequireWidget<ButtonWidget>("NameLbl");
    mRewardButton = mLayout->RequireWidget<Widget>("Reward");
    mMapButton = mLayout->RequireWidget<Widget>("Map");
    mPlayButton = mLayout->RequireWidget<Widget>("Play");
    const Point corner = mLayout->RequirePoint("ButtonsXY");
    const Point size = mLayout->RequirePoint("ButtonsWH");
    mButtonArea = Rect(corner.mX, corner.mY, size.mX, size.mY);
    StackButtons();
}

MainMenuScreen::~MainMenuScreen()
{
    mLayout.reset();
    mEffects.Clear();
}

// The five buttons share the height left over by their own heights as equal gaps, one
// below each.
void MainMenuScreen::StackButtons()
{
    Widget* buttons[5];
    int total = 0;
    int count = 0;
    for (const char* name : {"Map", "Reward", "Help", "Options", "Exit"}) {
        // One missing button leaves the whole column where the layout put it, since nothing has
        // moved yet.
        buttons[count] = mLayout->RequireWidget<Widget>(name);
        if (buttons[count] == nullptr)
            return;
        total += buttons[count++]->mHeight;
    }
    // The count is 5 here, so the division cannot be by zero. In an area 400 high, buttons adding
    // up to 300 get gaps of 20; buttons that together are taller than the area by 5 or more get a
    // negative gap and overlap.
    const int gap = (mButtonArea.mHeight - total) / count;
    int top = mButtonArea.mY;
    for (Widget* button : buttons) {
        button->Move(mButtonArea.mX, top);
        top += button->mHeight + gap;
    }
}

void MainMenuScreen::OnShow()
{
    mEffects.Clear();
    mShineCounter = kShineFirst;
    // Undoes the clearing done by a Map or Reward click on an earlier visit.
    mFadeMusic = true;
    MusicInterface* music = mApp->mMusicInterface;
    if (music == nullptr)
        return;
    music->UnloadSong(0);
    music->LoadSong(0, "sounds/music/mainmenu.ogg");
    music->FadeInSong(0, 0, kMusicFadeIn, false);
}

void MainMenuScreen::OnHide()
{
    if (mFadeMusic)
        mApp->FadeOutMusic();
}

void MainMenuScreen::StartShine()
{
    if (mPlayButton == nullptr)
        return;
    auto* shine = new EffectScene_t();
    shine->Load("particles/pieshine2.ini");
    shine->SetPosition(float(mPlayButton->mX + mPlayButton->mWidth / 2 - kShineOffset),
                       float(mPlayButton->mY + mPlayButton->mHeight / 2 - kShineOffset));
    mEffects.Add(shine);
}

void MainMenuScreen::Update()
{
    GameDialog::Update();
    if (mShineCounter % kShinePeriod == 0)
        StartShine();
    ++mShineCounter;
    const bool started = UserManager::Instance().IsGameStarted();
    // Set anew on every update, so the two buttons follow a new game or a change of player without
    // being told.
    for (Widget* button : {mRewardButton, mMapButton})
        if (button != nullptr)
            button->SetDisabled(!started);
    mEffects.Update();
    if (!mApp->mRefreshRateMode)
        UpdateSmooth(1.0f);
}

void MainMenuScreen::UpdateSmooth(float elapsed)
{
    GameDialog::UpdateSmooth(elapsed);
    mEffects.UpdateSmooth(elapsed);
    UserManager& users = UserManager::Instance();
    // A missing label casts to null and is skipped. With no current player the label is emptied.
    if (auto* label = dynamic_cast<ButtonWidget*>(mNameLabel)) {
        const UserRecord* user = users.GetUser(users.GetCurrentIndex());
        label->mLabel = user != nullptr ? user->name : std::wstring();
    }
    // The flag drops before the window opens, because the count stays 0 while the player types and
    // a second window would follow. It stays set as long as players exist, so deleting the last
    // one can still bring the question.
    if (mFirstUserCheck && users.GetUserCount() == 0) {
        mFirstUserCheck = false;
        mApp->ShowNewUserDialog(this, 0);
    }
}

void MainMenuScreen::Draw(Graphics* g)
{
    g->SetColor(Color(0, 0, 0, 255));
    // An opaque background over the whole screen leaves nothing of the black to see.
    const Rect screen(0, 0, mWidth, mHeight);
    if (!mLayout->ImagesCover(*g, 0, screen))
        g->FillRect(screen);
    mLayout->DrawImages(g, 0);
    mLayout->DrawImages(g, 1);
    // The shine is drawn from DrawOverlay instead, as the child buttons would cover it here.
    QueueOverlay(0);
}

void MainMenuScreen::DrawOverlay(Graphics* g) { mEffects.Draw(*g); }

void MainMenuScreen::KeyUp(int keyCode)
{
    if (keyCode == platform::VK_ESCAPE)
        OnButtonClicked(kExit);
    else if (keyCode == platform::VK_F1)
        OnButtonClicked(kHelp);
}

void MainMenuScreen::OnButtonClicked(int id)
{
    mApp->PlaySoundByName("MouseDown", true);
    switch (id) {
    case kPlay:
        Play();
        break;
    case kMap:
    case kReward:
        // Cleared before the switch, since OnHide reads it.
        mFadeMusic = false;
        mApp->SwitchScreen(id == kMap ? ScreenSwitch::kMapFromMainMenu : ScreenSwitch::kRewardScreen);
        break;
    case kHelp:
        mApp->AddDialog(new HelpDialog("UI/help.txt"));
        break;
    case kOptions:
        mApp->AddDialog(new OptionsDialog("UI/options.txt", mApp));
        break;
    case kExit:
        if (mApp->ShowMessageBox(kQuitBox))
            mApp->Shutdown();
        break;
    case kChangeUser:
        mApp->AddDialog(new ChangeUserDialog("UI/ChangeUser.txt", mApp));
        break;
    case kSponsor:
        mApp->OpenSponsorLink();
        break;
    default:
        break;
    }
}

// With no player the name comes first, and tag 1 brings the flow back here afterwards. A player
// with a started game chooses in the selection window; for one without, a new game is started and
// Continue is then acted out as if pressed there, so the switch to the next screen stays in one
// place.
void MainMenuScreen::Play()
{
    mFadeMusic = true;
    UserManager& users = UserManager::Instance();
    if (users.GetUserCount() == 0) {
        mApp->ShowNewUserDialog(this, 1);
    } else if (users.IsGameStarted()) {
        auto* window = new FlyWindow("UI/SelectGame.txt", 0, true);
        window->mDialogListener = this;
        mApp->AddDialog(window);
    } else if (StartNewGame()) {
        OnDialogButtonClicked(kSelectGameDialogId, kContinueButton);
    }
}

bool MainMenuScreen::StartNewGame()
{
    UserManager& users = UserManager::Instance();
    if (users.NewGame())
        return true;
    // No game can start: the player is told why and stays in the menu rather than playing
    // on the old progress, or on none. Players remain when the current one was deleted.
    mApp->ShowMessageBox(users.GetProgress() == nullptr ? kNoPlayerBox : kNoNewGameBox);
    return false;
}

void MainMenuScreen::OnDialogButtonClicked(int dialogId, int buttonId)
{
    mWidgetManager->SetFocus(this);
    UserManager& users = UserManager::Instance();
    if (dialogId == kNewUserDialogId && buttonId == EditDialog::kOkButton) {
        // A refused name has already opened another window with the same id, which the CloseDialog
        // below would close.
        if (!AddNamedUser())
            return;
    } else if (dialogId == kSelectGameDialogId && buttonId == kContinueButton) {
        // Continue falls back to a new game when none is under way; a failed start still closes
        // the selection window and leaves the player in the menu.
        if (users.IsGameStarted())
            mApp->SwitchScreen(ScreenSwitch::kBoardFromMainMenu);
        else if (StartNewGame())
            mApp->SwitchScreen(ScreenSwitch::kComixFromMainMenu);
    } else if (dialogId == kSelectGameDialogId && buttonId == kNewGameButton) {
        if (StartNewGame())
            mApp->SwitchScreen(ScreenSwitch::kComixFromMainMenu);
    }
    mApp->CloseDialog(dialogId);
}

bool MainMenuScreen::AddNamedUser()
{
    auto* window = dynamic_cast<EditDialog*>(mApp->FindDialog(kNewUserDialogId));
    // An empty name adds nobody and lets the caller close the window.
    if (window == nullptr || window->GetName().empty())
        return true;
    if (!EditDialog::IsFreeName(window->GetName())) {
        // As the player list does: the wrong-name box, then a new window asks again.
        mApp->ShowMessageBox(kWrongNameBox);
        mApp->ShowNewUserDialog(this, window->mTag);
        return false;
    }
    EditDialog::AddUser(window->GetName());
    // The player must be added before this, or Play could find no one and ask again. Play may call
    // OnDialogButtonClicked with 303 from inside the call for 101; the outer call then still
    // closes its own window.
    if (window->mTag != 0)
        OnButtonClicked(kPlay);
    return true;
}

} // namespace Mivo
