#pragma once
// The real `GameApp` as the headless harnesses drive it: its exit throws instead of ending
// the process, and a script of input and actions runs at the start of every update. Shared
// by the test fixtures (GameFixture.h) and the benchmarks that play the game, so it needs
// nothing of GoogleTest. Main thread only, like the application's updates.

#include "game/shell/GameApp.h"
#include "platform/WindowMessages.h"
#include "platform/test/VirtualClock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Mivo::test {

struct GameExitCalled {
    int code;
};

class TestGameApp;

// Input and actions by update: what is due at update n runs at the start of update n,
// before the widgets update. Input is handed to the main window's procedure and the
// application's input queue is emptied at once, so the widgets see it in that update (the
// main loop alone would hand it on only once the updates of a frame have run).
class GameScript {
public:
    using Action = std::function<void(TestGameApp&)>;

    GameScript& At(int update, Action action)
    {
        mActions.emplace(update, std::move(action));
        return *this;
    }
    GameScript& Move(int update, int x, int y) { return Post(update, platform::WM_MOUSEMOVE, 0, Point(x, y)); }
    GameScript& Press(int update, int x, int y)
    {
        return Post(update, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, Point(x, y));
    }
    GameScript& Release(int update, int x, int y) { return Post(update, platform::WM_LBUTTONUP, 0, Point(x, y)); }
    // A key pressed and released.
    GameScript& Key(int update, int virtualKey)
    {
        Post(update, platform::WM_KEYDOWN, uint64_t(virtualKey), 1);
        return Post(update, platform::WM_KEYUP, uint64_t(virtualKey), 1);
    }
    // Typed characters, one message each.
    GameScript& Text(int update, const std::wstring& text)
    {
        for (wchar_t c : text)
            Post(update, platform::WM_CHAR, uint64_t(c), 1);
        return *this;
    }

    // Runs, in the order they were added, the entries due at `update` or earlier.
    inline void RunDue(TestGameApp& app, int update);

private:
    static int64_t Point(int x, int y) { return int64_t(uint16_t(x)) | int64_t(uint16_t(y)) << 16; }
    inline GameScript& Post(int update, uint32_t message, uint64_t wParam, int64_t lParam);

    std::multimap<int, Action> mActions;
};

// The game with an exit that throws instead of ending the test process and with a script
// run at every update.
class TestGameApp : public GameApp {
public:
    TestGameApp(platform::VirtualClock& clock) : mClock(clock) {}

    void ExitProgram(int code) override { throw GameExitCalled{code}; }
    void OnInitDone() override
    {
        if (mStartUp)
            GameApp::OnInitDone();
    }
    using GameApp::ChangeDisplayMode;
    // A full-screen mode paces the smooth steps by the display's frames, which follow the
    // clock; with `mOneSmoothStepPerUpdate` every mode keeps one per update, so that a run
    // through the options repeats.
    void ChangeDisplayMode(bool windowed, bool is3D, bool force) override
    {
        GameApp::ChangeDisplayMode(windowed, is3D, force);
        if (mOneSmoothStepPerUpdate)
            mRefreshRateMode = false;
    }
    // Runs on the main thread and on the loading thread, never on both at once.
    void OnLoadingStep(const std::string& step) override
    {
        mLoadingSteps.push_back(step);
        if (mOnLoadingStep)
            mOnLoadingStep(step);
    }
    void RunUpdates() override
    {
        mScript.RunDue(*this, mUpdateCount);
        // The script's input stands for input between two updates: one that shut the game
        // down leaves no update to run, as in the main loop.
        if (!mShutdown)
            GameApp::RunUpdates();
    }

    // With `mDrawFrames` off nothing is drawn or presented, for long runs that look at no
    // picture. Each frame then ends as one with nothing to draw, so that a loop locked to
    // the display's refresh keeps time by the clock instead of waiting for presents.
    bool Draw() override
    {
        if (mDrawFrames)
            return GameApp::Draw();
        mNothingDrawn = true;
        mUpdatedSinceDraw = false;
        return false;
    }

    // Every loop step costs a little real time, as it does on a machine: a loop that waits
    // for less than a millisecond spins, and without this its clock would stand still.
    bool StepMainLoop(bool* updated = nullptr) override
    {
        bool result = GameApp::StepMainLoop(updated);
        mClock.AdvanceMicros(mLoopStepMicros);
        return result;
    }
    // A move to (x, y), a press and a release there, in three updates.
    void Click(int x, int y)
    {
        const int at = mUpdateCount + 1;
        mScript.Move(at, x, y).Press(at + 1, x, y).Release(at + 2, x, y);
        RunUpdates(4);
    }

    // Runs loop steps until `count` more logic updates have run (or the game shut down).
    void RunUpdates(int count)
    {
        const int target = mUpdateCount + count;
        while (mUpdateCount < target && !mShutdown)
            StepMainLoop();
    }

    platform::VirtualClock& mClock;
    GameScript mScript;
    bool mDrawFrames = true;
    bool mOneSmoothStepPerUpdate = false;
    // The real time one loop step costs. Long runs make it larger: the loop then takes a few
    // steps per update instead of hundreds of spins.
    int mLoopStepMicros = 20;
    // Set before `Init` (in `StartGame`'s prepare) to run the start-up sequence.
    bool mStartUp = false;
    // The files and groups the start-up sequence opened, in order (GameApp::OnLoadingStep).
    std::vector<std::string> mLoadingSteps;
    // Called after each step is recorded, on the thread running it.
    std::function<void(const std::string&)> mOnLoadingStep;
};

void GameScript::RunDue(TestGameApp& app, int update)
{
    while (!mActions.empty() && mActions.begin()->first <= update) {
        Action action = std::move(mActions.begin()->second);
        mActions.erase(mActions.begin());
        action(app);
    }
}

GameScript& GameScript::Post(int update, uint32_t message, uint64_t wParam, int64_t lParam)
{
    return At(update, [=](TestGameApp& app) {
        MivoAppBase::WindowProc(app.mMainWindow, message, wParam, lParam);
        app.ProcessQueuedMessages(false);
    });
}

} // namespace Mivo::test
