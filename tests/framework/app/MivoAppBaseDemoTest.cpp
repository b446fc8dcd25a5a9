// Demo recording and playback on the application object: a scripted session recorded under
// the test back ends replays to the same result, and playback control does what its keys say.
#include "AppTestSupport.h"

#include "framework/app/MivoAppCrashSource.h"
#include "framework/app/demo/DemoFile.h"
#include "framework/app/demo/DemoStream.h"
#include "framework/app/demo/JumpToTimeDialog.h"
#include "framework/app/demo/MarkerListDialog.h"
#include "framework/common/Buffer.h"
#include "framework/common/MersenneTwister.h"
#include "framework/common/Paths.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "platform/CRandom.h"
#include "platform/SettingsStore.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <utility>

namespace Mivo::test {
namespace {

using namespace platform;

// Widgets that let a test act while a modal dialog runs: a key press calls the hook.
class HookedWidgetManager : public CountingWidgetManager {
public:
    using CountingWidgetManager::CountingWidgetManager;
    void KeyDown(int key) override
    {
        if (mOnKeyDown)
            std::exchange(mOnKeyDown, nullptr)(key);
        CountingWidgetManager::KeyDown(key);
    }
    std::function<void(int)> mOnKeyDown;
};

// An application that performs outside operations at fixed updates and logs every answer.
class ScriptedApp : public TestApp {
public:
    explicit ScriptedApp(VirtualClock& clock) : TestApp(clock)
    {
        delete mWidgetManager;
        mWidgetManager = mWidgets = new HookedWidgetManager(this, clock);
    }

    void RunUpdates() override
    {
        TestApp::RunUpdates();
        auto step = mScript.find(mUpdateCount);
        if (step != mScript.end())
            step->second(*this);
    }
    void RunLoadingTasks() override
    {
        TestApp::RunLoadingTasks();
        if (mLoadingScript)
            mLoadingScript(*this);
    }
    void OnLoadingDone() override { mLog.push_back("loading done at " + std::to_string(mUpdateCount)); }
    void OnActivated() override { Note("activated"); }
    void OnDeactivated() override { Note("deactivated"); }
    void Note(const std::string& line) { mLog.push_back(std::to_string(mUpdateCount) + ": " + line); }

    using MivoAppBase::DemoUpdateCount;
    using MivoAppBase::mCrashSource;

    HookedWidgetManager& Widgets() { return static_cast<HookedWidgetManager&>(*mWidgets); }

    std::map<int, std::function<void(ScriptedApp&)>> mScript;
    std::vector<std::string> mLog;
    std::function<void(ScriptedApp&)> mLoadingScript; // on the loading thread
    std::vector<std::string> mLoadingLog;
};

class DemoTest : public AppTest {
protected:
    DemoTest()
    {
        mFolder = mRuntime / "demo-test";
        std::filesystem::create_directories(mFolder / "store");
        std::filesystem::create_directories(mFolder / "data");
        SetSettingsRoot((mFolder / "store").string());
        SetUserDataFolder((mFolder / "data").string());
        mDemoFile = (mFolder / "session.dmo").string();
    }
    ~DemoTest() override
    {
        SetSettingsRoot("");
        SetUserDataFolder("");
    }

    std::unique_ptr<ScriptedApp> NewApp(bool recording)
    {
        auto app = std::make_unique<ScriptedApp>(*mClock);
        app->mAutoStartLoadingThread = false;
        app->mProductVersion = "1.0";
        app->mRecording = recording;
        app->mPlaying = !recording;
        app->mDemoFileName = mDemoFile;
        app->Init();
        // Set after Init: the settings read in Init come before the command line that turns a
        // demo on, so a real run never has them in its stream.
        app->mRegKey = "Maker\\Game";
        return app;
    }

    void Post(TestApp& app, uint32_t message, uint64_t wParam, int64_t lParam = 0)
    {
        mWindows.PostMessage({app.mMainWindow, message, wParam, lParam});
    }

