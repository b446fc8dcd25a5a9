// The room screen's life and input: building from "UI/Room.txt", showing and hiding, the
// strip's slide, drawing, and the mouse, keys, buttons and tips.
//
// Layout names: widgets "StuffHBar" (the strip's slider, id 1), "Menu" (id 2), "Prev" (id 3),
// "Next" (id 4), "MoneyLblValue" (a number label), "PriceLbl" and the leave button (id 1 as
// well: a button, not a slider); rectangles "GridXY", "GridWH", "MenuGridXY", "MenuGridWH",
// "RoomValue", "MenuValue", "RatingBack", "MenuBack", "MoneyPlace". Check boxes 10 to 12, when
// the layout has them, show the shop of restaurant 0 to 2.
#include "game/meta/RoomDialog.h"

#include "framework/common/Strings.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/Slider.h"
#include "game/meta/MetaInternal.h"
#include "game/meta/RoomEffects.h"
#include "game/meta/ShopCatalogue.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/NumberLabel.h"
#include "game/shell/ResourceId.h"
#include "game/shell/Termins.h"
#include "game/shell/TipWindow.h"
#include "game/shell/UILayout.h"

namespace Mivo {
namespace {

// Buttons, sliders and check boxes report through separate callbacks, so the leave button and the
// strip's slider can both use id 1 without being mixed up.
enum ButtonId { kLeaveButton = 1, kMenuButton = 2, kPrevButton = 3, kNextButton = 4 };
constexpr int kStripSlider = 1;
// The box id minus this gives the restaurant: box 11 stands for restaurant 1. Ids from 13 up are
// ignored.
constexpr int kFirstShopBox = 10;
constexpr int kShopBoxes = 3;
// Switching back to the screen the room was entered from.
// Updates before the strip sinks: after a show, and after the mouse was last near it.
constexpr int kHideAfterShow = 200;
constexpr int kHideAfterLeave = 70;
// Distance per unit of frame time, so 2 pixels for a full step of 1.0. A positive speed sinks the
// strip, a negative one raises it.
constexpr float kSlideSpeed = 2.0f;
// The developer keys' first stages of each restaurant, and the stages counted as completed.
constexpr int kDebugStage[] = {0, 6, 11};
// Each entry is the stage of the same place above plus one: key '2' sets stage 6 with 7 counted.
constexpr int kDebugStagesDone[] = {1, 7, 12};

} // namespace

void RoomDialog::Play(const char* sound)
{
    if (gGameApp)
        gGameApp->PlaySoundByName(sound, true);
}

int RoomDialog::ScreenWidth()
{
    return gGameApp ? gGameApp->mWidth : 1024;
}

int RoomDialog::ScreenHeight()
{
    return gGameApp ? gGameApp->mHeight : 768;
}

RoomDialog::RoomDialog(RoomEffects* effects)
    : GameDialog(kDialogId, true), mRoomEffects(effects ? effects : &RoomEffects::Default())
{
    mLayout = std::make_unique<UILayout>("UI/Room.txt", this);
    mStripBar = dynamic_cast<Slider*>(mLayout->GetWidget("StuffHBar"));
    mMenuButton = mLayout->GetWidget("Menu");
    mPrevButton = mLayout->GetWidget("Prev");
    mNextButton = mLayout->GetWidget("Next");
    mMoneyLabel = dynamic_cast<NumberLabel*>(mLayout->GetWidget("MoneyLblValue"));
    mPriceLabel = mLayout->GetWidget("PriceLbl");
    // A lacking widget is only logged and the screen is still built, so code using these pointers
    // has to check for null. The casts also give null when a widget of that name has another type.
    if (!mStripBar || !mMenuButton || !mPrevButton || !mNextButton || !mMoneyLabel)
        meta::Log("Room: \"UI/Room.txt\" lacks one of StuffHBar, Menu, Prev, Next, MoneyLblValue");

    mRoomItems.Clear();
    Rect grid = LayoutRect("GridXY");
    Rect gridSize = LayoutRect("GridWH");
    mStrip.mX = float(grid.mX);
    mStrip.mY = float(grid.mY);
    // SlideStrip and ToggleMenu compare the strip's y with this for exact equality, so both must
    // start from the same value.
    mRestLine = float(grid.mY);
    // The "WH" rectangles carry a width and a height in their x and y fields, not a position.
    mStrip.mViewWidth = float(gridSize.mX);
    mStrip.mViewHeight = float(gridSize.mY);
    Rect menu = LayoutRect("MenuGridXY");
    Rect menuSize = LayoutRect("MenuGridWH");
    mMenu.mX = float(menu.mX);
    mMenu.mY = float(menu.mY);
    mMenu.mViewWidth = float(menuSize.mX);
    mMenu.mViewHeight = float(menuSize.mY);

    Image* bars = Res::IMAGE_PROGRESSBARRATING;
    BarSegment* both[] = {&mRoomBar, &mMenuBar};
    const char* places[] = {"RoomValue", "MenuValue"};
    // The index picks the bar, its place and its picture cell together, so both arrays must keep
    // the same order: 0 for the room, 1 for the menu.
    for (int i = 0; i < 2; ++i) {
        Rect place = LayoutRect(places[i]);
        both[i]->SetImage(bars, bars ? bars->GetCellRect(i, 0) : Rect());
        both[i]->X = float(place.mX);
        both[i]->Y = float(place.mY);
        both[i]->Maximum = 1.0f;
        both[i]->Listener = this;
    }
    PlaceSprite(mRatingBack, Res::IMAGE_PROGRESSBARRATINGBACK, "RatingBack");
    PlaceSprite(mMenuBack, Res::IMAGE_MENUBACK, "MenuBack");
    PlaceSprite(mMoneyPlace, Res::IMAGE_MONEY_PLACE, "MoneyPlace");
    mMode = kFurnitureMode;
    mMenu.mListener = this;
}

RoomDialog::~RoomDialog()
{
    // The effects may call back into the screen while they go.
    mEffects.Clear();
}

Rect RoomDialog::LayoutRect(const std::string& name) const
{
    const Rect* rect = mLayout->GetRect(name);
    if (rect)
        return *rect;
    // The caller goes on with an empty rectangle, which puts the element at (0, 0) or gives the
    // grid a view of no size.
    meta::Log("Room: \"UI/Room.txt\" has no \"" + name + "\"");
    return Rect();
}

void RoomDialog::PlaceSprite(Sprite& sprite, Image* image, const std::string& name)
{
    Rect place = LayoutRect(name);
    sprite.SetImagePtr(image);
    sprite.mX = float(place.mX);
    sprite.mY = float(place.mY);
    sprite.mCentred = false;
}

// KeyUp also calls this while the screen is already up, with no OnHide before it, so everything
// that depends on the stage or the profile has to be set afresh here.
void RoomDialog::OnShow()
{
    UserManager& users = UserManager::Instance();
    const ProgressRecord* progress = users.GetProgress();
    // Without a progress record both counts are 0, which SlideStrip takes for a first visit.
    mStageIndex = progress ? progress->stageIndex : 0;
    mBoardsPlayed = progress ? progress->boardsPlayed : 0;
    if (MusicInterface* music = gGameApp ? gGameApp->mMusicInterface : nullptr) {
        music->UnloadSong(0);
        music->LoadSong(0, "sounds/music/shop.ogg");
        music->FadeInSong(0, 0, 0.002, false);
    }
    mShownMoney = users.GetMoney();
    // Comes before the fills below, which take their items from mRestaurant. Without an
    // application the stage decides, and a negative stage counts as 0.
    mRestaurant = gGameApp ? gGameApp->GetCurrentRestaurant() : StageToRestaurant(std::max(mStageIndex, 0));
    mRoomMaximum = 1.0f;
    mMenuMaximum = MenuGrid::GetMaxRating(mRestaurant);
    mRoomBar.SetValue(users.GetRoomValue(), true);
    mMenuBar.SetValue(users.GetMenuValue(), true);

    mStrip.Fill(mRestaurant);
    mStrip.SortByShopIndex();
    FillMenuGrid();
    mMode = kFurnitureMode;
    RefreshOwnedFurniture();
    RefreshAffordableFurniture(mShownMoney);
    RebuildRoomItems();
    // The names come from the room list just rebuilt, so the pictures loaded below match the
    // furniture of this restaurant.
    mRoomItems.CollectNames(mNames);
    ShopCatalogue::Instance().ReleaseRoomImages(mNames);
    ShopCatalogue::Instance().LoadRoomImages(mNames);

    // Forgets where the pointer was on the last visit; an old position near the strip would keep
    // renewing the countdown until the mouse moved.
    mMouseX = mMouseY = 0;
    mHideCountdown = kHideAfterShow;
    mSlideSpeed = 0;
    mStrip.mY = mRestLine;
    RecomputeRatings();
    ShowStripControls(true);
    ShowRoomTip(TIP_ROOM1, 0, 0, true);
    if (mMoneyLabel)
        mMoneyLabel->SetValue(mShownMoney, true);
    mEffects.Clear();
}

void RoomDialog::OnHide()
{
    if (gGameApp) {
        gGameApp->FadeOutMusic();
        gGameApp->CloseTipWindow(false);
    }
    // Outside the check above, so the placement is written back even without an application.
    SyncFurnitureToProfile();
    SyncMenuToProfile();
}

void RoomDialog::Update()
{
    GameDialog::Update();
    mRoomBar.Update();
    mMenuBar.Update();
    // Only chooses the slide's speed and the countdown; the strip itself moves in UpdateSmooth.
    SlideStrip();
    mEffects.Update();
    // Without the refresh rate mode, motion advances here by one full step per update. With it the
    // step is left out, as UpdateSmooth called from elsewhere would otherwise be doubled.
    if (!gGameApp || !gGameApp->mRefreshRateMode)
        UpdateSmooth(1.0f);
    Invalidate();
}

void RoomDialog::SlideStrip()
{
    int barHeight = mStripBar ? mStripBar->mHeight : 0;
    // The zone that calls the strip back begins 20 pixels above the slider's height over the rest
    // line: a rest line of 600 and a slider 16 high give 564. It reaches a whole screen height
    // down from there, so it covers everything to the bottom edge.
    int recall = int(mRestLine - 20 - float(barHeight));
    if (mMouseX >= 0 && mMouseX < ScreenWidth() && mMouseY >= recall && mMouseY < recall + ScreenHeight()) {
        mHideCountdown = kHideAfterLeave;
        if (mStrip.mY != mRestLine)
            mSlideSpeed = -kSlideSpeed;
    }
    // Near the strip the countdown was just set to 70 and falls to 69, so it cannot run out while
    // the pointer stays there.
    --mHideCountdown;
    // Nothing to start while time is left, when the strip is already below the screen, or in menu
    // mode.
    if (mHideCountdown > 0 || mStrip.mY >= float(ScreenHeight()) || mMode != kFurnitureMode)
        return;
    mHideCountdown = 0;
    if (mStageIndex != 0 || mBoardsPlayed != 0) {
        mSlideSpeed = kSlideSpeed;
        ShowStripControls(false);
    } else {
        // The first visit: the strip stays where the player is being shown it.
        mHideCountdown = kHideAfterLeave;
    }
}

void RoomDialog::UpdateSmooth(float frameTime)
{
    if (mSlideSpeed != 0)
        mStrip.mY += frameTime * mSlideSpeed;
    // The strip is parked one pixel below the screen, at 769 for a height of 768, which SlideStrip
    // recognises as fully down.
    if (mSlideSpeed > 0 && mStrip.mY > float(ScreenHeight())) {
        mSlideSpeed = 0;
        mStrip.mY = float(ScreenHeight() + 1);
    }
    // A step can overshoot: from 769 at 2 per step, a rest line of 600 is passed at 599. Setting
    // the exact value keeps the equality tests elsewhere working. The controls return only now,
    // once the strip has arrived.
    if (mSlideSpeed < 0 && mStrip.mY <= mRestLine) {
        mStrip.mY = mRestLine;
        mSlideSpeed = 0;
        ShowStripControls(true);
    }
    mEffects.UpdateSmooth(frameTime);
}

void RoomDialog::Draw(Graphics* g)
{
    // Drawn from back to front: the layout's pictures, the room, the strip or the menu, then money
    // and ratings, with flying effects over them all.
    g->PushState();
    mLayout->DrawImages(g, 0);
    mRoomItems.Draw(*g);
    if (mMode == kFurnitureMode) {
        mStrip.Draw(*g);
    } else {
        mMenuBack.Draw(*g, 255);
        mMenu.Draw(*g, true);
    }
    mMoneyPlace.Draw(*g, 255);
    mRatingBack.Draw(*g, 255);
    mRoomBar.Draw(*g);
    mMenuBar.Draw(*g);
    mEffects.Draw(*g);
    g->PopState();
}

void RoomDialog::KeyUp(int keyCode)
{
    // Developer keys only: they rewrite where the game stands, and the next purchase would
    // save that.
    int restaurant = keyCode - '1';
    // '1' to '3' become 0 to 2; any other key falls outside the range and does nothing.
    if (!gGameApp || !gGameApp->mDebugKeysEnabled || restaurant < 0 || restaurant >= 3)
        return;
    ProgressRecord* progress = UserManager::Instance().GetProgress();
    if (!progress)
        return;
    progress->stageIndex = kDebugStage[restaurant];
    progress->stageReached = kDebugStagesDone[restaurant];
    // Reads the changed stage back from the progress and rebuilds the whole screen for it.
    OnShow();
}

void RoomDialog::MouseMove(int x, int y)
{
    // Kept for SlideStrip, which looks at the position on every update, even when the mouse rests.
    mMouseX = x;
    mMouseY = y;
    if (mMode == kMenuMode)
        mMenu.SetHoverCell(mMenu.HitTest(float(x), float(y)));
    else
        mStrip.SetHoverCell(mStrip.HitTest(float(x), float(y)));
}

void RoomDialog::MouseDrag(int x, int y)
{
    // Dragging, for instance on the strip's slider, must also count as being near the strip, or it
    // could sink under the pointer. The hovered cell is left as it was.
    mMouseX = x;
    mMouseY = y;
}

void RoomDialog::MouseUp(int x, int y, int clickCount)
{
    // Any other count, such as 2 for a double click, does nothing, so it cannot buy or remove an
    // item.
    if (clickCount != 1)
        return;
    if (mMode == kFurnitureMode)
        ReleaseInFurnitureMode(x, y);
    else
        ReleaseInMenuMode(x, y);
}

void RoomDialog::OnButtonClicked(int id)
{
    Play("MouseDown");
    switch (id) {
    case kLeaveButton:
        if (gGameApp)
            gGameApp->SwitchScreen(ScreenSwitch::kBack);
        break;
    case kMenuButton:
        ToggleMenu();
        break;
    case kPrevButton:
    case kNextButton:
        if (id == kPrevButton)
            mStrip.ScrollPrevColumn();
        else
            mStrip.ScrollNextColumn();
        // Keeps the slider in step with the column scroll; OnSliderMoved carries the value the
        // other way.
        if (mStripBar)
            mStripBar->SetValue(mStrip.mScrollX);
        break;
    default:
        break;
    }
}

void RoomDialog::ToggleMenu()
{
    if (mMode == kMenuMode) {
        SetMode(kFurnitureMode);
        // A strip that is down or still sliding keeps its controls hidden; UpdateSmooth shows them
        // when it reaches the rest line.
        ShowStripControls(mStrip.mY == mRestLine);
        Play("openmenu");
        return;
    }
    // This tip points at the menu button, so opening the menu has answered it.
    if (gGameApp && gGameApp->GetOpenTipId() == TIP_ROOM4)
        gGameApp->CloseTipWindow(false);
    ShowStripControls(false);
    ShowRoomTip(TIP_ROOM5, int(mMenu.mX + 55), int(mMenu.mY + 55), true);
    mMode = kMenuMode;
    RefreshOwnedDishes();
    RefreshAffordableDishes(UserManager::Instance().GetMoney());
    Play("openmenu");
}

void RoomDialog::OnButtonHover(int id)
{
    if (id != -1)
        Play("MouseEnter");
}

void RoomDialog::OnCheckboxToggled(int id, bool checked)
{
    // Only checking a box chooses a shop; unchecking one is silent and changes nothing.
    if (!checked)
        return;
    Play("MouseDown");
    if (id < kFirstShopBox || id >= kFirstShopBox + kShopBoxes)
        return;
    mRestaurant = id - kFirstShopBox;
    if (mMode == kFurnitureMode)
        SelectShopCategory(mRestaurant);
}

void RoomDialog::OnSliderMoved(int id, double value)
{
    // In menu mode the strip keeps its scroll position.
    if (id == kStripSlider && mMode == kFurnitureMode)
        mStrip.mScrollX = float(value);
}

void RoomDialog::OnDialogButtonClicked(int dialogId, int buttonId)
{
    (void)buttonId;
    if (dialogId != TipWindow::kDialogId || !gGameApp)
        return;
    int menuX = int(mMenu.mX + 55);
    int menuY = int(mMenu.mY + 55);
    // The open tip decides what follows: 1 leads to 2, 3 to 4, 6 to 7 and 7 to 8. Any other tip is
    // just closed.
    switch (gGameApp->GetOpenTipId()) {
    case TIP_ROOM1: {
        // Tip 2 points at the first free cell of the strip as it stands now.
        Point free = mStrip.FirstFreeCellCentre();
        ShowRoomTip(TIP_ROOM2, free.mX, free.mY, true);
        break;
    }
    case TIP_ROOM3:
        if (mMenuButton) {
            ShowRoomTip(TIP_ROOM4, mMenuButton->mX + mMenuButton->mWidth / 2,
                        mMenuButton->mY + mMenuButton->mHeight / 2, true);
        }
        break;
    case TIP_ROOM6:
        ShowRoomTip(TIP_ROOM7, menuX, menuY, true);
        break;
    case TIP_ROOM7:
        ShowRoomTip(TIP_ROOM8, menuX, menuY, true);
        break;
    default:
        gGameApp->CloseTipWindow(false);
        break;
    }
}

void RoomDialog::ShowRoomTip(int tipId, int x, int y, bool arrow)
{
    const ProgressRecord* progress = UserManager::Instance().GetProgress();
    if (!gGameApp || !progress || !progress->tipsEnabled || tipId < 0 || tipId >= kTipCount ||
        progress->tipShown[size_t(tipId)])
        return;
    // Closes the tip before it, so that one room tip is open at a time.
    gGameApp->CloseTipWindow(false);
    auto* tip = new TipWindow(Termins::Instance().Lookup(GetTipName(tipId)));
    // Tips 2, 4 and 5 leave the screen usable, as they stay open while the player acts on it;
    // ToggleMenu closes tip 4 when the menu is opened.
    tip->mIsModal = tipId != TIP_ROOM2 && tipId != TIP_ROOM4 && tipId != TIP_ROOM5;
    tip->mArrowShown = arrow;
    // (0, 0) stands for the middle of the screen, 512, 384 at 1024 x 768. OnShow passes it for the
    // first tip.
    if (x == 0 && y == 0) {
        x = ScreenWidth() / 2;
        y = ScreenHeight() / 2;
    }
    tip->PlaceNear(x, y);
    // Brings the tip's button to OnDialogButtonClicked, which continues the chain.
    tip->mDialogListener = this;
    tip->mTipId = tipId;
    gGameApp->AddDialog(tip);
}

} // namespace Mivo
