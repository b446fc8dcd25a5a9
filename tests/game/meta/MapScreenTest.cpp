// The map screen and its postcard board: spots and stars by the stage reached, the star of a
// finished stage, "Next" by stage, glows, the developer keys, and postcards flying out,
// turning, closing and answering their puzzle.
#include "game/meta/MapScreen.h"

#include "MetaScreenFixture.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/effects/ImageFlipper.h"
#include "game/effects/ImageSheet.h"
#include "game/meta/ShopCatalogue.h"
#include "game/meta/ShowRestDialog.h"
#include "game/meta/PuzzleDialog.h"
#include "game/shell/UILayout.h"

#include <cmath>

namespace Mivo::test {
namespace {

// Holds a map that the tests drive directly by calling its update and mouse methods. It is in the
// widget manager only in tests that check how the map leaves it for a dialog and comes back.
class MapScreenTest : public MetaScreenFixture {
protected:
    // The size sets the centre (512, 384), where opened postcards end up.
    MapScreenTest() { mMap.Resize(0, 0, 1024, 768); }

    // Stage and mode have to be set before OnShow(), which reads them to set up stars, spots and
    // buttons. Mode 1 shows a stage that has just been finished.
    void Show(int stage, int mode = 0)
    {
        Progress().stageReached = stage;
        mMap.mMode = mode;
        mMap.OnShow();
    }
    void Run(int updates)
    {
        for (int i = 0; i < updates; ++i)
            mMap.Update();
    }
    std::wstring NextLabel() { return dynamic_cast<ButtonWidget*>(mMap.mNext)->mLabel; }
    // A recipe with placed at 0 gives a grey card whose click opens the puzzle; 1 gives a
    // collected card that flies out. Call this before Show(), which builds the cards.
    void AddRecipe(const std::string& name, int placed)
    {
        UserManager::Instance().FindOrAddItem(name, LIST_RECIPES)->placed = placed;
    }
    // Moves the pointer the widget manager remembers without sending a mouse event, so an open
    // card sees the new position at its next update.
    void PointAt(int x, int y)
    {
        mGame->mWidgetManager->mLastMouseX = x;
        mGame->mWidgetManager->mLastMouseY = y;
    }