    // The session: outside operations at fixed updates, input spread over the run.
    void Script(ScriptedApp& app)
    {
        std::string file = (mFolder / "data" / "board.txt").string();
        app.mScript[3] = [file](ScriptedApp& a) {
            a.Note("write " + std::to_string(a.WriteRegistryDword("Level", 7)));
            uint32_t level = 0;
            a.Note("read " + std::to_string(a.ReadRegistryDword("Level", &level)) + " " + std::to_string(level));
            a.Note("missing " + std::to_string(a.ReadRegistryDword("Nothing", &level)));
            a.Note("file written " + std::to_string(a.WriteBytesToFile(file, "rows", 4)));
        };
        app.mScript[9] = [file](ScriptedApp& a) {
            Buffer buffer;
            a.Note("exists " + std::to_string(a.FileExists(file)));
            a.Note("missing " + std::to_string(a.IsFileMissing(file)) + " " +
                   std::to_string(a.IsFileMissing(file + ".none")));
            a.Note("read " + std::to_string(a.ReadBufferFromFile(file, &buffer)) + " " +
                   std::string(reinterpret_cast<const char*>(buffer.GetBytes()), size_t(buffer.GetByteLength())));
            a.Note("clipboard " + a.ReadClipboardText());
            a.Note("erase " + std::to_string(a.DeleteRegistryKey(L"Sub")));
            bool flag = true;
            a.DemoPassBool(flag);
            a.Note("flag " + std::to_string(flag));
            a.Note("random " + std::to_string(NextRandom()));
        };
        // Both generators: the game deals its boards from the C one.
        app.mScript[60] = [](ScriptedApp& a) {
            a.Note("random " + std::to_string(NextRandom()) + " " + std::to_string(platform::CRand()));
        };
    }

