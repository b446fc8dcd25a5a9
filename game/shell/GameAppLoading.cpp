// How the game comes up, in four steps:
//
//   1 OnInitDone       main thread, end of Init   dictionary, logos screen
//   2 InitAfterLogos   main thread, logos over    manifest, "Init", cursors, "TitleScreen",
//                                                 base data, title screen, loading total,
//                                                 players' folder, item sheet, loading thread
//   3 RunLoadingTasks  loading thread             "Game", "Bonuses", image cache (counted),
//                                                 catalogues, every screen, player list
//   4 OnLoadingDone    main thread, thread ended  sound library, reward counters, Continue
//
// Between steps 2 and 4 the title screen is the only screen and draws the progress each
// update; the loading thread touches no widget of the tree. The screens made in step 3 are
// read by the main thread only from step 4 on. A data file that cannot be read is logged
// and the game goes on without it; a resource group that fails is fatal.
#include "game/shell/GameApp.h"

#include "framework/common/Paths.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetFlags.h"
#include "framework/widgets/WidgetManager.h"
#include "game/effects/EffectField.h"
#include "game/effects/FloatingScoreEffect.h"
#include "game/effects/ImageSheetCache.h"
#include "game/effects/TrajectorySet.h"
#include "game/meta/BoardLayouts.h"
#include "game/meta/CommentCatalog.h"
#include "game/meta/ItemCatalog.h"
#include "game/meta/MapScreen.h"
#include "game/meta/MenuCatalog.h"
#include "game/meta/PuzzleSetList.h"
#include "game/meta/RecipeCatalog.h"
#include "game/meta/RewardDialog.h"
#include "game/meta/RoomDialog.h"
#include "game/meta/SecretMapCatalogue.h"
#include "game/meta/ShopCatalogue.h"
#include "game/meta/StageList.h"
#include "game/meta/UserManager.h"
#include "game/shell/Comix2Screen.h"
#include "game/shell/ComixScreen.h"
#include "game/shell/GameOverDialog.h"
#include "game/shell/GameResourceManager.h"
#include "game/shell/IniFile.h"
#include "game/shell/LogosScreen.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MusicList.h"
#include "game/shell/ResourceId.h"
#include "game/board/BoardScreen.h"
#include "game/board/BevelSet.h"
#include "game/shell/Termins.h"
#include "game/shell/TitleScreen.h"
#include "game/shell/UIStyleCatalog.h"
#include "library/Sound.h"
#include "platform/Clock.h"
#include "platform/Debug.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <functional>

