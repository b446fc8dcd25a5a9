#pragma once
// The game's sound effects: play a sound description by name, stop it, ask whether it
// plays, and set one volume level per sound group.
//
// `Init` loads every description of the description storage and starts the sound device
// with its mixer thread; `Shutdown` stops it again (the library may then be started anew).
// The storages are set before `Init`; the library does not own them. Handles count from 1
// for the life of the process; 0 means no sound. Levels are 0..100 per group: Dialog (0),
// Effect (1, also used by World 2 and Interf 4) and Music (3); 0 leaves sounds at -9000 mB.
//
// Main thread only. Play functions never throw (failure gives handle 0) and neither does
// Stop; Init lets its errors through and leaves a state that Shutdown releases.

#include "library/Sound_t.h"

#include <cstdint>

class Stg_t;

namespace Sound {

class SoundDescrList_t;
class SoundDescr_t;

enum SoundGroup { Dialog = 0, Effect = 1, World = 2, Music = 3, Interf = 4, NoGroup = 6 };

void SetWaveStorage(Stg_t* storage);
void SetDescrStorage(Stg_t* storage);
// Where waves of static Dialog descriptions are read; unset, the wave storage serves them.
void SetDialogWaveStorage(Stg_t* storage);
Stg_t* GetWaveStorage();
Stg_t* GetDialogWaveStorage();
Stg_t* GetDescrStorage();

// Starts the library; `window` and `flag` are kept for the platform and have no effect.
// Returns true; failures throw (errSnd_e, errStg_e, Thread_t::NotCreated_e).
bool Init(void* window, bool flag);
// Plays the named description (case ignored) with a fade-in; `model` places a 3D sound.
int Play(const char* descrName, uint32_t fadeInMs = 0, Model_t* model = nullptr);
// As Play, first giving the description a new wave name when `waveName` is not empty;
// the new wave stays for later plays.
int PlayWave(const char* descrName, const char* waveName, uint32_t fadeInMs = 0, Model_t* model = nullptr);
// Stops a sound at once (fade 0) or after a fade-out; `freeWhenDone` deletes it once
// stopped. Unknown handles are ignored.
void Stop(int handle, uint32_t fadeOutMs = 0, bool freeWhenDone = false);
bool IsPlaying(int handle);
void SetGroupVolume(int group, int level);
int GetGroupVolume(int group);
bool IsEnabled();
void Shutdown();

// Plays one description (the body of Play); 0 on any failure.
int PlayDescr(SoundDescr_t* descr, uint32_t fadeInMs, Model_t* model);

// The running device and description list, null while stopped (for tests and tools).
class SoundDevice_t* GetDevice();
SoundDescrList_t* GetDescrList();

} // namespace Sound
