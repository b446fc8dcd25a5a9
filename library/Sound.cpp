/*
 * Keeps the library's single state and routes requests to play, stop and set volumes through it. A
 * play by name finds the description and then takes one of two paths: a static sound made from
 * wave data in memory, or a streamed one given an open file. Both refresh the description's group
 * volume before the device creates the sound, and both return the handle of the sound they
 * started. Init reads the description storage at once, so that storage has to be set beforehand.
 */
#include "library/Sound.h"

#include "library/SoundDescr_t.h"
#include "library/SoundDevice_t.h"
#include "library/Stg_t.h"
#include "platform/Debug.h"

#include <memory>

namespace Sound {
namespace {

// The storages are borrowed pointers. They and the levels outlast Shutdown, so a later Init finds
// them as they were.
struct LibraryState {
    std::unique_ptr<SoundDescrList_t> descrs;
    std::unique_ptr<SoundDevice_t> device;
    bool enabled = false;
    Stg_t* waveStorage = nullptr;
    Stg_t* descrStorage = nullptr;
    Stg_t* dialogWaveStorage = nullptr;
    int dialogLevel = 0;
    int effectLevel = 0;
    int musicLevel = 0;
};

LibraryState& State()
{
    static LibraryState state;
    return state;
}

// Opens the wave of a streamed description: the Ogg file when there is one, else the WAV.
FileDescr_t* OpenStreamedWave(SoundDescr_t& descr)
{
    // Streams of the Dialog group come from the wave storage too; the dialog storage plays no part
    // here.
    Stg_t* storage = GetWaveStorage();
    if (!storage || descr.waveName.empty())
        return nullptr;
    std::string ogg = descr.waveName + ".ogg";
    if (storage->TestFilePresent(ogg)) {
        descr.SetWaveType(kWaveOgg);
        return storage->OpenFile(ogg, 0);
    }
    descr.SetWaveType(kWaveWav);
    return storage->OpenFile(descr.waveName + ".wav", 0);
}

int PlayStatic(SoundDevice_t& device, SoundDescr_t& descr, uint32_t fadeInMs, Model_t* model)
{
    // The first play loads the wave and later plays reuse it, unless kPlayIfPlay drops it below.
    if (!descr.waveData)
        descr.LoadWave();
    descr.UpdateGroupMillibels();
    Sound_t* sound = device.CreateStaticSound(&descr, nullptr, 0);
    // Done before the null test, so that the wave is dropped even when no sound came back.
    if (descr.flags & kPlayIfPlay)
        descr.FreeWaveData();
    if (!sound)
        return 0;
    // The 3D settings go in before the sound starts. A model brings them in even when the
    // description lacks kIs3D.
    if (model) {
        device.Apply3DParams(sound, &descr.params3D);
        sound->PlaceByModel(model, descr.params3D.position, descr.params3D.coneOrientation);
    } else if (descr.flags & kIs3D) {
        device.Apply3DParams(sound, &descr.params3D);
    }
    device.PlayByHandle(sound->Handle(), fadeInMs);
    return sound->Handle();
}

} // namespace

void SetWaveStorage(Stg_t* storage) { State().waveStorage = storage; }
void SetDescrStorage(Stg_t* storage) { State().descrStorage = storage; }
void SetDialogWaveStorage(Stg_t* storage) { State().dialogWaveStorage = storage; }
Stg_t* GetWaveStorage() { return State().waveStorage; }
Stg_t* GetDialogWaveStorage() { return State().dialogWaveStorage; }
Stg_t* GetDescrStorage() { return State().descrStorage; }
SoundDevice_t* GetDevice() { return State().device.get(); }
SoundDescrList_t* GetDescrList() { return State().descrs.get(); }

bool Init(void* window, bool)
{
    LibraryState& state = State();
    state.descrs = std::make_unique<SoundDescrList_t>();
    state.descrs->LoadAll();
    state.device = std::make_unique<SoundDevice_t>();
    state.device->Start(window, 2, 2, 22050, 16);
    // Set last: when a step above throws on a first start, IsEnabled stays false.
    state.enabled = true;
    return true;
}

int PlayDescr(SoundDescr_t* descr, uint32_t fadeInMs, Model_t* model)
{
    SoundDevice_t* device = GetDevice();
    if (!descr || !device)
        return 0;
    // Missing files, damaged waves and device errors that arrive as a std::exception end here as a
    // debug message and handle 0.
    try {
        if (!(descr->flags & kIsStreamed))
            return PlayStatic(*device, *descr, fadeInMs, model);
        FileDescr_t* file = OpenStreamedWave(*descr);
        descr->UpdateGroupMillibels();
        StreamingSound_t* sound = device->CreateStreamedSound(descr, file);
        if (!sound)
            return 0;
        device->PlayByHandle(sound->Handle(), fadeInMs);
        return sound->Handle();
    } catch (const std::exception& e) {
        platform::DebugOutput("sound: cannot play \"" + descr->name + "\": " + e.what() + "\n");
        return 0;
    }
}

int Play(const char* descrName, uint32_t fadeInMs, Model_t* model)
{
    SoundDescrList_t* list = GetDescrList();
    return list ? PlayDescr(list->Find(descrName), fadeInMs, model) : 0;
}

int PlayWave(const char* descrName, const char* waveName, uint32_t fadeInMs, Model_t* model)
{
    SoundDescrList_t* list = GetDescrList();
    SoundDescr_t* descr = list ? list->Find(descrName) : nullptr;
    if (!descr)
        return 0;
    // SetWaveName drops the loaded wave only when the name differs, so repeating the same name
    // does not by itself force a reload.
    if (waveName && *waveName)
        descr->SetWaveName(waveName);
    return PlayDescr(descr, fadeInMs, model);
}

void Stop(int handle, uint32_t fadeOutMs, bool freeWhenDone)
{
    SoundDevice_t* device = GetDevice();
    if (!device)
        return;
    try {
        device->StopByHandle(handle, fadeOutMs, freeWhenDone);
    } catch (const std::exception& e) {
        // The sound is marked finished either way; game code is not told.
        platform::DebugOutput(std::string("sound: stop failed: ") + e.what() + "\n");
    }
}

bool IsPlaying(int handle)
{
    SoundDevice_t* device = GetDevice();
    return device && device->IsPlayingByHandle(handle);
}

void SetGroupVolume(int group, int level)
{
    // The level is stored even while no device exists, and plays after Init pick it up through
    // UpdateGroupMillibels.
    LibraryState& state = State();
    if (group == NoGroup)
        return;
    if (group == Dialog)
        state.dialogLevel = level;
    else if (group == Effect)
        state.effectLevel = level;
    else if (group == Music)
        state.musicLevel = level;
    if (state.device)
        state.device->SetGroupMillibels(group, LevelToMillibels(level));
}

int GetGroupVolume(int group)
{
    const LibraryState& state = State();
    switch (group) {
    case Dialog:
        return state.dialogLevel;
    case Effect:
        return state.effectLevel;
    case Music:
        return state.musicLevel;
    // World and Interf land here as well; UpdateGroupMillibels turns them into Effect before it
    // asks.
    default:
        return 0;
    }
}

bool IsEnabled() { return State().enabled; }

void Shutdown()
{
    LibraryState& state = State();
    state.descrs.reset();
    // The device is missing when Init threw while loading descriptions, or when Shutdown has
    // already run.
    if (state.device)
        state.device->Shutdown();
    state.device.reset();
    state.enabled = false;
}

} // namespace Sound
