// Music and effect volumes under counted mutes, and one-shot sounds.
#include "AppTestSupport.h"

#include "framework/sound/DSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundInstance.h"

#include <string>
#include <vector>

namespace Mivo::test {
namespace {

class VolumeMusic : public MusicInterface {
public:
    void SetVolume(double volume) override { mVolume = volume; }
    double mVolume = -1;
};

// A playback that writes what is done to it into a shared log.
class LoggedSound : public SoundInstance {
public:
    explicit LoggedSound(std::vector<std::string>& log) : mLog(log) {}
    void Release() override {}
    void SetDefaultVolume(double) override {}
    void SetDefaultPan(int) override {}
    void ShiftPitch(double) override {}
    void SetVolume(double) override {}
    void SetPan(int pan) override { mLog.push_back("pan " + std::to_string(pan)); }
    bool Play(bool looping, bool autoRelease) override
    {
        mLog.push_back(std::string("play") + (looping ? " looping" : "") + (autoRelease ? " released" : ""));
        return true;
    }
    void Stop() override {}
    bool IsPlaying() override { return false; }
    bool IsReleased() override { return false; }
    double GetVolume() override { return 1; }
    std::vector<std::string>& mLog;
};

class LoggedSounds : public DSoundManager {
public:
    LoggedSounds() : DSoundManager(0, false) {}
    SoundInstance* CreatePlayback(int id) override
    {
        mLog.push_back("create " + std::to_string(id));
        if (id < 0)
            return nullptr;
        mSounds.push_back(std::make_unique<LoggedSound>(mLog));
        return mSounds.back().get();
    }
    std::vector<std::string> mLog;
    std::vector<std::unique_ptr<LoggedSound>> mSounds;
};

class AppVolumeTest : public AppTest {
protected:
    AppVolumeTest()
    {
        mApp = MakeApp([](TestApp& app) { app.mNoSoundNeeded = true; });
        delete mApp->mMusicInterface;
        mApp->mMusicInterface = mMusic = new VolumeMusic();
        // The test desktop gives the program no activation, which mutes it automatically.
        mApp->mMuteCount = 0;
        mApp->mAutoMuteCount = 0;
    }
    double SfxBackend() { return mApp->mSoundManager->GetVolume(); }

    std::unique_ptr<TestApp> mApp;
    VolumeMusic* mMusic;
};

TEST_F(AppVolumeTest, MutesAreCountedAndSilenceBothBackEnds)
{
    mApp->SetMusicVolume(0.5);
    mApp->SetSfxVolume(0.25);
    EXPECT_EQ(mMusic->mVolume, 0.5);
    EXPECT_EQ(SfxBackend(), 0.25);

    mApp->Mute(false);
    mApp->Mute(false);
    mApp->Unmute(false);
    EXPECT_TRUE(mApp->IsMuted());
    EXPECT_EQ(mMusic->mVolume, 0.0);
    EXPECT_EQ(SfxBackend(), 0.0);
    mApp->SetMusicVolume(0.75); // kept for later, silent for now
    EXPECT_EQ(mApp->GetMusicVolume(), 0.75);
    EXPECT_EQ(mMusic->mVolume, 0.0);

    mApp->Unmute(false);
    EXPECT_FALSE(mApp->IsMuted());
    EXPECT_EQ(mMusic->mVolume, 0.75);
    EXPECT_EQ(SfxBackend(), 0.25);
    EXPECT_EQ(mApp->GetSfxVolume(), 0.25);

    mApp->Unmute(true); // nothing to undo
    EXPECT_EQ(mApp->mMuteCount, 0);
    EXPECT_EQ(mApp->mAutoMuteCount, 0);
}

TEST_F(AppVolumeTest, AutomaticMutesAreCountedApart)
{
    mApp->Mute(true);
    mApp->Mute(false);
    EXPECT_EQ(mApp->mMuteCount, 2);
    EXPECT_EQ(mApp->mAutoMuteCount, 1);
    mApp->Unmute(true);
    EXPECT_EQ(mApp->mMuteCount, 1);
    EXPECT_EQ(mApp->mAutoMuteCount, 0);
    EXPECT_TRUE(mApp->IsMuted());
}

// An X server gives the re-created window the focus only some time after it is shown: the
// test desktop here hands it over when the test says so. Until then the program has lost the
// focus, and the automatic mute holds the music.
TEST_F(AppVolumeTest, AChangeOfDisplayModeIsSilentUntilTheNewWindowHasTheFocus)
{
    mWindows.SetForegroundWindow(mApp->mMainWindow);
    mApp->RunFor(20);
    mApp->SetMusicVolume(0.4);
    ASSERT_FALSE(mApp->IsMuted());
    mWindows.mPinActive = true;
    for (bool windowed : {!mApp->mIsWindowed, mApp->mIsWindowed}) {
        const platform::WindowHandle old = mApp->mMainWindow;
        mApp->ChangeDisplayMode(windowed);
        ASSERT_NE(mApp->mMainWindow, old);
        mApp->RunFor(20);
        EXPECT_TRUE(mApp->IsMuted()) << "windowed " << windowed;
        EXPECT_EQ(mMusic->mVolume, 0.0) << "windowed " << windowed;
        // The focus arrives.
        mWindows.mActive = mApp->mMainWindow;
        mWindows.PostMessage({mApp->mMainWindow, platform::WM_ACTIVATEAPP, 1, 0});
        mApp->RunFor(20);
        EXPECT_FALSE(mApp->IsMuted()) << "windowed " << windowed;
        EXPECT_EQ(mMusic->mVolume, 0.4) << "windowed " << windowed;
    }
    // Leaving the program mutes it as well.
    mWindows.PostMessage({mApp->mMainWindow, platform::WM_ACTIVATEAPP, 0, 0});
    mApp->RunFor(20);
    EXPECT_TRUE(mApp->IsMuted());
    EXPECT_EQ(mMusic->mVolume, 0.0);
}

TEST_F(AppVolumeTest, SoundsPlayOnceAndReleaseThemselves)
{
    auto* sounds = new LoggedSounds();
    delete mApp->mSoundManager;
    mApp->mSoundManager = sounds;
    mApp->PlaySoundId(4);
    mApp->PlaySoundId(5, -300);
    mApp->PlaySoundId(-1, 10); // no playback available
    EXPECT_EQ(sounds->mLog, (std::vector<std::string>{"create 4", "play released", "create 5", "pan -300",
                                                      "play released", "create -1"}));
}

} // namespace
} // namespace Mivo::test
