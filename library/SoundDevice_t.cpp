/*
 * Turns sound descriptions into playing buffers and runs the loop that looks after them. A create
 * call picks a wave reader, makes a buffer, wraps both in a sound and appends it, which signals
 * the wake event. The loop answers by rebuilding two parallel lists, the events to wait on and the
 * sounds behind them, and then hands each signalled event to its sound. Sounds are deleted only by
 * that rebuild or by Shutdown, so the raw pointers in the lists and the handle map hold in
 * between. Create calls before Start give null.
 */
#include "library/SoundDevice_t.h"

#include "library/Timer_t.h"
#include "library/errSnd_e.h"
#include "platform/Clock.h"
#include "platform/CrashCatcher.h"
#include "platform/Debug.h"

#include <algorithm>

namespace Sound {
namespace {

constexpr uint32_t k3DFlag = 0x10;

bool gManualPump = false;

// The stopwatch of the mixer thread's ticks, shared by the whole process. Never destroyed:
// a device made before it (or a thread left running) may still tick while statics go.
Timer_t& MixerTimer()
{
    static Timer_t* timer = new Timer_t;
    return *timer;
}

platform::Vec3 ToPlatform(const Vector3_t& v) { return {v.x, v.y, v.z}; }

platform::Sound3DParams ToPlatform(const Params3D_t& p)
{
    platform::Sound3DParams out;
    out.position = ToPlatform(p.position);
    out.velocity = ToPlatform(p.velocity);
    out.insideConeAngle = p.insideConeAngle;
    out.outsideConeAngle = p.outsideConeAngle;
    out.coneOrientation = ToPlatform(p.coneOrientation);
    out.coneOutsideVolume = p.coneOutsideVolume;
    out.minDistance = p.minDistance;
    out.maxDistance = p.maxDistance;
    out.mode = p.mode;
    return out;
}

platform::PcmFormat ToPlatform(const WaveFormat_t& f)
{
    return {f.channels, f.samplesPerSec, f.bitsPerSample};
}

uint32_t StaticFlags(const SoundDescr_t& d)
{
    // Without kIs3D the mute flag has no effect: the result is 0x101E8 with or without it.
    if (!(d.flags & kIs3D))
        return 0x101E8;
    return (d.flags & kMuteAfterMaxDistance) ? 0x301B8 : 0x101B8;
}

uint32_t StreamedFlags(const SoundDescr_t& d)
{
    // With kIs3D the result equals that of StaticFlags: 0x101A0 | 0x10 | 0x8 = 0x101B8, or 0x301B8
    // with the mute flag. Without kIs3D the mute flag still counts here, giving 0x101A8 or
    // 0x301A8.
    uint32_t flags = (d.flags & kMuteAfterMaxDistance) ? 0x301A0 : 0x101A0;
    if (d.flags & kIs3D)
        flags |= k3DFlag;
    return flags | 0x8;
}

} // namespace

// Start reads this flag once, so a change reaches only devices started afterwards. It holds for
// the whole process, not for one device.
void SoundDevice_t::SetManualPump(bool manual) { gManualPump = manual; }

SoundDevice_t::SoundDevice_t()
{
    listenerParams.position = {0, -10000, 0};
    listenerParams.front = {0, 0, -1};
    listenerParams.top = {0, 1, 0};
    // Stop and wake take indices 0 and 1 wherever this list is set; Serve and Notify rely on that.
    waitEvents = {&stopEvent, &wakeEvent};
}

SoundDevice_t::~SoundDevice_t() { Shutdown(); }

void SoundDevice_t::Start(void*, int, int channels, int samplesPerSec, int)
{
    MixerTimer();
    system = platform::SoundSystem::Create(static_cast<uint32_t>(samplesPerSec), static_cast<uint16_t>(channels));
    if (system)
        system->SetListener(listenerParams);
    else
        platform::DebugOutput("sound: no audio device, sounds stay silent\n");
    started = true;
    if (gManualPump)
        return;
    try {
        // A thread that cannot be started reaches the caller as NotCreated_e, with the sound
        // system already open.
        thread = std::thread(&SoundDevice_t::ThreadLoop, this);
    } catch (const std::system_error&) {
        throw Thread_t::NotCreated_e();
    }
}

void SoundDevice_t::Shutdown()
{
    // The join happens without the lock held, since the mixer thread may need the lock to finish
    // its tick. The stop event is reset afterwards so that a later Start does not end its new
    // thread at once.
    if (thread.joinable()) {
        stopEvent.Set();
        thread.join();
        stopEvent.Reset();
    }
    {
        std::lock_guard guard(lock);
        // With the thread gone nobody waits on the sounds' events any more. Sounds deleted here do
        // not call their end callback, and they go before the sound system that made their
        // buffers.
        sounds.clear();
        soundsByHandle.clear();
        waitEvents = {&stopEvent, &wakeEvent};
        waitSounds.clear();
    }
    system.reset();
    started = false;
}

void SoundDevice_t::ThreadLoop()
{
    platform::PrepareThreadForCrashes();
    MixerTimer().inner->Start();
    uint32_t nextTick = platform::GetTickCount() + kTickMs;
    for (;;) {
        // The signed difference survives the wrap of the 32-bit tick count: with nextTick at 5 and
        // the clock at 0xFFFFFFF6 it is 15 ms. A tick that is overdue gives a negative value,
        // which becomes a wait of 0.
        int32_t wait = static_cast<int32_t>(nextTick - platform::GetTickCount());
        int index = platform::WaitAny(waitEvents, std::max(wait, 0));
        if (index < 0) {
            // A late tick is taken at once; ticks missed while the thread was held up are
            // not made up for, as each tick steps every fade by one step.
            nextTick += kTickMs;
            // A tick due at 1000 and taken at 1005 puts the next one at 1020. Taken at 1050, it
            // would leave 1020 in the past, so the next one moves to 1070.
            if (static_cast<int32_t>(nextTick - platform::GetTickCount()) < 0)
                nextTick = platform::GetTickCount() + kTickMs;
            Tick();
        } else if (!Serve(index)) {
            return;
        }
    }
}

bool SoundDevice_t::Serve(int index)
{
    if (index == 0)
        return false;
    if (index == 1)
        RebuildWaitList();
    else
        Notify(index);
    return true;
}

void SoundDevice_t::Pump(bool tick)
{
    // The limit of 240 rounds keeps an event that stays signalled from holding the caller for
    // ever. A timeout (below 0) and the stop event (0) both end the serving.
    for (size_t round = 0; round < 4 * kMaxWaitedSounds; ++round) {
        int index = platform::WaitAny(waitEvents, 0);
        if (index <= 0)
            break;
        Serve(index);
    }
    if (tick)
        Tick();
    // The work above may have signalled a wake again; serving it here leaves the wait list up to
    // date when Pump returns.
    int index = platform::WaitAny({&wakeEvent}, 0);
    if (index == 0)
        RebuildWaitList();
}

void SoundDevice_t::Tick()
{
    bool rebuild = false;
    {
        std::lock_guard guard(lock);
        // A clock set back (a new virtual clock in a test) reads as no time passed.
        auto elapsed = static_cast<uint32_t>(std::max(0.0, MixerTimer().inner->Lap()) * 1000);
        // A tick can run an end callback, which may create sounds under the re-entrant lock.
        // Appending to a std::list keeps this iteration valid, and deletion waits for the rebuild.
        for (auto& sound : sounds) {
            try {
                rebuild = sound->OnTick(elapsed);
            } catch (const std::exception& e) {
                // The sound cannot go on (its buffer refused): it is finished, the mixer is not.
                platform::DebugOutput(std::string("sound: tick failed: ") + e.what() + "\n");
                // This clears the fade as well, so the next tick does not step the same sound
                // again.
                sound->Abandon();
                rebuild = true;
            }
            if (rebuild)
                break;
        }
    }
    if (rebuild)
        RebuildWaitList();
}

void SoundDevice_t::Notify(int index)
{
    bool rebuild = false;
    {
        std::lock_guard guard(lock);
        // The first two events have no sound, so event 5 belongs to waitSounds[3]. The pointer is
        // good because, while the loop runs, only a rebuild on this same thread removes sounds.
        Sound_t* sound = waitSounds[static_cast<size_t>(index) - 2];
        try {
            rebuild = sound->OnNotify();
        } catch (const std::exception& e) {
            // A stream that can no longer be read ends here instead of waking the thread
            // again and again.
            platform::DebugOutput(std::string("sound: refill failed: ") + e.what() + "\n");
            // Stop throws early when there is no buffer, before it marks the sound finished or
            // resets the event, so the lines after it make sure of both.
            try {
                sound->Stop();
            } catch (const std::exception&) {
            }
            sound->Abandon();
            if (sound->GetNotifyEvent())
                sound->GetNotifyEvent()->event.Reset();
            rebuild = true;
        }
    }
    if (rebuild)
        RebuildWaitList();
}

void SoundDevice_t::RebuildWaitList()
{
    std::lock_guard guard(lock);
    // Wake sets this event under the same lock. A wake that came earlier is therefore covered by
    // this pass, and a later one signals again for the next.
    wakeEvent.Reset();
    // Both lists are emptied before any sound is freed, because erasing a sound or releasing its
    // playback destroys the event they point to. The thread that waits is the one running this, so
    // no wait is under way on such an event.
    waitEvents = {&stopEvent, &wakeEvent};
    waitSounds.clear();
    for (auto it = sounds.begin(); it != sounds.end();) {
        Sound_t* sound = it->get();
        if (sound->Finished() && sound->FreeWhenDone()) {
            // The map entry goes first, as erasing from the list deletes the sound that knows the
            // handle.
            soundsByHandle.erase(sound->Handle());
            it = sounds.erase(it);
            continue;
        }
        if (sound->Finished())
            sound->ReleasePlayback();
        // A finished sound stays in the list but takes no slot, so that sounds that ended
        // long ago never keep newer ones from being told of their notifications.
        bool room = waitSounds.size() < kMaxWaitedSounds;
        if (sound->GetNotifyEvent() && !sound->Finished() && room) {
            // The two lists grow together, which keeps event i + 2 matched to sound i. A sound
            // that found no room can get a slot at a later rebuild.
            waitEvents.push_back(&sound->GetNotifyEvent()->event);
            waitSounds.push_back(sound);
        }
        ++it;
    }
}

void SoundDevice_t::Wake()
{
    std::lock_guard guard(lock);
    wakeEvent.Set();
}

// False means no direct rebuild is needed: the wake event signalled here already brings one, and
// that rebuild finds the sound finished.
bool SoundDevice_t::OnStreamEnd(StreamingSound_t* sound)
{
    sound->FireEndCallback();
    sound->MarkFinished();
    Wake();
    return false;
}

// The list takes ownership of the raw pointer. Callers keep only a borrowed one, which dangles
// once a rebuild frees the sound, while a stale handle is merely not found.
void SoundDevice_t::Append(Sound_t* sound)
{
    std::lock_guard guard(lock);
    sounds.emplace_back(sound);
    soundsByHandle[sound->Handle()] = sound;
    wakeEvent.Set();
}

Sound_t* SoundDevice_t::CreateStaticSound(SoundDescr_t* descr, EndCallback_t callback, int32_t argument)
{
    if (!system || !descr)
        return nullptr;
    std::unique_ptr<Sound_t> sound =
        MakeStaticSound(descr->group, descr->waveData, descr->waveType, StaticFlags(*descr),
                        descr->flags & kIsLoop, descr->flags & kDelAfterPlay, descr->decoded);
    sound->SetEndCallback(callback, argument);
    // Only the second call touches the buffer, when both parts of the volume are known.
    sound->SetDescrVolume(descr->volume, false);
    sound->SetGroupVolume(descr->groupMillibels, true);
    Sound_t* made = sound.release();
    Append(made);
    return made;
}

StreamingSound_t* SoundDevice_t::CreateStreamedSound(SoundDescr_t* descr, FileDescr_t* file)
{
    if (!descr || !file || !system) {
        if (file)
            file->Close();
        return nullptr;
    }
    std::unique_ptr<StreamingSound_t> sound = MakeStreamedSound(
        descr->group, file, descr->waveType, StreamedFlags(*descr), descr->flags & kIsLoop, descr->flags & kDelAfterPlay);
    // Placement comes before the sound joins the list: if the buffer refuses it, the throw deletes
    // the sound and nothing is left to tick or find.
    if (descr->flags & kIs3D)
        Apply3DParams(sound.get(), &descr->params3D);
    sound->SetDescrVolume(descr->volume, false);
    sound->SetGroupVolume(descr->groupMillibels, true);
    StreamingSound_t* made = sound.release();
    Append(made);
    return made;
}

std::unique_ptr<Sound_t> SoundDevice_t::MakeStaticSound(int group,
                                                        const std::shared_ptr<const std::vector<uint8_t>>& data,
                                                        int waveType, uint32_t flags, bool loop, bool freeWhenDone,
                                                        bool decoded)
{
    if (!data)
        throw errSnd_e(7);
    std::unique_ptr<WaveFile_t> reader;
    auto size = static_cast<uint32_t>(data->size());
    // Decoded bytes are read as PCM whatever waveType says, so this case is tested before the
    // type.
    if (decoded) {
        reader = std::make_unique<WaveWavFile_t>();
        reader->OpenDecoded(data->data(), size);
    } else if (waveType == kWaveWav || waveType == kWaveOgg) {
        if (waveType == kWaveWav)
            reader = std::make_unique<WaveWavFile_t>();
        else
            reader = std::make_unique<WaveOggFile_t>();
        reader->OpenMemory(data->data(), size);
    } else {
        throw errSnd_e(7);
    }
    uint32_t bytes = reader->GetDataSize();
    if (bytes == 0)
        throw errSnd_e(9);
    auto buffer = system->CreateBuffer(ToPlatform(reader->format), bytes, flags);
    if (!buffer)
        throw errSnd_e(22);
    std::unique_ptr<NotifyEntry> notify;
    // A looping sound does not run out by itself, so it gets no event and takes no wait slot.
    if (!loop) {
        notify = std::make_unique<NotifyEntry>();
        if (!buffer->SetNotificationPositions({{platform::SoundBuffer::kStopOffset, &notify->event}}))
            throw errSnd_e(24);
    }
    uint32_t held = buffer->Bytes();
    auto sound = std::make_unique<Sound_t>(group, this, std::move(buffer), held, std::move(reader),
                                           std::move(notify), loop, freeWhenDone);
    sound->KeepBytes(data);
    return sound;
}

std::unique_ptr<StreamingSound_t> SoundDevice_t::MakeStreamedSound(int group, FileDescr_t* file, int waveType,
                                                                   uint32_t flags, bool loop, bool freeWhenDone)
{
    std::unique_ptr<WaveFile_t> reader;
    if (waveType == kWaveWav)
        reader = std::make_unique<WaveWavFile_t>();
    else if (waveType == kWaveOgg)
        reader = std::make_unique<WaveOggFile_t>();
    // No reader has taken the file yet, so it must be closed here before the throw.
    if (!reader) {
        file->Close();
        throw errSnd_e(7);
    }
    reader->Open(file); // from here on the reader owns the file
    auto buffer = system->CreateBuffer(ToPlatform(reader->format), kSegments * kSegmentBytes, flags | 0x10100);
    if (!buffer)
        throw errSnd_e(22);
    auto notify = std::make_unique<NotifyEntry>();
    std::vector<platform::SoundBuffer::Notification> positions;
    // The last byte of each segment signals the one shared event: 88199, 176399 and so on up to
    // 705599. For 16-bit stereo at 44100 Hz, 176400 bytes a second, that is one signal every half
    // second in a ring of four seconds.
    for (uint32_t k = 1; k <= kSegments; ++k)
        positions.push_back({kSegmentBytes * k - 1, &notify->event});
    if (buffer->Bytes() != kSegments * kSegmentBytes || !buffer->SetNotificationPositions(positions))
        throw errSnd_e(24);
    return std::make_unique<StreamingSound_t>(group, this, std::move(buffer), kSegments * kSegmentBytes,
                                              std::move(reader), std::move(notify), kSegmentBytes, loop,
                                              freeWhenDone);
}

Sound_t* SoundDevice_t::FindByHandle(int handle)
{
    auto found = soundsByHandle.find(handle);
    return found == soundsByHandle.end() ? nullptr : found->second;
}

void SoundDevice_t::PlayByHandle(int handle, uint32_t fadeInMs)
{
    std::lock_guard guard(lock);
    // An unknown handle is ignored, but a sound whose buffer was released makes Play throw
    // errSnd_e(8).
    if (Sound_t* sound = FindByHandle(handle)) {
        sound->Play(fadeInMs);
        Wake();
    }
}

void SoundDevice_t::StopByHandle(int handle, uint32_t fadeOutMs, bool freeWhenDone)
{
    std::lock_guard guard(lock);
    Sound_t* sound = FindByHandle(handle);
    if (!sound)
        return;
    // Set before the stop, because the rebuild that follows the sound's end reads it; with a fade
    // that end comes many ticks later.
    if (freeWhenDone)
        sound->SetFreeWhenDone();
    // With the buffer gone, Stop would throw errSnd_e(8).
    if (sound->Finished() && !sound->Buffer()) {
        Wake(); // released already: only the free flag is news, for the next rebuild
        return;
    }
    if (fadeOutMs > 0)
        sound->FadeOut(fadeOutMs);
    else
        sound->Stop();
}

bool SoundDevice_t::IsPlayingByHandle(int handle)
{
    std::lock_guard guard(lock);
    Sound_t* sound = FindByHandle(handle);
    return sound && sound->Buffer() && (sound->Buffer()->GetStatus() & platform::SoundBuffer::kPlaying);
}

void SoundDevice_t::Apply3DByHandle(int handle, const Params3D_t* params)
{
    if (!handle || !params)
        throw errSnd_e(7);
    std::lock_guard guard(lock);
    // An unknown handle gives null here, which Apply3DParams turns into errSnd_e(7). A known sound
    // without a buffer gives errSnd_e(23) instead.
    Apply3DParams(FindByHandle(handle), params);
}

void SoundDevice_t::Apply3DParams(Sound_t* sound, const Params3D_t* params)
{
    if (!sound || !params)
        throw errSnd_e(7);
    std::lock_guard guard(lock);
    if (!sound->Buffer() || !sound->Buffer()->Set3DParams(ToPlatform(*params)))
        throw errSnd_e(23);
}

void SoundDevice_t::SetGroupMillibels(int group, int32_t millibels)
{
    std::lock_guard guard(lock);
    // This reaches existing sounds only; a sound made later takes its level from groupMillibels in
    // its description.
    for (auto& sound : sounds)
        if (sound->Group() == group)
            sound->SetGroupVolume(millibels, true);
}

size_t SoundDevice_t::SoundCount()
{
    std::lock_guard guard(lock);
    return sounds.size();
}

int SoundDevice_t::WaitedNotifications()
{
    std::lock_guard guard(lock);
    return static_cast<int>(waitSounds.size());
}

} // namespace Sound
