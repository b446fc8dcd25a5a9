// The room screen's purchases, placing, ratings and the writing back into the profile.
//
// Sounds: "MouseDown", "buystuff", "deletestuff", "roomaddstuff", "menucellchange",
// "selectmenucell" (with "MouseEnter" and "openmenu" in RoomDialog.cpp). Scenes:
// "particles/addinroom.ini" over placed furniture, "particles/completeline.ini" over a
// complete menu row. Every purchase and every change of the room is saved at once.
#include "game/meta/RoomDialog.h"

#include "framework/common/Strings.h"
#include "framework/images/Image.h"
#include "framework/widgets/Slider.h"
#include "game/meta/MenuCatalog.h"
#include "game/meta/MetaInternal.h"
#include "game/effects/EffectSinus.h"
#include "game/meta/RoomEffects.h"
#include "game/meta/ShopCatalogue.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/NumberLabel.h"
#include "game/shell/ResourceId.h"
#include "game/shell/TipWindow.h"
#include "platform/CRandom.h"

#include <algorithm>

namespace Mivo {
namespace {

// The names checked run from Salad00 to Salad06.
constexpr int kSaladCount = 7;
// Half the random spread of a dish flight's sparks around their burst point.
constexpr int kSparkSpreadX = 20;
constexpr int kSparkSpreadY = 25;
constexpr int kSaladsForTip = 3;

// Zero while the rating bar's picture is not loaded, so points worked out from it fall on the
// bar's own Y.
int BarImageHeight()
{
    return Res::IMAGE_PROGRESSBARRATING ? Res::IMAGE_PROGRESSBARRATING->GetHeight() : 0;
}

} // namespace

// One release can both buy and place: BuyFurniture refreshes the cells' flags in place, so after a
// purchase `cell->mOwned` is already true and the new piece goes on to the placing branch.
void RoomDialog::ReleaseInFurnitureMode(int x, int y)
{
    GridCell* cell = mStrip.HitTest(float(x), float(y));
    if (!cell || !cell->mEnabled)
        return;
    const ShopItem* item = cell->mItem;
    if (!cell->mOwned)
        BuyFurniture(item);
    // Clicking a removable piece that stands in the room takes it out. A piece that can't be
    // removed goes to the other branch, where Add refuses a duplicate and nothing plays.
    if (cell->mOwned && item->removable && mRoomItems.IndexOf(item) >= 0) {
        mRoomItems.Remove(item, true);
        Play("deletestuff");
    } else {
        // The pictures are requested before Add, while the list still holds pieces that the
        // placement rules may drive out.
        KeepRoomImages(item->name);
        if (mRoomItems.Add(item))
            PlayPlacementEffect(item);
    }
    mRoomItems.SortByZOrder();
    // Runs once the list is final, so the names passed on no longer include pieces that were
    // removed or driven out.
    KeepRoomImages("");
    RefreshPlacedCells();
    // The profile's placed flags are rewritten from the room list before the save. Saving first
    // would store the previous arrangement.
    SyncFurnitureToProfile();
    UserManager::Instance().Save();
}

// Doesn't check the money itself. It relies on the caller having refused cells that are not
// enabled, which covers pieces the player can't afford.
void RoomDialog::BuyFurniture(const ShopItem* item)
{
    int price = item->GetTotalPrice();
    ShowSpending(price);
    UserManager& users = UserManager::Instance();
    users.FindOrAddItem(item->name, LIST_FURNITURE);
    users.AddMoney(-price);
    users.Save();
    // Setting the same mode again recomputes the owned and affordable flags. It must follow
    // FindOrAddItem and AddMoney, since it reads both the item list and the remaining money.
    SetMode(kFurnitureMode);
    Play("buystuff");
    if (gGameApp && gGameApp->GetOpenTipId() == TIP_ROOM2)
        gGameApp->CloseTipWindow(false);
}

void RoomDialog::ReleaseInMenuMode(int x, int y)
{
    // A release outside the grid counts as pressing button 2.
    if (!mMenu.Contains(float(x), float(y))) {
        OnButtonClicked(2);
        return;
    }
    RoomCell* cell = mMenu.HitTest(float(x), float(y));
    if (!cell || !cell->mEnabled)
        return;
    if (!cell->mOwned) {
        BuyDish(cell);
    } else if (mMenu.SelectOrSwap(cell)) {
        SyncMenuToProfile();
        UserManager::Instance().Save();
    }
    MaybeShowSaladTip();
}

// Like BuyFurniture, this trusts the caller's enabled check. The rating changes later, when the
// star it launches reaches the menu bar and OnEffectDone runs.
void RoomDialog::BuyDish(RoomCell* cell)
{
    UserManager& users = UserManager::Instance();
    // The placed mark matters on the next fill: FillMenuGrid takes a saved slot only from dishes
    // marked 1.
    if (ProfileItem* owned = users.FindOrAddItem(cell->mDish->name, LIST_DISHES))
        owned->placed = 1;
    int price = cell->mDish->price;
    users.AddMoney(-price);
    users.Save();
    ShowSpending(price);
    // Marks the cell as owned and disables what is now too dear: with 500 in hand, buying a dish
    // for 300 leaves 200, so an unowned dish at 250 is switched off.
    SetMode(kMenuMode);
    AddRatingStar(Point(int(mMenu.mX + cell->mX + 55), int(mMenu.mY + cell->mY + 55)), false, true);
    Play("buystuff");
}

// Counts the owned salads by name and shows the tip from the third one on, unless the progress
// record already marks it as shown.
void RoomDialog::MaybeShowSaladTip()
{
    const ProgressRecord* progress = UserManager::Instance().GetProgress();
    if (!progress || progress->tipShown[TIP_ROOM6])
        return;
    int salads = 0;
    // Each comparison adds 1 for an owned salad and 0 otherwise.
    for (int i = 0; i < kSaladCount; ++i)
        salads += UserManager::Instance().FindItem(FormatString("Salad0%d", i), LIST_DISHES) != nullptr;
    if (salads >= kSaladsForTip)
        ShowRoomTip(TIP_ROOM6, int(mMenu.mX + 55), int(mMenu.mY + 55), true);
}

// The displayed sum is kept apart from the profile's money, so each purchase has to call this as
// well as AddMoney. The displayed sum drops even when there is no label.
void RoomDialog::ShowSpending(int price)
{
    mShownMoney -= price;
    if (!mMoneyLabel)
        return;
    // The step is a tenth of the price, so a price of 250 gives a step of 25 and dear and cheap
    // purchases take a similar number of steps.
    mMoneyLabel->mStep = float(price) * 0.1f;
    mMoneyLabel->SetValue(mShownMoney, false);
}

// Uses `mNames` as scratch space and overwrites it. A non-empty `extra` loads the room's pictures
// plus that one; an empty one takes the release path instead.
void RoomDialog::KeepRoomImages(const std::string& extra)
{
    mRoomItems.CollectNames(mNames);
    ShopCatalogue& shop = ShopCatalogue::Instance();
    if (extra.empty()) {
        shop.ReleaseRoomImages(mNames);
        return;
    }
    mNames.push_back(extra);
    shop.LoadRoomImages(mNames);
}

Point RoomDialog::BarPoint(const BarSegment& bar) const
{
    // Aims at half the height of the bar's picture, rounded down: a height of 25 adds 12.
    return Point(int(bar.X), int(bar.Y + float(BarImageHeight() / 2)));
}

// With `tellScreen` this dialog becomes the star's listener, and the star's arrival recomputes
// both ratings through OnEffectDone. `mEffects` takes over the released pointer.
void RoomDialog::AddRatingStar(Point from, bool toRoomBar, bool tellScreen)
{
    Point to = BarPoint(toRoomBar ? mRoomBar : mMenuBar);
    mEffects.Add(mRoomEffects->MakeRatingStar(from, to, tellScreen ? this : nullptr).release());
}

// Effect 0 sends one star from the middle of the screen, and effect 1 covers each effect rectangle
// with a scene and a star. Any other value plays just the sound.
void RoomDialog::PlayPlacementEffect(const ShopItem* item)
{
    if (item->effect == 0) {
        AddRatingStar(Point(ScreenWidth() / 2, ScreenHeight() / 2), true, true);
    } else if (item->effect == 1) {
        for (size_t i = 0; i < item->effectRects.size(); ++i) {
            const Rect& r = item->effectRects[i];
            Point centre(r.mX + r.mWidth / 2, r.mY + r.mHeight / 2);
            mEffects.Add(mRoomEffects
                             ->MakeScene("particles/addinroom.ini", float(r.mWidth), float(r.mHeight),
                                         float(centre.mX), float(centre.mY))
                             .release());
            // Only the last star reports back, so a piece with three rectangles recomputes the
            // ratings once, for the star with index 2.
            AddRatingStar(centre, true, i + 1 == item->effectRects.size());
        }
    }
    Play("roomaddstuff");
}

// Starts two flights, one from each cell towards the other, so both dishes cross at the same time.
void RoomDialog::OnCellsSwapped(RoomCell* clicked, RoomCell* selected)
{
    RoomCell* cells[] = {clicked, selected};
    for (int i = 0; i < 2; ++i) {
        RoomCell* from = cells[i];
        RoomCell* to = cells[1 - i];
        // Scales the random draw to a phase: 16384 gives 100. A draw of 32767 gives 200, just past
        // the allowed 0..199, and is turned into 0 below.
        int phase = int(platform::CRand() * 200 / 32767);
        auto flight = mRoomEffects->MakeDishFlight(from->mX, from->mY, to->mX, to->mY, phase == 200 ? 0 : phase, this);
        // The arc runs in the grid's coordinates, its sparks on the screen: they start around
        // the carried dish's centre.
        flight->mBurstOffsetX = int(mMenu.mX) + kCellSize / 2 - kSparkSpreadX;
        flight->mBurstOffsetY = int(mMenu.mY) + kCellSize / 2 - kSparkSpreadY;
        // OnSinusArrived finds the cell again by this dish name, so it must be set before the
        // flight can arrive.
        flight->mName = from->mDish->name;
        flight->mCarrier->Restart();
        // The cell keeps a plain pointer while `mEffects` owns the flight. It has to be taken
        // before release(), which leaves `flight` empty.
        from->mFlight = flight.get();
        mEffects.Add(flight.release());
    }
    Play("menucellchange");
}

void RoomDialog::OnCellSelected(RoomCell* cell)
{
    (void)cell;
    Play("selectmenucell");
}

bool RoomDialog::OnSinusArrived(EffectSinus* flight)
{
    RoomCell* cell = mMenu.FindCellByName(flight->mName);
    if (!cell)
        return false;
    // Cleared on arrival, so the cell doesn't go on pointing at a flight that has ended.
    cell->mFlight = nullptr;
    AddRatingStar(Point(int(mMenu.mX + cell->mX + 55), int(mMenu.mY + cell->mY + 55)), false, true);
    int row = mMenu.RowOfDish(flight->mName);
    // Checked as each dish lands, so a row that becomes complete gets its particle scene, centred
    // on the width of the view.
    if (mMenu.IsRowComplete(row, mRestaurant)) {
        const MenuGridRow& line = mMenu.mRows[size_t(row)];
        mEffects.Add(mRoomEffects
                         ->MakeScene("particles/completeline.ini", mMenu.mViewWidth, float(kCellSize),
                                     mMenu.mX + mMenu.mViewWidth * 0.5f + line.mX, line.mY + mMenu.mY + 55)
                         .release());
    }
    return false;
}

// Ratings are recomputed when a star lands rather than at the click, so the bars move as the star
// arrives. By then the purchase or placement is in the profile.
bool RoomDialog::OnEffectDone()
{
    RecomputeRatings();
    return false;
}

void RoomDialog::OnSegmentReached(BarSegment* bar)
{
    const ProgressRecord* progress = UserManager::Instance().GetProgress();
    // The follow-up tip belongs to the room bar and waits until TIP_ROOM2 is marked as shown.
    if (bar != &mRoomBar || !progress || !progress->tipShown[TIP_ROOM2])
        return;
    ShowRoomTip(TIP_ROOM3, int(bar->X), int(bar->Y + float(BarImageHeight())), true);
}

// The room's value comes from the furniture marked as placed in the profile, not from
// `mRoomItems`, so the profile must be synced first. The menu's score comes from the grid.
void RoomDialog::RecomputeRatings()
{
    UserManager& users = UserManager::Instance();
    mNames.clear();
    users.CollectPlacedNames(mNames, LIST_FURNITURE);
    float roomValue = ShopCatalogue::Instance().ComputeRoomValue(mNames, mRestaurant) / mRoomMaximum;
    // Without a maximum the menu has no value to show, rather than an endless one.
    int score = mMenu.ComputeScore(mRestaurant);
    float menuValue = mMenuMaximum > 0 ? float(score) / float(mMenuMaximum) : 0.0f;
    users.SetRoomValue(roomValue);
    users.SetMenuValue(menuValue);
    // The step is 5% of the target but at least 0.005: a value of 0.6 gives 0.03, while 0.02 is
    // treated as 0.1. Without the floor, a value of zero would give a step of zero.
    mRoomBar.Step = std::max(roomValue, 0.1f) * 0.05f;
    mMenuBar.Step = std::max(menuValue, 0.1f) * 0.05f;
    mRoomBar.SetValue(roomValue, false);
    mMenuBar.SetValue(menuValue, false);
}

// Also called after a purchase to refresh the cells. The owned flags must be set before the
// affordable ones, which read them.
void RoomDialog::SetMode(int mode)
{
    mMode = mode;
    int money = UserManager::Instance().GetMoney();
    if (mode == kFurnitureMode) {
        if (mStripBar)
            mStripBar->SetVisible(mStrip.mContentWidth > mStrip.mViewWidth);
        RefreshOwnedFurniture();
        RefreshAffordableFurniture(money);
    } else {
        RefreshOwnedDishes();
        RefreshAffordableDishes(money);
    }
}

// Hiding works in either mode, but showing takes effect only in furniture mode.
void RoomDialog::ShowStripControls(bool show)
{
    for (Widget* widget : {static_cast<Widget*>(mStripBar), mPrevButton, mNextButton}) {
        if (widget)
            widget->SetVisible(show && mMode == kFurnitureMode);
    }
}

void RoomDialog::SelectShopCategory(int index)
{
    mStrip.Fill(index);
    mStrip.SortByShopIndex();
    if (mStripBar)
        mStripBar->SetVisible(mStrip.mContentWidth > mStrip.mViewWidth);
}

// Pieces pass through Add again, so the placement rules apply in profile order: a later Replace
// piece still drives out an earlier one of its category. Names the catalogue doesn't know are
// skipped.
void RoomDialog::RebuildRoomItems()
{
    mRoomItems.Clear();
    UserManager& users = UserManager::Instance();
    for (int i = 0; i < users.GetItemCount(LIST_FURNITURE); ++i) {
        const ProfileItem* owned = users.GetItem(i, LIST_FURNITURE);
        const ShopItem* item = ShopCatalogue::Instance().FindByName(owned->name);
        if (item && item->rank == mRestaurant && owned->placed == 1)
            mRoomItems.Add(item);
    }
    mRoomItems.SortByZOrder();
    RefreshPlacedCells();
}

void RoomDialog::RefreshPlacedCells()
{
    if (mStrip.mRows.empty())
        return;
    for (GridCell& cell : mStrip.mRows[0].mCells) {
        cell.mPlaced = mRoomItems.IndexOf(cell.mItem) >= 0;
        // A placed piece stays clickable even if its price exceeds the money left. This can only
        // switch a cell on; RefreshAffordableFurniture is what switches cells off.
        cell.mEnabled = cell.mEnabled || cell.mPlaced;
    }
}

void RoomDialog::RefreshOwnedFurniture()
{
    for (ItemGridRow& row : mStrip.mRows) {
        for (GridCell& cell : row.mCells)
            cell.mOwned = UserManager::Instance().FindItem(cell.mItem->name, LIST_FURNITURE) != nullptr;
    }
}

// An owned piece is enabled whatever the money, since placing it costs nothing. Having exactly the
// price is enough to buy.
void RoomDialog::RefreshAffordableFurniture(int money)
{
    for (ItemGridRow& row : mStrip.mRows) {
        for (GridCell& cell : row.mCells)
            cell.mEnabled = cell.mOwned || money >= cell.mItem->GetTotalPrice();
    }
}

void RoomDialog::RefreshOwnedDishes()
{
    for (MenuGridRow& row : mMenu.mRows) {
        for (RoomCell& cell : row.mCells)
            cell.mOwned = UserManager::Instance().FindItem(cell.mDish->name, LIST_DISHES) != nullptr;
    }
}

void RoomDialog::RefreshAffordableDishes(int money)
{
    for (MenuGridRow& row : mMenu.mRows) {
        for (RoomCell& cell : row.mCells)
            cell.mEnabled = cell.mOwned || money >= cell.mDish->price;
    }
}

// Copies the saved slots into the catalogue's entries first, because SortBySlot at the end
// arranges the grid by them.
void RoomDialog::FillMenuGrid()
{
    mMenu.Fill(mRestaurant);
    UserManager& users = UserManager::Instance();
    for (int i = 0; i < users.GetItemCount(LIST_DISHES); ++i) {
        const ProfileItem* owned = users.GetItem(i, LIST_DISHES);
        MenuEntry* dish = owned->placed == 1 ? MenuCatalog::Instance().FindByName(owned->name) : nullptr;
        if (dish)
            dish->slot = owned->slot;
    }
    RefreshOwnedDishes();
    mMenu.SortBySlot();
}

// Touches only furniture of this restaurant, so what stands in the other restaurants keeps its
// placed flag.
void RoomDialog::SyncFurnitureToProfile()
{
    mRoomItems.CollectNames(mNames);
    UserManager& users = UserManager::Instance();
    for (int i = 0; i < users.GetItemCount(LIST_FURNITURE); ++i) {
        ProfileItem* owned = users.GetItem(i, LIST_FURNITURE);
        const ShopItem* item = ShopCatalogue::Instance().FindByName(owned->name);
        if (item && item->rank == mRestaurant)
            owned->placed = meta::ContainsName(mNames, owned->name) ? 1 : 0;
    }
}

void RoomDialog::SyncMenuToProfile()
{
    // The list is shared scratch space and may still hold names from an earlier use.
    mNames.clear();
    mMenu.CollectNames(mNames);
    UserManager& users = UserManager::Instance();
    for (int i = 0; i < users.GetItemCount(LIST_DISHES); ++i) {
        ProfileItem* owned = users.GetItem(i, LIST_DISHES);
        if (!meta::ContainsName(mNames, owned->name)) {
            // A dish that is not in the grid loses its placed mark but keeps its old slot number.
            owned->placed = 0;
            continue;
        }
        owned->placed = 1;
        // This slot number is what FillMenuGrid reads back to restore the arrangement.
        if (RoomCell* cell = mMenu.FindCellByName(owned->name))
            owned->slot = mMenu.SlotOfDish(cell->mDish);
    }
}

} // namespace Mivo
