#pragma once
// The map's postcard board: one small card per entry of the player's Recipes list, greyed
// while its recipe is not collected. A click on a grey card opens the picture puzzle of its
// secret map over the map; a click on a collected card flies its picture from the card to
// the screen's centre, growing from 40 pixels on its longer side to full size in 50
// updates, where it becomes a card that turns between picture and recipe at a click
// ("turnrecipe") and closes 30 updates after the pointer has left it.
//
// Card n (from 0) takes rectangle "Post<n + 1>" of the settings section "PostRects": its
// part of the thumbnail strips `IMAGE_POSTTUMB` / `IMAGE_POSTTUMBDISABLED`, and its place
// below the board's origin.
//
//   card at rest (2) --click, collected--> flying out (0) --50 updates--> at rest, card view
//   flying out --any other single click on the map--> flying back (1) --> at rest, home
//
// A card whose recipe no secret map yields, or whose postcard picture cannot be read, is
// shown greyed and does nothing when clicked.
//
// Ownership: the panel owns its cards, each card its pictures; the card view borrows the
// pictures of the card it shows. The owner (the map) is borrowed. Main thread only.

#include "framework/common/PlaneTransform.h"
#include "framework/widgets/DialogListener.h"
#include "game/effects/EffectListener.h"
#include "game/effects/Sprite.h"
#include "game/effects/Vec2f.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class Graphics;
class Image;
class ImageFlipper;
class PostcardItem;
struct SecretMapInfo;

// What the postcard board tells the map.
class RecipePanelListener {
public:
    virtual ~RecipePanelListener() = default;
    // The puzzle dialog has been put over the map.
    virtual void OnPanelDialogOpened() {}
    // The puzzle dialog has been answered and closed.
    virtual void OnPanelDialogClosed() {}
};

// What a card tells the board.
class PostcardListener {
public:
    virtual ~PostcardListener() = default;
    virtual void OnCardArrived(PostcardItem* card) { (void)card; }
    virtual void OnCardReturned(PostcardItem* card) { (void)card; }
};

class PostcardItem {
public:
    enum State { kFlyingOut = 0, kFlyingBack = 1, kAtRest = 2 };

    // A card of `secretMap` (may be null) cut from the thumbnail strips at `rect`;
    // `pageBack` (not owned) is the picture of a card's back.
    PostcardItem(const SecretMapInfo* secretMap, Image* pageBack, const Rect& rect);
    ~PostcardItem();

    // The thumbnail's centre on the screen; the flight starts there.
    void SetHome(int x, int y);
    // Where the picture flies to.
    void SetTarget(int x, int y);
    // On the thumbnail (its rectangle's size around home).
    bool HitTest(int x, int y) const;
    // Loads the postcard picture and makes the page; at rest.
    void PreparePictures();
    void FlyOut();
    // Only while flying out: turns back home.
    void FlyBack();
    void Update();
    void UpdateSmooth(float t);
    void DrawThumb(Graphics& g);
    void DrawPicture(Graphics& g);
    void ReleasePictures();
    // Shown greyed: uncollected, or nothing to open.
    bool IsGreyed() const { return mLocked || mInert; }

    bool mHovered = false;
    bool mLocked = false;
    bool mInert = false; // no secret map, or its postcard picture cannot be read
    PostcardListener* mOwner = nullptr;
    std::unique_ptr<Image> mPicture;
    std::unique_ptr<Image> mPage;
    const SecretMapInfo* mSecretMap;
    Image* mPageBack;
    Sprite mThumb;
    Sprite mLockedThumb;
    int mState = kAtRest;
    float mScale = 1;
    float mStartScale = 1;
    float mScaleStep = 0;
    float mSpeed = 0;
    PlaneTransform mTransform;
    int mHomeX = 0;
    int mHomeY = 0;
    Vec2f mTarget;
    Vec2f mHomePoint;
    Vec2f mPosition;
    Rect mRect;
};

class RecipeListPanel : public PostcardListener, public DialogListener, public EffectListener {
public:
    static constexpr int kCloseDelay = 30;

    RecipeListPanel();
    ~RecipeListPanel() override;

    // Rebuilds the cards from the profile with the board's origin at (x, y); the card view
    // closes.
    void Fill(int x, int y);
    void Update();
    void UpdateSmooth(float t);
    void Draw(Graphics& g);
    // True when the pointer is over the card view or a card.
    bool MouseMove(int x, int y);
    // True when a single left click was taken by the card view or a card.
    bool MouseDown(int x, int y, int clickCount);

    void OnCardArrived(PostcardItem* card) override;
    // The puzzle's answer: Done (1) collects the recipe, Skip (2) leaves it uncollected.
    void OnDialogButtonClicked(int dialogId, int buttonId) override;
    // The card view starts a turn.
    bool OnEffectEvent(float x, float y) override;

    RecipePanelListener* mOwner = nullptr;
    std::vector<std::unique_ptr<PostcardItem>> mCards;
    PostcardItem* mSelected = nullptr; // the card whose puzzle is open
    std::string mSelectedRecipe;
    std::unique_ptr<ImageFlipper> mCardView;
    int mCloseCountdown = 0;

private:
    void OpenPuzzle(PostcardItem& card);
};

} // namespace Mivo
