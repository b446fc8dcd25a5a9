// The loading thread and its progress, widgets deleted once no running step can use them,
// and the volumes, mutes and one-shot sounds.
#include "framework/app/MivoAppBase.h"

#include "framework/sound/BassMusicInterface.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/FModMusicInterface.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundInstance.h"
#include "framework/widgets/Widget.h"
#include "platform/Clock.h"
#include "platform/Debug.h"
#include "platform/System.h"

#include <algorithm>
#include <cstdio>

namespace Mivo {

using namespace platform;

namespace {
// How long `JoinLoadingThread` sleeps between two looks at the loading thread.
constexpr uint32_t kJoinPollMs = 20;
} // namespace

// ---------------------------------------------------------------------------------------
// Loading thread
// ---------------------------------------------------------------------------------------

void MivoAppBase::LaunchLoadingThread()
{
    if (mLoadingThreadStarted)
        return;
    mYieldToLoading = true;
    mLoadingThreadStarted = true;
    mLoadingThread = std::thread(&MivoAppBase::LoadingThreadMain, this);
}

void MivoAppBase::LoadingThreadMain(MivoAppBase* app)
{
    // Loading yields to the main thread, which keeps the screen alive meanwhile.
    platform::LowerCurrentThreadPriority();
    app->RunLoadingTasks();
    char line[64];
    std::snprintf(line, sizeof(line), "Resource Loading Time: %d\r\n", int(GetTickCount() - app->mLoadTick));
    DebugOutput(line);
    app->mLoadingThreadCompleted = true;
}

void MivoAppBase::JoinLoadingThread()
{
    while (mLoadingThreadStarted && !mLoadingThreadCompleted) {
        CheckExitRequest(); // the loading thread may be waiting for the main thread to exit
        platform::Sleep(kJoinPollMs);
    }
    if (mLoadingThread.joinable())
        mLoadingThread.join();
}

double MivoAppBase::GetLoadingProgress()
{
    if (mLoadingCompletionHandled)
        return 1.0;
    if (!mLoadingThreadStarted || mLoadingTotal == 0)
        return 0.0;
    return std::min(double(mLoadingDone) / mLoadingTotal, 1.0);
}

// ---------------------------------------------------------------------------------------
// Deferred deletes
// ---------------------------------------------------------------------------------------

void MivoAppBase::QueueDeferredDelete(Widget* widget)
{
    mDeferredDeletes.emplace_back(mStepNesting, widget);
}

// A modal run steps the main loop from inside an update, and that update still holds the
// dialog it runs: a widget closed in a nested step waits until every step is back at the
// outermost one, whose update has returned by the time it gets here. A widget queued by code
// outside the current step (a smaller nesting) waits for that code to finish too.
void MivoAppBase::ProcessDeferredDeletes()
{
    if (mStepNesting > 1)
        return;
    for (auto it = mDeferredDeletes.begin(); it != mDeferredDeletes.end();) {
        if (it->first < mStepNesting) {
            ++it;
            continue;
        }
        Widget* widget = it->second;
        it = mDeferredDeletes.erase(it);
        delete widget;
    }
}

// ---------------------------------------------------------------------------------------
// Volumes and sounds
// ---------------------------------------------------------------------------------------

MusicInterface* MivoAppBase::CreateMusicBackend(WindowHandle window)
{
    if (mNoSoundNeeded)
        return new MusicInterface();
    if (mWantFMod)
        return new FModMusicInterface(window);
    return new BassMusicInterface(window);
}

void MivoAppBase::PlaySoundId(int id, int pan)
{
    if (!mSoundManager)
        return;
    if (SoundInstance* sound = mSoundManager->CreatePlayback(id)) {
        sound->SetPan(pan);
        sound->Play(false, true);
    }
}

void MivoAppBase::PlaySoundId(int id)
{
    if (!mSoundManager)
        return;
    if (SoundInstance* sound = mSoundManager->CreatePlayback(id))
        sound->Play(false, true);
}

double MivoAppBase::GetMasterVolume()
{
    return mSoundManager ? mSoundManager->GetMasterVolume() : 0.0;
}

void MivoAppBase::SetMasterVolume(double volume)
{
    if (mSoundManager)
        mSoundManager->SetMasterVolume(volume);
}

double MivoAppBase::GetMusicVolume()
{
    return mMusicVolume;
}

double MivoAppBase::GetSfxVolume()
{
    return mSfxVolume;
}

bool MivoAppBase::IsMuted()
{
    return mMuteCount > 0;
}

void MivoAppBase::SetMusicVolume(double volume)
{
    mMusicVolume = volume;
    if (mMusicInterface)
        mMusicInterface->SetVolume(IsMuted() ? 0.0 : volume);
}

void MivoAppBase::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetVolume(IsMuted() ? 0.0 : volume);
}

void MivoAppBase::Mute(bool automatic)
{
    ++mMuteCount;
    if (automatic)
        ++mAutoMuteCount;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void MivoAppBase::Unmute(bool automatic)
{
    if (mMuteCount > 0) {
        --mMuteCount;
        if (automatic && mAutoMuteCount > 0)
            --mAutoMuteCount;
    }
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

} // namespace Mivo
