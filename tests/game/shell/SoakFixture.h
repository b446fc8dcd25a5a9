#pragma once
// What the soaks share: inputs through the application's queue as a player gives them (keys,
// presses dragged to their release, the window's focus lost and regained), each followed by
// the answer to a box it may open, and the audio played in step with the updates. A soak
// says how it runs an update (`Step`) and how it answers a box (`CancelBoxAfter`).
// Single-threaded like the fixture.

#include "framework/app/MivoAppBase.h"
#include "library/Sound.h"
#include "library/SoundDevice_t.h"
#include "platform/WindowMessages.h"
#include "tests/game/shell/BoardSessionFixture.h"

namespace Mivo::test {

class SoakFixture : public BoardSessionFixture {
protected:
    static constexpr int kAudioEvery = 10;
    static constexpr uint32_t kUpdateMs = 10;

    TestGameApp& Game() { return *mGame; }

    // `updates` logic updates as the soak's main loop runs them.
    virtual void Step(int updates = 1) = 0;
    // A box that asks (a quit question, a player's deletion) runs a loop of its own where no
    // input of the soak's comes, so each input queues its answer to come while that loop runs.
    virtual void CancelBoxAfter(int update) = 0;

    void Key(int virtualKey)
    {
        const int at = Game().mUpdateCount + 1;
        Game().mScript.Key(at, virtualKey);
        CancelBoxAfter(at);
        Step(3);
    }
    void Press(int x, int y, int releaseX, int releaseY)
    {
        const int at = Game().mUpdateCount + 1;
        Game().mScript.Move(at, x, y).Press(at + 1, x, y).Move(at + 2, releaseX, releaseY).Release(at + 3, releaseX, releaseY);
        CancelBoxAfter(at + 3);
        Step(5);
    }
    void Activate(bool active)
    {
        Game().mScript.At(Game().mUpdateCount + 1, [active](TestGameApp& app) {
            MivoAppBase::WindowProc(app.mMainWindow, platform::WM_ACTIVATEAPP, active ? 1 : 0, 0);
            app.ProcessQueuedMessages(false);
        });
        Step(2);
    }

    // The audio output pulls the last `kAudioEvery` updates' sound and the sound device does
    // its thread's work, so that sounds play to their end and are freed as in a session.
    void PlayAudio()
    {
        mAudio.Advance(kAudioEvery * kUpdateMs);
        if (Sound::SoundDevice_t* device = Sound::GetDevice())
            device->Pump(true);
    }
};

} // namespace Mivo::test
