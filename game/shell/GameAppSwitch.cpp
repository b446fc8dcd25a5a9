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
#include "platform/System.h"

#include <utility>

namespace Mivo {

namespace {

enum class Slot { Title, Comix, Comix2, Comix3, Map, Board, MainMenu, GameOver, Room, Reward };

struct Transition {
    int id;
    Slot show;
    Slot leave;
};

using namespace ScreenSwitch;

constexpr Transition kTransitions[] = {
    {kBoardFromTitle, Slot::Board, Slot::Title},
    {kBoardFromMainMenu, Slot::Board, Slot::MainMenu},
    {kMainMenuFromBoard, Slot::MainMenu, Slot::Board},
    {kMainMenuFromTitle, Slot::MainMenu, Slot::Title},
    {kMapAfterStage, Slot::Map, Slot::Board},
    {kBoardFromMap, Slot::Board, Slot::Map},
    {kMainMenuFromMap, Slot::MainMenu, Slot::Map},
    {kMapFromMainMenu, Slot::Map, Slot::MainMenu},
    {kComix2FromMap, Slot::Comix2, Slot::Map},
    {kComix3FromMap, Slot::Comix3, Slot::Map},
    {kComix2FromMapAlt, Slot::Comix2, Slot::Map},
    {kRoomFromMap, Slot::Room, Slot::Map},
    {kRoomFromMainMenu, Slot::Room, Slot::MainMenu},
    {kRewardScreen, Slot::Reward, Slot::MainMenu},
    {kRoomFromBoard, Slot::Room, Slot::Board},
    {kBoardFromComix, Slot::Board, Slot::Comix},
    {kComixFromMainMenu, Slot::Comix, Slot::MainMenu},
    {kBoardFromComix2, Slot::Board, Slot::Comix2},
    {kBoardFromComix3, Slot::Board, Slot::Comix3},
    {kMainMenuFromGameOver, Slot::MainMenu, Slot::GameOver},
};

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
    if (id == kBack)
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
    // The map after a finished stage, and the rewards shown as a screen, learn that they are
    // entered this way.
    if (id == kMapAfterStage)
        mMapScreen->mMode = 1;
    else if (id == kRewardScreen)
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
    // The screen left has let go of its pictures: their pages go back to the system instead
    // of staying in the heap for the next screen's differently sized ones.
    platform::ReleaseFreedMemory();
}

} // namespace Mivo
