// The screen switch: a transition id names the screen to show and the screen to leave.
// Screens are never created or destroyed here; the switch only hides, detaches, attaches
// and shows them, and keeps the last pair so that id 42 can go back.
//
// Order of one switch, on the main thread:
//   new screen   first notice (0), hidden, resized to the whole application
//   old screen   hidden, OnHide, removed from the widget manager
//   new screen   OnBeforeShow, added, OnShow (attached, still hidden), shown, focused,
//                third notice (0)
#include "game/shell/GameApp.h"

#include "framework/widgets/WidgetManager.h"
#include "game/meta/MapScreen.h"
#include "game/meta/RewardDialog.h"
#include "game/shell/GameDialog.h"
#include "game/board/BoardScreen.h"

#include <utility>

namespace Mivo {

namespace {

enum class Slot { Title, Comix, Comix2, Comix3, Map, Board, MainMenu, GameOver, Room, Reward };

struct Transition {
    int id;
    Slot show;
    Slot leave;
};

constexpr Transition kTransitions[] = {
    {2, Slot::Board, Slot::Title},      {7, Slot::Board, Slot::MainMenu},   {8, Slot::MainMenu, Slot::Board},
    {13, Slot::MainMenu, Slot::Title},  {14, Slot::Map, Slot::Board},       {15, Slot::Board, Slot::Map},
    {16, Slot::MainMenu, Slot::Map},    {17, Slot::Map, Slot::MainMenu},    {18, Slot::Comix2, Slot::Map},
    {19, Slot::Comix3, Slot::Map},      {20, Slot::Comix2, Slot::Map},      {21, Slot::Room, Slot::Map},
    {28, Slot::Room, Slot::MainMenu},   {29, Slot::Reward, Slot::MainMenu}, {31, Slot::Room, Slot::Board},
    {37, Slot::Board, Slot::Comix},     {38, Slot::Comix, Slot::MainMenu},  {39, Slot::Board, Slot::Comix2},
    {40, Slot::Board, Slot::Comix3},    {41, Slot::MainMenu, Slot::GameOver},
};

// Back to the screen that was left.
constexpr int kSwitchBack = 42;
// The map after a finished stage, and the rewards shown as a screen: both learn that they
// are being entered this way.
constexpr int kSwitchMapAfterStage = 14;
constexpr int kSwitchRewardScreen = 29;

GameDialog* ScreenIn(GameApp& app, Slot slot)
{
    switch (slot) {
    case Slot::Title:
        return app.mTitleScreen;
    case Slot::Comix:
        return app.mComixScreen;
    case Slot::Comix2:
        return app.mComix2Screen;
    case Slot::Comix3:
        return app.mComix3Screen;
    case Slot::Map:
        return app.mMapScreen;
    case Slot::Board:
        return app.mBoardScreen;
    case Slot::MainMenu:
        return app.mMainMenuScreen;
    case Slot::GameOver:
        return app.mGameOverDialog;
    case Slot::Room:
        return app.mRoomDialog;
    case Slot::Reward:
        return app.mRewardDialog;
    }
    return nullptr;
}

} // namespace

void GameApp::SwitchScreen(int id)
{
    GameDialog* show = mNewScreen;
    GameDialog* leave = mOldScreen;
    if (id == kSwitchBack)
        std::swap(show, leave);
    for (const Transition& transition : kTransitions) {
        if (transition.id == id) {
            show = ScreenIn(*this, transition.show);
            leave = ScreenIn(*this, transition.leave);
        }
    }
    // Nothing to show: the screen does not exist yet, or no switch has happened that an
    // unknown id could repeat or 42 could reverse.
    if (!show)
        return;
    if (id == kSwitchMapAfterStage)
        mMapScreen->mMode = 1;
    else if (id == kSwitchRewardScreen)
        mRewardDialog->mScreenMode = 1;
    mNewScreen = show;
    mOldScreen = leave;

    show->OnBeforeShowNotice(0);
    show->SetVisible(false);
    show->Resize(0, 0, mWidth, mHeight);
    if (leave) {
        leave->SetVisible(false);
        leave->OnHide();
        mWidgetManager->RemoveWidget(leave);
    }
    show->OnBeforeShow();
    mWidgetManager->AddWidget(show);
    show->OnShow();
    show->SetVisible(true);
    mWidgetManager->SetFocus(show);
    show->OnShownNotice(0);
}

} // namespace Mivo
