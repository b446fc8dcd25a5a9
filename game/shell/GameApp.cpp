// Construction and destruction of the game's application object, its hooks into the
// application's life and the sound and music services of the screens.
#include "game/shell/GameApp.h"

#include "framework/app/MivoAppResourceHost.h"
#include "framework/common/Strings.h"
#include "framework/raster/Rasterizer.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/effects/EffectField.h"
#include "game/effects/FloatingScoreEffect.h"
#include "game/effects/ImageSheetCache.h"
#include "game/effects/NamedPicture.h"
#include "game/effects/TrajectorySet.h"
#include "game/meta/ItemCatalog.h"
#include "game/meta/MapScreen.h"
#include "game/meta/RewardDialog.h"
#include "game/meta/StageList.h"
#include "game/meta/UserManager.h"
#include "game/shell/ContentMisses.h"
#include "game/shell/GameResourceManager.h"
#include "game/shell/ResourceId.h"
#include "game/board/BevelSet.h"
#include "game/board/BoardScreen.h"
#include "game/shell/Termins.h"
#include "library/Sound.h"
#include "library/SoundDevice_t.h"
#include "library/Stg_t.h"
#include "platform/FileSystem.h"

namespace Mivo {

GameApp* gGameApp = nullptr;

namespace {
// Music nudge: the music level is raised and restored on these update boundaries.
constexpr int kNudgePeriod = 25;
constexpr double kMusicFadeOutSpeed = 0.02;

template <typename T>
void DeleteAndClear(T*& object)
{
    delete object;
    object = nullptr;
}
} // namespace

int StageToRestaurant(int stage)
{
    if (stage >= 0 && stage < 15)
        return stage / 5;
    return stage;
}

GameApp::GameApp()
{
    gGameApp = this;
    mMusicVolume = 0.4;
    mSfxVolume = 0.85;
    mColorDepth = 32;
    mAutoEnable3D = true;
    mRefreshRateMode = true;
    mWaitForVSync = true;
    mSleepPacedVSync = false;
    mIsWindowed = false;
    mAutoStartLoadingThread = false; // the start-up sequence starts it itself
    mCompanyName = "Zendaro";
    mProductName = "Orvelle";
    mRegKey = "Orvelle";
    mProductVersion = "1.0";
    mTitle = StringToWString(mProductName + " - " + mProductVersion);
    mWidth = 1024;
    mHeight = 768;

    InitRasterizerTable();
    platform::SetWorkingFolder(platform::ProgramFolder());
    mSoundDescrStorage = OpenStorage(platform::ProgramFolder() + "sounddescr", 0);
    mSoundWaveStorage = OpenStorage(platform::ProgramFolder() + "sounds", 0);
    mGameResourceManager = new GameResourceManager(this, mResourceHost.get());
    ImageSheetCache::Get().SetResourceManager(mGameResourceManager);
}

// The game frees its objects in a fixed order: the main menu, the comics, the title and the
// board; the image cache, followed by the cached image sheets, the stage list and the
// trajectories; the room, reward, game-over, map and logos screens; the reward counters;
// the effects' item pictures and numbers font, and the item pictures (before the base deletes
// the display); the profile list and the dictionary.
GameApp::~GameApp()
{
    // The game's shut-down hook detaches the screens before any of them goes, and the
    // loading thread may still be making them.
    Shutdown();
    JoinLoadingThread();
    mNewScreen = mOldScreen = nullptr;
    DeleteAndClear(mMainMenuScreen);
    DeleteAndClear(mComixScreen);
    DeleteAndClear(mComix2Screen);
    DeleteAndClear(mComix3Screen);
    DeleteAndClear(mTitleScreen);
    DeleteAndClear(mBoardScreen);
    DestroyBevelSets();
    DeleteAndClear(mGameResourceManager);
    ImageSheetCache::Get().DeleteAll();
    ImageSheetCache::Get().SetResourceManager(nullptr);
    StageList::Instance().Clear();
    TrajectorySet::SetShared(nullptr);
    mTrajectories.reset();
    DeleteAndClear(mRoomDialog);
    DeleteAndClear(mRewardDialog);
    DeleteAndClear(mGameOverDialog);
    DeleteAndClear(mMapScreen);
    DeleteAndClear(mLogosScreen);
    for (auto& counter : mRewardCounters)
        counter.reset();
    SetItemPictureLookup(nullptr);
    SetResourcePictureLookup(nullptr);
    FloatingScoreEffect::SetFont(nullptr);
    ItemCatalog::Instance().Clear();
    UserManager::Destroy();
    Termins::Destroy();
    ReleaseSoundStorages();
    gGameApp = nullptr;
}

void GameApp::ReleaseSoundStorages()
{
    if (Sound::GetDescrStorage() == mSoundDescrStorage)
        Sound::SetDescrStorage(nullptr);
    if (Sound::GetWaveStorage() == mSoundWaveStorage)
        Sound::SetWaveStorage(nullptr);
    for (Stg_t** storage : {&mSoundDescrStorage, &mSoundWaveStorage}) {
        if (*storage)
            (*storage)->Release();
        *storage = nullptr;
    }
}

void GameApp::RunUpdates()
{
    StepMusicNudge();
    TellProfileTroubles();
    MivoAppBase::RunUpdates();
}

void GameApp::StepMusicNudge()
{
    if (mUpdateCount % kNudgePeriod != 0 || mNudgeCountdown <= 0)
        return;
    if (--mNudgeCountdown == 0)
        Sound::SetGroupVolume(Sound::Music, mSavedMusicLevel);
    else
        Sound::SetGroupVolume(Sound::Music, Sound::GetGroupVolume(Sound::Music) + mNudgeStep);
    mNudgeStep = -mNudgeStep;
}

void GameApp::OnShutdown()
{
    CloseTipWindow(false);
    Sound::Shutdown();
    mWidgetManager->RemoveAllChildren(false, false);
}

Dialog* GameApp::MakeDialog(int dialogId, bool isModal, const std::wstring& header, const std::wstring& lines,
                            const std::wstring& footer, int buttonMode)
{
    auto* dialog = new Dialog(Res::IMAGE_DIALOG_BOX, Res::IMAGE_DIALOG_BUTTON, dialogId, isModal, header, lines, footer,
                              buttonMode);
    // Before the "Init" group is extracted the dialog keeps its own system fonts.
    if (Res::FONT_DEFAULT) {
        dialog->SetButtonsFont(Res::FONT_DEFAULT);
        dialog->SetBodyFont(Res::FONT_DEFAULT);
        dialog->SetTitleFont(Res::FONT_DEFAULT);
    }
    dialog->SetColor(0, Color::Black);
    dialog->SetColor(1, Color::Black);
    dialog->mSpaceAfterHeader = 30;
    dialog->Resize(100, 100, 300, 250);
    return dialog;
}

void GameApp::PlaySoundId(int id) { (void)id; }

void GameApp::ChangeDisplayMode(bool windowed, bool is3D, bool force)
{
    if (mFullScreenForced)
        windowed = false;
    mRefreshRateMode = mWaitForVSync = mFullScreenForced || !windowed;
    MivoAppBase::ChangeDisplayMode(windowed, is3D, force);
}

void GameApp::OnActivated()
{
    if (!Sound::IsEnabled())
        return;
    Sound::SetGroupVolume(Sound::Effect, int(mSfxVolume * 100));
    mSavedMusicLevel = Sound::GetGroupVolume(Sound::Music);
    if (mSavedMusicLevel > 0) {
        mNudgeStep = 1;
        mNudgeCountdown = 2;
    }
}

void GameApp::OnDeactivated()
{
    if (mBoardScreen && mBoardScreen->mVisible)
        mBoardScreen->SetShaded(true);
}

void GameApp::OnDialogButtonClicked(int dialogId, int buttonId)
{
    (void)buttonId;
    CloseDialog(dialogId);
}

int GameApp::PlaySoundByName(const std::string& name, bool useBase)
{
    const int handle = useBase ? Sound::PlayWave("base", name.c_str()) : Sound::Play(name.c_str());
    // Without an audio device every play fails; only a failure with one is missing content.
    const Sound::SoundDevice_t* device = Sound::GetDevice();
    if (handle == 0 && Sound::IsEnabled() && device != nullptr && device->HasOutput())
        NoteContentMiss("sound", useBase ? "base:" + name : name);
    return handle;
}

void GameApp::FadeOutMusic()
{
    if (mMusicInterface)
        mMusicInterface->FadeOutSong(0, true, kMusicFadeOutSpeed);
}

void GameApp::FreeTitleScreenResources() { mResourceManager->FreeGroup("TitleScreen"); }

} // namespace Mivo