    MapScreen mMap;
};

TEST_F(MapScreenTest, ANewGameShowsNoStarOneLitSpotAndBothButtons)
{
    Show(0);
    EXPECT_EQ(mMap.mStarCount, 0);
    EXPECT_EQ(mMap.mSpotsShown, 1);
    EXPECT_EQ(NextLabel(), Termins::Instance().Lookup("MapPlay"));
    EXPECT_TRUE(mMap.mBack->mVisible);
    EXPECT_EQ(mMap.mStarEffect, nullptr);
    // Spot 1 is dark: the pointer over it lights nothing.
    const Rect& second = mMap.mSpots[1].hit;
    mMap.MouseMove(second.mX + second.mWidth / 2, second.mY + second.mHeight / 2);
    EXPECT_FALSE(mMap.mSpots[1].hovered);
    ExpectLooksLike(mMap, "map-new-game.png");
}

TEST_F(MapScreenTest, AFinishedStageFliesItsStarInWithABurstLeftOfIt)
{
    Show(0, 1);
    EXPECT_EQ(Heard("newstar"), 1);
    ASSERT_NE(mMap.mStarEffect, nullptr);
    EXPECT_FALSE(mMap.mBack->mVisible);
    // Showing the map uses up the mode, so the next show does not fly the same star again.
    EXPECT_EQ(mMap.mMode, 0);
    // The star is counted when it lands, not when it starts.
    EXPECT_EQ(mMap.mStarCount, 0);
    // The star zooms and holds at the centre for 200 updates before it flies.
    Run(200);
    EXPECT_EQ(mMap.mStarEffect->mState, 0);
    EXPECT_EQ(mMap.mSparkle, nullptr);
    int updates = 0;
    // The limit of 1000 turns a star that never lands into a failed check instead of an endless
    // loop.
    while (mMap.mStarCount == 0 && updates < 1000) {
        Run(1);
        ++updates;
    }
    EXPECT_EQ(mMap.mStarCount, 1);
    ASSERT_NE(mMap.mSparkle, nullptr);
    const EffectItem_t* burst = mMap.mSparkle->GetItem(0);
    ASSERT_NE(burst, nullptr) << "particles/reststar0.ini has an item";
    EXPECT_FLOAT_EQ(burst->mX, mMap.mStars[0].GetAnchorX() - 10);
    EXPECT_FLOAT_EQ(burst->mY, mMap.mStars[0].GetAnchorY());
    // Long enough for the effect to finish and be released; the count must still be 1 afterwards.
    Run(500);
    EXPECT_EQ(mMap.mStarEffect, nullptr);
    EXPECT_EQ(mMap.mStarCount, 1);
}

TEST_F(MapScreenTest, TheStageReachedDecidesSpotsStarsAndTheNextButton)
{
    Show(7);
    // Stage 7 belongs to the second restaurant, index 1, so the spots of restaurants 0 and 1 are
    // shown.
    EXPECT_EQ(mMap.mCurrentRestaurant, 1);
    EXPECT_EQ(mMap.mSpotsShown, 2);
    Show(15);
    EXPECT_EQ(NextLabel(), Termins::Instance().Lookup("Close"));
    EXPECT_EQ(mMap.mStarCount, 15);
    ExpectLooksLike(mMap, "map-all-stars.png");
    // After the last stage there is no star left to fly.
    Show(15, 1);
    EXPECT_EQ(mMap.mStarEffect, nullptr);
    EXPECT_EQ(mMap.mStarCount, 15);

    struct Case {
        int stage;
        bool started;
        int transition;
    };
    // Stages 4 and 9 have transitions of their own, 18 and 19. At 14 the flag decides: 15 when
    // started, 16 when not. Stages 0 and 12 give 15.
    for (Case c : {Case{4, true, 18}, {9, true, 19}, {14, true, 15}, {14, false, 16}, {0, true, 15}, {12, false, 15}})
        EXPECT_EQ(MapScreen::NextTransition(c.stage, c.started), c.transition) << c.stage;
}

TEST_F(MapScreenTest, ASpotOpensTheRestaurantViewAndItsButtonClosesIt)
{
    Show(7);
    // The map has to be in the manager here, because opening the view takes it out and closing the
    // view puts it back, and both are checked.
    mGame->mWidgetManager->AddWidget(&mMap);
    const Rect& first = mMap.mSpots[0].hit;
    const int x = first.mX + first.mWidth / 2, y = first.mY + first.mHeight / 2;
    mMap.MouseMove(x, y);
    mMap.MouseDown(x, y, 1);
    auto* view = dynamic_cast<ShowRestDialog*>(mGame->FindDialog(ShowRestDialog::kDialogId));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mRestaurant, 0);
    // The map listens to the view, which is how the button click below gets back to it.
    EXPECT_EQ(view->mDialogListener, &mMap);
    EXPECT_EQ(view->mWidth, 1024);
    EXPECT_EQ(mMap.mWidgetManager, nullptr);
    view->OnButtonClicked(1);
    EXPECT_EQ(mGame->FindDialog(ShowRestDialog::kDialogId), nullptr);
    EXPECT_NE(mMap.mWidgetManager, nullptr);
    // The manager was given a plain pointer to the fixture's map, so the map must leave it before
    // the fixture is destroyed.
    mGame->mWidgetManager->RemoveWidget(&mMap);
}

TEST_F(MapScreenTest, TheCloudsAreATiledAnimationDrawnWithThePictureOfTheShow)
{
    // The sheet is there before the first Show(), but its picture is loaded by Show() and freed by
    // OnHide().
    ASSERT_NE(mMap.mClouds.GetSheet(), nullptr) << "data/clouds.anim";
    EXPECT_GT(mMap.mClouds.mCellWidth, 0);
    Show(0);
    ASSERT_NE(mMap.mCloudImage, nullptr);
    EXPECT_EQ(mMap.mClouds.GetSheet()->mImage, mMap.mCloudImage.get());
    const float speed = mMap.mClouds.mSpeedX;
    EXPECT_GT(speed, 0);
    Run(10);
    // The scroll wraps after one cell, so this sum holds as long as ten steps stay below the cell
    // width.
    EXPECT_NEAR(mMap.mClouds.mScrollX, 10 * speed, 1e-3);
    mMap.OnHide();
    EXPECT_EQ(mMap.mCloudImage, nullptr);
    EXPECT_EQ(mMap.mClouds.GetSheet()->mImage, nullptr) << "the freed picture is not drawn";
}

// Hands out one picture for every room picture and keeps the paths it frees.
class FreedPictures : public RoomPictureStore {
public:
    // Claims to have every picture, so the shop's loading depends on no files.
    bool HasImage(const std::string&) override { return true; }
    void RegisterImage(const std::string&, const std::string&) override {}
    // The same picture serves all names; the tests tell rooms apart by the freed paths.
    Image* FindImage(const std::string&) override { return &mPicture; }
    void DeleteImage(const std::string& path) override { mFreed.push_back(path); }