namespace Mivo {

namespace {

// The wait between two creation calls of the players' folder.
constexpr uint32_t kFolderRetryMs = 100;

// The pictures the board's effects show for an item, as the item catalogue holds them.
ItemPictures ItemPicturesOf(int id)
{
    const ItemInfo* item = ItemCatalog::Instance().FindById(id);
    if (item == nullptr)
        return {};
    return {item->picture.get(), item->dustImage.get()};
}

void LogLoading(const std::string& text) { platform::DebugOutput("Loading: " + text + "\n"); }

// A base data file and its loader, which says whether the file gave it anything. The
// loaders of the meta game log their own failures; theirs always say yes.
struct BaseDataFile {
    const char* path;
    bool (*load)(GameApp& app, const std::string& path);
};

const BaseDataFile kBaseData[] = {
    {"data/stages.txt",
     [](GameApp&, const std::string& path) {
         StageList::Instance().Load(path);
         return true;
     }},
    {"data/Trajectories.dat",
     [](GameApp& app, const std::string& path) {
         app.mTrajectories = std::make_unique<TrajectorySet>();
         TrajectorySet::SetShared(app.mTrajectories.get());
         return app.mTrajectories->Load(path, true);
     }},
    {"sounds/music/music.txt",
     [](GameApp&, const std::string& path) {
         const int before = MusicList::Instance().GetPlaylistCount();
         LoadMusicList(path);
         return MusicList::Instance().GetPlaylistCount() > before;
     }},
    {"data/backs.spr",
     [](GameApp& app, const std::string& path) {
         LoadSpriteMap(path, app.mSpriteMap);
         return !app.mSpriteMap.empty();
     }},
    {"data/boards.dat",
     [](GameApp&, const std::string& path) {
         BoardLayouts::Instance().Load(path);
         return true;
     }},
    {"data/settings.txt",
     [](GameApp&, const std::string& path) {
         IniFile& settings = GetSettingsFile();
         settings = IniFile();
         settings.Load(path);
         return settings.SectionCount() > 0;
     }},
    {"ui/interf.txt",
     [](GameApp&, const std::string& path) {
         UIStyleCatalog::Instance().Load(path);
         return !UIStyleCatalog::Instance().IsEmpty();
     }},
};

// The catalogues read on the loading thread, in their order. Each loader logs what it cannot
// read; the results do not matter to the sequence.
struct Catalogue {
    const char* path;
    void (*load)(const std::string& path);
};

const Catalogue kCatalogues[] = {
    {"data/bevels.txt", [](const std::string& path) { LoadBevelSets(path); }},
    {"data/items.txt", [](const std::string& path) { ItemCatalog::Instance().Load(path); }},
    {"data/shop.1", [](const std::string& path) { ShopCatalogue::Instance().Load(path); }},
    {"data/shop.2", [](const std::string& path) { ShopCatalogue::Instance().Load(path); }},
    {"data/shop.3", [](const std::string& path) { ShopCatalogue::Instance().Load(path); }},
    {"data/menu.1", [](const std::string& path) { MenuCatalog::Instance().Load(path); }},
    {"data/menu.2", [](const std::string& path) { MenuCatalog::Instance().Load(path); }},
    {"data/menu.3", [](const std::string& path) { MenuCatalog::Instance().Load(path); }},
    {"data/recipies.txt", [](const std::string& path) { RecipeCatalog::Instance().Load(path); }},
    {"data/secretmaps.txt", [](const std::string& path) { SecretMapCatalogue::Instance().Load(path); }},
    {"data/comments.txt", [](const std::string& path) { CommentCatalog::Instance().Load(path); }},
    {"data/puzzles.txt", [](const std::string& path) { PuzzleSetList::Instance().Load(path); }},
};

// Gives a new screen its slot and the whole window.
template <typename Slot, typename Screen>
void PlaceScreen(GameApp& app, Slot*& slot, Screen* screen)
{
    screen->Resize(0, 0, app.mWidth, app.mHeight);
    slot = screen;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Step 1
// ---------------------------------------------------------------------------------------

void GameApp::OnInitDone()
{
    mRefreshRateMode = mWaitForVSync = !mIsWindowed;
    OnLoadingStep("data/termins.txt");
    Termins::Instance().Load("data/termins.txt");
    mWidgetManager->mDefaultBelowModalFlagsMod.mRemoveFlags |= WIDGETFLAGS_UPDATE;
    auto* logos = new LogosScreen();
    PlaceScreen(*this, mLogosScreen, logos);
    mWidgetManager->AddWidget(logos);
}

// ---------------------------------------------------------------------------------------
// Step 2
// ---------------------------------------------------------------------------------------

void GameApp::InitAfterLogos()
{
    mWidgetManager->RemoveWidget(mLogosScreen);
    OnLoadingStep("properties/resources.xml");
    LoadResourceManifest();
    if (!LoadStartGroup("Init", ExtractInitResources))
        return;
    FloatingScoreEffect::SetFont(Res::FONT_NUMBERS);
    SetCustomCursors();
    if (!LoadStartGroup("TitleScreen", ExtractTitleScreenResources))
        return;
    LoadBaseData();

    auto* title = new TitleScreen(this);
    PlaceScreen(*this, mTitleScreen, title);
    mWidgetManager->AddWidget(title);

    mLoadingTotal = mGameResourceManager->CountGroupResources("") + mResourceManager->CountGroupResources("Bonuses") +
                    mResourceManager->CountGroupResources("Game");
    MakeUsersFolder();
    OnLoadingStep("data/item.anim");
    if (LoadImageSheet("data/item.anim", false, true) == nullptr)
        LogLoading("cannot read \"data/item.anim\"");
    LaunchLoadingThread();
    Sound::SetWaveStorage(mSoundWaveStorage);
    Sound::SetDescrStorage(mSoundDescrStorage);
}

bool GameApp::LoadStartGroup(const std::string& group, bool (*extract)(ResourceManager*))
{
    OnLoadingStep("group " + group);
    if (mResourceManager->LoadGroup(group) && extract(mResourceManager))
        return true;
    mLoadingFailed = true;
    ReportResourceError(true);
    return false;
}

void GameApp::SetCustomCursors()
{
    SetCursorImage(CURSOR_POINTER, Res::IMAGE_CUSTOM_POINTER);
    SetCursorImage(CURSOR_HAND, Res::IMAGE_CUSTOM_HAND);
    SetCursorImage(CURSOR_DRAGGING, Res::IMAGE_CUSTOM_DRAGGING);
    SetCursorImage(CURSOR_TEXT, Res::IMAGE_CUSTOM_TEXT);
    UseCustomCursors(true);
}

void GameApp::LoadBaseData()
{
    for (const BaseDataFile& file : kBaseData) {
        OnLoadingStep(file.path);
        if (!file.load(*this, file.path))
            LogLoading(std::string("cannot read \"") + file.path + "\"");
    }
}

// A creation call that succeeds is repeated after a pause until one fails: the folder then
// exists (or cannot be made, and saving the players will say so).
void GameApp::MakeUsersFolder()
{
    const std::string folder = GetUserDataFolder() + "Users/";
    for (;;) {
        OnLoadingStep("mkdir " + folder);
        if (!platform::MakeDirectory(folder))
            break;
        platform::Sleep(kFolderRetryMs);
    }
}

// ---------------------------------------------------------------------------------------
// Step 3 (loading thread)
// ---------------------------------------------------------------------------------------

void GameApp::RunLoadingTasks()
{
    if (!LoadCheckedGroup("Game", ExtractGameResources) || !LoadCheckedGroup("Bonuses", ExtractBonusesResources))
        return;
    // The pictures of the image sheets read so far; a picture that fails only stays empty.
    if (!LoadCountedGroup(mGameResourceManager, ""))
        return;
    LoadCatalogues();
    CreateScreens();
    if (IsShuttingDown())
        return;
    const std::string users = GetUserDataFolder() + "Users/users.dat";
    OnLoadingStep(users);
    UserManager::Instance().Load(users);
}

bool GameApp::LoadCountedGroup(ResourceManager* manager, const std::string& group)
{
    OnLoadingStep("group " + group);
    manager->BeginGroupLoad(group);
    while (manager->LoadNextInGroup()) {
        ++mLoadingDone;
        if (IsShuttingDown())
            return false;
    }
    return !IsShuttingDown();
}

// Also an empty group is checked: every id of the group must be there after it.
bool GameApp::LoadCheckedGroup(const std::string& group, bool (*extract)(ResourceManager*))
{
    if (!LoadCountedGroup(mResourceManager, group))
        return false;
    if (!mResourceManager->HasFailed() && extract(mResourceManager))
        return true;
    // The error is shown and the game shut down by step 4 on the main thread, which owns
    // the windows.
    mLoadingFailed = true;
    return false;
}

void GameApp::LoadCatalogues()
{
    for (const Catalogue& catalogue : kCatalogues) {
        if (IsShuttingDown())
            return;
        OnLoadingStep(catalogue.path);
        catalogue.load(catalogue.path);
    }
    SetItemPictureLookup(ItemPicturesOf);
    ShopCatalogue::Instance().ResolveImageIds();
    MenuCatalog::Instance().SetCellImages();
    ImageSheetCache::Get().LoadMissingImages();
}

// Each screen is made once, in this order; a shut-down request stops before the next one.
void GameApp::CreateScreens()
{
    const std::function<void()> makers[] = {
        [this] { PlaceScreen(*this, mMainMenuScreen, new MainMenuScreen(this)); },
        [this] {
            PlaceScreen(*this, mBoardScreen, new BoardScreen());
            mBoardScreen->SetVisible(false);
        },
        [this] { PlaceScreen(*this, mRoomDialog, new RoomDialog()); },
        [this] { PlaceScreen(*this, mComixScreen, new ComixScreen()); },
        [this] { PlaceScreen(*this, mComix2Screen, new Comix2Screen()); },
        [this] { PlaceScreen(*this, mComix3Screen, new Comix3Screen()); },
        [this] { PlaceScreen(*this, mMapScreen, new MapScreen()); },
        [this] { PlaceScreen(*this, mGameOverDialog, new GameOverDialog()); },
        [this] { PlaceScreen(*this, mRewardDialog, new RewardDialog()); },
    };
    for (const auto& make : makers) {
        if (IsShuttingDown())
            return;
        make();
    }
}

// ---------------------------------------------------------------------------------------
// Step 4
// ---------------------------------------------------------------------------------------

void GameApp::OnLoadingDone()
{
    if (mLoadingFailed) {
        ReportResourceError(false);
        Shutdown();
        return;
    }
    // The shut-down hook has stopped the library already; it must not start again.
    if (!IsShuttingDown())
        StartSoundLibrary();
    SetupRewards();
    if (auto* title = dynamic_cast<TitleScreen*>(mTitleScreen)) {
        title->EnableContinue();
        title->Invalidate();
    }
}

void GameApp::StartSoundLibrary()
{
    try {
        Sound::Init(reinterpret_cast<void*>(uintptr_t(mMainWindow)), true);
    } catch (const std::exception& e) {
        LogLoading(std::string("the sound library did not start: ") + e.what());
        Sound::Shutdown();
        return;
    }
    Sound::SetGroupVolume(Sound::Effect, int(mSfxVolume * 100));
    Sound::SetGroupVolume(Sound::Music, int(mMusicVolume * 100));
}

} // namespace Mivo
