#pragma once
// The map between the stages: the three restaurants as spots that glow under the pointer
// (only those reached so far), one star per finished stage (five per restaurant), the
// postcard board of collected recipes, and the buttons on to the next board (or a comic
// between restaurants) and back to the main menu. The application makes it once while
// loading and shows it through the screen switch (dialog id 1, not modal).
//
//   mode, set before a show: 0 ordinary; 1 a stage has just ended (transition 14): "newstar",
//   the next star flies in, lands with a burst 10 pixels left of its anchor and is counted;
//   2 back from the room (set by the map itself): the star count of the last show is kept
//   and the main-menu music restarts. Every show ends in mode 0.
//
//   "Next" (id 1), by the stage reached s: 4 -> comic 18, 9 -> comic 19, 14 -> board 15
//   while a game is under way else main menu 16, any other -> board 15. "Back" (id 2, shown
//   in mode 0 only) -> main menu 16. The current restaurant's spot -> room 21 while a game
//   is under way; any other lit spot -> the restaurant view over the map.
//
// A spot's glow fades in over 30 updates on entering and out over 30 on leaving, starting
// from full when it is left mid-fade. The developer keys ('R', 'U', '1'..'4') act only
// while the framework's debug keys are on.
//
// Layout "ui/Map.txt": buttons "Next", "Back"; points "Rest1".."Rest3", "Star1".."Star15",
// "PostTumbs"; its level-0 images are drawn over the clouds. Settings "RankStars"
// "Star1".."Star15": each star's part of `IMAGE_MAP_RANK_STARS`. The clouds: the tiled
// animation "data/clouds.anim" over the picture "images/map/cloudsday". Hiding frees the
// room pictures of the furniture of the last finished stage's restaurant.
//
// Ownership: the screen owns its layout, effects and cloud picture; the application owns
// the screen. Main thread only.

#include "game/effects/EffectListener.h"
#include "game/effects/EffectRankStarAppear.h"
#include "game/effects/EffectScene_t.h"
#include "game/effects/FadingImage.h"
#include "game/effects/Sprite.h"
#include "game/effects/TiledAnimSprite.h"
#include "game/meta/RecipeListPanel.h"
#include "game/shell/GameDialog.h"

#include <array>
#include <memory>

namespace Mivo {

class UILayout;

struct RestaurantSpot {
    FadingImage glow; // centred on the spot's point
    Rect hit;         // the glow picture's size around the point
    int index = 0;
    bool hovered = false;
};

class MapScreen : public GameDialog, public EffectListener, public RecipePanelListener {
public:
    static constexpr int kDialogId = 1;
    static constexpr int kStarCount = 15;
    static constexpr float kGlowStep = 8.5f;

    MapScreen();
    ~MapScreen() override;

    void OnShow() override;
    void OnHide() override;
    void Update() override;
    void UpdateSmooth(float elapsed) override;
    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCount) override;
    using GameDialog::MouseDown;
    void KeyUp(int keyCode) override;
    void OnButtonClicked(int id) override;
    // Any dialog over the map (the restaurant view) answered: it closes, the map returns.
    void OnDialogButtonClicked(int dialogId, int buttonId) override;
    // The star animation has landed its star.
    bool OnEffectDone() override;
    void OnStarAppeared();
    void OnPanelDialogOpened() override;
    void OnPanelDialogClosed() override;
    void OpenRestaurantView(int restaurant);

    // The transition "Next" leads to for stage reached `stage`.
    static int NextTransition(int stage, bool gameStarted);

    int mMode = 0;
    std::unique_ptr<UILayout> mLayout;
    Widget* mNext = nullptr;
    Widget* mBack = nullptr;
    std::array<RestaurantSpot, 3> mSpots;
    std::array<Sprite, kStarCount> mStars;
    int mStarCount = 0;
    int mCurrentRestaurant = 0;
    int mSpotsShown = 1;
    RecipeListPanel mPanel;
    Sprite mBackground;
    // The cloud layer, "data/clouds.anim", drawn with `mCloudImage`, which is loaded at
    // every show and freed at every hide.
    TiledAnimSprite mClouds;
    std::unique_ptr<Image> mCloudImage;
    std::unique_ptr<EffectRankStarAppear> mStarEffect;
    std::unique_ptr<EffectScene_t> mSparkle;

private:
    void PlaceSpotsAndStars();
    void FillPanel();
    void GrantRecipes(int keyCode);
    void SetCloudPicture(Image* picture);
    void ReleaseRoomPictures();
};

} // namespace Mivo
