#pragma once
// The room screen: the player furnishes the current restaurant from a shop strip and
// composes its dish menu, paying with the money earned on the boards. Every purchase and
// every change of the room is saved to the profile at once.
//
// Two modes: furniture (the strip of the restaurant's shop items along the bottom, which
// sinks away when the mouse leaves it and comes back when the mouse returns) and menu (the
// grid of the restaurant's dishes, one row per category). A click on a strip cell buys the
// item, places it (with its effect), or takes a removable item out again without a refund;
// a click on a dish buys it, or selects it and swaps it with another of its row. Two bars
// show the room value (the shop's weights of the placed furniture) and the menu value (the
// menu score over the settings' maximum); they move when a rating star arrives. Tips 19
// to 26 explain the screen on the first visits.
//
// Entered by the screen switch with 31 (from the board) or 21 (from the map); its leave
// button (id 1) switches back with 42. The layout is "UI/Room.txt"; see the .cpp files for
// the names read from it and the sounds played. Created once during loading and owned by
// the application; it owns its layout, grids, bars and effects. Main thread only.

#include "game/board/BarSegment.h"
#include "game/effects/EffectList.h"
#include "game/effects/EffectListener.h"
#include "game/effects/Sprite.h"
#include "game/effects/SinusListener.h"
#include "game/meta/ItemGrid.h"
#include "game/meta/MenuGrid.h"
#include "game/meta/RoomItemList.h"
#include "game/shell/GameDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class NumberLabel;
class RoomEffects;
class Slider;
class UILayout;
struct ShopItem;

class RoomDialog : public GameDialog,
                   public SinusListener,
                   public MenuGridListener,
                   public SegmentListener,
                   public EffectListener {
public:
    static constexpr int kDialogId = 111;
    enum Mode { kFurnitureMode = 0, kMenuMode = 1 };

    // Builds the screen from its layout; the effects it starts come from `effects` (not
    // owned; null: `RoomEffects::Default`).
    explicit RoomDialog(RoomEffects* effects = nullptr);
    ~RoomDialog() override;

    // -- The screen switch --
    // Music, the restaurant's strip, menu, room and ratings from the profile; furniture
    // mode, the strip up, TipRoom1.
    void OnShow() override;
    // Music out, the tip closed, the placement flags written back into the profile.
    void OnHide() override;

    // -- Widget operations --
    void Update() override;
    // The strip's slide and the effects' motion.
    void UpdateSmooth(float frameTime) override;
    void Draw(Graphics* g) override;
    // '1', '2', '3': the first stage of restaurant 0, 1 or 2, while the debug keys are on.
    void KeyUp(int keyCode) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    // The left button only: buys, places, removes, selects or swaps.
    void MouseUp(int x, int y, int clickCount) override;
    using GameDialog::MouseUp;

    // -- Listeners --
    void OnButtonClicked(int id) override;
    void OnButtonHover(int id) override;
    void OnCheckboxToggled(int id, bool checked) override;
    void OnSliderMoved(int id, double value) override;
    // The tip window's button: the tip that follows, or the window closed.
    void OnDialogButtonClicked(int dialogId, int buttonId) override;
    void OnCellsSwapped(RoomCell* clicked, RoomCell* selected) override;
    void OnCellSelected(RoomCell* cell) override;
    // A swapped dish has arrived: its cell stands again, a star flies to the menu bar and a
    // complete row glows.
    bool OnSinusArrived(EffectSinus* flight) override;
    // A rating star has arrived: the ratings are recomputed.
    bool OnEffectDone() override;
    void OnSegmentReached(BarSegment* bar) override;

    // -- State, read by tests --
    int mMode = kFurnitureMode;
    int mRestaurant = 0;
    int mStageIndex = 0;
    int mBoardsPlayed = 0;
    int mShownMoney = 0;
    ItemGrid mStrip;
    float mRestLine = 0; // the strip's y when it is up
    float mSlideSpeed = 0;
    int mHideCountdown = 0;
    int mMouseX = 0;
    int mMouseY = 0;
    MenuGrid mMenu;
    RoomItemList mRoomItems;
    float mRoomMaximum = 1.0f;
    int mMenuMaximum = 0;
    BarSegment mRoomBar;
    BarSegment mMenuBar;
    EffectList mEffects{true};

    std::unique_ptr<UILayout> mLayout;
    Slider* mStripBar = nullptr;
    Widget* mMenuButton = nullptr;
    Widget* mPrevButton = nullptr;
    Widget* mNextButton = nullptr;
    NumberLabel* mMoneyLabel = nullptr;
    Widget* mPriceLabel = nullptr;

private:
    // A sound of the set "base", and the screen's size (1024 x 768 without an application).
    static void Play(const char* sound);
    static int ScreenWidth();
    static int ScreenHeight();

    // Building (RoomDialog.cpp).
    Rect LayoutRect(const std::string& name) const;
    void PlaceSprite(Sprite& sprite, Image* image, const std::string& name);

    // Input (RoomDialog.cpp).
    void ReleaseInFurnitureMode(int x, int y);
    void ReleaseInMenuMode(int x, int y);
    void ToggleMenu();
    void SlideStrip();

    // Purchases and placing (RoomDialogShop.cpp).
    void BuyFurniture(const ShopItem* item);
    void BuyDish(RoomCell* cell);
    // The money label counts down by `price`.
    void ShowSpending(int price);
    void PlayPlacementEffect(const ShopItem* item);
    void AddRatingStar(Point from, bool toRoomBar, bool tellScreen);
    Point BarPoint(const BarSegment& bar) const;
    // The room pictures kept loaded: those of the placed furniture and `extra`.
    void KeepRoomImages(const std::string& extra);
    void MaybeShowSaladTip();

    // Refreshing and writing back (RoomDialogShop.cpp).
    void RecomputeRatings();
    void SetMode(int mode);
    void ShowStripControls(bool show);
    void SelectShopCategory(int index);
    void RebuildRoomItems();
    void RefreshPlacedCells();
    void RefreshOwnedFurniture();
    void RefreshAffordableFurniture(int money);
    void RefreshOwnedDishes();
    void RefreshAffordableDishes(int money);
    void FillMenuGrid();
    void SyncFurnitureToProfile();
    void SyncMenuToProfile();
    void ShowRoomTip(int tipId, int x, int y, bool arrow);

    RoomEffects* mRoomEffects;
    Sprite mRatingBack;
    Sprite mMenuBack;
    Sprite mMoneyPlace;
    std::vector<std::string> mNames;
};

} // namespace Mivo