    std::vector<std::string> mFreed;
    MemoryImage mPicture;
};

TEST_F(MapScreenTest, HidingFreesTheRoomPicturesOfTheLastFinishedStagesRestaurant)
{
    // "w0" has no Rank key and "w1" has rank 1, which is the number of the restaurant whose
    // pictures are to be freed.
    const std::string text = "[Main]\r\nA=wall\r\n[w0]\r\nCategory=wall\r\nImageRoom=w0.png\r\n"
                             "[w1]\r\nCategory=wall\r\nRank=1\r\nImageRoom=w1.png\r\n";
    IniFile ini;
    ini.Parse(text.data(), text.size());
    ShopCatalogue& shop = ShopCatalogue::Instance();
    shop.Load(ini);
    FreedPictures store;
    // The store has to be in place before LoadRoomImages(), so that the pictures come from it.
    shop.SetPictureStore(&store);
    // "ghost" is owned but is not in the shop's text; hiding the map must pass over it.
    for (const char* name : {"w0", "w1", "ghost"})
        UserManager::Instance().FindOrAddItem(name, LIST_FURNITURE);
    shop.LoadRoomImages({"w0", "w1"});
    Show(7); // the last finished stage, 6, is in restaurant 1
    mMap.OnHide();
    EXPECT_EQ(store.mFreed, std::vector<std::string>{std::string(ShopCatalogue::kRoomPictureFolder) + "w1.png"});
    // The picture of the other restaurant stays loaded.
    EXPECT_NE(shop.FindByName("w0")->roomImage, nullptr);
    // The shop is shared by all tests and the store is a local, so the shop must drop it before
    // this function ends, and its entries too.
    shop.SetPictureStore(nullptr);
    shop.Clear();
}

TEST_F(MapScreenTest, AGlowFadesIn30UpdatesAndLeavingMidFadeStartsFromFull)
{
    Show(0);
    const Rect& hit = mMap.mSpots[0].hit;
    const int x = hit.mX + hit.mWidth / 2, y = hit.mY + hit.mHeight / 2;
    mMap.MouseMove(x, y);
    EXPECT_TRUE(mMap.mSpots[0].hovered);
    // One update short of the full fade, so the glow must still be below 255.
    Run(29);
    EXPECT_LT(mMap.mSpots[0].glow.mAlpha, 255);
    Run(1);
    EXPECT_FLOAT_EQ(mMap.mSpots[0].glow.mAlpha, 255);
    mMap.MouseMove(0, 0);
    // Going back starts a new fade in, and ten updates leave it about a third done. Leaving then
    // jumps to 255 and fades out over the usual 30 updates.
    mMap.MouseMove(x, y);
    Run(10);
    mMap.MouseMove(0, 0);
    EXPECT_FLOAT_EQ(mMap.mSpots[0].glow.mAlpha, 255);
    Run(30);
    EXPECT_FLOAT_EQ(mMap.mSpots[0].glow.mAlpha, 0);
}

TEST_F(MapScreenTest, DeveloperKeysGrantRecipesOnlyWithDebugKeysOn)
{
    Show(0);
    // Debug keys are still off, so this first press must change nothing.
    mMap.KeyUp('Q');
    EXPECT_EQ(UserManager::Instance().GetItemCount(LIST_RECIPES), 0);
    mGame->mDebugKeysEnabled = true;
    mMap.KeyUp('Q');
    EXPECT_EQ(UserManager::Instance().GetItemCount(LIST_RECIPES), 4);
    // The panel gets its new cards at once, without another OnShow().
    EXPECT_EQ(mMap.mPanel.mCards.size(), 4u);
    mMap.KeyUp('R');
    EXPECT_EQ(UserManager::Instance().GetItemCount(LIST_RECIPES), 15);
    EXPECT_EQ(UserManager::Instance().FindItem("Recipe15", LIST_RECIPES)->placed, 0);
}

TEST_F(MapScreenTest, CardsTakeTheirPlacesInListOrder)
{
    AddRecipe("Margherita", 0);
    AddRecipe("Pancakes", 1);
    // No secret map has this name, yet the recipe still takes the third place.
    AddRecipe("NoSuchMap", 1);
    Show(0);
    const auto& cards = mMap.mPanel.mCards;
    ASSERT_EQ(cards.size(), 3u);
    const Rect* origin = mMap.mLayout->GetRect("PostTumbs");
    const IniSection& rects = GetSettingsFile().GetSection("PostRects");
    for (int n = 0; n < 3; ++n) {
        // Keys count from 1 and cards from 0, so card 0 uses "Post1".
        const Rect r = ReadRect(rects, "Post" + std::to_string(n + 1));
        // The home is the middle of the thumbnail on the screen. With an origin of 100 and a
        // rectangle at 20 that is 60 wide, it would be 100 + 20 + 30 = 150. The source rectangle
        // stays without the origin.
        EXPECT_EQ(cards[size_t(n)]->mHomeX, origin->mX + r.mX + r.mWidth / 2);
        EXPECT_EQ(cards[size_t(n)]->mThumb.mSourceRect, r);
    }
    EXPECT_TRUE(cards[0]->IsGreyed());
    EXPECT_FALSE(cards[1]->IsGreyed());
    EXPECT_TRUE(cards[2]->IsGreyed()); // no secret map: greyed and inert
    ClearSounds();
    // The click counts as handled although the card does nothing, so it does not go on to the map
    // beneath.
    EXPECT_TRUE(mMap.mPanel.MouseDown(cards[2]->mHomeX, cards[2]->mHomeY, 1));
    EXPECT_EQ(cards[2]->mState, PostcardItem::kAtRest);
    EXPECT_EQ(mGame->FindDialog(PuzzleDialog::kDialogId), nullptr);
}

TEST_F(MapScreenTest, ACollectedCardGrowsToTheCentreOpensTurnsAndCloses)
{
    AddRecipe("Pancakes", 1);
    Show(0);
    PostcardItem& card = *mMap.mPanel.mCards[0];
    mMap.MouseDown(card.mHomeX, card.mHomeY, 1);
    EXPECT_EQ(Heard("MouseDown"), 1);
    ASSERT_EQ(card.mState, PostcardItem::kFlyingOut);
    ASSERT_NE(card.mPicture, nullptr);
    const int longer = std::max(card.mPicture->GetWidth(), card.mPicture->GetHeight());
    // The longer side starts at 40 pixels whatever the picture's size: a picture 400 long would
    // start at scale 0.1 and grow by 0.9 / 50 = 0.018 an update.
    EXPECT_FLOAT_EQ(card.mScale * float(longer), 40.0f);
    // 50 steps of (1 - start) / 50 reach 1; in single precision some sizes need a 51st.
    float scale = card.mStartScale;
    int expected = 0;
    // Repeats the card's own additions in the same precision, so the count matches its flight
    // exactly.
    while (scale < 1) {
        scale += card.mScaleStep;
        ++expected;
    }
    EXPECT_TRUE(expected == 50 || expected == 51) << expected;
    // One update before the end the view must not exist yet; the next update opens it and puts the
    // card at rest.
    Run(expected - 1);
    EXPECT_EQ(mMap.mPanel.mCardView, nullptr);
    Run(1);
    ASSERT_NE(mMap.mPanel.mCardView, nullptr);
    EXPECT_EQ(card.mState, PostcardItem::kAtRest);
    EXPECT_NEAR(card.mPosition.x, 512, 1);
    EXPECT_NEAR(card.mPosition.y, 384, 1);

    // A click on the card turns it instead of reaching the map.
    Run(60);
    ClearSounds();
    mMap.MouseDown(512, 384, 1);
    EXPECT_EQ(Heard("turnrecipe"), 1);
    // A whole turn takes 60 updates, so 45 of them are the three quarters.
    Run(45); // three quarters through the turn: the recipe side, widening
    ExpectLooksLike(mMap, "map-card-turning.png");
    // Open while untouched; closed 30 updates after the pointer was last on it (that
    // update counting as the first).
    PointAt(512, 384);
    Run(100);
    EXPECT_NE(mMap.mPanel.mCardView, nullptr);
    PointAt(5, 5);
    // The last of the 100 updates counts as the first of the 30, so 28 more make 29 and the next
    // one closes the view.
    Run(28);
    EXPECT_NE(mMap.mPanel.mCardView, nullptr);
    Run(1);
    EXPECT_EQ(mMap.mPanel.mCardView, nullptr);
}

TEST_F(MapScreenTest, AClickElsewhereSendsAFlyingCardHome)
{
    AddRecipe("Pancakes", 1);
    Show(0);
    PostcardItem& card = *mMap.mPanel.mCards[0];
    mMap.MouseDown(card.mHomeX, card.mHomeY, 1);
    // Ten of about 50 steps, so the card is still on its way out when the second click comes.
    Run(10);
    mMap.MouseDown(5, 5, 1);
    EXPECT_EQ(card.mState, PostcardItem::kFlyingBack);
    // More updates than the way back needs; at home the card releases its large picture.
    Run(60);
    EXPECT_EQ(card.mState, PostcardItem::kAtRest);
    EXPECT_EQ(card.mPicture, nullptr);
    EXPECT_EQ(mMap.mPanel.mCardView, nullptr);
}

TEST_F(MapScreenTest, TheAnswerOfAGreyCardsPuzzleSetsItsRecipe)
{
    AddRecipe("Pancakes", 0);
    Show(0);
    mGame->mWidgetManager->AddWidget(&mMap);
    PostcardItem& card = *mMap.mPanel.mCards[0];
    mMap.MouseDown(card.mHomeX, card.mHomeY, 1);
    ASSERT_NE(mGame->FindDialog(PuzzleDialog::kDialogId), nullptr);
    EXPECT_EQ(mMap.mParent, nullptr); // out of the widget manager while the puzzle is open
    // Button 1 comes first because the recipe starts at 0: the second pass then shows that button
    // 2 writes 0 and does not just leave the value alone.
    for (auto [button, placed] : {std::pair{1, 1}, {2, 0}}) {
        // The answer goes to the selected card, so the test sets it before each call and does not
        // rely on what the earlier answer left.
        mMap.mPanel.mSelected = &card;
        mMap.mPanel.OnDialogButtonClicked(PuzzleDialog::kDialogId, button);
        EXPECT_EQ(UserManager::Instance().FindItem("Pancakes", LIST_RECIPES)->placed, placed);
        EXPECT_EQ(card.mLocked, placed == 0);
    }
    // Answering also puts the map back into the widget manager.
    EXPECT_NE(mMap.mParent, nullptr);
    mGame->mWidgetManager->RemoveWidget(&mMap);
}

} // namespace
} // namespace Mivo::test
