/*
 * Shows the restaurants as glowing spots, the stars earned so far and a panel over a clouded map,
 * and leads on to the board, the room, the comics or the main menu. OnShow fits the pictures and
 * reads the progress according to mMode, which is set beforehand and holds for one show; OnHide
 * lets the pictures go. mStarCount links the parts: it says how many stars Draw paints and which
 * one flies in. MouseMove decides which spot is hovered, and MouseDown acts on that flag.
 */
#include "game/meta/MapScreen.h"

#include "framework/app/MivoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/effects/ImageSheet.h"
#include "game/meta/MetaScreenSupport.h"
#include "game/meta/ShopCatalogue.h"
#include "game/meta/ShowRestDialog.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/IniFile.h"
#include "game/shell/ResourceId.h"
#include "game/shell/Termins.h"
#include "game/shell/UILayout.h"

#include <cstdio>
#include <string>

namespace Mivo {

namespace {

constexpr const char* kMainMenuMusic = "sounds/music/mainmenu.ogg";

} // namespace

MapScreen::MapScreen() : GameDialog(kDialogId, false)
{
    mLayout = std::make_unique<UILayout>("ui/Map.txt", this);
    mNext = mLayout->GetWidget("Next");
    mBack = mLayout->GetWidget("Back");
    for (RestaurantSpot& spot : mSpots)
        spot.glow.mAlpha = spot.glow.mTarget = 0; // dark until hovered
    // Only the animation is loaded here; its picture is put in by OnShow and taken out by OnHide.
    mClouds.LoadFromFile("data/clouds.anim");
    mClouds.Restart();
}

MapScreen::~MapScreen() = default;

void MapScreen::PlaceSpotsAndStars()
{
    // Done at every show: the screen is made while loading, possibly before the pictures
    // and the settings are there.
    Image* glows[3] = {Res::IMAGE_RESTGLOW1, Res::IMAGE_RESTGLOW2, Res::IMAGE_RESTGLOW3};
    for (int i = 0; i < 3; ++i) {
        RestaurantSpot& spot = mSpots[size_t(i)];
        const Rect* point = mLayout->GetRect("Rest" + std::to_string(i + 1));
        // A point the layout lacks falls back to (0, 0).
        const int x = point != nullptr ? point->mX : 0, y = point != nullptr ? point->mY : 0;
        spot.glow.SetImagePtr(glows[i]);
        spot.glow.mCentred = true;
        spot.glow.mX = float(x);
        spot.glow.mY = float(y);
        const int w = glows[i] != nullptr ? glows[i]->GetWidth() : 0;
        const int h = glows[i] != nullptr ? glows[i]->GetHeight() : 0;
        // The glow is drawn centred on its point, so the hit area is too: a picture 120 wide at x
        // = 400 covers 340 up to but not including 460. Without a picture the area is empty and
        // the spot can never be hovered.
        spot.hit = Rect(x - w / 2, y - h / 2, w, h);
        spot.index = i;
    }
    const IniSection& rects = GetSettingsFile().GetSection("RankStars");
    for (int i = 0; i < kStarCount; ++i) {
        Sprite& star = mStars[size_t(i)];
        const std::string key = "Star" + std::to_string(i + 1);
        const Rect* point = mLayout->GetRect(key);
        star.mCentred = true;
        star.mX = point != nullptr ? float(point->mX) : 0;
        star.mY = point != nullptr ? float(point->mY) : 0;
        star.SetImagePtr(Res::IMAGE_MAP_RANK_STARS);
        star.mSourceRect = ReadRect(rects, key);
    }
}


// -- Showing and hiding --

void MapScreen::OnShow()
{
    // Comes before the star effect below, which takes its source rectangle from the star placed
    // here.
    PlaceSpotsAndStars();
    if (mMode == 2) {
        // Coming back from the room (see MouseDown): star count and current restaurant stay as
        // they were, and the map's music starts again.
        RestartSong0(kMainMenuMusic);
    } else {
        mStarCount = UserManager::Instance().GetStageReached();
        mCurrentRestaurant = StageToRestaurant(mStarCount < 0 ? 0 : mStarCount);
    }
    // Restaurants up to the current one react to the mouse: with current restaurant 1 these are
    // the first two spots.
    mSpotsShown = mCurrentRestaurant + 1;
    mBackground.SetImagePtr(Res::IMAGE_MAP_BACK);
    if (gMivoAppBase != nullptr)
        mCloudImage.reset(gMivoAppBase->GetImage("images/map/cloudsday"));
    // The sheet only borrows the picture; mCloudImage owns it.
    SetCloudPicture(mCloudImage.get());
    if (auto* next = dynamic_cast<ButtonWidget*>(mNext))
        next->mLabel = Termins::Instance().Lookup(mStarCount == kStarCount ? "Close" : "MapPlay");
    if (mBack != nullptr)
        mBack->SetVisible(mMode == 0);
    // After the last stage there is no star left to fly in.
    if (mMode == 1 && mStarCount >= 0 && mStarCount < kStarCount) {
        PlayBaseSound("newstar");
        // Stars count from 0, so mStarCount is the index of the first star not yet drawn: with 6
        // earned, mStars[6] flies in and Draw paints 0 to 5 meanwhile.
        const Sprite& star = mStars[size_t(mStarCount)];
        mStarEffect = std::make_unique<EffectRankStarAppear>(StageToRestaurant(mStarCount), (mStarCount + 1) % 5,
                                                             this, star.mSourceRect);
    }
    // Cleared only after the Back button and the star have been decided by it, so that the next
    // show is a plain one unless the mode is set again.
    mMode = 0;
    FillPanel();
}

void MapScreen::FillPanel()
{
    const Rect* origin = mLayout->GetRect("PostTumbs");
    mPanel.Fill(origin != nullptr ? origin->mX : 0, origin != nullptr ? origin->mY : 0);
    mPanel.mOwner = this;
}

void MapScreen::OnHide()
{
    mStarEffect.reset();
    mSparkle.reset();
    ReleaseRoomPictures();
    mBackground.SetImagePtr(nullptr);
    // The sheet's pointer is cleared before the picture is freed, or the clouds would keep a
    // dangling one.
    SetCloudPicture(nullptr);
    mCloudImage.reset();
}

void MapScreen::SetCloudPicture(Image* picture)
{
    if (ImageSheet* sheet = mClouds.GetSheet())
        sheet->mImage = picture;
}

// Keeps the room pictures of the furniture of every restaurant but the one of the last
// finished stage.
void MapScreen::ReleaseRoomPictures()
{
    const int restaurant = StageToRestaurant(mStarCount - 1);
    UserManager& users = UserManager::Instance();
    ShopCatalogue& shop = ShopCatalogue::Instance();
    std::vector<std::string> names;
    for (int i = 0; i < users.GetItemCount(LIST_FURNITURE); ++i) {
        const ProfileItem* owned = users.GetItem(i, LIST_FURNITURE);
        // Furniture the shop does not know has no item to compare and is passed over.
        const ShopItem* item = shop.FindByName(owned->name);
        if (item != nullptr && item->rank != restaurant)
            names.push_back(owned->name);
    }
    shop.ReleaseRoomImages(names);
}

// -- Stars --

bool MapScreen::OnEffectDone()
{
    OnStarAppeared();
    return false;
}

// Turns the star that has just flown in into an earned one. The sparkle is set on it before the
// count goes up, because the old count is its index; afterwards Draw paints it with the others.
// The star effect itself is left for Update to drop.
void MapScreen::OnStarAppeared()
{
    if (mStarCount < 0 || mStarCount >= kStarCount)
        return;
    const Sprite& star = mStars[size_t(mStarCount)];
    mSparkle = std::make_unique<EffectScene_t>();
    mSparkle->Load("particles/reststar" + std::to_string(mCurrentRestaurant) + ".ini");
    mSparkle->SetPosition(star.GetAnchorX() - 10, star.GetAnchorY());
    ++mStarCount;
}

// -- Updates and drawing --

void MapScreen::Update()
{
    GameDialog::Update();
    if (mStarEffect != nullptr) {
        mStarEffect->Update();
        if (mStarEffect->IsDone())
            mStarEffect.reset();
    }
    if (mSparkle != nullptr) {
        mSparkle->Update();
        if (mSparkle->IsDone())
            mSparkle.reset();
    }
    mPanel.Update();
    for (RestaurantSpot& spot : mSpots)
        spot.glow.Step();
    mClouds.Update();
    // Without separate smooth updates one whole step is made here, so that panel, clouds and
    // effects still move.
    if (!RunsSmoothUpdates())
        UpdateSmooth(1.0f);
    Invalidate();
}

void MapScreen::UpdateSmooth(float elapsed)
{
    mPanel.UpdateSmooth(elapsed);
    if (mStarEffect != nullptr)
        mStarEffect->UpdateSmooth(elapsed);
    mClouds.UpdateSmooth(elapsed);
    if (mSparkle != nullptr)
        mSparkle->UpdateSmooth(elapsed);
}

// Painted from back to front: the black fill covers the screen even where no background picture is
// loaded, and the arriving star comes last so that it passes over the panel.
void MapScreen::Draw(Graphics* g)
{
    g->SetColor(Color(0, 0, 0, 255));
    g->FillRect(0, 0, mWidth, mHeight);
    mBackground.Draw(*g, 255);
    mClouds.Draw(*g);
    mLayout->DrawImages(g, 0);
    for (RestaurantSpot& spot : mSpots)
        spot.glow.Draw(*g, 255);
    if (mSparkle != nullptr)
        mSparkle->Draw(*g);
    for (int i = 0; i < mStarCount && i < kStarCount; ++i)
        mStars[size_t(i)].Draw(*g, 255);
    mPanel.Draw(*g);
    if (mStarEffect != nullptr)
        mStarEffect->Draw(*g);
}

// -- Input --

void MapScreen::MouseMove(int x, int y)
{
    GameDialog::MouseMove(x, y);
    // The panel is asked first; a move it takes does not reach the spots.
    if (mPanel.MouseMove(x, y))
        return;
    bool anyHovered = false;
    for (int i = 0; i < mSpotsShown && i < 3; ++i) {
        RestaurantSpot& spot = mSpots[size_t(i)];
        const Rect& r = spot.hit;
        const bool inside = x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight;
        // Only crossing the edge starts a fade. Moves within a spot must not, or the glow would
        // fall back to 0 each time.
        if (inside && !spot.hovered) {
            spot.glow.mAlpha = 0;
            spot.glow.mTarget = 255;
            spot.glow.mStep = kGlowStep;
        } else if (!inside && spot.hovered) {
            spot.glow.mAlpha = 255;
            spot.glow.mTarget = 0;
            spot.glow.mStep = -kGlowStep;
        }
        spot.hovered = inside;
        anyHovered = anyHovered || inside;
    }
    SetPointerImage(anyHovered ? Res::IMAGE_CUSTOM_HAND : Res::IMAGE_CUSTOM_POINTER);
}

void MapScreen::MouseDown(int x, int y, int clickCount)
{
    GameDialog::MouseDown(x, y, clickCount);
    // Only a single click counts, and the panel may take it before the spots do.
    if (clickCount != 1 || mPanel.MouseDown(x, y, 1))
        return;
    for (int i = 0; i < mSpotsShown && i < 3; ++i) {
        // The position is not tested again: the flag left by the last MouseMove decides.
        if (!mSpots[size_t(i)].hovered)
            continue;
        PlayBaseSound("MouseDown");
        if (i == mCurrentRestaurant && UserManager::Instance().IsGameStarted()) {
            // Set before the switch, so that the next OnShow keeps the current progress and
            // restarts the music.
            mMode = 2;
            if (gGameApp != nullptr)
                gGameApp->SwitchScreen(ScreenSwitch::kRoomFromMap);
        } else {
            OpenRestaurantView(i);
        }
    }
}

// Opens the view of one restaurant and takes the map out of the widget manager while it is up. The
// map is the view's listener, so OnDialogButtonClicked closes it by its id and attaches the map
// again; the two must stay paired, or the map would remain detached.
void MapScreen::OpenRestaurantView(int restaurant)
{
    if (gMivoAppBase == nullptr)
        return;
    auto* view = new ShowRestDialog();
    view->SetRestaurant(restaurant);
    view->mDialogListener = this;
    view->Resize(0, 0, ScreenWidth(), ScreenHeight());
    gMivoAppBase->AddDialog(view);
    DetachFromManager(this);
    if (gMivoAppBase->mWidgetManager != nullptr)
        gMivoAppBase->mWidgetManager->SetFocus(view);
}

void MapScreen::OnDialogButtonClicked(int dialogId, int buttonId)
{
    (void)buttonId;
    if (gMivoAppBase != nullptr)
        gMivoAppBase->CloseDialog(dialogId);
    AttachToManager(this);
}

// Picks where the Next button leads for a stage: 4 and 9 go to a comic, 14 goes to the board only
// while a game is started and otherwise to the main menu, and other stages, such as 5, go to the
// board.
int MapScreen::NextTransition(int stage, bool gameStarted)
{
    switch (stage) {
    case 4: return ScreenSwitch::kComix2FromMap;
    case 9: return ScreenSwitch::kComix3FromMap;
    case 14: return gameStarted ? ScreenSwitch::kBoardFromMap : ScreenSwitch::kMainMenuFromMap;
    default: return ScreenSwitch::kBoardFromMap;
    }
}

void MapScreen::OnButtonClicked(int id)
{
    PlayBaseSound("MouseDown");
    // 0 stands for no switch, so an id other than 1 or 2 only plays the sound.
    int transition = 0;
    if (id == 1) {
        UserManager& users = UserManager::Instance();
        // Asks for the stage afresh; mStarCount would not do, as it goes up by one when a star
        // lands while the map is shown.
        transition = NextTransition(users.GetStageReached(), users.IsGameStarted());
    } else if (id == 2) {
        transition = ScreenSwitch::kMainMenuFromMap;
    }
    if (transition != 0 && gGameApp != nullptr)
        gGameApp->SwitchScreen(transition);
}

// Pairs with OnPanelDialogClosed in the same way as opening and closing a restaurant view.
void MapScreen::OnPanelDialogOpened() { DetachFromManager(this); }

void MapScreen::OnPanelDialogClosed()
{
    AttachToManager(this);
    RestartSong0(kMainMenuMusic);
}

// -- Developer keys --

void MapScreen::KeyUp(int keyCode)
{
    GameDialog::KeyUp(keyCode);
    if (gMivoAppBase == nullptr || !gMivoAppBase->mDebugKeysEnabled)
        return;
    GrantRecipes(keyCode);
}

// Gives the current player recipes by key: 'R' adds all fifteen, 'U' also marks them placed. A
// digit places the recipes up to its number: '3' marks Recipe01 to Recipe03 and stops at the
// fourth. The panel is filled again afterwards, since it would otherwise still show the old list.
void MapScreen::GrantRecipes(int keyCode)
{
    UserManager& users = UserManager::Instance();
    if (keyCode == 'R' || keyCode == 'U') {
        for (int n = 1; n <= 15; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "Recipe%02d", n);
            if (ProfileItem* entry = users.FindOrAddItem(name, LIST_RECIPES); entry != nullptr && keyCode == 'U')
                entry->placed = 1;
        }
        FillPanel();
    }
    for (int j = 1; j <= 4; ++j) {
        if (keyCode < '0' + j)
            break;
        if (ProfileItem* entry = users.FindOrAddItem("Recipe0" + std::to_string(j), LIST_RECIPES))
            entry->placed = 1;
        FillPanel();
    }
}

} // namespace Mivo