    std::filesystem::path mFolder;
    std::string mDemoFile;
};

struct Observed {
    std::vector<int> keysDown;
    std::vector<char16_t> chars;
    std::vector<CountingWidgetManager::MouseEvent> downs, ups;
    std::vector<int> wheel;
    std::vector<std::string> log;
    int updates;
    bool operator==(const Observed&) const = default;
};

void PrintTo(const Observed& o, std::ostream* out)
{
    using ::testing::PrintToString;
    *out << "updates " << o.updates << ", log " << PrintToString(o.log) << ", keys " << PrintToString(o.keysDown)
         << ", " << o.chars.size() << " characters, " << o.downs.size() << " presses, " << o.ups.size()
         << " releases, wheel " << PrintToString(o.wheel);
}

Observed Observe(const ScriptedApp& app)
{
    const CountingWidgetManager& w = *app.mWidgets;
    return {w.mKeysDown, w.mChars, w.mMouseDowns, w.mMouseUps, w.mWheel, app.mLog, app.mUpdateCount};
}

TEST_F(DemoTest, RecordedSessionReplaysToTheSameResult)
{
    Observed recorded;
    {
        auto app = NewApp(true);
        Script(*app);
        mWindows.SetClipboardText("menu text");
        app->LaunchLoadingThread();
        app->RunFor(30);
        Post(*app, WM_MOUSEMOVE, 0, MakeLParam(100, 120));
        Post(*app, WM_MOUSEMOVE, 0, MakeLParam(110, 100));
        Post(*app, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(110, 100));
        Post(*app, WM_LBUTTONUP, 0, MakeLParam(110, 100));
        app->RunFor(40);
        Post(*app, WM_KEYDOWN, 'A');
        Post(*app, WM_CHAR, 'a');
        Post(*app, WM_CHAR, 0x20AC);
        Post(*app, WM_KEYUP, 'A');
        app->RunFor(200); // a gap longer than one delta field holds
        app->ReleaseLoading();
        Post(*app, WM_MOUSEWHEEL, uint64_t(uint32_t(-240) << 16));
        Post(*app, WM_RBUTTONDBLCLK, MK_RBUTTON, MakeLParam(400, 300));
        Post(*app, WM_RBUTTONUP, 0, MakeLParam(401, 299));
        app->RunFor(600);
        Post(*app, WM_CLOSE, 0);
        app->RunFor(50);
        ASSERT_TRUE(app->mShutdown);
        recorded = Observe(*app);
    }
    ASSERT_TRUE(std::filesystem::exists(mDemoFile));
    EXPECT_EQ(recorded.chars, (std::vector<char16_t>{u'a', u'\u20ac'}));
    EXPECT_EQ(recorded.downs.size(), 2u);
    ASSERT_GE(recorded.log.size(), 12u);

    // The outside world changes; the replay must not see it.
    std::filesystem::remove_all(mFolder / "store");
    std::filesystem::remove_all(mFolder / "data");
    mWindows.SetClipboardText("other");
    mClock->Advance(12345);

    auto app = NewApp(false);
    Script(*app);
    app->LaunchLoadingThread();
    app->ReleaseLoading(); // the thread ends long before the recorded update
    app->RunUntil([&] { return bool(app->mShutdown); });
    EXPECT_EQ(Observe(*app), recorded);
    EXPECT_FALSE(std::filesystem::exists(mFolder / "data" / "board.txt")) << "a replay writes no files";
}

// A change of display mode loses the focus until the desktop gives the new window the focus.
// No window message says so, yet a replay, which makes no new window, loses and regains it at
// the same updates.
TEST_F(DemoTest, AFocusLostToAChangeOfModeReplaysWhereItWasRecorded)
{
    constexpr int64_t kAlt = KF_ALTDOWN_BIT | 1;
    std::vector<std::string> recorded;
    {
        auto app = NewApp(true);
        mWindows.SetForegroundWindow(app->mMainWindow);
        app->RunFor(30);
        mWindows.mPinActive = true; // the focus comes late, as from an X server
        Post(*app, WM_SYSKEYDOWN, VK_RETURN, kAlt);
        app->RunFor(40);
        mWindows.mActive = app->mMainWindow;
        Post(*app, WM_ACTIVATEAPP, 1);
        app->RunFor(40);
        Post(*app, WM_CLOSE, 0);
        app->RunFor(50);
        ASSERT_TRUE(app->mShutdown);
        recorded = app->mLog;
    }
    ASSERT_EQ(std::count_if(recorded.begin(), recorded.end(),
                            [](const std::string& line) { return line.ends_with(": deactivated"); }),
              2)
        << "one at the start, one at the change of mode";

    mWindows.mPinActive = false;
    auto app = NewApp(false);
    app->RunUntil([&] { return bool(app->mShutdown); });
    EXPECT_EQ(app->mLog, recorded);
}

// On the loading thread of a replay: waits until the replay has reached `update` and stood
// there for two update periods of its clock, in which it would have run two more updates had
// it not held them back; or until it shuts down.
void StandAtRecordedUpdate(ScriptedApp& app, int update)
{
    auto wait = [&](auto done) {
        while (!done() && !app.mShutdown)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    wait([&] { return app.DemoUpdateCount() >= update; });
    const uint32_t reached = app.mClock.TickMs();
    wait([&] { return app.mClock.TickMs() - reached >= uint32_t(2 * app.mUpdatePeriod); });
}

// How long a replay may wait for the loading thread, in real time.
constexpr std::chrono::milliseconds kThreadLimit{60000};

// The replay holds its updates until the loading thread has taken the answer that is due, so
// the thread may ask for it before the replay comes to the recorded update or after the replay
// has waited there.
TEST_F(DemoTest, LoadingThreadReadsItsRecordedAnswersWhateverItsTiming)
{
    bool askLate = false;
    int recordedAt = 0;           // the update at which the loading thread asked while recording
    std::atomic<int> askedAt = -1; // the update at which it asked this time
    std::atomic<int> answered = 0;
    auto loadingScript = [&](ScriptedApp& a) {
        if (askLate)
            StandAtRecordedUpdate(a, recordedAt);
        askedAt = a.DemoUpdateCount();
        std::string file = (mFolder / "data" / "profile.txt").string();
        for (int i = 0; i < 3; ++i) {
            uint32_t level = 0;
            bool found = a.ReadRegistryDword("Level", &level);
            a.mLoadingLog.push_back(std::to_string(found) + " " + std::to_string(level) + " " +
                                    std::to_string(a.FileExists(file)));
            ++answered;
        }
    };
    Observed recorded;
    std::vector<std::string> recordedLoading;
    {
        auto app = NewApp(true);
        Script(*app);
        app->mLoadingScript = loadingScript;
        app->LaunchLoadingThread();
        app->RunFor(50); // update 3 has written "Level"
        std::ofstream((mFolder / "data" / "profile.txt").string()) << "x";
        app->ReleaseLoading();
        app->RunFor(100);
        Post(*app, WM_CLOSE, 0);
        app->RunFor(50);
        recorded = Observe(*app);
        recordedLoading = app->mLoadingLog;
        recordedAt = askedAt;
    }
    EXPECT_EQ(recordedLoading, std::vector<std::string>(3, "1 7 1"));
    std::filesystem::remove_all(mFolder / "store");
    std::filesystem::remove_all(mFolder / "data");

    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "asking after the replay has stood at the recorded update"
                          : "asking before the first update");
        askLate = late;
        askedAt = -1;
        answered = 0;
        auto app = NewApp(false);
        Script(*app);
        app->mLoadingScript = loadingScript;
        app->LaunchLoadingThread();
        app->OpenLoadingGate();
        // The thread runs at a lower priority and may wait long for a turn on a busy machine.
        const bool asked = late || WaitWithin([&] { return askedAt >= 0; }, kThreadLimit);
        // A replay that runs past the recorded length has lost its way and will not close.
        const bool closed =
            asked && app->RunUntilWithin([&] { return app->mShutdown || app->mUpdateCount > recorded.updates; },
                                         kThreadLimit) && app->mShutdown;
        const int answeredInTime = answered;
        app->ShutDownAndJoinLoading(kThreadLimit);
        ASSERT_TRUE(asked) << "the loading thread has not asked within " << kThreadLimit.count() << " ms";
        EXPECT_TRUE(closed) << "the replay has not closed as the recording did, by update " << recorded.updates
                            << " and within " << kThreadLimit.count() << " ms: it stands at update "
                            << app->mUpdateCount << ", the loading thread having taken " << answeredInTime
                            << " of its " << recordedLoading.size() << " pairs of answers";
        if (late)
            EXPECT_EQ(askedAt, recordedAt) << "the replay has not held its updates for the loading thread";
        EXPECT_EQ(app->mLoadingLog, recordedLoading);
        EXPECT_EQ(Observe(*app), recorded);
    }
}

TEST_F(DemoTest, MalformedOrMissingDemoEndsStartUpWithItsMessage)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes; // empty: no file
        std::string message;
    };
    DemoFile other;
    other.mProductVersion = "0.9";
    other.mEvents = {1};
    const Case cases[] = {
        {"missing", {}, "Demo file not found: " + mDemoFile},
        {"not a demo", {1, 2, 3, 4, 5}, "Invalid demo file."},
        {"another version", other.Write(), "This demo file appears to be for '0.9'"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(mDemoFile);
        if (!c.bytes.empty())
            std::ofstream(mDemoFile, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                             std::streamsize(c.bytes.size()));
        try {
            NewApp(false);
            ADD_FAILURE() << c.name << ": no exit";
        } catch (const ExitCalled& exit) {
            EXPECT_EQ(exit.code, 1) << c.name << ": a replay that cannot start has failed";
        }
        ASSERT_FALSE(mWindows.mBoxes.empty()) << c.name;
        EXPECT_EQ(mWindows.mBoxes.back().text, c.message) << c.name;
    }
}

