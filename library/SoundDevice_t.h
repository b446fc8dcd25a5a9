#pragma once
// The sound device: the sound system (platform/SoundSystem.h) with its 3D listener, every
// sound made since start, and the mixer thread that steps fades every 20 ms, refills
// streams and ends sounds when their buffers say so.
//
// One re-entrant lock guards the list of sounds and every sound's state; the operations by
// handle take it, and so does the mixer thread while it ticks or serves a notification (never
// while it waits). Sounds that finished with free-when-done set are deleted when the mixer
// thread next rebuilds its wait list; others keep their record (not their buffer: see
// library/Sound_t.h) until Shutdown. Without an audio device the device makes no sounds and
// every creation gives null. The sounds are one sub-mix of the program's audio output.
//
// For tests, `SetManualPump(true)` before `Start` leaves the thread out: the test then calls
// `Pump` to run the mixer thread's work on its own thread, at times it chooses.

#include "library/SoundDescr_t.h"
#include "library/Sound_t.h"
#include "platform/Event.h"
#include "platform/SoundSystem.h"

#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Sound {

class SoundDevice_t {
public:
    static constexpr uint32_t kTickMs = 20;
    static constexpr uint32_t kSegments = 8;
    static constexpr uint32_t kSegmentBytes = 88200;
    // Notification events waited on at once (the system's limit of 63 handles, less the
    // stop and wake events and the tick timer).
    static constexpr size_t kMaxWaitedSounds = 60;

    SoundDevice_t();
    ~SoundDevice_t();
    SoundDevice_t(const SoundDevice_t&) = delete;
    SoundDevice_t& operator=(const SoundDevice_t&) = delete;

    // Opens the sound system (none without an audio device) and starts the mixer thread.
    void Start(void* window, int level, int channels, int samplesPerSec, int bitsPerSample);
    // Ends the thread and deletes every sound. Safe to call more than once.
    void Shutdown();

    Sound_t* CreateStaticSound(SoundDescr_t* descr, EndCallback_t callback, int32_t argument);
    // Takes `file` in every case (a failure closes it).
    StreamingSound_t* CreateStreamedSound(SoundDescr_t* descr, FileDescr_t* file);

    void PlayByHandle(int handle, uint32_t fadeInMs);
    void StopByHandle(int handle, uint32_t fadeOutMs, bool freeWhenDone);
    bool IsPlayingByHandle(int handle);
    void Apply3DByHandle(int handle, const Params3D_t* params);
    void Apply3DParams(Sound_t* sound, const Params3D_t* params);
    void SetGroupMillibels(int group, int32_t millibels);
    // The caller holds the lock.
    Sound_t* FindByHandle(int handle);

    // Asks the mixer thread to rebuild its wait list.
    void Wake();
    bool OnStreamEnd(StreamingSound_t* sound);

    bool HasOutput() const { return system != nullptr; }
    size_t SoundCount();
    // Events the mixer thread waits on besides stop and wake.
    int WaitedNotifications();
    std::recursive_mutex& Lock() { return lock; }

    // Test use: no mixer thread is started; Pump does its work.
    static void SetManualPump(bool manual);
    // Serves every signalled event (stop, wake, notifications) and, with `tick`, one tick.
    void Pump(bool tick);

private:
    void ThreadLoop();
    // Runs the handler of wait-list entry `index`; false for the stop event.
    bool Serve(int index);
    void Tick();
    void Notify(int index);
    void RebuildWaitList();
    void Append(Sound_t* sound);
    std::unique_ptr<Sound_t> MakeStaticSound(int group, const std::shared_ptr<const std::vector<uint8_t>>& data,
                                             int waveType, uint32_t flags, bool loop, bool freeWhenDone,
                                             bool decoded);
    std::unique_ptr<StreamingSound_t> MakeStreamedSound(int group, FileDescr_t* file, int waveType, uint32_t flags,
                                                        bool loop, bool freeWhenDone);

    std::unique_ptr<platform::SoundSystem> system;
    platform::Listener3DParams listenerParams;
    std::thread thread;
    std::vector<platform::Event*> waitEvents; // stop, wake, then notifications
    std::vector<Sound_t*> waitSounds;         // the sound of each notification, from index 2
    std::list<std::unique_ptr<Sound_t>> sounds;
    // The same sounds by handle: a long session keeps thousands of them (finished ones stay
    // known until freed), and the game asks about one by handle every update.
    std::unordered_map<int, Sound_t*> soundsByHandle;
    platform::Event stopEvent{true};
    platform::Event wakeEvent{true};
    std::recursive_mutex lock;
    bool started = false;
};

} // namespace Sound
