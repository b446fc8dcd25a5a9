#include "game/board/BoardScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/images/Image.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/BoardMusic.h"
#include "game/meta/UserManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameMenuDialog.h"
#include "game/shell/MusicList.h"
#include "game/shell/ResourceId.h"
#include "game/shell/UILayout.h"

namespace Mivo {

namespace {

constexpr float kBoardOriginX = 177;
constexpr float kBoardOriginY = 103;
constexpr int kEscape = 27;
constexpr int kSpace = 32;

// Counts the tracks played since the board was last shown; the first after a show is 0.
int gTrackCounter = -1;

const char* const kGoalLabelNames[] = {"StuffLbl", "FoodLbl", "DrinkLbl", "MoneyLbl", "LevelLbl"};
const char* const kCategoryPlaces[] = {"PlaceStuff", "PlaceFood", "PlaceDrink"};

void PlaceCentred(FadingImage& image, Image* picture, const Point& at)
{
    image.SetImagePtr(picture);
    image.mCentred = true;
    image.mX = float(at.mX);
    image.mY = float(at.mY);
}

} // namespace

BoardScreen::BoardScreen() : GameDialog(kDialogId, false)
{
    mWidgetFlagsMod.mAddFlags |= WIDGETFLAGS_UPDATE | WIDGETFLAGS_MARK_DIRTY;
    mLayout = std::make_unique<UILayout>("UI/board.txt", this);
    mMenuButton = mLayout->RequireWidget<Widget>("Menu");
    mEyeLabel = mLayout->RequireWidget<Widget>("EyeLbl");
    for (size_t i = 0; i < mGoalLabels.size(); ++i)
        mGoalLabels[i] = mLayout->RequireWidget<Widget>(kGoalLabelNames[i]);
    PlaceCentred(mTopPlate, Res::IMAGE_MAIN_PLASHKATOP, mLayout->RequirePoint("PlashkaTop"));
    for (size_t i = 0; i < mCategoryIcons.size(); ++i) {
        PlaceCentred(mCategoryIcons[i], Res::IMAGE_ICON_ITEMS, mLayout->RequirePoint(kCategoryPlaces[i]));
        if (Res::IMAGE_ICON_ITEMS != nullptr)
            mCategoryIcons[i].mSourceRect = Res::IMAGE_ICON_ITEMS->GetCellRect(int(i));
    }
    mBackgroundCells.mListener = this;
    mBackgroundCells.SetOrigin(kBoardOriginX, kBoardOriginY);
    mPausedSprite.SetImagePtr(Res::IMAGE_PAUSED);
    mPausedSprite.mCentred = true;
    if (gMivoAppBase != nullptr) {
        mPausedSprite.mX = float(gMivoAppBase->mWidth / 2);
        mPausedSprite.mY = float(gMivoAppBase->mHeight / 2);
    }
}

BoardScreen::~BoardScreen() = default;

void BoardScreen::NewShade(float maximum) { mShade = std::make_unique<ShadeOverlay>(maximum); }

int BoardScreen::SetShaded(bool on)
{
    if (on && mShadeCount == 0) {
        NewShade(80.0f);
        mShadeCount = 1;
    } else if (!on && mShadeCount != 0) {
        if (mShade)
            mShade->FadeOut();
        if (mShadeCount > 0)
            --mShadeCount;
    }
    return mShadeCount;
}

void BoardScreen::PlayNextMusic()
{
    if (gGameApp == nullptr || gGameApp->mMusicInterface == nullptr)
        return;
    std::string name = NextBoardTrack(MusicList::Instance(), UserManager::Instance().GetBoardIndex(), gTrackCounter);
    if (name.empty())
        return;
    MusicInterface* music = gGameApp->mMusicInterface;
    music->UnloadSong(0);
    music->LoadSong(0, "sounds/music/" + name + ".ogg");
    music->FadeInSong(0, 0, 0.002, true);
}

void BoardScreen::OnShow()
{
    gTrackCounter = -1;
    PlayNextMusic();
    mShade.reset();
    mShadeCount = 0;
    mState = BOARD_SHOWING;
    mTick = 0;
    mRemainingTicks = 0;
    FadeHud(1.0f, 255.0f, 255.0f / 200.0f);
}

void BoardScreen::OnHide()
{
    if (gGameApp != nullptr)
        gGameApp->FadeOutMusic();
}

void BoardScreen::FadeHud(float from, float to, float step)
{
    for (FadingImage* image : {&mTopPlate, &mCategoryIcons[0], &mCategoryIcons[1], &mCategoryIcons[2]}) {
        image->mAlpha = from;
        image->mTarget = to;
        image->mStep = step;
    }
}

void BoardScreen::Update()
{
    if (mShade) {
        mShade->Update();
        if (mShade->IsFinished())
            mShade.reset();
    }
    if (gGameApp != nullptr && gGameApp->mMusicInterface != nullptr && !gGameApp->mMusicInterface->IsSongPlaying(0))
        PlayNextMusic();
    if (mShadeCount > 0)
        return;
    if (mState != BOARD_AWAY && mState != BOARD_PEEK)
        mTick += mTickStep;
}

void BoardScreen::DrawOverlay(Graphics* g)
{
    if (mShade && gMivoAppBase != nullptr)
        mShade->Draw(*g, gMivoAppBase->mWidth, gMivoAppBase->mHeight);
    if (mShadeCount > 0)
        mPausedSprite.Draw(*g, 255.0f);
}

void BoardScreen::KeyUp(int keyCode)
{
    if (keyCode == kDeveloperToggleKey) {
        if (gMivoAppBase != nullptr && gMivoAppBase->mDebugKeysEnabled)
            mDeveloperKeys = !mDeveloperKeys;
    } else if (keyCode == kEscape) {
        OnButtonClicked(kMenuButton);
    } else if (keyCode == kSpace) {
        SetShaded(mShadeCount == 0);
    }
}

void BoardScreen::MouseDown(int x, int y, int clickCount)
{
    (void)x;
    (void)y;
    (void)clickCount;
    if (mShadeCount > 0) {
        if (mShade)
            mShade->FadeOut();
        --mShadeCount;
        return;
    }
    if (mState == BOARD_PEEK)
        LeavePeek();
}

void BoardScreen::OnButtonClicked(int id)
{
    if (gGameApp != nullptr)
        gGameApp->PlaySoundByName("MouseDown", true);
    if (id == kMenuButton) {
        OpenMenu();
    } else if (id == kPeekButton) {
        if (mState == BOARD_PLAYING)
            EnterPeek();
        else if (mState == BOARD_PEEK)
            LeavePeek();
    }
}

void BoardScreen::OnButtonHover(int id)
{
    if (id != -1 && gGameApp != nullptr)
        gGameApp->PlaySoundByName("MouseEnter", true);
}

void BoardScreen::OpenMenu()
{
    if (mShadeCount == 0) {
        NewShade(80.0f);
        mShadeCount = 1;
    }
    if (gGameApp == nullptr)
        return;
    auto* menu = new GameMenuDialog("UI/GameMenu.txt");
    menu->mDialogListener = this;
    gGameApp->AddDialog(menu);
    gGameApp->mWidgetManager->SetFocus(menu);
}

void BoardScreen::EnterPeek()
{
    if (gGameApp != nullptr)
        gGameApp->CloseTipWindow(false);
    mState = BOARD_PEEK;
    FadeHud(255.0f, 1.0f, -kPeekStep);
    mFrame.StartFade(255.0f, 1.0f, -kPeekStep);
    if (mMenuButton != nullptr)
        mMenuButton->SetVisible(false);
}

void BoardScreen::LeavePeek()
{
    float a = float(HudAlpha());
    mState = BOARD_PLAYING;
    FadeHud(a, 255.0f, kPeekStep);
    mFrame.StartFade(a, 255.0f, (255.0f - a) * 0.02f);
    if (mMenuButton != nullptr)
        mMenuButton->SetVisible(true);
}

} // namespace Mivo
