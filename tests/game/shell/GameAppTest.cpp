// The game's application object: its defaults, hooks and services, on the headless game.
#include "game/shell/GameApp.h"

#include "framework/graphics/SysFont.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameResourceManager.h"
#include "game/shell/IniFile.h"
#include "game/shell/ResourceId.h"
#include "game/board/BoardScreen.h"
#include "library/Sound.h"
#include "library/SoundDescr_t.h"
#include "tests/library/SoundTestSupport.h"
#include "tests/library/StgTestSupport.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace Mivo::test {
namespace {

using GameAppTest = GameFixture;

// The game object is built bare here, without StartGame, so the checks see what construction alone
// leaves behind, before an update has run.
TEST_F(GameAppTest, ConstructionSetsTheGameDefaults)
{
    TestGameApp game(*mClock);
    EXPECT_EQ(gGameApp, &game);
    EXPECT_EQ(gMivoAppBase, &game);
    EXPECT_EQ(game.mWidth, 1024);
    EXPECT_EQ(game.mHeight, 768);
    EXPECT_EQ(game.mColorDepth, 32);
    EXPECT_FALSE(game.mIsWindowed);
    EXPECT_DOUBLE_EQ(game.mMusicVolume, 0.4);
    EXPECT_DOUBLE_EQ(game.mSfxVolume, 0.85);
    EXPECT_EQ(game.mCompanyName, "Zendaro");
    EXPECT_EQ(game.mProductName, "Orvelle");
    EXPECT_EQ(game.mRegKey, "Orvelle");
    EXPECT_EQ(game.mProductVersion, "1.0");
    EXPECT_EQ(game.mTitle, L"Orvelle - 1.0");
    EXPECT_TRUE(game.mAutoEnable3D);
    EXPECT_TRUE(game.mRefreshRateMode);
    EXPECT_TRUE(game.mWaitForVSync);
    EXPECT_FALSE(game.mSleepPacedVSync);
    EXPECT_FALSE(game.mAutoStartLoadingThread);
    EXPECT_NE(game.GetGameResourceManager(), nullptr);
    EXPECT_NE(game.GetGameResourceManager(), game.mResourceManager);
    EXPECT_NE(game.mSoundDescrStorage, nullptr);
    EXPECT_NE(game.mSoundWaveStorage, nullptr);
    EXPECT_EQ(game.mMainMenuScreen, nullptr);
    EXPECT_EQ(game.mNewScreen, nullptr);
    EXPECT_EQ(game.GetRewardCounter(0), nullptr);
}

TEST_F(GameAppTest, StagesMapToTheirRestaurant)
{
    // Stages 0 to 14 fall into groups of five, so stage 9 gives 9 / 5 = 1 and stage 10 gives 2.
    // Numbers outside that range come back unchanged, as 15, -1 and 99 show.
    const std::pair<int, int> cases[] = {{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {14, 2}, {15, 15}, {-1, -1}, {99, 99}};
    for (auto [stage, restaurant] : cases)
        EXPECT_EQ(StageToRestaurant(stage), restaurant) << stage;
}

TEST_F(GameAppTest, DialogsHaveTheGameLook)
{
    TestGameApp& game = StartGame();
    MemoryImage frame;
    SysFont font("Sans", 10);
    // The two globals point at locals of this test just for the MakeDialog call. They are cleared
    // right after it, so that no later code follows them to dead stack objects; the dialog itself
    // is declared after the image and the font and so is destroyed before them.
    Res::IMAGE_DIALOG_BOX = &frame;
    Res::FONT_DEFAULT = &font;
    std::unique_ptr<Dialog> dialog(game.MakeDialog(5, true, L"Header", L"Lines", L"Footer", 2));
    Res::IMAGE_DIALOG_BOX = nullptr;
    Res::FONT_DEFAULT = nullptr;

    EXPECT_EQ(dialog->mComponentImage, &frame);
    EXPECT_EQ(dialog->GetRect(), Rect(100, 100, 300, 250));
    EXPECT_EQ(dialog->GetColor(0), Color(0, 0, 0, 255));
    EXPECT_EQ(dialog->GetColor(1), Color(0, 0, 0, 255));
    EXPECT_EQ(dialog->mSpaceAfterHeader, 30);
    EXPECT_EQ(dialog->mId, 5);
    EXPECT_TRUE(dialog->mIsModal);
    EXPECT_EQ(dialog->mDialogHeader, L"Header");
    ASSERT_NE(dialog->mHeaderFont, nullptr);
    EXPECT_EQ(dialog->mHeaderFont->GetHeight(), font.GetHeight());

    // Before the fonts are extracted it keeps its own.
    std::unique_ptr<Dialog> early(game.MakeDialog(6, false, L"", L"", L"", 0));
    EXPECT_EQ(early->mHeaderFont, nullptr);
}

TEST_F(GameAppTest, ADialogsButtonClosesIt)
{
    TestGameApp& game = StartGame();
    Dialog* dialog = game.OpenDialog(9, false, L"Header", L"Lines", L"", 1);
    ASSERT_NE(dialog->mYesButton, nullptr);
    const int x = dialog->mYesButton->mX + dialog->mYesButton->mWidth / 2;
    const int y = dialog->mYesButton->mY + dialog->mYesButton->mHeight / 2;
    // Move, press and release are scripted for updates 1, 2 and 3. After three updates the dialog
    // can still be found and after the fourth it is gone, so it outlives the release that closes
    // it by one update.
    game.mScript.Move(1, x, y).Press(2, x, y).Release(3, x, y);
    game.RunUpdates(3);
    EXPECT_NE(game.FindDialog(9), nullptr);
    game.RunUpdates(1);
    EXPECT_EQ(game.FindDialog(9), nullptr);
}

// Counts the manifest sounds asked for.
class CountingSounds : public DSoundManager {
public:
    CountingSounds() : DSoundManager(0, false) {}
    SoundInstance* CreatePlayback(int id) override
    {
        mAsked.push_back(id);
        return nullptr;
    }
    std::vector<int> mAsked;
};

TEST_F(GameAppTest, ManifestSoundsByIdAloneStaySilent)
{
    auto* sounds = new CountingSounds;
    TestGameApp& game = StartGame([&](TestGameApp& g) { g.mSoundManager = sounds; });
    game.PlaySoundId(3);
    EXPECT_TRUE(sounds->mAsked.empty());
    game.PlaySoundId(3, 0); // the form with a pan is the framework's own
    EXPECT_EQ(sounds->mAsked, std::vector<int>{3});
}

// The game team's sound library, running on memory storages.
class SoundLibraryTest : public GameFixture {
protected:
    // The storages are members, so they are already built when this body runs and their raw
    // pointers can be passed on. The library itself is not started here, which lets a test look at
    // the game without it.
    SoundLibraryTest()
    {
        Sound::SetDescrStorage(mDescrs.get());
        Sound::SetWaveStorage(mWaves.get());
    }
    // The library is stopped first and then loses its pointers to the storages. Member destructors
    // run after this body, so by the time the storages go the library no longer refers to them.
    ~SoundLibraryTest() override
    {
        Sound::Shutdown();
        Sound::SetDescrStorage(nullptr);
        Sound::SetWaveStorage(nullptr);
    }
    void StartSoundLibrary()
    {
        const std::string click = soundtest::Wav16(soundtest::Ramp(441, 1), 1, 22050);
        // Both waves hold the same sound, but below only click gets a description of its own. The
        // name other therefore tests the path where a wave exists without a description.
        for (const char* wave : {"click.wav", "other.wav"})
            stgtest::WriteAll(*mWaves, wave, click);
        stgtest::WriteAll(*mDescrs, "base", "WaveName=click\nGroup=Interf\n");
        stgtest::WriteAll(*mDescrs, "click", "WaveName=click\nGroup=Effect\n");
        Sound::Init(nullptr, true);
    }

    stgtest::StgPtr mDescrs{OpenStorageByPath("", 0)};
    stgtest::StgPtr mWaves{OpenStorageByPath("", 0)};
};

TEST_F(SoundLibraryTest, SoundsPlayByNameOrAsTheBaseDescriptionsWave)
{
    TestGameApp& game = StartGame();
    EXPECT_EQ(game.PlaySoundByName("click", false), 0); // the library is not running yet

    StartSoundLibrary();
    EXPECT_GT(game.PlaySoundByName("click", false), 0);
    EXPECT_EQ(game.PlaySoundByName("nosuch", false), 0);
    // With true, a name that has no description borrows the base one: its waveName, click until
    // now, is overwritten with other, and the change stays after the call.
    EXPECT_GT(game.PlaySoundByName("other", true), 0);
    EXPECT_EQ(Sound::GetDescrList()->Find("base")->waveName, "other");
    EXPECT_GT(game.PlaySoundByName("", true), 0);
    EXPECT_EQ(Sound::GetDescrList()->Find("base")->waveName, "other");
    EXPECT_EQ(game.PlaySoundByName("missingwave", true), 0);

    // Shutting the game down stops the library.
    game.Shutdown();
    EXPECT_FALSE(Sound::IsEnabled());
}

TEST_F(SoundLibraryTest, ActivationNudgesTheMusicLevelUpAndBack)
{
    struct Case {
        const char* name;
        int level;
        bool activateAgain; // between the raise and the restore
        // With the level at 50, the raise to 51 is in place by update 26 and is undone between
        // updates 50 and 51. If a second activation follows update 26, the level kept for the
        // restore is 51: update 51 shows 52 and update 76 shows 51, so the music ends one step
        // louder than it began.
        std::vector<int> levels; // after updates 26, 50, 51, 76
    } cases[] = {
        {"one activation", 50, false, {51, 51, 50, 50}},
        {"a second one saves the raised level", 50, true, {51, 51, 52, 51}},
        {"silent music is left alone", 0, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        mGame.reset(); // its shut-down stops the sound library
        TestGameApp& game = StartGame();
        // This has to come after the reset and the new game, since a library started earlier would
        // be stopped by the old game's shut-down.
        StartSoundLibrary();
        Sound::SetGroupVolume(Sound::Music, c.level);
        // A level of 10 is far from the expected 85, so the check after OnActivated passes just
        // when the activation itself has set the Effect level.
        Sound::SetGroupVolume(Sound::Effect, 10);
        game.RunUpdates(3);
        game.OnActivated();
        EXPECT_EQ(Sound::GetGroupVolume(Sound::Effect), 85) << c.name;
        std::vector<int> levels;
        for (int until : {26, 50, 51, 76}) {
            game.RunUpdates(until - game.mUpdateCount);
            levels.push_back(Sound::GetGroupVolume(Sound::Music));
            if (until == 26 && c.activateAgain)
                game.OnActivated();
        }
        EXPECT_EQ(levels, c.levels) << c.name;
    }
}

TEST_F(SoundLibraryTest, WithoutTheLibraryActivationChangesNoLevel)
{
    TestGameApp& game = StartGame();
    Sound::SetGroupVolume(Sound::Effect, 10);
    Sound::SetGroupVolume(Sound::Music, 50);
    game.OnActivated();
    game.RunUpdates(60);
    EXPECT_EQ(Sound::GetGroupVolume(Sound::Effect), 10);
    EXPECT_EQ(Sound::GetGroupVolume(Sound::Music), 50);
}

// Records what is asked of the music back end.
class RecordingMusic : public MusicInterface {
public:
    void FadeOutSong(int id, bool stopWhenSilent, double speed) override
    {
        // std::to_string prints a double with six decimals, which is why the speed 0.02 appears as
        // 0.020000 in the expected text.
        mLog += "fadeout " + std::to_string(id) + (stopWhenSilent ? " stop " : " keep ") + std::to_string(speed);
    }
    std::string mLog;
};

TEST_F(GameAppTest, MusicFadesOutSongZeroAndStops)
{
    TestGameApp& game = StartGame();
    auto* music = new RecordingMusic;
    delete game.mMusicInterface;
    game.mMusicInterface = music;
    game.FadeOutMusic();
    EXPECT_EQ(music->mLog, "fadeout 0 stop 0.020000");
}

TEST_F(GameAppTest, AWindowIsRefusedWhileFullScreenIsForced)
{
    struct Case {
        const char* name;
        int workWidth, workHeight;
        bool forced;
        bool windowedAfterRequest;
    } cases[] = {
        {"a work area too small for 1024 x 768", 800, 600, true, false},
        {"a large work area", 1600, 1200, false, true},
    };
    for (const Case& c : cases) {
        mGame.reset();
        // The work area and the stored choice must be in place before StartGame, because the
        // checks right after it already expect the forced or the windowed mode.
        mWindows.mWorkArea = {0, 0, c.workWidth, c.workHeight};
        // The player chose a window.
        platform::SettingValue windowed{platform::kSettingDword, {0, 0, 0, 0}};
        ASSERT_TRUE(platform::WriteSetting("SOFTWARE\\Orvelle", "ScreenMode", windowed));
        TestGameApp& game = StartGame();
        EXPECT_EQ(game.mFullScreenForced, c.forced) << c.name;
        EXPECT_EQ(game.mIsWindowed, !c.forced) << c.name;

        // Full screen is asked for first, so that the request for a window is a real change also
        // in the case that started windowed. Refresh rate mode and vertical sync end up on in full
        // screen and off in a window.
        game.ChangeDisplayMode(false);
        game.ChangeDisplayMode(true);
        EXPECT_EQ(game.mIsWindowed, c.windowedAfterRequest) << c.name;
        EXPECT_EQ(game.mRefreshRateMode, !c.windowedAfterRequest) << c.name;
        EXPECT_EQ(game.mWaitForVSync, !c.windowedAfterRequest) << c.name;
    }
}

TEST_F(GameAppTest, LosingTheFocusDimsTheBoardOnlyWhileItShows)
{
    TestGameApp& game = StartGame();
    game.OnDeactivated(); // no board yet

    game.mBoardScreen = new BoardScreen;
    game.mBoardScreen->SetVisible(false);
    game.OnDeactivated();
    EXPECT_EQ(game.mBoardScreen->mShadeCount, 0);
    game.mBoardScreen->SetVisible(true);
    game.OnDeactivated();
    EXPECT_EQ(game.mBoardScreen->mShadeCount, 1);
    // Activation does not undo it.
    game.OnActivated();
    EXPECT_EQ(game.mBoardScreen->mShadeCount, 1);
}

TEST_F(GameAppTest, RewardCountersTakeTheirKeysFromTheSettings)
{
    // The ten keys carry different first thresholds and the activation values run from 11 to 20,
    // so a counter that read a neighbour's key would fail. Lists longer than one value are checked
    // at their first entry.
    const std::string text = "[Rewards]\r\n"
                             "LinesCount=10,20,30\r\nLinesCountActivate=11\r\n"
                             "Bonus=1\r\nBonusActivate=12\r\n"
                             "ScoresPer1=2\r\nScoresPer1Activate=13\r\n"
                             "LinesPer30=3\r\nLinesPer30Activate=14\r\n"
                             "SameType=4\r\nSameTypeActivate=15\r\n"
                             "ScoresPerBoard=5\r\nScoresPerBoardActivate=16\r\n"
                             "SameTypePerBoard=6\r\nSameTypePerBoardActivate=17\r\n"
                             "BonusPerBoard=7\r\nBonusPerBoardActivate=18\r\n"
                             "ScoresPerStage=8\r\nScoresPerStageActivate=19\r\n"
                             "Puzzle=60,120,180\r\nPuzzleActivate=20\r\n";
    GetSettingsFile().Parse(text.data(), text.size(), true);
    TestGameApp game(*mClock);
    game.SetupRewards();
    // The counters have already taken their figures, so the shared settings can be emptied here;
    // the last part of this test and later tests then find no Rewards section.
    GetSettingsFile().Parse("\r\n", 2, true);

    const char* names[] = {"linescount",       "bonus",         "scorespertime",  "linespertime", "sametype",
                           "scoresperboard", "sametypeperboard", "bonusperboard", "scoresperstage", "puzzle"};
    const int firstThresholds[] = {10, 1, 2, 3, 4, 5, 6, 7, 8, 60};
    for (int i = 0; i < GameApp::kRewardCount; ++i) {
        RewardCounter* counter = game.GetRewardCounter(i);
        ASSERT_NE(counter, nullptr) << i;
        EXPECT_EQ(counter->mName, names[i]);
        EXPECT_EQ(counter->mThresholds[0], firstThresholds[i]) << names[i];
        EXPECT_EQ(counter->mActivate[0], 11 + i) << names[i];
        // Each Activate key holds one number, so the second slot must keep the kUnset mark.
        EXPECT_EQ(counter->mActivate[1], RewardCounter::kUnset) << names[i];
        EXPECT_EQ(dynamic_cast<RewardCounterMin*>(counter) != nullptr, i == 9) << names[i];
    }
    EXPECT_EQ(game.GetRewardCounter(10), nullptr);
    EXPECT_EQ(game.GetRewardCounter(-1), nullptr);

    // Without the section every threshold stays out of reach.
    game.SetupRewards();
    // The counter is fetched again after the second SetupRewards instead of through an earlier
    // pointer. Level -1 means that no threshold has been reached, even at 999999.
    game.GetRewardCounter(0)->SetValue(999999);
    EXPECT_EQ(game.GetRewardCounter(0)->LevelOf(), -1);
}

} // namespace
} // namespace Mivo::test
