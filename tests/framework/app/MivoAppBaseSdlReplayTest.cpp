// A session of real SDL input (mouse moves, clicks and double clicks, the wheel, keys and
// typed text) recorded by the application and played back: the widgets see the same calls
// in the same order at the same updates. Runs on SDL's dummy video driver.
#include "AppTestSupport.h"

#include "platform/sdl/SdlInputScript.h"

#include <sstream>

namespace Mivo::test {
namespace {

using namespace platform;

// Logs every input call with the update it came at.
class LoggingWidgetManager : public CountingWidgetManager {
public:
    using CountingWidgetManager::CountingWidgetManager;
    void MouseMove(int x, int y) override
    {
        Log("move", x, y);
        CountingWidgetManager::MouseMove(x, y);
    }
    void MouseDown(int x, int y, int button) override
    {
        Log("down", x, y, button);
        CountingWidgetManager::MouseDown(x, y, button);
    }
    void MouseUp(int x, int y, int button) override
    {
        Log("up", x, y, button);
        CountingWidgetManager::MouseUp(x, y, button);
    }
    void MouseWheel(int notches) override { Log("wheel", notches); }
    void KeyDown(int key) override
    {
        Log("keydown", key);
        CountingWidgetManager::KeyDown(key);
    }
    void KeyUp(int key) override
    {
        Log("keyup", key);
        CountingWidgetManager::KeyUp(key);
    }
    void KeyChar(char16_t c) override
    {
        Log("char", int(c));
        CountingWidgetManager::KeyChar(c);
    }

    template <typename... Values>
    void Log(const char* what, Values... values)
    {
        std::ostringstream line;
        line << "update " << mApp->mUpdateCount << ": " << what;
        ((line << ' ' << values), ...);
        mLog.push_back(line.str());
    }
    std::vector<std::string> mLog;
};

class SdlApp : public TestApp {
public:
    explicit SdlApp(VirtualClock& clock) : TestApp(clock)
    {
        delete mWidgetManager;
        mWidgetManager = mWidgets = mLogger = new LoggingWidgetManager(this, clock);
        mAutoStartLoadingThread = false;
        mProductVersion = "1.0";
    }
    LoggingWidgetManager* mLogger;
};

class SdlReplayTest : public ::testing::Test {
protected:
    SdlReplayTest()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        mFolder = std::filesystem::temp_directory_path() / ("mivo-sdl-replay-" + std::to_string(getpid()));
        std::filesystem::create_directories(mFolder);
        setenv("XDG_RUNTIME_DIR", mFolder.c_str(), 1);
        SetActiveWindowSystem(nullptr); // the SDL one
    }
    ~SdlReplayTest() override
    {
        std::error_code ec;
        std::filesystem::remove_all(mFolder, ec);
    }

    std::unique_ptr<SdlApp> Start(bool recording)
    {
        auto app = std::make_unique<SdlApp>(*mClock);
        app->mRecording = recording;
        app->mPlaying = !recording;
        app->mDemoFileName = (mFolder / "session.dmo").string();
        app->Init();
        return app;
    }

    InstallVirtualClock mClock;
    std::filesystem::path mFolder;
};

TEST_F(SdlReplayTest, ReplayGivesTheWidgetsWhatLiveInputGave)
{
    auto live = Start(true);
    WindowHandle window = live->mMainWindow;
    // Steps of input, each taken in by a few updates of its own.
    std::vector<std::function<bool()>> script = {
        [&] { return SdlPushMouseMotion(window, 100, 100); },
        [&] { return SdlPushMouseButton(window, 100, 100, 1, true) && SdlPushMouseButton(window, 100, 100, 1, false); },
        [&] { return SdlPushMouseButton(window, 100, 100, 1, true, 2) && SdlPushMouseButton(window, 100, 100, 1, false, 2); },
        [&] { return SdlPushMouseButton(window, 140, 90, 3, true) && SdlPushMouseButton(window, 140, 90, 3, false); },
        [&] { return SdlPushMouseMotion(window, 300, 200) && SdlPushMouseButton(window, 300, 200, 2, true); },
        [&] { return SdlPushMouseButton(window, 300, 200, 2, false) && SdlPushWheel(window, 1) && SdlPushWheel(window, -2); },
        [&] { return SdlPushKey(window, 'A', true) && SdlPushText(window, "a\xc3\xa9") && SdlPushKey(window, 'A', false); },
        [&] { return SdlPushKey(window, VK_RETURN, true) && SdlPushKey(window, VK_RETURN, false); },
    };
    for (auto& step : script) {
        ASSERT_TRUE(step());
        live->RunFor(35);
    }
    std::vector<std::string> recorded = live->mLogger->mLog;
    int length = live->mUpdateCount;
    live.reset(); // writes the demo

    auto replay = Start(false);
    replay->RunUntil([&] { return replay->mUpdateCount >= length + 2; });
    EXPECT_EQ(replay->mLogger->mLog, recorded);

    // What the widgets saw: every press and release after a move to its place, the double
    // click as button 2, the right button as -1, the middle one as 3, wheel notches, keys
    // and each typed character.
    auto contains = [&](const std::string& what) {
        return std::any_of(recorded.begin(), recorded.end(),
                           [&](const std::string& line) { return line.find(what) != std::string::npos; });
    };
    for (const char* what : {": down 100 100 1", ": down 100 100 2", ": down 140 90 -1", ": up 140 90 -1",
                             ": down 300 200 3", ": wheel 1", ": wheel -2", ": keydown 65", ": char 97",
                             ": char 233", ": keyup 65", ": keydown 13", ": char 13"})
        EXPECT_TRUE(contains(what)) << what;
    int moves = 0;
    for (size_t i = 1; i < recorded.size(); ++i)
        if (recorded[i].find(": down") != std::string::npos || recorded[i].find(": up") != std::string::npos)
            moves += recorded[i - 1].find(": move") != std::string::npos;
    EXPECT_EQ(moves, 8) << "each of the 8 presses and releases follows a move";
}

} // namespace
} // namespace Mivo::test