TEST_F(DemoTest, NumberedDemosKeepTheNewest)
{
    std::string data = GetUserDataFolder();
    auto makeNumbered = [&] {
        for (int n : {3, 4, 7})
            std::ofstream(data + "mivoapp" + std::to_string(n) + ".dmo") << n;
    };
    struct Case {
        const char* option;
        std::string file;
        int deleted; // 0: none
    };
    const Case cases[] = {
        {"-recnum=3", data + "mivoapp8.dmo", 3},
        {"-recnum=4", data + "mivoapp8.dmo", 0},
        {"-recnum=0", data + "mivoapp8.dmo", 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        makeNumbered();
        TestApp app(*mClock);
        app.SplitCommandLine(c.option);
        EXPECT_EQ(app.mDemoFileName, c.file) << c.option;
        EXPECT_TRUE(app.mRecording) << c.option;
        for (int n : {3, 4, 7})
            EXPECT_EQ(std::filesystem::exists(data + "mivoapp" + std::to_string(n) + ".dmo"), n != c.deleted)
                << c.option << " " << n;
    }
}

// "-recnum" and "-playnum" name their files below the same user data folder, which a first
// run does not have yet: the recording makes it, and the other switch finds the file.
TEST_F(DemoTest, PlaynumPlaysWhatRecnumRecordedOnAFirstRun)
{
    std::string xdg = (mRuntime / "first-run").string();
    std::string oldHome = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    std::string product = "NumberedDemos" + std::to_string(getpid());
    auto start = [&](const char* option) {
        auto app = std::make_unique<ScriptedApp>(*mClock);
        app->mAutoStartLoadingThread = false;
        app->mProductVersion = "1.0";
        app->mProductName = product;
        platform::SetProcessArguments({"mivo_test", option});
        app->Init();
        return app;
    };
    std::string recorded;
    {
        auto app = start("-recnum=3");
        recorded = app->mDemoFileName;
        EXPECT_EQ(recorded, xdg + "/" + product + "/mivoapp1.dmo");
        // The data folder is made at the start, for the instance lock; the demo is not.
        EXPECT_FALSE(std::filesystem::exists(recorded));
        app->RunFor(50);
    }
    EXPECT_TRUE(std::filesystem::exists(recorded));
    auto player = start("-playnum=1");
    EXPECT_EQ(player->mDemoFileName, recorded);
    EXPECT_TRUE(player->mPlaying);
    player.reset();

    // The n-th newest by number, existing or not.
    try {
        start("-playnum=2");
        ADD_FAILURE() << "no exit";
    } catch (const ExitCalled&) {
    }
    EXPECT_EQ(mWindows.mBoxes.back().text, "Demo file not found: " + xdg + "/" + product + "/mivoapp0.dmo");
    if (oldHome.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", oldHome.c_str(), 1);
}

class PlaybackTest : public DemoTest {
protected:
    // Starts the playback of an idle session of `updates` updates: the display-mode event
    // of start-up, then nothing but a filler at the end.
    std::unique_ptr<ScriptedApp> Recorded(int updates, std::vector<DemoBookmark> bookmarks = {})
    {
        DemoStream stream;
        stream.WriteCommand(0, DEMO_DISPLAY_MODE);
        stream.GetBuffer().WriteBool(true);
        stream.GetBuffer().WriteByte(60);
        stream.WriteCommand(updates, DEMO_FILLER);
        DemoFile file;
        file.mProductVersion = "1.0";
        file.mBookmarks = std::move(bookmarks);
        file.mDemoLength = updates;
        const Buffer& bits = stream.GetBuffer();
        file.mEvents.assign(bits.GetBytes(), bits.GetBytes() + bits.GetByteLength());
        std::vector<uint8_t> bytes = file.Write();
        std::ofstream(mDemoFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return NewApp(false);
    }
};

TEST_F(PlaybackTest, JumpKeysCountBackFromTheEnd)
{
    auto app = Recorded(100 * 100); // 100 s
    ASSERT_EQ(app->mDemoLength, 10000);
    struct Case {
        char key;
        int target;
    };
    for (Case c : {Case{'4', -2000}, Case{'5', 1000}, Case{'9', 9500}, Case{'0', 10000}}) {
        app->mJumpTarget = 0;
        app->DemoPlaybackKey(c.key);
        EXPECT_EQ(app->mJumpTarget, c.target) << c.key;
    }
    app->JumpToDemoTime("1:30");
    EXPECT_EQ(app->mJumpTarget, 10000 - 9100);
    app->JumpToDemoTime("0:01:30");
    EXPECT_EQ(app->mJumpTarget, 900);
    app->JumpToDemoTime("5");
    EXPECT_EQ(app->mJumpTarget, 9400);

    app->DemoPlaybackKey('+');
    app->DemoPlaybackKey('+');
    EXPECT_DOUBLE_EQ(app->mSpeed, 2.25);
    app->DemoPlaybackKey('-');
    EXPECT_DOUBLE_EQ(app->mSpeed, 1.5);
    app->DemoPlaybackKey('=');
    EXPECT_EQ(app->mSpeed, 1.0);
}

TEST_F(PlaybackTest, KeyFourOnAShortDemoChangesNothing)
{
    auto app = Recorded(300);
    int mutes = app->mMuteCount;
    app->DemoPlaybackKey('4');
    int before = app->mUpdateCount;
    app->RunFor(20);
    EXPECT_LE(app->mUpdateCount - before, 3) << "no jump: the run goes on at normal speed";
    EXPECT_EQ(app->mMuteCount, mutes);
}

TEST_F(PlaybackTest, RunningToTheEndMutesDrawsOncePerSecondAndUnmutes)
{
    auto app = Recorded(5000);
    app->mWidgets->mUpdateBusyMs = 1; // each update takes 1 ms of tick count
    app->mWidgets->mAlwaysDirty = true;
    int draws = app->mDrawCount;
    int mutes = app->mMuteCount;
    app->DemoPlaybackKey('0');
    bool mutedDuringJump = false;
    app->RunUntil([&] {
        mutedDuringJump |= app->mMuteCount > mutes && app->mUpdateCount < 5000;
        return app->mUpdateCount >= 5000;
    });
    app->Step();
    app->Step();
    EXPECT_TRUE(mutedDuringJump);
    EXPECT_EQ(app->mMuteCount, mutes) << "the end of the jump unmutes";
    EXPECT_FALSE(app->mMutedForJump);
    int jumpDraws = app->mDrawCount - draws;
    EXPECT_GE(jumpDraws, 4);
    EXPECT_LE(jumpDraws, 7) << "one draw per second of the jump's tick count";
}

TEST_F(PlaybackTest, SingleStepRunsOneUpdateWithoutMuting)
{
    auto app = Recorded(500);
    int mutes = app->mMuteCount;
    app->DemoPlaybackKey('p');
    EXPECT_TRUE(app->mTimingPaused);
    int before = app->mUpdateCount;
    app->RunFor(100);
    EXPECT_EQ(app->mUpdateCount, before) << "paused";
    app->DemoPlaybackKey('n');
    app->DemoPlaybackKey('p');
    app->Step();
    app->Step();
    EXPECT_GE(app->mUpdateCount, before + 1);
    EXPECT_FALSE(app->mSingleStep);
    EXPECT_EQ(app->mMuteCount, mutes);
}

TEST_F(PlaybackTest, SoundKeySilencesAndRestoresBothVolumes)
{
    auto app = Recorded(10);
    app->SetMusicVolume(0.5);
    app->SetSfxVolume(0.25);
    app->DemoPlaybackKey('s');
    EXPECT_EQ(app->mMusicVolume, 0.0);
    EXPECT_EQ(app->mSfxVolume, 0.0);
    app->DemoPlaybackKey('S');
    EXPECT_EQ(app->mMusicVolume, 0.5);
    EXPECT_EQ(app->mSfxVolume, 0.25);
}

TEST_F(PlaybackTest, MarkerListShowsBookmarksAheadWithTheirTimeToTheEnd)
{
    auto app = Recorded(400, {{"intro", 0}, {"middle", 200}, {"late", 390}});
    app->mDemoLength = 400 + 3600 * 100 + 61 * 100; // as if the demo ran 1 h 1 min 1 s longer
    auto lines = app->DemoMarkerLines();
    ASSERT_EQ(lines.size(), 2u) << "a bookmark at or before the current update is not listed";
    EXPECT_EQ(lines[0].first, "middle (01:01:03)");
    EXPECT_EQ(lines[0].second, 200);
    EXPECT_EQ(lines[1].first, "late (01:01:01)");
}

TEST_F(PlaybackTest, JumpToTimeDialogTakesTheTypedTimeAndOffersItAgain)
{
    auto app = Recorded(100 * 100);
    int before = app->mUpdateCount;
    for (uint64_t c : {'j', '1', ':', '3', '0'})
        Post(*app, WM_CHAR, c);
    Post(*app, WM_KEYDOWN, VK_RETURN);
    app->Step(); // the dialog runs inside this step until Enter
    EXPECT_EQ(app->mJumpTarget, 10000 - 9100) << "91 s before the end";
    EXPECT_EQ(app->FindDialog(JumpToTimeDialog::kDialogId), nullptr);
    EXPECT_EQ(app->mUpdateCount, before) << "playback stands still while the dialog is open";
    EXPECT_FALSE(app->mTimingPaused);
    SettingValue stored;
    ASSERT_TRUE(ReadSetting("SOFTWARE\\Maker\\Game", "DemoJumpTime", &stored));
    EXPECT_EQ(std::string(stored.data.begin(), stored.data.end()), "1:30");

    // Opened again it shows the last text, all of it selected; "CANCEL" jumps nowhere.
    app->mJumpTarget = 0;
    bool checked = false;
    app->Widgets().mOnKeyDown = [&](int) {
        auto* dialog = static_cast<JumpToTimeDialog*>(app->FindDialog(JumpToTimeDialog::kDialogId));
        ASSERT_NE(dialog, nullptr);
        checked = true;
        EXPECT_EQ(dialog->GetText(), "1:30");
        EXPECT_TRUE(dialog->mEdit->HasSelection());
        dialog->OnButtonClicked(Dialog::kNoButtonId);
    };
    Post(*app, WM_CHAR, 'J');
    Post(*app, WM_KEYDOWN, VK_SHIFT);
    app->RunUntil([&] { return checked; }, 10);
    EXPECT_TRUE(checked);
    EXPECT_EQ(app->mJumpTarget, 0);
    app->RunFor(30); // the closed dialogs are deleted by a later step
}

TEST_F(PlaybackTest, MarkerListJumpsToTheBookmarkDoubleClicked)
{
    auto app = Recorded(4000, {{"gone", 0}, {"first", 1000}, {"second", 3000}});
    bool opened = false;
    app->Widgets().mOnKeyDown = [&](int) {
        auto* dialog = static_cast<MarkerListDialog*>(app->FindDialog(MarkerListDialog::kDialogId));
        ASSERT_NE(dialog, nullptr);
        opened = true;
        ListWidget* list = dialog->mList;
        EXPECT_EQ(list->GetLineCount(), 2);
        EXPECT_EQ(list->GetLineText(1), L"second (00:00:10)");
        // A double click on the second line, as the window would report it.
        list->mItemHeight = 20;
        Point at = list->GetScreenPos();
        int64_t where = MakeLParam(at.mX + 30, at.mY + 4 + 20 + 10);
        Post(*app, WM_MOUSEMOVE, 0, where);
        Post(*app, WM_LBUTTONDOWN, MK_LBUTTON, where);
        Post(*app, WM_LBUTTONUP, 0, where);
        Post(*app, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
        Post(*app, WM_LBUTTONUP, 0, where);
    };
    Post(*app, WM_CHAR, 'l');
    Post(*app, WM_KEYDOWN, VK_SHIFT);
    app->RunUntil([&] { return app->mJumpTarget != 0; }, 10);
    EXPECT_TRUE(opened);
    EXPECT_EQ(app->mJumpTarget, 3000);
    EXPECT_EQ(app->FindDialog(MarkerListDialog::kDialogId), nullptr);
    app->RunFor(30); // the closed dialog is deleted by a later step
}

TEST_F(DemoTest, CrashReportSavesTheDemoSoFar)
{
    auto app = NewApp(true);
    app->RunFor(50);
    std::string attached = app->mCrashSource->SaveDemoForCrash();
    EXPECT_EQ(attached, mDemoFile);
    std::ifstream in(mDemoFile, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DemoFile file;
    std::string error;
    ASSERT_TRUE(file.Read(bytes.data(), bytes.size(), "1.0", error)) << error;
    EXPECT_EQ(file.mDemoLength, app->mUpdateCount);
    EXPECT_EQ(file.mSeed, app->mRandSeed);
}

} // namespace
} // namespace Mivo::test
